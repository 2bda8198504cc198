// The service worker: every file of the game is kept in one cache on the
// first visit, so a later visit plays with the network off. Game files are
// answered from the cache and refreshed behind it; anything else (the
// high-score service) always goes to the network, and fails offline.
'use strict';
var CACHE = 'swishline-v1';
var FILES = ['./', 'index.html', 'swishline-page.js', 'swishline.js', 'swishline.wasm', 'swishline.data',
             'manifest.webmanifest', 'icons/icon-256.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== CACHE; }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

function isGameFile(url) {
  if (url.origin !== self.location.origin) return false;
  var scope = new URL(self.registration.scope);
  if (url.pathname.indexOf(scope.pathname) !== 0) return false;
  var rest = url.pathname.slice(scope.pathname.length);
  return FILES.indexOf(rest === '' ? './' : rest) >= 0;
}

self.addEventListener('fetch', function (event) {
  var url = new URL(event.request.url);
  if (event.request.method !== 'GET' || !isGameFile(url)) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (cached) {
      var fresh = fetch(event.request).then(function (response) {
        if (response.ok && !url.search) cache.put(event.request, response.clone());
        return response;
      });
      if (cached) {
        fresh.catch(function () {});
        return cached;
      }
      return fresh;
    });
  }));
});
