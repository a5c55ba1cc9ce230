// Serves build/web on 127.0.0.1 and stands in for the country lookup at /json, so that no test reaches the
// outside network. /big?bytes=N[&announce=1] is a reply of N bytes (with its Content-Length when announced),
// written only as fast as the client takes it; /big-sent says how many bytes of the last one went out.
// Every file it serves is logged with the gzip -9 size of its body as sent (this server does not compress):
// /__log answers the log so far as JSON, /__log?clear=1 also empties it.
// Usage: node serve.js DIR [PORT] [COUNTRY]; prints "listening PORT" once ready.
'use strict';
const http = require('http');
const zlib = require('zlib');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const country = process.argv[4] || 'GB';
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

let bigSent = 0;
const served = [];
const gzipped = new Map();  // body -> its gzip -9 size, by file and modification time
function gzipSize(file, stat, body) {
  const key = file + ' ' + stat.mtimeMs + ' ' + stat.size;
  if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(body, { level: 9 }).length);
  return gzipped.get(key);
}
function big(url, res) {
  const total = Number(url.searchParams.get('bytes')) || 0;
  const headers = { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' };
  if (url.searchParams.get('announce') === '1') headers['Content-Length'] = String(total);
  res.writeHead(200, headers);
  const chunk = Buffer.alloc(64 * 1024, 0x20);
  let sent = 0, closed = false;
  bigSent = 0;
  res.on('close', () => { closed = true; });
  const more = () => {
    while (!closed && sent < total) {
      const piece = total - sent >= chunk.length ? chunk : chunk.subarray(0, total - sent);
      sent += piece.length;
      bigSent = sent;
      if (!res.write(piece)) return res.once('drain', more);
    }
    if (!closed) res.end();
  };
  more();
}

const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  if (url.pathname === '/big') return big(url, res);
  if (url.pathname === '/big-sent') {
    res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
    res.end(JSON.stringify({ sent: bigSent }));
    return;
  }
  if (url.pathname === '/__log') {
    res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
    res.end(JSON.stringify(served));
    if (url.searchParams.get('clear') === '1') served.length = 0;
    return;
  }
  if (url.pathname === '/json') {
    res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
    res.end(JSON.stringify({ status: 'success', countryCode: country }));
    return;
  }
  let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
  if (!file.startsWith(root)) {
    res.writeHead(403);
    res.end();
    return;
  }
  if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
  fs.readFile(file, (err, body) => {
    if (err) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    served.push({ path: path.relative(root, file), query: url.search, bytes: body.length,
                  gzip: gzipSize(file, fs.statSync(file), body) });
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache' });
    res.end(body);
  });
});
server.listen(port, '127.0.0.1', () => console.log('listening ' + server.address().port));
