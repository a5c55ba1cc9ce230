// The page around the game: options from the URL, the canvas size, the QA hooks on window.zumlo, no page
// gestures while playing, and the service worker that keeps the game playable offline.
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const showStatus = setTimeout(() => status.classList.add('shown'), 500);
  const params = new URLSearchParams(location.search);
  const args = [];
  const seed = params.get('seed');
  if (seed !== null) args.push('--seed', seed);
  const lookup = params.get('country-lookup');
  if (lookup !== null) {
    let url = lookup;
    try { url = new URL(lookup, location.href).href; } catch (e) { /* the game reports a bad address */ }
    args.push('--country-lookup', url);
  }
  const rect = canvas.getBoundingClientRect();
  args.push('--size', Math.max(1, Math.round(rect.width)) + 'x' + Math.max(1, Math.round(rect.height)));

  // No scrolling, zooming, pull-to-refresh or text selection: every touch belongs to the game.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart']) {
    document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  }

  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });
  window.zumlo = {
    ready: ready,
    // The same JSON as --dump-state.
    state() { return JSON.parse(Module.ccall('zumlo_state', 'string', [], [])); },
    // Plays lines of a play script; resolves when they have run, rejects with what is wrong with them.
    script(text) {
      return ready.then(() => {
        const error = Module.ccall('zumlo_script', 'string', ['string'], [String(text)]);
        if (error) throw new Error(error);
      });
    },
    // Where a button ("button Play"), a cell ("cell 0 3") or a tray shape ("tray 1") is, in page pixels.
    locate(what) {
      const at = JSON.parse(Module.ccall('zumlo_locate', 'string', ['string'], [String(what)]));
      if (!at) return null;
      const r = canvas.getBoundingClientRect();
      return { x: r.left + at.x, y: r.top + at.y };
    },
    // A file of the data folder as text, or null.
    dataFile(name) {
      try { return Module.FS.readFile(Module.zumloDataDir + '/' + name, { encoding: 'utf8' }); } catch (e) { return null; }
    },
    footprints() { return JSON.parse(Module.ccall('zumlo_footprints', 'string', [], [])); },
    // Resolves once every change to the saved files has reached IndexedDB.
    saved() {
      return new Promise((resolve) => {
        const check = () => (!Module.zumloDataDirty && !Module.zumloSyncing) ? resolve() : setTimeout(check, 20);
        check();
      });
    },
  };

  // The saved files' database and the code's compile, started by the page's first script (zumlo-boot.js).
  const savedFiles = window.zumloBoot.savedFiles;
  const compiled = window.zumloBoot.compiled;

  window.Module = {
    canvas: canvas,
    zumloSavedFiles: savedFiles,
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance), (e) => {
        console.error('Zumlo: cannot load its code', e);
        Module.zumloFailed(String((e && e.message) || e));
      });
      return {};
    },
    // main() waits for the saved files to be read: it makes the canvas next, and IndexedDB's answers would
    // otherwise queue behind that for tens of milliseconds.
    preRun: [() => {
      Module.addRunDependency('zumlo-saved-files');
      savedFiles.read.then(() => Module.removeRunDependency('zumlo-saved-files'));
    }],
    getPreloadedPackage(name, size) {
      const bytes = window.zumloBoot.data;
      window.zumloBoot.data = null;
      return bytes && bytes.byteLength === size ? bytes : null;
    },
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    zumloReady() {
      clearTimeout(showStatus);
      status.remove();
      resolveReady();
    },
    zumloFailed(why) {
      status.textContent = 'Zumlo cannot start here: ' + why;
      status.classList.add('shown');
    },
  };

  // What the page says about the saved files, drawn as the game's own cards and buttons. 'open': another tab
  // has the game and this one waits; 'moved': another tab took it over and this one saves nothing more. Each
  // offers to play here instead (`playHere`); no `kind` takes the card away.
  const notes = document.createElement('style');
  notes.textContent = `
    #elsewhere { position: fixed; inset: 0; display: flex; align-items: center; justify-content: center;
      background: #00000096; z-index: 2; font-family: "DejaVu Sans", Verdana, sans-serif; }
    #elsewhere .card { width: min(80vw, 340px); padding: 28px 24px 24px; border-radius: 22px; background: #FBFAF7;
      color: #1F2430; text-align: center; box-shadow: 0 6px 0 #00000040; }
    #elsewhere p { margin: 0 0 22px; font-size: 20px; font-weight: bold; line-height: 1.35; }
    #elsewhere button { border: 0; border-radius: 999px; padding: 14px 34px; background: #FFC233; color: #1F2430;
      font: bold 20px "DejaVu Sans", Verdana, sans-serif; box-shadow: 0 4px 0 #00000040; touch-action: manipulation; }
    #elsewhere button:active { background: #E6A414; }
    #save-trouble { position: fixed; left: 50%; top: calc(env(safe-area-inset-top, 0px) + 12px);
      transform: translateX(-50%); padding: 10px 18px; border-radius: 999px; background: #FBFAF7; color: #1F2430;
      font: bold 15px "DejaVu Sans", Verdana, sans-serif; box-shadow: 0 4px 0 #00000040; pointer-events: none;
      white-space: nowrap; z-index: 1; }`;
  document.head.appendChild(notes);
  let elsewhere = null;
  Module.zumloElsewhere = (kind, playHere) => {
    clearTimeout(showStatus);
    status.classList.remove('shown');
    if (elsewhere) elsewhere.remove();
    elsewhere = null;
    if (!kind) return;
    elsewhere = document.createElement('div');
    elsewhere.id = 'elsewhere';
    elsewhere.className = kind;
    const card = elsewhere.appendChild(document.createElement('div'));
    card.className = 'card';
    card.appendChild(document.createElement('p')).textContent =
      kind === 'open' ? 'Zumlo is open in another tab.' : 'Zumlo is now open in another tab. This tab no longer saves.';
    const button = card.appendChild(document.createElement('button'));
    button.textContent = 'Play here';
    // The page cancels touches (no click follows them), so the button listens to the touch itself.
    const press = (e) => {
      e.preventDefault();
      if (!elsewhere) return;
      elsewhere.remove();
      elsewhere = null;
      playHere();
    };
    button.addEventListener('touchend', press);
    button.addEventListener('click', press);
    document.body.appendChild(elsewhere);
  };
  // Said once when saving stops working, until it works again.
  let saveTrouble = null;
  Module.zumloSaveTrouble = (on) => {
    if (on && !saveTrouble) {
      saveTrouble = document.body.appendChild(document.createElement('div'));
      saveTrouble.id = 'save-trouble';
      saveTrouble.textContent = 'The game cannot be saved right now.';
    } else if (!on && saveTrouble) {
      saveTrouble.remove();
      saveTrouble = null;
    }
  };

  // The offline copy is made once the game shows its first picture: installing it downloads every file again,
  // which would otherwise compete with the start-up for the network and the processor.
  const offlineCopy = () => {
    if (!('serviceWorker' in navigator) || !(location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                            location.hostname === 'localhost')) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('No offline copy:', e));
  };
  Module.zumloShown = () => {
    if (document.readyState === 'complete') offlineCopy();
    else window.addEventListener('load', offlineCopy);
  };
})();
