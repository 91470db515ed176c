// The node build sees the environment as the Linux program does (HOME, XDG_DATA_HOME, ...), and
// reads its .wasm from beside it (newer node has a fetch() that takes no file paths).
Module.wasmBinary = require('fs').readFileSync(require('path').join(__dirname, 'cubetrail-node.wasm'));
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Object.assign(ENV, process.env);
});
