// The page around the game: its command line from the address's query, saves in the browser's
// storage, the screen's safe area, the page going to the background, taps that unlock sound and
// full screen, a mission held in landscape, a lost picture, and the automation driver (?drive=1).
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var message = document.getElementById('message');
  var messageText = document.getElementById('message-text');
  var query = new URLSearchParams(location.search);
  var driven = query.get('drive') === '1';
  // The page's own prompts (rotate the phone, add to the home screen) stay out of a driven game's
  // way unless asked for with ?page-prompts=1.
  var prompts = !driven || query.get('page-prompts') === '1';

  function show(text, line) {
    messageText.textContent = text;
    if (line !== undefined) {
      var l = document.createElement('span');
      l.className = 'line';
      l.textContent = line;
      messageText.appendChild(document.createElement('br'));
      messageText.appendChild(l);
    }
    message.classList.add('shown');
  }
  function hide() { message.classList.remove('shown'); }

  // The game draws with WebGL 2; without it there is nothing to play.
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    show('Granite Squad Assault needs WebGL 2, which this browser does not offer. ' +
         'Try a current Chrome, Firefox, Safari or Edge, or switch hardware acceleration on.');
    window.gsaUnsupported = true;
    return;
  }

  // The command line: ?args=--autoplay%20--seed%203 as written, and every other member of the
  // query as a flag (?autoplay&autoplay-missions=2 is --autoplay --autoplay-missions 2).
  function commandLine() {
    var args = [];
    query.forEach(function (value, name) {
      if (name === 'drive' || name === 'page-prompts') return;
      if (name === 'args') {
        value.split(/\s+/).forEach(function (a) { if (a) args.push(a); });
        return;
      }
      args.push('--' + name);
      if (value !== '') args.push(value);
    });
    if (driven) args.unshift('--drive', '--window');
    return args;
  }

  var lastError = '';
  var running = false;
  var frameTimes = [];
  var persist = { running: false, scheduled: false, wanted: false, error: '', waiting: [],
                  idle: function () {
                    var w = persist.waiting;
                    persist.waiting = [];
                    w.forEach(function (resolve) { resolve(); });
                  } };

  // The saved state lives where the game's preference folder is (/libsdl), in IndexedDB; it is
  // read before the game starts. A browser that refuses it (private mode, storage off) leaves the
  // folder in memory, and the game says so once in its log.
  function mountStorage() {
    FS.mkdir('/libsdl');
    var ready = function (err) {
      if (err) Module.gsaStorageError = String(err && err.message ? err.message : err);
      else Module.gsaStorageMounted = true;
      removeRunDependency('gsa-storage');
    };
    addRunDependency('gsa-storage');
    try {
      if (!window.indexedDB) throw new Error('IndexedDB is not available');
      FS.mount(IDBFS, {}, '/libsdl');
      FS.syncfs(true, ready);
    } catch (e) {
      ready(e);
    }
  }

  // The edges the notch and rounded corners cover, in the canvas's pixels.
  var safeArea = document.getElementById('safe-area');
  function sendSafeArea() {
    if (!running || !Module._gsa_safe_area) return;
    var s = getComputedStyle(safeArea);
    var r = canvas.width / Math.max(1, canvas.clientWidth);
    var px = function (v) { return Math.round((parseFloat(v) || 0) * r); };
    Module._gsa_safe_area(px(s.paddingLeft), px(s.paddingTop), px(s.paddingRight), px(s.paddingBottom));
  }

  window.Module = {
    canvas: canvas,
    arguments: commandLine(),
    preRun: [mountStorage],
    gsaPersist: persist,
    print: function (line) { console.log(line); },
    // Standard error carries the game's log; each line reaches the console at its own level.
    printErr: function (line) {
      if (/^\[[^\]]*\] \[info\] /.test(line)) console.info(line);
      else if (/^\[[^\]]*\] \[warning\] /.test(line)) console.warn(line);
      else console.error(line);
      if (line.indexOf('granite-squad: ') === 0) lastError = line;
    },
    setStatus: function (text) {
      if (!running && text) show(text.replace(/\(\d+\/\d+\)/, '').trim() || 'Loading…');
    },
    gsaGameRunning: function (drivenHere) {
      running = true;
      window.gsaStartupMs = performance.now();
      hide();
      sendSafeArea();
      if (drivenHere) {
        window.gsaDrive = function (line) {
          return Module.ccall('gsa_drive', 'string', ['string'], [String(line)]);
        };
      }
      window.dispatchEvent(new Event('gsa-running'));
    },
    gsaGameEnded: function () { show('The game has ended. Reload the page to play again.'); },
    gsaSceneShown: function (name) {
      sceneForOrientation(name);
      // When each scene drew its first frame, in milliseconds from the page's start.
      window.gsaSceneTimes = window.gsaSceneTimes || {};
      if (window.gsaSceneTimes[name] === undefined) window.gsaSceneTimes[name] = performance.now();
    },
    gsaFrameTime: function (ms) {
      if (window.gsaFirstFrameAt === undefined) window.gsaFirstFrameAt = performance.now();
      frameTimes.push(ms);
      if (frameTimes.length > 600) frameTimes.shift();
    },
    postRun: [function () {
      // main() returned without handing the game to the page: the start failed; say why.
      if (!running) show('The game could not start.', lastError || 'See the browser console.');
    }],
    onAbort: function (what) {
      // The module may grow only so far (phone browsers close a tab that takes much more): running
      // out of it is said as such, not as a crash. Saved progress is kept; a reload plays on.
      if (/enlarge memory|out of memory|bad_alloc|OOM/i.test(String(what))) {
        var mb = Math.round((Module.gsaMemoryLimit || 0) / 1048576);
        show('The game ran out of the memory this page may use' + (mb ? ' (' + mb + ' MB)' : '') +
             '. Your progress is saved: reload the page to play on.', String(what));
        return;
      }
      show('The game stopped with an error.', String(what));
    }
  };

  // What tests and tools read: the game's own time per frame (ms, the latest 600), and a promise
  // that the saved state has reached the browser's storage.
  window.gsaFrameTimes = function () { return frameTimes.slice(); };
  window.gsaSaved = function () {
    if (!persist.running && !persist.scheduled) return Promise.resolve();
    return new Promise(function (resolve) { persist.waiting.push(resolve); });
  };

  window.addEventListener('resize', function () { setTimeout(sendSafeArea, 0); });
  window.addEventListener('orientationchange', function () { setTimeout(sendSafeArea, 0); });

  // The page in the background is the application paused, as a phone's home button does.
  document.addEventListener('visibilitychange', function () {
    if (running && Module._gsa_application_paused) Module._gsa_application_paused(document.hidden ? 1 : 0);
  });

  // Sound and full screen both wait for a user activation. A touch activates only when it ends
  // (touchend, pointerup, click; Android Chrome and iOS Safari alike), so every such event tries
  // again until the sound runs; a context the system suspended later (a call, the background)
  // is resumed on the next one.
  var activations = ['touchend', 'pointerup', 'click', 'keydown', 'mousedown', 'touchstart', 'pointerdown'];
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function resumeAudio() {
    var audio = audioContext();
    if (audio && audio.state !== 'running' && audio.state !== 'closed') audio.resume().catch(function () {});
  }

  // Full screen is asked for on a phone or tablet (a coarse pointer) until it is granted once; a
  // player who leaves it afterwards is not pulled back. iPhone Safari has no full-screen call:
  // there the game is full screen when started from the home screen (the manifest's display).
  var el = document.documentElement;
  var requestFullscreen = el.requestFullscreen || el.webkitRequestFullscreen;
  var fullscreenGranted = false;
  function installed() {
    return navigator.standalone === true || matchMedia('(display-mode: fullscreen)').matches ||
           matchMedia('(display-mode: standalone)').matches;
  }
  function askFullscreen() {
    if (driven || fullscreenGranted || !requestFullscreen || !matchMedia('(pointer: coarse)').matches) return;
    if (document.fullscreenElement || document.webkitFullscreenElement) { fullscreenGranted = true; return; }
    try {
      var asked = requestFullscreen.call(el, { navigationUI: 'hide' });
      if (asked && asked.then) asked.then(function () { fullscreenGranted = true; lockForMission(); }, function () {});
    } catch (e) { /* not allowed from this event; the next one tries */ }
  }
  activations.forEach(function (type) {
    window.addEventListener(type, function () { resumeAudio(); askFullscreen(); }, true);
  });
  document.addEventListener('visibilitychange', function () { if (!document.hidden) resumeAudio(); });

  // Said once, in the menu, where the browser cannot go full screen and the game was not started
  // from the home screen (iPhone Safari): how to get it there.
  var homeHint = document.getElementById('home-hint');
  var hintKey = 'gsa-home-hint-shown';
  function offerHomeScreen() {
    if (!prompts || requestFullscreen || installed() || !matchMedia('(pointer: coarse)').matches) return;
    try { if (localStorage.getItem(hintKey)) return; localStorage.setItem(hintKey, '1'); } catch (e) { return; }
    homeHint.classList.add('shown');
    var close = function () { homeHint.classList.remove('shown'); };
    homeHint.addEventListener('click', close);
    setTimeout(close, 12000);
  }

  // A mission is played in landscape: the page locks the screen there where the browser allows it
  // (Android Chrome, in full screen), and asks to turn the phone where it does not.
  var rotate = document.getElementById('rotate');
  var inMission = false;
  var portraitQuery = matchMedia('(orientation: portrait)');
  function portrait() { return portraitQuery.matches; }
  function lockForMission() {
    if (!inMission || !prompts || !screen.orientation || !screen.orientation.lock) return;
    screen.orientation.lock('landscape').catch(function () {});
  }
  function showRotate() { rotate.classList.toggle('shown', inMission && prompts && portrait()); }
  portraitQuery.addEventListener('change', showRotate);
  function sceneForOrientation(name) {
    inMission = /^GamePlay/.test(name);
    if (inMission) lockForMission();
    else if (screen.orientation && screen.orientation.unlock) { try { screen.orientation.unlock(); } catch (e) {} }
    showRotate();
    if (name === 'Menu') offerHomeScreen();
  }

  // A lost WebGL context: a message instead of a frozen picture, and the textures loaded again
  // when the browser gives the context back.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    window.gsaContextLost = true;
    show('The game\u2019s picture was lost (the graphics were reset). It comes back as soon as the browser restores it.');
  }, false);
  canvas.addEventListener('webglcontextrestored', function () {
    window.gsaContextLost = false;
    if (Module._gsa_graphics_restored) Module._gsa_graphics_restored();
    hide();
  }, false);

  // Playable offline after the first visit. On the first visit the game is loaded once the service
  // worker runs the page, so its downloads are kept as they pass instead of fetched a second time
  // (a worker that does not come within a few seconds is not waited for).
  function loadGame() {
    var script = document.createElement('script');
    script.src = 'granite-squad.js';
    script.onerror = function () { show('The game could not be downloaded. Check the connection and reload.'); };
    document.body.appendChild(script);
  }
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    var loaded = false;
    var once = function () { if (!loaded) { loaded = true; loadGame(); } };
    navigator.serviceWorker.register('sw.js').catch(once);
    if (navigator.serviceWorker.controller) once();
    navigator.serviceWorker.addEventListener('controllerchange', once);
    setTimeout(once, 4000);
  } else {
    loadGame();
  }
})();
