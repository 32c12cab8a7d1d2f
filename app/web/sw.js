// Keeps the site playable offline after the first visit: the whole site is kept when the worker
// installs, every file is fetched from the network when it can be (so a new version is picked up
// at once) and kept again; offline, the kept copy serves.
'use strict';
var CACHE = 'granite-squad-site';
var SITE = ['./', 'index.html', 'page.js', 'granite-squad.js', 'granite-squad.wasm', 'granite-squad.data',
            'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(SITE); })
    .then(function () { return self.skipWaiting(); }));
});
self.addEventListener('activate', function (e) { e.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', function (e) {
  var request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  e.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.open(CACHE).then(function (cache) {
      return cache.match(request, { ignoreSearch: true });
    }).then(function (kept) { return kept || Response.error(); });
  }));
});
