// Figures of the web build in headless Chromium, each beside its target. Usage:
//   node bench.js SITE_DIR BARE_DIR [RUNS]
// BARE_DIR holds bare-fair.html (the floor: a bare SDL2 page with the game's own context choices) and bare.html
// (the same with SDL's defaults: a depth and stencil buffer, WebGL extensions enabled, the first frame on the next
// animation frame).
'use strict';
const path = require('path');
const { launch, serve } = require('./lib');

const site = path.resolve(process.argv[2]);
const bare = path.resolve(process.argv[3]);
const runs = Number(process.argv[4] || 5);
const row = (what, value, target) => console.log('  ' + what.padEnd(84) + String(value).padEnd(24) + target);
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const MiB = 1048576;

async function phonePage(browser, throttle) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  return { context, page, cdp };
}

const firstPicture = (page) => page.waitForFunction(() => window.Module && Module.zumloFirstFrame, null,
                                                    { timeout: 60000, polling: 10 }).then((h) => h.jsonValue());

// Navigation to the first picture shown, in ms.
async function firstFrame(browser, url, throttle) {
  const { context, page } = await phonePage(browser, throttle);
  await page.goto(url);
  const ms = await firstPicture(page);
  await context.close();
  return ms;
}

// The longest task of the page's main thread from navigation to the first picture, in ms, from a trace.
async function longestTask(browser, url, throttle) {
  const { context, page } = await phonePage(browser, throttle);
  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline',
                                                  'blink.user_timing', 'toplevel'] });
  await page.goto(url);
  await firstPicture(page);
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  await context.close();
  const mark = events.find((e) => e.name === 'zumlo-first-picture');
  const start = events.find((e) => e.name === 'navigationStart' && e.pid === mark.pid);
  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.pid === mark.pid &&
                                  e.args.name === 'CrRendererMain');
  let longest = 0;
  for (const e of events) {
    if (e.pid !== mark.pid || e.tid !== main.tid || e.ph !== 'X' || e.name !== 'RunTask') continue;
    if (e.ts + e.dur < (start ? start.ts : 0) || e.ts > mark.ts) continue;
    longest = Math.max(longest, e.dur / 1000);
  }
  return longest;
}

// Everything a first visit transfers, until the offline copy is made: the server logs the gzip -9 size of each
// body it sends.
async function firstVisit(browser, server, url) {
  await server.log(true);
  const { context, page } = await phonePage(browser, 1);
  await page.goto(url);
  await page.evaluate(() => window.zumlo.ready);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 20000 });
  await page.waitForTimeout(500);
  const log = await server.log(true);
  await context.close();
  return log;
}

async function presentedOver(page, ms) {
  const before = await page.evaluate(() => Module.zumloPresented || 0);
  const start = Date.now();
  await page.waitForTimeout(ms);
  const after = await page.evaluate(() => Module.zumloPresented || 0);
  return (after - before) / ((Date.now() - start) / 1000);
}

// Frames presented per second while a finger carries a shape about for 3 s.
async function dragRate(browser, url, throttle) {
  const { context, page, cdp } = await phonePage(browser, throttle);
  await page.goto(url);
  await page.evaluate(() => window.zumlo.ready);
  await page.evaluate(() => window.zumlo.script('pref Tutorial 1\npref GDPR_Consent 1\nwait 1\ntap Play\nwait 1'));
  await page.waitForTimeout(500);
  const from = await page.evaluate(() => window.zumlo.locate('tray 1'));
  const to = await page.evaluate(() => window.zumlo.locate('cell 3 2'));
  const point = (p) => [{ x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  const before = await page.evaluate(() => Module.zumloPresented);
  const start = Date.now();
  let i = 0;
  while (Date.now() - start < 3000) {
    const t = (Math.sin(i++ / 20) + 1) / 2;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }) });
    await page.waitForTimeout(8);
  }
  const fps = (await page.evaluate(() => Module.zumloPresented) - before) / ((Date.now() - start) / 1000);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await context.close();
  return fps;
}

