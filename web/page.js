// The page around the game: checks for WebGL 2, shows the download's progress, fits the game to
// the screen, passes the URL's options to its command line, keeps the saves on IndexedDB, pauses
// in the background, turns the back button into the phone's back key, and registers the service
// worker that lets it play offline.
//
// URL options (for testing and sharing a level): ?autoplay=1 (the built-in player), seed=N,
// scene=NAME (start there instead of the splash), dt=SECONDS (a fixed frame time), freeze=N (stop
// after the N-th frame and keep it on the screen: a screenshot of a given moment of play).
(function () {
  'use strict';

  const params = new URLSearchParams(location.search);
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');

  function showMessage(text) {
    loading.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  const probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    showMessage('Cubetrail needs WebGL 2, which this browser does not offer (or has turned off). ' +
                'Try a current Chrome, Firefox, Safari or Edge, or turn on hardware acceleration.');
    return;
  }

  // The game's area: the screen less the safe-area insets, in CSS pixels. SDL draws it at device
  // pixels (high DPI).
  const inset = document.getElementById('safe-area').getBoundingClientRect();
  const area = {
    left: Math.round(inset.left), top: Math.round(inset.top),
    width: Math.max(1, Math.round(inset.width)), height: Math.max(1, Math.round(inset.height)),
  };
  canvas.style.left = area.left + 'px';
  canvas.style.top = area.top + 'px';

  // Drawn at device pixels, but at most kMaxDrawWidth of them across: a phone's 3x screen would
  // cost nearly twice the fill for a picture the eye does not tell apart. SDL sizes the canvas by
  // the device pixel ratio, so it is given the capped one; CSS scales the canvas to the screen.
  const kMaxDrawWidth = 1080;
  const drawRatio = Math.min(window.devicePixelRatio || 1, kMaxDrawWidth / area.width);
  Object.defineProperty(window, 'devicePixelRatio', {get: () => drawRatio, configurable: true});

  const args = ['--content', '/content', '--data-dir', '/save', '--size', area.width + 'x' + area.height];
  if (params.get('autoplay') === '1') args.push('--autoplay');
  const seed = params.get('seed');
  if (seed !== null && /^[0-9]{1,19}$/.test(seed)) args.push('--seed', seed);
  const scene = params.get('scene');
  if (scene !== null && /^[A-Za-z0-9_]{1,64}$/.test(scene)) args.push('--scene', scene);
  const dt = params.get('dt');
  if (dt !== null && /^[0-9]*\.?[0-9]+$/.test(dt)) args.push('--dt', dt);
  const freeze = /^[0-9]{1,9}$/.test(params.get('freeze') || '') ? Number(params.get('freeze')) : null;

  // What the tests and docs/performance.md read: when the first frame came, and each frame's time.
  const stats = window.cubetrailStats = {
    navigationToFirstFrameMs: null, frameMs: [], scenes: [], errors: [], quit: false,
  };

  let flushTimer = null;
  function flush() {
    if (window.Module && Module.cubetrailFlush) Module.cubetrailFlush();
  }

  window.Module = {
    arguments: args,
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress.style.width = Math.round(100 * Number(m[1]) / Number(m[2])) + '%';
      status.textContent = m ? 'Loading… ' + Math.round(100 * Number(m[1]) / Number(m[2])) + '%' : 'Starting…';
    },
    cubetrailFrame: (ms, name) => {
      if (stats.navigationToFirstFrameMs === null) {
        stats.navigationToFirstFrameMs = performance.now();
        loading.hidden = true;
      }
      stats.frameMs.push(ms);
      if (stats.scenes[stats.scenes.length - 1] !== name) stats.scenes.push(name);
      if (stats.frameMs.length === freeze && Module.pauseMainLoop) Module.pauseMainLoop();
    },
    // A scene load: the store has been folded back; it goes to IndexedDB now.
    cubetrailSaved: flush,
    cubetrailQuit: () => { stats.quit = true; },
    onAbort: (what) => {
      stats.errors.push(String(what));
      showMessage('Cubetrail stopped (' + what + '). Reload the page to play on; your progress is saved.');
    },
  };

  // Every write reaches IndexedDB within a second; a closed tab loses at most that second.
  flushTimer = setInterval(flush, 1000);

  // In the background the game pauses, as on losing focus on the desktop, and its saves go out
  // at once: a phone may end a background tab without warning.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      if (Module.pauseMainLoop) Module.pauseMainLoop();
      flush();
    } else if (Module.resumeMainLoop) {
      Module.resumeMainLoop();
    }
  });
  window.addEventListener('pagehide', () => {
    // The game quits as when its window closes (the quit time is what offline earnings count from).
    if (Module.cubetrailLoop && !stats.quit && Module._cubetrail_page_hide) {
      stats.quit = true;
      Module._cubetrail_page_hide(Module.cubetrailLoop);
    }
    clearInterval(flushTimer);
    flush();
  });
  // A page brought back from the browser's page cache has a game that has quit: start afresh.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) location.reload();
  });

  // The back button: the phone's back key in the game (closes the panel on top). The page keeps
  // one history entry of its own to catch it with.
  history.pushState({cubetrail: true}, '');
  window.addEventListener('popstate', () => {
    Module.cubetrailBack = (Module.cubetrailBack | 0) + 1;
    history.pushState({cubetrail: true}, '');
  });

  window.addEventListener('error', (event) => stats.errors.push(String(event.message)));

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('cubetrail: no offline play: ' + error));
  }

  const script = document.createElement('script');
  script.src = 'cubetrail.js';
  script.onerror = () => showMessage('Cubetrail could not be downloaded. Check the connection and reload.');
  document.body.appendChild(script);
})();
