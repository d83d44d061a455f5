// Run inside the program's module before it starts (emscripten's --pre-js): the program's
// folder is the browser's storage (IDBFS) mounted at /glypho and read back from it; on the first
// visit the sample puzzle files are put there.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/glypho');
  FS.mount(IDBFS, {}, '/glypho');
  addRunDependency('glypho-folder');
  FS.syncfs(true, function (err) {
    if (err) console.warn('The saved files could not be read back:', err);
    removeRunDependency('glypho-folder');
  });
});

// Once the folder and the page's data are both in: the sample when neither of its files is
// there, and the folder as the program's current one.
Module.onRuntimeInitialized = function () {
  const has = name => FS.analyzePath('/glypho/' + name).exists;
  if (!has('SAMPLE.glp') && !has('SAMPLE.gsr')) {
    for (const name of ['SAMPLE.glp', 'SAMPLE.gsr'])
      FS.writeFile('/glypho/' + name, FS.readFile('/sample/' + name));
    FS.syncfs(false, err => { if (err) console.warn('The sample could not be stored:', err); });
  }
  FS.chdir('/glypho');
  if (Module.glyphoPage) Module.glyphoPage.programStarting();
};
