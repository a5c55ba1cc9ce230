// The data folder in IndexedDB (see WebStorage.h).
mergeInto(LibraryManager.library, {
  // SDL's audio asks for the last two at run time without declaring them.
  zumlo_mount_data__deps: ['$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  zumlo_mount_data: function (dirPtr) {
    const dir = UTF8ToString(dirPtr).replace(/\/+$/, '');
    try { FS.mkdirTree(dir); } catch (e) { /* already there */ }
    FS.mount(IDBFS, {}, dir);
    Module.zumloDataDir = dir;
    const inside = (p) => typeof p === 'string' && (p === dir || p.startsWith(dir + '/'));
    // Every change to a file under the folder passes one of these.
    const wrap = (name, changed) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        if (changed.apply(null, arguments)) Module.zumloDataDirty = true;
        return result;
      };
    };
    wrap('rename', (a, b) => inside(a) || inside(b));
    // This emscripten's rename over an existing file leaves the replaced node in the name table under the
    // hidden new one; once the new file is deleted the old one shows through again (a finished game came back
    // from a deleted save). The replaced node leaves the table with a rename that worked.
    const renameFiles = FS.rename;
    FS.rename = function (oldPath, newPath) {
      let replaced = null;
      try {
        replaced = FS.lookupPath(newPath).node;
      } catch (e) { /* nothing there yet */ }
      const result = renameFiles.apply(this, arguments);
      if (replaced) {
        let now = null;
        try {
          now = FS.lookupPath(newPath).node;
        } catch (e) { /* gone */ }
        if (now !== replaced) FS.hashRemoveNode(replaced);
      }
      return result;
    };
    wrap('unlink', inside);
    wrap('rmdir', inside);
    wrap('mkdir', inside);
    wrap('truncate', inside);
    wrap('close', (stream) => stream && inside(stream.path) && (stream.flags & 3) !== 0);

    // The page opened this folder's database while the code downloaded, and made this tab the files' owner or
    // found another tab owning them (web/zumlo-boot.js).
    const early = Module.zumloSavedFiles && Module.zumloSavedFiles.name === dir ? Module.zumloSavedFiles : null;
    const owner = early ? early.owner : { id: '', record: null, mine: true, busy: false, lost: false, lose() {} };
    const STORE = IDBFS.DB_STORE_NAME;

    // The database, opened again after the browser closed it (its storage was cleared) or another page asked to
    // delete or upgrade it: holding on to it would block them, and every write through it would fail.
    let db = null;
    const adopt = (opened) => {
      db = opened;
      opened.onversionchange = () => {
        opened.close();
        forget(opened);
      };
      opened.onclose = () => forget(opened);
    };
    const openDb = (callback) => {
      if (db) return callback(null, db);
      let req;
      try {
        req = indexedDB.open(dir, IDBFS.DB_VERSION);
      } catch (e) {
        return callback(e);
      }
      req.onupgradeneeded = () => {
        const opened = req.result;
        const files = opened.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE)
                                                              : opened.createObjectStore(STORE);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => {
        adopt(req.result);
        callback(null, db);
      };
      req.onerror = (e) => {
        e.preventDefault();
        callback(req.error || new Error('cannot open the database'));
      };
    };

    // Files the database holds that could not be read stay there: the folder never deletes what it never had.
    const unread = new Set();
    const REFUSED = 'another tab owns the saved files';
    // Writes every file that differs from the database's copy and deletes what the folder no longer has, in one
    // transaction that first checks that this tab still owns the files.
    const save = (done) => {
      let local;
      try {
        IDBFS.getLocalSet({ mountpoint: dir }, (err, set) => {
          if (err) throw err;
          local = set.entries;
        });
      } catch (e) {
        return done(e);
      }
      openDb((err, opened) => {
        if (err) return done(err);
        let tx, refused = false, failure = null;
        try {
          tx = opened.transaction([STORE], 'readwrite');
        } catch (e) {
          forget(opened);
          return done(e);
        }
        tx.oncomplete = () => done(null);
        tx.onabort = () => done(refused ? REFUSED : tx.error || failure || new Error('the write was cancelled'));
        const files = tx.objectStore(STORE);
        const writeFiles = () => {
          const remote = {};
          files.index('timestamp').openKeyCursor().onsuccess = (e) => {
            const cursor = e.target.result;
            if (cursor) {
              remote[cursor.primaryKey] = cursor.key;
              cursor.continue();
              return;
            }
            for (const path of Object.keys(local).sort()) {
              const was = remote[path];
              if (was instanceof Date && was.getTime() === local[path].timestamp.getTime()) continue;
              IDBFS.loadLocalEntry(path, (error, entry) => {
                if (error) {
                  failure = error;
                  tx.abort();
                } else {
                  files.put(entry, path);
                }
              });
              if (failure) return;
            }
            for (const path of Object.keys(remote).sort().reverse()) {
              if (!(path in local) && !unread.has(path)) files.delete(path);
            }
          };
        };
        if (!owner.record) return writeFiles();
        const current = files.get(owner.record);
        current.onsuccess = () => {
          const id = current.result && current.result.id;
          if (id && id !== owner.id) {
            refused = true;
            tx.abort();
            return;
          }
          if (!id) files.put({ id: owner.id }, owner.record);  // storage was cleared: the files are still ours
          writeFiles();
        };
      });
    };

    // A failed write keeps the folder as it is and tries again later, each time waiting twice as long up to
    // MAX_WAIT; the next write that works writes everything the database lacks.
    const FIRST_WAIT = 250, MAX_WAIT = 8000;
    let failures = 0, retryAt = 0, retryTimer = 0;
    Module.zumloSyncing = false;
    Module.zumloSyncs = 0;
    const trouble = (on) => { if (Module.zumloSaveTrouble) Module.zumloSaveTrouble(on); };
    const failed = (err) => {
      Module.zumloDataDirty = true;
      ++failures;
      const wait = Math.min(FIRST_WAIT * Math.pow(2, failures - 1), MAX_WAIT);
      retryAt = performance.now() + wait;
      if (failures === 1) {
        console.warn('Zumlo: saving to IndexedDB failed; the game stays here and is saved when it can be', err);
        trouble(true);
      }
      clearTimeout(retryTimer);
      retryTimer = setTimeout(() => Module.zumloSync(false), wait);
    };
    Module.zumloSync = (force) => {
      if (owner.lost) return;
      if (Module.zumloSyncing) {
        if (force) Module.zumloDataDirty = true;
        return;
      }
      if (!Module.zumloDataDirty && !force) return;
      if (!force && performance.now() < retryAt) return;
      Module.zumloDataDirty = false;
      Module.zumloSyncing = true;
      save((err) => {
        Module.zumloSyncing = false;
        Module.zumloSyncs++;
        if (err === REFUSED) return owner.lose();
        if (err) return failed(err);
        if (failures) {
          console.log('Zumlo: saving works again');
          trouble(false);
        }
        failures = 0;
        retryAt = 0;
        if (Module.zumloDataDirty) Module.zumloSync(false);  // changed again while this one ran
      });
    };
    // The database went away (storage cleared) or must be let go: everything is written again, at once.
    function forget(closed) {
      if (db === closed) db = null;
      Module.zumloDataDirty = true;
      retryAt = 0;
      clearTimeout(retryTimer);
      retryTimer = setTimeout(() => Module.zumloSync(false), 0);
    }

    const start = () => Module.ccall('zumlo_start', null, [], []);
    // The files as [path, entry] in the database's layout, written into the folder the way IDBFS would. An odd
    // entry is left out with a warning, and left in the database.
    const loadEntries = (entries) => {
      performance.mark('zumlo-idb-load');
      const sorted = entries.slice().sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
      for (let i = 0; i < sorted.length; ++i) {
        const path = sorted[i][0], entry = sorted[i][1];
        try {
          if (!inside(path) || !entry) throw new Error('unexpected entry');
          IDBFS.storeLocalEntry(path, entry, (err) => { if (err) throw err; });
        } catch (e) {
          console.warn('Zumlo: a saved file cannot be read: ' + path, e);
          unread.add(path);
        }
      }
      performance.mark('zumlo-idb-loaded');
    };
    const readAll = (callback) => openDb((err, opened) => {
      if (err) return callback(err);
      try {
        const files = opened.transaction([STORE], 'readonly').objectStore(STORE);
        const paths = files.getAllKeys();
        const entries = files.getAll();
        entries.onsuccess = () => callback(null, paths.result.map((p, i) => [p, entries.result[i]])
                                                   .filter((e) => e[0] !== owner.record));
        entries.onerror = (e) => {
          e.preventDefault();
          callback(entries.error);
        };
      } catch (e) {
        callback(e);
      }
    });
    const begin = (entries) => {
      const go = () => {
        Module.zumloDataDirty = false;
        start();
      };
      if (entries) {
        loadEntries(entries);
        return go();
      }
      readAll((err, read) => {
        if (err) console.warn('Zumlo: reading IndexedDB failed; starting with an empty data folder', err);
        else loadEntries(read);
        go();
      });
    };

    owner.onLost = () => { if (Module.zumloElsewhere) Module.zumloElsewhere('moved', owner.takeOverAfterReload); };
    if (!early) return begin(null);
    early.ready.then((opened) => {
      if (opened && opened.version === IDBFS.DB_VERSION && opened.objectStoreNames.contains(STORE)) adopt(opened);
      else if (opened) opened.close();
      return early.read;
    }).then((entries) => {
      if (!owner.busy) {
        if (owner.lost) owner.onLost();
        return begin(entries);
      }
      // Another tab has the game: this one starts from what that tab saved, when the player takes it over or
      // when that tab goes.
      let decided = false;
      const takeOver = () => {
        if (decided) return;
        decided = true;
        openDb((err, opened) => owner.takeOver(err ? null : opened).then(begin));
      };
      if (owner.free) {
        owner.free.then((files) => {
          if (decided) return;
          decided = true;
          if (Module.zumloElsewhere) Module.zumloElsewhere(null);
          begin(files);
        });
      }
      if (Module.zumloElsewhere) Module.zumloElsewhere('open', takeOver);
      else takeOver();
    });
  },
  zumlo_sync_data: function (force) {
    if (Module.zumloSync) Module.zumloSync(force !== 0);
  },
});
