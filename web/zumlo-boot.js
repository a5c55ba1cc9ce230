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
        // Until the game's data folder takes it over: a tab must never stop the database being deleted.
        req.result.onversionchange = () => req.result.close();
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
  // One tab at a time owns the saved files, as one process at a time owns the data folder on a desktop: another
  // tab would write its own, older game over them. The owner holds a Web Lock; where the page has none (over
  // plain http), the owner is the tab an owner record beside the files names, and it answers the other tabs over
  // a BroadcastChannel. Every write checks the record in its own transaction (zumlo-storage.js), so a tab that
  // lost its place never writes again, even before it hears about it.
  const owner = {
    id: Date.now().toString(36) + '-' + Math.random().toString(36).slice(2),
    record: 'zumlo-owner',  // a key no file path can be; without a timestamp, outside the files' index
    mine: false,            // this tab owns the files
    busy: false,            // another tab owned them when this one opened
    lost: false,            // another tab took them over from this one
    onLost: null,
  };
  const locks = self.isSecureContext && navigator.locks && typeof navigator.locks.request === 'function'
    ? navigator.locks : null;
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('zumlo ' + savedFiles.name) : null;
  owner.lose = () => {
    if (!owner.mine || owner.lost) return;
    owner.lost = true;
    if (owner.onLost) owner.onLost();
  };
  if (channel) {
    channel.addEventListener('message', (e) => {
      const m = e.data || {};
      if (m.type === 'ping' && m.id === owner.id && owner.mine && !owner.lost) channel.postMessage({ type: 'alive', id: owner.id });
      else if (m.type === 'taken' && m.id !== owner.id) owner.lose();
    });
  }
  const announce = () => { if (channel) channel.postMessage({ type: 'taken', id: owner.id }); };

  // Resolves to true with the lock held (until the page goes), false when another tab holds it, null when the
  // browser would not take the request. `how`: 'try' (only if free), 'steal' (from the tab that has it) or 'wait'
  // (in line, until that tab goes). The tab the lock is taken from loses the files.
  const holdLock = (how, signal) => new Promise((resolve) => {
    const hold = {};
    const options = how === 'steal' ? { steal: true } : how === 'try' ? { ifAvailable: true } : { signal: signal };
    locks.request('zumlo ' + savedFiles.name, options, (lock) => {
      if (!lock) return resolve(false);
      owner.hold = hold;
      resolve(true);
      return new Promise(() => {});
    }).catch(() => (owner.hold === hold ? owner.lose() : resolve(null)));
  });
  const recordOf = (db) => new Promise((resolve) => {
    try {
      const req = db.transaction(savedFiles.store, 'readonly').objectStore(savedFiles.store).get(owner.record);
      req.onsuccess = () => resolve(req.result && typeof req.result.id === 'string' ? req.result.id : null);
      req.onerror = (e) => {
        e.preventDefault();
        resolve(null);
      };
    } catch (e) {
      resolve(null);
    }
  });
  // Whether the tab `id` is open and owns the files: it answers within a moment. A closed or frozen one does not
  // (a frozen one finds the record changed at its next write).
  const answers = (id) => new Promise((resolve) => {
    if (!channel) return resolve(false);
    const hear = (e) => {
      if (!e.data || e.data.type !== 'alive' || e.data.id !== id) return;
      clearTimeout(timer);
      channel.removeEventListener('message', hear);
      resolve(true);
    };
    const timer = setTimeout(() => {
      channel.removeEventListener('message', hear);
      resolve(false);
    }, 400);
    channel.addEventListener('message', hear);
    channel.postMessage({ type: 'ping', id: id });
  });
  // Makes this tab the owner and reads the files in one transaction: what the previous owner wrote before is read,
  // and what it tries to write after is refused. `expect` lists the owners the record may still name (tabs found
  // gone; null for none), or is undefined to take the files whatever it says. Resolves to the files as
  // [path, entry] pairs, 'busy' when the record changed meanwhile, or null when they cannot be read.
  owner.claim = (db, expect) => new Promise((resolve) => {
    if (!db) return resolve(null);
    let result = null;
    try {
      const tx = db.transaction(savedFiles.store, 'readwrite');
      const files = tx.objectStore(savedFiles.store);
      const current = files.get(owner.record);
      current.onsuccess = () => {
        const now = current.result && typeof current.result.id === 'string' ? current.result.id : null;
        if (expect !== undefined && !expect.includes(now) && now !== owner.id) {
          result = 'busy';
          return;
        }
        files.put({ id: owner.id }, owner.record);
        const paths = files.getAllKeys();
        const entries = files.getAll();
        entries.onsuccess = () => {
          performance.mark('zumlo-saved-files-read');
          result = paths.result.map((p, i) => [p, entries.result[i]]).filter((e) => e[0] !== owner.record);
        };
      };
      tx.oncomplete = () => resolve(result);
      tx.onabort = () => resolve(null);
    } catch (e) {
      resolve(null);
    }
  });
  // Takes the files from the tab that has them (`db`: the database as the caller has it open).
  owner.takeOver = (db) => {
    if (owner.stopWaiting) owner.stopWaiting();
    return (locks ? holdLock('steal') : Promise.resolve(true)).then(() => owner.claim(db)).then((files) => {
    owner.busy = false;
    owner.mine = true;
      announce();
      return files === 'busy' ? null : files;
    });
  };
  // The tab that lost the files takes them back by starting again, which reads the game as the other tab left it.
  const takeOverFlag = 'zumlo-take-over ' + savedFiles.name;
  owner.takeOverAfterReload = () => {
    try { sessionStorage.setItem(takeOverFlag, owner.id); } catch (e) { /* then it asks again after the reload */ }
    location.reload();
  };
  const takingOver = (() => {
    try {
      const asked = sessionStorage.getItem(takeOverFlag) !== null;
      sessionStorage.removeItem(takeOverFlag);
      return asked;
    } catch (e) {
      return false;
    }
  })();
  // When this tab opens: the files are its own if no other tab has them, or if the tab the record names is gone.
  const claimAtStart = (db) => {
    if (takingOver) return owner.takeOver(db);
    const byRecord = () => (db ? recordOf(db) : Promise.resolve(null)).then((id) => {
      if (id === null) return owner.claim(db, [null]);
      return answers(id).then((alive) => {
        if (!alive) return owner.claim(db, [id, null]);
        // Its owner says when it closes; the first waiting tab to claim the files then has them.
        owner.free = new Promise((resolve) => {
          const hear = (e) => {
            if (!e.data || e.data.type !== 'gone' || owner.mine) return;
            owner.claim(db, [e.data.id, null]).then((files) => {
              if (files === 'busy' || owner.mine) return;
              channel.removeEventListener('message', hear);
              owner.busy = false;
              owner.mine = true;
              resolve(files);
            });
          };
          channel.addEventListener('message', hear);
        });
        return 'busy';
      });
    });
    const first = locks ? holdLock('try') : Promise.resolve(null);
    return first.then((held) => {
      if (held === true) return owner.claim(db);
      if (held === null) return byRecord();
      // The other tab may be going (closed, or this is the same tab reloaded): the lock comes when it has gone.
      const line = new AbortController();
      owner.stopWaiting = () => line.abort();
      owner.free = holdLock('wait', line.signal).then((got) => (got ? owner.claim(db) : new Promise(() => {})))
        .then((files) => {
          owner.busy = false;
          owner.mine = true;
          return files === 'busy' ? null : files;
        });
      return 'busy';
    });
  };
  // The files as [path, entry] pairs once this tab owns them (null when they cannot be read, or when another tab
  // has them: then owner.busy is set).
  savedFiles.read = savedFiles.ready.then(claimAtStart).then((files) => {
    if (files === 'busy') {
      owner.busy = true;
      return null;
    }
    owner.mine = true;
    return files;
  });
  savedFiles.owner = owner;
  // Without Web Locks, a tab closing gives the files up and tells the tabs waiting for them, so that the next one
  // need not wait for its answer.
  if (!locks) {
    addEventListener('pagehide', () => savedFiles.ready.then((db) => {
      if (!owner.mine || owner.lost) return;
      if (channel) channel.postMessage({ type: 'gone', id: owner.id });
      try {
        const files = db.transaction(savedFiles.store, 'readwrite').objectStore(savedFiles.store);
        const current = files.get(owner.record);
        current.onsuccess = () => { if (current.result && current.result.id === owner.id) files.delete(owner.record); };
      } catch (e) { /* closed: the next tab asks */ }
    }));
  }

  // The game's code compiles while zumlo.js downloads and runs, not only once it has run; zumlo.js takes
  // the compiled module through Module.instantiateWasm. A server that does not call it application/wasm
  // gets the slower compile from the whole file.
  // Self-contained, so that the worker below runs this same function from its source text.
  const compileFrom = function (address) {
    const file = () => fetch(address, { credentials: 'same-origin' }).then((r) => {
      if (!r.ok) throw new Error('zumlo.wasm: HTTP ' + r.status);
      return r;
    });
    return (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(file()) : Promise.reject())
      .catch(() => file().then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  };
  const compileHere = () => compileFrom('zumlo.wasm');
  // The compile keeps the thread that feeds it busy for a good part of its time: in a worker of its own it leaves
  // this one to the page and to zumlo.js. The module comes back whole (a compiled module can be posted). A
  // browser that cannot do that compiles it here.
  const compileInWorker = () => new Promise((resolve, reject) => {
    const source = 'const compileFrom = ' + compileFrom + ';\n' +
      'onmessage = (e) => compileFrom(e.data).then((module) => postMessage(module),\n' +
      '  (err) => postMessage(String((err && err.message) || err)));\n';
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    const worker = new Worker(url);
    const done = () => {
      worker.terminate();
      URL.revokeObjectURL(url);
    };
    worker.onmessage = (e) => {
      done();
      if (e.data instanceof WebAssembly.Module) resolve(e.data);
      else reject(new Error(String(e.data)));
    };
    worker.onmessageerror = worker.onerror = (e) => {
      done();
      reject(new Error((e && e.message) || 'the compiling worker failed'));
    };
    worker.postMessage(new URL('zumlo.wasm', location.href).href);
  });
  let compiled;
  try {
    compiled = typeof Worker === 'function' ? compileInWorker() : compileHere();
  } catch (e) {
    compiled = compileHere();
  }
  // A worker that failed had nothing to show for it: the code is compiled here after all (from the HTTP cache, if
  // the worker got as far as downloading it).
  compiled = compiled.catch(compileHere);
  compiled.then(() => performance.mark('zumlo-code-compiled'), () => { /* reported when the game asks for it */ });
  // The game's resources, downloaded with the page: zumlo.js takes them through Module.getPreloadedPackage
  // when they are here by the time it runs, or asks for them itself.
  const boot = { savedFiles: savedFiles, compiled: compiled, data: null, dataSettled: null };
  boot.dataSettled = fetch('zumlo.data', { credentials: 'same-origin' })
    .then((r) => (r.ok ? r.arrayBuffer() : null))
    .then((bytes) => { boot.data = bytes; }, () => { /* zumlo.js asks again */ });
  // zumlo.js downloads from now on, but runs only once the resources are here (zumlo-page.js adds it): run
  // before them, it would download them a second time itself.
  const code = document.createElement('link');
  code.rel = 'preload';
  code.as = 'script';
  code.href = 'zumlo.js';
  document.head.appendChild(code);
  window.zumloBoot = boot;
})();
