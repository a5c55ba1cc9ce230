// The page's first script (put inside index.html by the build), started before anything else: the saved
// files' database takes tens of milliseconds to open in a new browser profile, and the code compiles off the
// main thread while the rest of the page loads.
(function () {
  'use strict';
  // The saved files' database (where SDL keeps the game's data folder in a browser) opens while the game's
  // code downloads; the game's data folder takes it over (zumlo-storage.js) when it is the same one, or
  // opens its own otherwise. Its layout is the one emscripten's IDBFS makes: a store of files by path, with
  // an index of their times.
  const savedFiles = { name: '/libsdl/Zumlo/Zumlo', version: 21, store: 'FILE_DATA' };
  savedFiles.ready = new Promise((resolve) => {
    try {
      const req = indexedDB.open(savedFiles.name, savedFiles.version);
      req.onupgradeneeded = () => {
        const db = req.result;
        const files = db.objectStoreNames.contains(savedFiles.store)
          ? req.transaction.objectStore(savedFiles.store)
          : db.createObjectStore(savedFiles.store);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => {
        performance.mark('zumlo-saved-files-open');
        resolve(req.result);
      };
      req.onerror = (e) => {
        e.preventDefault();
        resolve(null);
      };
    } catch (e) {
      resolve(null);
    }
  });
  // Its files are read as soon as it opens, as [path, entry] pairs (null when they cannot be), and the
  // game's data folder takes them over instead of reading them itself once its code runs.
  savedFiles.read = savedFiles.ready.then((db) => new Promise((resolve) => {
    if (!db) return resolve(null);
    try {
      const files = db.transaction(savedFiles.store, 'readonly').objectStore(savedFiles.store);
      const paths = files.getAllKeys();
      const entries = files.getAll();
      entries.onsuccess = () => {
        performance.mark('zumlo-saved-files-read');
        resolve(paths.result.map((p, i) => [p, entries.result[i]]));
      };
      entries.onerror = (e) => {
        e.preventDefault();
        resolve(null);
      };
    } catch (e) {
      resolve(null);
    }
  }));

  // The game's code compiles while zumlo.js downloads and runs, not only once it has run; zumlo.js takes
  // the compiled module through Module.instantiateWasm. A server that does not call it application/wasm
  // gets the slower compile from the whole file.
  const wasmFile = () => fetch('zumlo.wasm', { credentials: 'same-origin' }).then((r) => {
    if (!r.ok) throw new Error('zumlo.wasm: HTTP ' + r.status);
    return r;
  });
  const compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(wasmFile()) : Promise.reject())
    .catch(() => wasmFile().then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  compiled.catch(() => { /* reported when the game asks for it */ });
  // The game's resources, downloaded with the page: zumlo.js takes them through Module.getPreloadedPackage
  // when they are here by the time it runs, or asks for them itself.
  const boot = { savedFiles: savedFiles, compiled: compiled, data: null };
  fetch('zumlo.data', { credentials: 'same-origin' })
    .then((r) => (r.ok ? r.arrayBuffer() : null))
    .then((bytes) => { boot.data = bytes; }, () => { /* zumlo.js asks again */ });
  window.zumloBoot = boot;
})();
