// The game offline: every file of the site is kept in one cache at install, named for this
// build (a hash of the asset manifest and of the program's files), so a new build fills a
// new cache whole and the old one is deleted once the new build takes over. Only this
// site's own files are answered from the cache; requests to other origins (the app list
// service) go to the network as they would without it, and fail offline as they do there.
'use strict';
const CACHE = 'cone-kitchen-@CONE_CACHE_VERSION@';
const FILES = [@CONE_SITE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    // cache: 'reload' so that a file the browser's HTTP cache kept from the last build is
    // never what this build stores.
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('cone-kitchen-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page's address carries its options (?mute=1, ?script=...): the page is the same file.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: url.pathname.endsWith('/') || url.pathname.endsWith('.html')}))
    .then((kept) => kept || fetch(request)));
});
