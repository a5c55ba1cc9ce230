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
    const load = () => {
      performance.mark('zumlo-idb-load');
      FS.syncfs(true, (err) => {
        performance.mark('zumlo-idb-loaded');
        if (err) console.warn('Zumlo: reading IndexedDB failed; starting with an empty data folder', err);
        Module.zumloDataDirty = false;
        Module.ccall('zumlo_start', null, [], []);
      });
    };
    // The page opened this folder's database while the code downloaded (web/zumlo-page.js).
    const early = Module.zumloSavedFiles;
    if (!early || early.name !== dir) return load();
    early.ready.then((db) => {
      if (db && !IDBFS.dbs[dir]) {
        if (db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) IDBFS.dbs[dir] = db;
        else db.close();
      }
      load();
    });
  },
  zumlo_sync_data: function (force) {
    if (Module.zumloSync) Module.zumloSync(force !== 0);
  },
});
