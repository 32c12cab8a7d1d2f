// The page around the game: its command line from the address's query, saves in the browser's
// storage, the screen's safe area, the page going to the background, the first tap (full screen,
// audio), a lost picture, and the automation driver (?drive=1).
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var message = document.getElementById('message');
  var messageText = document.getElementById('message-text');
  var query = new URLSearchParams(location.search);
  var driven = query.get('drive') === '1';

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
      if (name === 'drive') return;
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
    onAbort: function (what) { show('The game stopped with an error.', String(what)); }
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

  // Browsers keep sound locked until a gesture, and full screen needs one: the first tap asks for both.
  var firstTap = function () {
    window.removeEventListener('pointerdown', firstTap, true);
    var el = document.documentElement;
    if (!driven && el.requestFullscreen && !document.fullscreenElement &&
        matchMedia('(pointer: coarse)').matches) {
      el.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    }
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running') audio.resume().catch(function () {});
  };
  window.addEventListener('pointerdown', firstTap, true);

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

  // Playable offline after the first visit.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  var script = document.createElement('script');
  script.src = 'granite-squad.js';
  script.onerror = function () { show('The game could not be downloaded. Check the connection and reload.'); };
  document.body.appendChild(script);
})();
