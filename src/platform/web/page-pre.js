// Runs inside the game's script before the game starts: the saved files' folder over IndexedDB, its
// sync, the command line, and the page's handle on the automation driver.
(function () {
  'use strict';
  var dataDir = '/data';
  // The game keeps its store, log and settings in one folder (as with --data-dir on the desktop).
  Module.arguments = ['--data-dir', dataDir].concat(Module.arguments || []);

  // A cheap summary of the folder: every file's path, size and change time. Writing a file changes it.
  function fingerprint() {
    var parts = [];
    (function walk(path) {
      FS.readdir(path).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var child = path + '/' + name;
        var stat = FS.stat(child);
        if (FS.isDir(stat.mode)) walk(child);
        else parts.push(child + ':' + stat.size + ':' + stat.mtime.getTime());
      });
    })(dataDir);
    return parts.join('|');
  }

  var storage = {
    ready: false,   // the saved copy has been read in
    broken: false,  // it could not be: nothing is written back, so nothing saved is lost
    syncing: false,
    synced: '',     // the fingerprint the last copy out started from
    lastSyncError: null,
    syncCount: 0,

    // Copies the folder's changes out to IndexedDB unless nothing changed since the last copy.
    // `force` starts one even while another runs (the page is going away).
    syncOut: function (force) {
      if (!storage.ready || storage.broken || (storage.syncing && !force)) return;
      var now = fingerprint();
      if (now === storage.synced) return;
      storage.synced = now;
      storage.syncing = true;
      FS.syncfs(false, function (err) {
        storage.syncing = false;
        storage.syncCount++;
        if (err) {
          storage.lastSyncError = String(err);
          storage.synced = '';  // try again at the next frame
          console.error('jetwash: saving to the browser\'s storage failed: ' + err);
        }
      });
    },
    frameEnded: function () {
      storage.syncOut(false);
    },
  };
  Module.jetwashStorage = storage;

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    // The game starts only once the saved copy is in: it reads the store first thing.
    addRunDependency('jetwash-storage');
    FS.syncfs(true, function (err) {
      if (err) {
        storage.broken = true;
        console.error('jetwash: the browser\'s storage cannot be read (' + err + '); ' +
                      'this visit plays without saving');
        if (Module.onStorageBroken) Module.onStorageBroken(String(err));
      }
      storage.ready = true;
      storage.synced = fingerprint();
      removeRunDependency('jetwash-storage');
    });
  });

  // A hidden page may be closed without another word: what changed goes out at once.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') storage.syncOut(true);
  });
  window.addEventListener('pagehide', function () {
    storage.syncOut(true);
  });

  // The driver's JSON commands, as with --drive: Module.drive({cmd: 'scene'}).
  Module.drive = function (command) {
    var line = typeof command === 'string' ? command : JSON.stringify(command);
    return JSON.parse(Module.ccall('jetwash_drive', 'string', ['string'], [line]));
  };
})();
