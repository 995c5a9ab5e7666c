// SPDX-License-Identifier: GPL-3.0-or-later
// The player's files in the browser's storage (IndexedDB, through emscripten's IDBFS), in the
// folder /storage: read back before the program starts, and stored again after every file the
// game writes for the player (BrowserHost::filesWritten copies the saved game there from the
// game's folder; the settings are written there). Without storage (the page says so) the
// folder lives as long as the page.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/storage';
  FS.mkdir(dir);
  ENV.XDG_CONFIG_HOME = dir + '/config';
  if (!Module.kelvarnHasStorage) return;
  FS.mount(IDBFS, {}, dir);
  addRunDependency('kelvarn-storage');
  FS.syncfs(true, function (err) {
    if (err && Module.kelvarnStorageFailed) Module.kelvarnStorageFailed(String(err));
    removeRunDependency('kelvarn-storage');
  });
});

// One store at a time: a write that comes while one is under way is stored right after it.
(function () {
  var busy = false, again = false;
  Module.kelvarnStores = 0; // stores finished, for whoever waits for one (the page's test)
  function store() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err && Module.kelvarnStorageFailed) Module.kelvarnStorageFailed(String(err));
      else Module.kelvarnStores++;
      if (again) store();
    });
  }
  Module.kelvarnStoring = function () { return busy; };
  Module.kelvarnStore = function () {
    if (!Module.kelvarnHasStorage) return;
    if (busy) again = true;
    else store();
  };
})();
