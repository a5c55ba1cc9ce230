// Where the game's start-up time goes in the page: the files' transfers, the wasm compile, the runtime, the
// data folder's load from IndexedDB, the scene and the first frame, as ms since navigation (medians of RUNS
// fresh page loads). Usage: node profile-start.js SITE_DIR [RUNS]
'use strict';
const path = require('path');
const { launch, serve } = require('./lib');

const site = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 5);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Runs in the page before its own scripts: times the wasm compile and the runtime's steps as marks.
function hooks() {
  const mark = (n) => performance.mark(n);
  for (const name of ['instantiateStreaming', 'instantiate', 'compileStreaming', 'compile']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function () {
      mark('wasm-' + name);
      return original.apply(this, arguments).then((r) => { mark('wasm-' + name + '-done'); return r; });
    };
  }
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      if (!m || m.zumloHooked) return;
      m.zumloHooked = true;
      m.preRun = [].concat(m.preRun || [], [() => mark('runtime-prerun')]);
      m.onRuntimeInitialized = () => mark('runtime-initialized');
    },
  });
}

async function once(browser, url) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.addInitScript(hooks);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.zumloFirstFrame, null, { timeout: 30000, polling: 10 });
  const at = await page.evaluate(() => {
    const out = {};
    for (const e of performance.getEntriesByType('resource')) {
      const f = e.name.replace(/[?#].*$/, '').replace(/^.*\//, '');
      if (/^zumlo/.test(f)) {
        out[f + ' requested'] = e.startTime;
        out[f + ' received'] = e.responseEnd;
      }
    }
    const nav = performance.getEntriesByType('navigation')[0];
    out['html received'] = nav.responseEnd;
    out['DOMContentLoaded'] = nav.domContentLoadedEventEnd;
    for (const e of performance.getEntriesByType('mark')) if (!(e.name in out)) out[e.name] = e.startTime;
    out['first frame presented'] = Module.zumloFirstFrame;
    return out;
  });
  await context.close();
  return at;
}

async function main() {
  const game = await serve(site, 'US');
  const browser = await launch();
  const url = process.argv[4] ? game.url + process.argv[4] : game.url + '?seed=5&country-lookup=' + encodeURIComponent(game.url + 'json');
  const all = [];
  for (let i = 0; i < runs; ++i) all.push(await once(browser, url));
  const names = Object.keys(all[0]);
  const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const rows = names.map((n) => [n, median(all.map((a) => a[n]).filter((v) => v !== undefined))]);
  rows.sort((a, b) => a[1] - b[1]);
  for (const [n, v] of rows) console.log('  ' + n.padEnd(40) + v.toFixed(1).padStart(8) + ' ms');
  await browser.close();
  await game.stop();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
