// Keeps the site playable offline and downloads each file once. The build writes every file's
// content hash into FILES below, so this worker changes whenever any file does: the browser then
// installs the new worker, which takes the unchanged files from the old cache, downloads only the
// changed ones, and deletes the old cache once it takes over. A kept file, the page too, is served
// without asking the network: the browser's own check of this worker finds a new version.
'use strict';
var FILES = {}; // file name -> content hash, written by the build
var VERSION = Object.keys(FILES).sort().map(function (name) { return FILES[name]; }).join('');
var CACHE = 'granite-squad-' + hash(VERSION);
var PAGE = 'index.html';

function hash(text) {
  var h = 2166136261;
  for (var i = 0; i < text.length; ++i) h = Math.imul(h ^ text.charCodeAt(i), 16777619) >>> 0;
  return h.toString(16);
}
// The cache key of a file: its name with its content hash, so a key never holds another content.
function key(name) { return new URL(name + '?h=' + FILES[name], self.registration.scope).href; }
// The site's file a request asks for ('' and the folder are the page), or none.
function siteFile(url) {
  var u = new URL(url);
  var scope = new URL(self.registration.scope);
  if (u.origin !== scope.origin || u.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = u.pathname.slice(scope.pathname.length) || PAGE;
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

function keep(cache, name, response) {
  if (response.ok && response.status === 200) return cache.put(key(name), response.clone()).then(function () { return response; });
  return Promise.resolve(response);
}

// The game's own downloads: on a first visit the page starts them once this worker runs it, and
// they are kept as they pass (one download each).
var GAME = ['granite-squad.js', 'granite-squad.wasm', 'granite-squad.data'];

// Every file the player already has is copied from the old cache; the others are fetched now (on a
// first visit only the small files the page loaded before this worker came), so the new version
// is whole offline.
self.addEventListener('install', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    var update = names.some(function (n) { return n !== CACHE && n.indexOf('granite-squad-') === 0; });
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(Object.keys(FILES).map(function (name) {
        return caches.match(key(name)).then(function (kept) {
          if (kept) return cache.put(key(name), kept);
          if (!update && GAME.indexOf(name) >= 0) return;
          return fetch(name, { cache: 'no-cache' }).then(function (r) { return keep(cache, name, r); });
        });
      }));
    });
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE; }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (e) {
  var request = e.request;
  var name = request.method === 'GET' ? siteFile(request.url) : null;
  if (!name) return;
  e.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key(name)).then(function (kept) {
      return kept || fetch(request).then(function (r) { return keep(cache, name, r); });
    });
  }));
});
