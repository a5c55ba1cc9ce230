// The page around the game: options from the URL, the canvas size, the QA hooks on window.zumlo, no page
// gestures while playing, and the service worker that keeps the game playable offline.
(function () {
  'use strict';
  // The country lookup decides whether the consent question is asked, and sees the player's address: a link
  // may point it only at this device (where QA runs a stand-in), never at a server of the link's choosing.
  function loopbackAddress(text) {
    let url;
    try { url = new URL(text, location.href); } catch (e) { return null; }
    if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
    const host = url.hostname;
    return host === 'localhost' || host === '[::1]' || /^127\.\d+\.\d+\.\d+$/.test(host) ? url.href : null;
  }

  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const showStatus = setTimeout(() => status.classList.add('shown'), 500);
  const params = new URLSearchParams(location.search);
  const args = [];
  const seed = params.get('seed');
  if (seed !== null) args.push('--seed', seed);
  const lookup = params.get('country-lookup');
  let refused = null;
  if (lookup !== null) {
    const url = loopbackAddress(lookup);
    if (url) args.push('--country-lookup', url);
    else refused = 'country-lookup';
  }
  const rect = canvas.getBoundingClientRect();
  args.push('--size', Math.max(1, Math.round(rect.width)) + 'x' + Math.max(1, Math.round(rect.height)));

  // What a notch, rounded corners or a home indicator cover of the canvas, from the browser's
  // env(safe-area-inset-*) (set because the page asks for viewport-fit=cover): the game keeps its HUD and
  // banner clear of it and lets only its background run underneath.
  const insetProbe = document.createElement('div');
  insetProbe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
    'env(safe-area-inset-left,0px)';
  document.body.appendChild(insetProbe);
  const measureSafeArea = () => {
    const css = getComputedStyle(insetProbe);
    const r = canvas.getBoundingClientRect();
    const px = (v) => parseFloat(v) || 0;
    const over = (inset, gap) => Math.max(0, inset - Math.max(0, gap));
    Module.zumloSafeArea = [over(px(css.paddingTop), r.top), over(px(css.paddingRight), innerWidth - r.right),
                            over(px(css.paddingBottom), innerHeight - r.bottom), over(px(css.paddingLeft), r.left)];
  };
  window.addEventListener('resize', measureSafeArea);

  // No scrolling, zooming, pull-to-refresh or text selection: every touch belongs to the game.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart']) {
    document.addEventListener(type, (e) => {
      // The link of a notice (below) is the one thing on the page a touch must still be able to follow.
      if (e.cancelable && !(e.target.closest && e.target.closest('#notice'))) e.preventDefault();
    }, { passive: false });
  }

  // A message over the page in the game's colours, for a start that cannot go ahead; `link` offers the way
  // on ({ text, href }).
  const notice = (title, why, link) => {
    clearTimeout(showStatus);
    status.classList.remove('shown');
    const box = document.getElementById('notice');
    box.querySelector('.title').textContent = title;
    box.querySelector('.why').textContent = why;
    const a = box.querySelector('a');
    a.hidden = !link;
    if (link) {
      a.textContent = link.text;
      a.href = link.href;
    }
    box.hidden = false;
  };
  // This page's address without the given query parameters.
  const without = (names) => {
    const url = new URL(location.href);
    for (const name of names) url.searchParams.delete(name);
    return url.href;
  };
  const refuseOption = (names, why) => notice('This link\'s options cannot be used', why,
    { text: names.length === 1 ? 'Play without it' : 'Play without them', href: without(names) });

  // Whether the browser keeps the saved files when it is short of space: asked once the player has made a move
  // (Module.zumloPersist, from the game), since a browser may ask the player, or judge by how much the page is used.
  // persisted: true or false as the browser last said, null before it has; asked: the game asked for it.
  const storage = { persisted: null, asked: false };
  const canPersist = !!(navigator.storage && navigator.storage.persist && navigator.storage.persisted);
  if (canPersist) navigator.storage.persisted().then((v) => { if (storage.persisted === null) storage.persisted = v; }, () => {});

  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });
  window.zumlo = {
    ready: ready,
    // The same JSON as --dump-state, with what the browser says of the saved files' storage.
    state() {
      const s = JSON.parse(Module.ccall('zumlo_state', 'string', [], []));
      if (s) s.storage = Object.assign({}, storage);
      return s;
    },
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
      notice('Zumlo cannot start here', why, { text: 'Try again', href: location.href });
    },
    // The game refused an option the page passed on from its query: the parameter is named as in the link.
    zumloBadOption(why) {
      const names = ['seed', 'country-lookup'].filter((n) => why.includes('--' + n));
      refuseOption(names.length ? names : ['seed', 'country-lookup'], why.replace(/--(seed|country-lookup)/g, '$1'));
    },
  };

  Module.zumloPersist = () => {
    if (storage.asked || !canPersist) return;
    storage.asked = true;
    navigator.storage.persist().then((v) => { storage.persisted = v; }, () => { storage.persisted = false; });
  };

  measureSafeArea();
  if (refused) {
    // Nothing of the game runs: its code waits for a link that it can follow.
    Module.noInitialRun = true;
    refuseOption([refused], 'country-lookup takes only an address on this device (http://127.x.x.x, ' +
                            'http://[::1] or http://localhost), not \'' + lookup + '\'');
  }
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

  // A new build's worker waits until the player agrees to it: "A new version is ready", and its button reloads
  // once the game is at rest (on the menu, or a move settled with nothing carried) and saved.
  let update = null;
  const atRest = () => {
    let s = null;
    try { s = window.zumlo.state(); } catch (e) { return true; }
    return !s || s.screens.includes('MainMenu') || (s.canTakeInput && !s.preview);
  };
  const takeUpdate = (worker) => {
    let reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!reloading) location.reload();
      reloading = true;
    });
    const whenAtRest = () => {
      if (!atRest()) return setTimeout(whenAtRest, 100);
      window.zumlo.saved().then(() => worker.postMessage({ type: 'take-over' }));
    };
    whenAtRest();
  };
  const offerUpdate = (worker) => {
    // The first worker has nothing to replace; a card already up stays.
    if (!navigator.serviceWorker.controller || update) return;
    update = document.body.appendChild(document.createElement('div'));
    update.id = 'update';
    update.appendChild(document.createElement('p')).textContent = 'A new version is ready';
    const button = update.appendChild(document.createElement('button'));
    button.textContent = 'Reload';
    const press = (e) => {
      e.preventDefault();
      if (button.disabled) return;
      button.disabled = true;
      takeUpdate(worker);
    };
    // As the other cards' buttons: the page cancels touches, so no click follows them.
    button.addEventListener('touchend', press);
    button.addEventListener('click', press);
  };
  const updateNotes = document.createElement('style');
  updateNotes.textContent = `
    #update { position: fixed; left: 50%; bottom: calc(env(safe-area-inset-bottom, 0px) + 16px); z-index: 3;
      transform: translateX(-50%); display: flex; align-items: center; gap: 14px; padding: 10px 10px 10px 20px;
      border-radius: 999px; background: #FBFAF7; color: #1F2430; box-shadow: 0 4px 0 #00000040;
      font: bold 16px "DejaVu Sans", Verdana, sans-serif; white-space: nowrap; }
    #update p { margin: 0; }
    #update button { border: 0; border-radius: 999px; padding: 10px 22px; background: #FFC233; color: #1F2430;
      font: bold 16px "DejaVu Sans", Verdana, sans-serif; box-shadow: 0 3px 0 #00000040; touch-action: manipulation; }
    #update button:active { background: #E6A414; }`;
  document.head.appendChild(updateNotes);

  // The offline copy is made once the game shows its first picture, from the files the page has just loaded
  // (web/sw.js), so that nothing competes with the start-up. Every start asks whether a new build is out.
  const offlineCopy = () => {
    if (!('serviceWorker' in navigator) || !(location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                            location.hostname === 'localhost')) return;
    navigator.serviceWorker.register('sw.js').then((reg) => {
      const watch = (worker) => {
        if (!worker) return;
        if (worker.state === 'installed') return offerUpdate(worker);
        worker.addEventListener('statechange', () => { if (worker.state === 'installed') offerUpdate(worker); });
      };
      watch(reg.waiting || reg.installing);
      reg.addEventListener('updatefound', () => watch(reg.installing));
      // A first visit has just fetched the worker: asking again would only download it a second time.
      if (reg.active) return reg.update();
    }).catch((e) => console.warn('No offline copy:', e));
  };
  Module.zumloShown = () => {
    if (document.readyState === 'complete') offlineCopy();
    else window.addEventListener('load', offlineCopy);
  };

  // The game's code (downloading since the page's first script) runs once its resources are here.
  (window.zumloBoot ? window.zumloBoot.dataSettled : Promise.resolve()).then(() => {
    const game = document.createElement('script');
    game.src = 'zumlo.js';
    document.body.appendChild(game);
  });
})();
