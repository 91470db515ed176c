// Runs inside the game's module (emscripten --pre-js): the saves' folder on IndexedDB, read in
// before the game starts and written out whenever the page asks (Module.cubetrailFlush).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('cubetrail-saves');
  FS.syncfs(true, function (error) {
    if (error) console.warn('cubetrail: saves could not be read from IndexedDB: ' + error);
    removeRunDependency('cubetrail-saves');
  });
});

// One write to IndexedDB at a time; a request made meanwhile runs when it is done.
(function () {
  var busy = false, again = false, waiting = [];
  Module.cubetrailFlush = function (done) {
    if (done) waiting.push(done);
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.warn('cubetrail: saves could not be written to IndexedDB: ' + error);
      if (again) { again = false; Module.cubetrailFlush(); return; }
      var calls = waiting; waiting = [];
      calls.forEach(function (call) { call(error); });
    });
  };
})();