async function main() {
  const game = await serve(site, 'US');
  const barePages = await serve(bare, 'US');
  const browser = await launch();
  const url = game.url + '?seed=5&country-lookup=' + encodeURIComponent(game.url + 'json');
  const fair = barePages.url + 'bare-fair.html', old = barePages.url + 'bare.html';

  const log = await firstVisit(browser, game, url);
  const total = log.reduce((s, e) => s + e.gzip, 0);
  const byFile = log.map((e) => e.path.replace(/^zumlo/, '') + ' ' + (e.gzip / 1024).toFixed(0));
  row('first visit, all it transfers (gzip -9 of each body, KiB)', (total / MiB).toFixed(3) + ' MiB', '<= 1.0 MiB');
  console.log('    ' + byFile.join(', '));
  const twice = log.length - new Set(log.map((e) => e.path)).size;
  row('  files downloaded more than once', twice, '0');

  for (const throttle of [1, 4]) {
    const gameTimes = [], fairTimes = [], oldTimes = [], ratios = [];
    for (let i = 0; i < runs; ++i) {
      const f = await firstFrame(browser, fair, throttle);
      const g = await firstFrame(browser, url, throttle);
      fairTimes.push(f);
      gameTimes.push(g);
      ratios.push(g / f);
      if (throttle === 1) oldTimes.push(await firstFrame(browser, old, throttle));
    }
    const how = throttle === 1 ? '' : ', CPU slowed ' + throttle + 'x';
    row('first picture, game (median of ' + runs + how + ')', median(gameTimes).toFixed(0) + ' ms', '');
    row('  the floor: bare SDL2 page with the game\'s context choices', median(fairTimes).toFixed(0) + ' ms', '');
    row('  game / floor (median of the pairs\' ratios)', median(ratios).toFixed(2) + 'x', '<= 1.5x');
    if (throttle === 1) {
      row('  bare SDL2 page with SDL\'s defaults (depth, extensions, next frame)', median(oldTimes).toFixed(0) + ' ms',
          '(second row)');
      row('  game / that page', (median(gameTimes) / median(oldTimes)).toFixed(2) + 'x', '(comparison)');
    }
    const traced = Math.max(3, Math.ceil(runs / 2));
    const gameTasks = [], fairTasks = [];
    for (let i = 0; i < traced; ++i) {
      fairTasks.push(await longestTask(browser, fair, throttle));
      gameTasks.push(await longestTask(browser, url, throttle));
    }
    const gt = median(gameTasks), ft = median(fairTasks);
    row('longest task before the first picture, game / floor (median of ' + traced + how + ')',
        gt.toFixed(0) + ' / ' + ft.toFixed(0) + ' ms, ' + (gt / ft).toFixed(2) + 'x', '<= 1.5x');
  }

  // The idle menu: the banner comes in a few seconds after start; from then on nothing changes.
  {
    const { context, page } = await phonePage(browser, 1);
    await page.goto(url);
    await page.evaluate(() => window.zumlo.ready);
    await page.evaluate(() => window.zumlo.script('pref Tutorial 1\npref GDPR_Consent 1\nwait 1'));
    await page.waitForTimeout(4000);
    row('frames presented per second, idle main menu', (await presentedOver(page, 3000)).toFixed(1),
        '0 (nothing changes)');
    await context.close();
  }
  row('frames presented per second while dragging a shape', (await dragRate(browser, url, 1)).toFixed(1), '60');
  row('  the same with the CPU slowed 4x', (await dragRate(browser, url, 4)).toFixed(1), '60');
  {
    const { context, page } = await phonePage(browser, 1);
    await page.goto(fair);
    await firstPicture(page);
    row('  the floor in the same browser (its animation-frame rate)', (await presentedOver(page, 3000)).toFixed(1),
        '(comparison)');
    await context.close();
  }
  await browser.close();
  await game.stop();
  await barePages.stop();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
