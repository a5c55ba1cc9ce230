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
