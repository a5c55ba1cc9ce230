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
    wrap('unlink', inside);
    wrap('rmdir', inside);
    wrap('mkdir', inside);
    wrap('truncate', inside);
    wrap('close', (stream) => stream && inside(stream.path) && (stream.flags & 3) !== 0);
    Module.zumloSyncing = false;
    Module.zumloSyncs = 0;
    Module.zumloSync = (force) => {
      if (Module.zumloSyncing) {
        if (force) Module.zumloDataDirty = true;
        return;
      }
      if (!Module.zumloDataDirty && !force) return;
      Module.zumloDataDirty = false;
      Module.zumloSyncing = true;
      FS.syncfs(false, (err) => {
        Module.zumloSyncing = false;
        Module.zumloSyncs++;
        if (err) {
          console.warn('Zumlo: saving to IndexedDB failed', err);
          Module.zumloDataDirty = true;
        } else if (Module.zumloDataDirty) {
          Module.zumloSync(false);  // changed again while this one ran
        }
      });
    };
    const start = () => Module.ccall('zumlo_start', null, [], []);
    const load = () => {
      performance.mark('zumlo-idb-load');
      FS.syncfs(true, (err) => {
        performance.mark('zumlo-idb-loaded');
        if (err) console.warn('Zumlo: reading IndexedDB failed; starting with an empty data folder', err);
        Module.zumloDataDirty = false;
        start();
      });
    };
    // The files the page read already, as [path, entry] in the database's layout: written into the folder the
    // way a load from the database would. Anything odd among them, and the folder is read the usual way.
    const loadRead = (entries) => {
      performance.mark('zumlo-idb-load');
      try {
        const sorted = entries.slice().sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
        for (let i = 0; i < sorted.length; ++i) {
          const path = sorted[i][0], entry = sorted[i][1];
          if (typeof path !== 'string' || !inside(path) || !entry) throw new Error('unexpected entry ' + path);
          IDBFS.storeLocalEntry(path, entry, (err) => { if (err) throw err; });
        }
      } catch (e) {
        console.warn('Zumlo: reading the saved files again', e);
        return load();
      }
      performance.mark('zumlo-idb-loaded');
      Module.zumloDataDirty = false;
      start();
    };
    // The page opened this folder's database while the code downloaded (web/zumlo-boot.js).
    const early = Module.zumloSavedFiles;
    if (!early || early.name !== dir) return load();
    const takeOver = (db) => {
      if (db && !IDBFS.dbs[dir]) {
        if (db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) IDBFS.dbs[dir] = db;
        else db.close();
      }
      if (IDBFS.dbs[dir] !== db) return load();
      early.read.then((entries) => (Array.isArray(entries) ? loadRead(entries) : load()));
    };
    early.ready.then(takeOver);
  },
  zumlo_sync_data: function (force) {
    if (Module.zumloSync) Module.zumloSync(force !== 0);
  },
});
