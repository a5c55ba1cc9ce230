// The page around the game: options from the URL, the canvas size, the QA hooks on window.zumlo, no page
// gestures while playing, and the service worker that keeps the game playable offline.
(function () {
  'use strict';
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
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

  // The saved files' database (where SDL keeps the game's data folder in a browser) opens while the game's
  // code downloads; the game's data folder takes it over (zumlo-storage.js) when it is the same one, or opens
  // its own otherwise. Its layout is the one emscripten's IDBFS makes: a store of files by path, with an index
  // of their times.
  const savedFiles = { name: '/libsdl/Zumlo/Zumlo', version: 21, store: 'FILE_DATA' };
  savedFiles.ready = new Promise((resolve) => {
    try {
      const req = indexedDB.open(savedFiles.name, savedFiles.version);
      req.onupgradeneeded = () => {
        const db = req.result;
        const files = db.objectStoreNames.contains(savedFiles.store) ? req.transaction.objectStore(savedFiles.store)
                                                                      : db.createObjectStore(savedFiles.store);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => resolve(req.result);
      req.onerror = (e) => {
        e.preventDefault();
        resolve(null);
      };
    } catch (e) {
      resolve(null);
    }
  });
  // Its files are read as soon as it opens, as [path, entry] pairs (null when they cannot be), and the game's
  // data folder takes them over instead of reading them itself once its code runs.
  savedFiles.read = savedFiles.ready.then((db) => new Promise((resolve) => {
    if (!db) return resolve(null);
    try {
      const files = db.transaction(savedFiles.store, 'readonly').objectStore(savedFiles.store);
      const paths = files.getAllKeys();
      const entries = files.getAll();
      entries.onsuccess = () => resolve(paths.result.map((p, i) => [p, entries.result[i]]));
      entries.onerror = (e) => {
        e.preventDefault();
        resolve(null);
      };
    } catch (e) {
      resolve(null);
    }
  }));

  // The game's code compiles while zumlo.js downloads and runs, not only once it has run; zumlo.js takes the
  // compiled module through Module.instantiateWasm. A server that does not call it application/wasm gets the
  // slower compile from the whole file.
  const wasmFile = () => fetch('zumlo.wasm', { credentials: 'same-origin' }).then((r) => {
    if (!r.ok) throw new Error('zumlo.wasm: HTTP ' + r.status);
    return r;
  });
  const compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(wasmFile()) : Promise.reject())
    .catch(() => wasmFile().then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  compiled.catch(() => { /* reported when the game asks for it */ });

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
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    zumloReady() {
      status.remove();
      resolveReady();
    },
    zumloFailed(why) { status.textContent = 'Zumlo cannot start here: ' + why; },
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
