// Runs before the game starts: the data folder lives in IndexedDB, read back before main.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/home/web_user/.local/share/rocket-mission';
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('rm-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('rocket-mission: stored preferences could not be read: ' + err);
    removeRunDependency('rm-storage');
  });
  // One flush at a time; a save during a flush gets one more afterwards.
  var busy = false, again = false;
  Module.rmSyncStorage = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('rocket-mission: preferences could not be stored: ' + err);
      else Module.rmStorageSyncs = (Module.rmStorageSyncs || 0) + 1;
      if (again) { again = false; Module.rmSyncStorage(); }
    });
  };
});

// For page tests: where a shown widget's centre is, in CSS pixels (rm_widget_centre), else null.
Module.rmWidgetCentre = function (name) {
  var sp = stackSave();
  try {
    var xy = stackAlloc(8);
    if (!Module._rm_widget_centre(allocateUTF8OnStack(name), xy)) return null;
    return { x: HEAPF32[xy >> 2], y: HEAPF32[(xy >> 2) + 1] };
  } finally {
    stackRestore(sp);
  }
};
