// Keeps the game's files so that it starts without a network. Each build has its own cache; an older build's
// cache goes when the new worker takes over.
const CACHE = 'zumlo-@BUILD@';
const FILES = ['./', 'index.html', 'zumlo.js', 'zumlo.wasm', 'zumlo.data', 'manifest.webmanifest', 'icon-192.png',
               'icon-512.png'];

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, which may still hold the previous build's files.
  const fresh = FILES.map((f) => new Request(f, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('zumlo-') && k !== CACHE)
                                                      .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

// The game's own files from the cache first; anything else (the country lookup) from the network only.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  const path = url.pathname.replace(/^.*\//, '');
  if (!FILES.includes(path) && url.pathname !== new URL('./', location.href).pathname) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
