// Where the game's start-up time goes in the page: the files' transfers, the wasm compile, the runtime, the
// data folder's load from IndexedDB, the scene and the first frame, as ms since navigation (medians of RUNS
// fresh page loads). Usage: node profile-start.js SITE_DIR [RUNS] [PAGE] [--cpu]
// PAGE is what to load from the site (default the game with a local country lookup); --cpu adds the functions
// that took the most time up to the first frame in one more load (the wasm's names need a build linked with
// --profiling-funcs).
'use strict';
const path = require('path');
const { launch, serve } = require('./lib');

const site = path.resolve(process.argv.slice(2).filter((a) => a !== '--cpu')[0]);
const cpu = process.argv.includes('--cpu');
const positional = process.argv.slice(2).filter((a) => a !== '--cpu');
const runs = Number(positional[1] || 5);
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

// Time in each function (its own, and with what it called) from navigation to the first frame.
async function cpuProfile(browser, url) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.zumloFirstFrame, null, { timeout: 30000, polling: 10 });
  const { profile } = await cdp.send('Profiler.stop');
  await context.close();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const own = new Map(), total = new Map();
  const name = (id) => byId.get(id).callFrame.functionName || '(anonymous)';
  for (let i = 0; i < profile.samples.length; ++i) {
    const ms = (profile.timeDeltas[i + 1] || 0) / 1000;
    own.set(name(profile.samples[i]), (own.get(name(profile.samples[i])) || 0) + ms);
    const seen = new Set();
    for (let id = profile.samples[i]; id !== undefined; id = parent.get(id)) {
      if (!seen.has(name(id))) total.set(name(id), (total.get(name(id)) || 0) + ms);
      seen.add(name(id));
    }
  }
  const top = (m) => [...m.entries()].sort((a, b) => b[1] - a[1]).slice(0, Number(process.env.TOP || 40));
  for (const [title, m] of [['own time', own], ['with what it called', total]]) {
    console.log('  -- ' + title);
    for (const [n, v] of top(m)) console.log('  ' + v.toFixed(1).padStart(8) + ' ms  ' + n.slice(0, 110));
  }
}

async function main() {
  const game = await serve(site, 'US');
  const browser = await launch();
  const url = game.url + (positional[2] || '?seed=5&country-lookup=' + encodeURIComponent(game.url + 'json'));
  const all = [];
  for (let i = 0; i < runs; ++i) all.push(await once(browser, url));
  const names = Object.keys(all[0]);
  const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const rows = names.map((n) => [n, median(all.map((a) => a[n]).filter((v) => v !== undefined))]);
  rows.sort((a, b) => a[1] - b[1]);
  for (const [n, v] of rows) console.log('  ' + n.padEnd(40) + v.toFixed(1).padStart(8) + ' ms');
  if (cpu) await cpuProfile(browser, url);
  await browser.close();
  await game.stop();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
