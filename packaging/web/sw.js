// The page's service worker: it keeps the page's files in a cache named by the build, so that the page
// starts without the network once it has been opened. The network answers first while there is one, so a
// new build served is the one that starts; its worker then fills a cache of its own and drops the old.
'use strict';
var CACHE = 'quorb-@BUILD@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Past the browser's HTTP cache, which may still hold the files of the build before.
    return cache.addAll(FILES.map(function (file) { return new Request(file, {cache: 'reload'}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf('quorb-') === 0 && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(function (error) {
    return caches.open(CACHE).then(function (cache) {
      return cache.match(request, {ignoreSearch: true}).then(function (kept) {
        if (kept) return kept;
        // The page's address itself stands for its index.html.
        if (request.mode === 'navigate') return cache.match('index.html').then(function (page) { return page || Promise.reject(error); });
        throw error;
      });
    });
  }));
});
