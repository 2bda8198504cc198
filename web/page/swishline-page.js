// The page around the game: its arguments, the data folder on IndexedDB, the
// log, the back button, and the service worker that keeps it offline.
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');

  // The drawing size: the viewport at the device's pixel ratio, capped so that
  // a phone with a dense screen still draws a frame in its budget.
  var kMaxPixelRatio = 2;
  var kMaxPixels = 1280 * 2340;
  var ratio = Math.min(window.devicePixelRatio || 1, kMaxPixelRatio);
  var width = Math.round(window.innerWidth * ratio), height = Math.round(window.innerHeight * ratio);
  var scale = Math.min(1, Math.sqrt(kMaxPixels / (width * height)));
  width = Math.max(1, Math.round(width * scale));
  height = Math.max(1, Math.round(height * scale));

  var args = ['--size', width + 'x' + height, '--config', '/page/settings.json'];
  // A scenario script (the browser tests): injected as window.swishlineScenario,
  // or named in the address (?scenario=file.txt, fetched from this site).
  var scenario = window.swishlineScenario || null;
  var scenarioUrl = params.get('scenario');
  if (scenario || scenarioUrl) args.push('--script', '/page/scenario.txt');
  // A script's own options (its "#! ARGS" lines), injected with it.
  if (scenario && Array.isArray(window.swishlineScenarioArgs)) args = args.concat(window.swishlineScenarioArgs);
  if (params.get('seed')) args.push('--seed', params.get('seed'));

  // What the game writes to its log, kept for the tests and shown in the console.
  var log = window.swishlineLog = [];
  var logTimes = window.swishlineLogTimes = [];  // ms since navigation, per line
  function print(text) {
    log.push(text);
    logTimes.push(performance.now());
    console.log(text);
    var m = /^(\d+) passed, (\d+) failed$/.exec(text);
    if (m) window.swishlineResult = { passed: +m[1], failed: +m[2] };
  }

  // The page's settings: the high-score service (and its consent answer) at
  // this page's origin unless the address names another (?scores=https://...);
  // the submission key never comes from here.
  function pageSettings() {
    var scores = params.get('scores') || location.origin;
    return JSON.stringify({ highScoresBaseUrl: scores, consentBaseUrl: scores });
  }

  // The data folder (SDL's per-user folder) lives on IndexedDB: read before
  // the game starts, copied back after every write (one copy at a time).
  var syncing = false, again = false;
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, function (err) {
      syncing = false;
      if (err) print('error: the data folder could not be saved to IndexedDB: ' + err);
      window.swishlinePersisted = (window.swishlinePersisted || 0) + 1;
      if (again) { again = false; persist(); }
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: print,
    printErr: print,
    persistDataFolder: persist,
    preRun: [function () {
      var FS = Module.FS;
      if (window.swishlineVerbose) Module.ENV.SWISHLINE_VERBOSE = '1';  // the start-up marks (benchmark)
      FS.mkdir('/page');
      FS.writeFile('/page/settings.json', pageSettings());
      FS.mkdir('/libsdl');
      FS.mount(Module.IDBFS, {}, '/libsdl');
      Module.addRunDependency('data folder');
      FS.syncfs(true, function (err) {
        if (err) print('error: the data folder could not be read from IndexedDB: ' + err);
        Module.removeRunDependency('data folder');
      });
      if (scenario !== null) {
        FS.writeFile('/page/scenario.txt', scenario);
      } else if (scenarioUrl) {
        Module.addRunDependency('scenario');
        fetch(scenarioUrl).then(function (r) { return r.text(); }).then(function (text) {
          FS.writeFile('/page/scenario.txt', text);
          Module.removeRunDependency('scenario');
        });
      }
    }],
    onRuntimeInitialized: function () { status.remove(); },
    setStatus: function (text) { if (status.isConnected) status.textContent = text || 'Loading…'; },
  };

  // The browser's back button is the game's back key: the page keeps one
  // history entry of its own, and going back from it presses Escape.
  history.replaceState({ swishline: 'base' }, '');
  history.pushState({ swishline: 'game' }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ swishline: 'game' }, '');
    var init = { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true };
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    window.dispatchEvent(new KeyboardEvent('keyup', init));
  });

  // Offline: the service worker keeps every file of the game.
  if ('serviceWorker' in navigator && params.get('sw') !== '0') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      print('error: the service worker could not be registered: ' + e);
    });
  }
})();
