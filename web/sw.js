// Keeps the game's files so that it starts without a network. Every file is kept under its content's hash, so a
// new build downloads only the files that changed, and a first visit downloads nothing twice: the files the
// page has just loaded come out of the browser's HTTP cache, checked against their hash.
const CACHE = 'zumlo-files';
const FILES = @FILES@;  // name -> SHA-256 (hex) of what this build serves under it
const PAGE = 'index.html';

const has = (name) => Object.prototype.hasOwnProperty.call(FILES, name);
const keyOf = (name) => new URL(name + '?sha256=' + FILES[name], location.href).href;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
// The response when its body is the file this build names, else null.
const checked = (name, response) => {
  if (!response || !response.ok) return Promise.resolve(null);
  return response.clone().arrayBuffer().then((bytes) => crypto.subtle.digest('SHA-256', bytes))
    .then((digest) => (hex(digest) === FILES[name] ? response : null), () => null);
};
const tryFetch = (url, mode) =>
  fetch(url, mode === 'only-if-cached' ? { cache: mode, mode: 'same-origin', credentials: 'same-origin' }
                                       : { cache: mode, credentials: 'same-origin' }).catch(() => null);
const later = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page as it was just loaded: a window's own address (with its query) is what the HTTP cache holds it under.
const pageCandidates = () => self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((windows) => {
  const root = new URL('./', location.href).pathname;
  return windows.map((w) => new URL(w.url)).filter((u) => u.origin === location.origin &&
                                                          (u.pathname === root || u.pathname === root + PAGE))
    .map((u) => u.href.replace(/#.*$/, ''));
});

// One file of this build: kept already, else as the HTTP cache has it, else from the network past that cache.
const fill = (cache, name) => cache.match(keyOf(name)).then((kept) => {
  if (kept) return;
  const firsts = name === PAGE ? pageCandidates() : Promise.resolve([]);
  return firsts.then((urls) => {
    // The HTTP cache alone first, asked again for a few seconds: on a busy phone the page's own download may be
    // stored there a moment after the worker starts, and asking the network then would download it twice.
    const own = urls.concat([name]);
    const attempts = [0, 250, 500, 1000, 2000].flatMap((wait) => own.map((u) => [u, 'only-if-cached', wait]))
      .concat(own.map((u) => [u, 'force-cache', 0]), [[name, 'reload', 0]]);
    const next = (i) => {
      if (i >= attempts.length) throw new Error(name + ': the server does not have this build\'s copy');
      const [url, mode, wait] = attempts[i];
      return later(wait).then(() => tryFetch(url, mode)).then((r) => checked(name, r))
        .then((good) => (good ? cache.put(keyOf(name), good) : next(i + 1)));
    };
    return next(0);
  });
});

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.keys(FILES).map((f) => fill(cache, f)))));
});

// The page asks for the new build once the player agrees and the game is at rest.
self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  const wanted = new Set(Object.keys(FILES).map(keyOf));
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => cache.keys().then((requests) => Promise.all(
                        requests.filter((r) => !wanted.has(r.url)).map((r) => cache.delete(r)))))
                      // Caches of builds before files were kept by hash.
                      .then(() => caches.keys())
                      .then((names) => Promise.all(names.filter((n) => n.startsWith('zumlo-') && n !== CACHE)
                                                        .map((n) => caches.delete(n))))
                      .then(() => self.clients.claim()));
});

// The game's own files from the cache first; anything else (the country lookup) from the network only.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  let name = url.pathname.replace(/^.*\//, '');
  if (url.pathname === new URL('./', location.href).pathname) name = PAGE;
  if (!has(name)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(keyOf(name)))
                      .then((hit) => hit || fetch(event.request)));
});
