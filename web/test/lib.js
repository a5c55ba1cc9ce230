// Shared by the browser test and the figures: Debian's chromium through playwright-core, and the local server.
'use strict';
const { spawn, execFileSync } = require('child_process');
const path = require('path');
const { chromium } = require('playwright-core');

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

async function launch() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
                '--disable-quic', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                // As on a phone: no sound until the player touches the page.
                '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Starts serve.js on a free port (or on `port`); resolves to { port, url, log(clear), stop() }.
function serve(dir, country, port) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(__dirname, 'serve.js'), dir, String(port || 0), country || 'GB'],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    child.on('error', reject);
    process.on('exit', () => child.kill());
    child.stdout.on('data', (chunk) => {
      const m = /listening (\d+)/.exec(chunk.toString());
      if (m) {
        const port = Number(m[1]);
        const url = 'http://127.0.0.1:' + port + '/';
        const log = (clear) => fetch(url + '__log' + (clear ? '?clear=1' : '')).then((r) => r.json());
        resolve({ port, url, log, stop: () => new Promise((done) => {
          child.on('exit', done);
          child.kill();
        }) });
      }
    });
  });
}

module.exports = { launch, serve, chromiumPath };

// Decodes an 8-bit RGB or RGBA PNG (what Chromium's screenshots are) into { width, height, channels, pixels }.
function decodePng(buf) {
  const zlib = require('zlib');
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8) throw new Error('PNG bit depth ' + data[8]);
      type = data[9];
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!channels) throw new Error('PNG colour type ' + type);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels };
}

// Distinct colours in a rectangle of a decoded picture (every fourth pixel is enough to tell drawn from blank).
function coloursIn(img, x0, y0, x1, y1) {
  const seen = new Set();
  for (let y = Math.floor(y0); y < y1; y += 4)
    for (let x = Math.floor(x0); x < x1; x += 4) {
      const i = (y * img.width + x) * img.channels;
      seen.add((img.pixels[i] << 16) | (img.pixels[i + 1] << 8) | img.pixels[i + 2]);
    }
  return seen.size;
}

module.exports.decodePng = decodePng;
module.exports.coloursIn = coloursIn;
