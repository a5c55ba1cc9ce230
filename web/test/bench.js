// Figures of the web build in headless Chromium, each beside its target. Usage:
//   node bench.js SITE_DIR BARE_DIR [RUNS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, serve } = require('./lib');

const site = path.resolve(process.argv[2]);
const bare = path.resolve(process.argv[3]);
const runs = Number(process.argv[4] || 5);
const row = (what, value, target) => console.log('  ' + what.padEnd(64) + String(value).padEnd(18) + target);
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

async function firstFrame(browser, url) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(url);
  const ms = await page.waitForFunction(() => window.Module && Module.zumloFirstFrame, null,
                                        { timeout: 30000, polling: 10 }).then((h) => h.jsonValue());
  await context.close();
  return ms;
}

async function presentedOver(page, ms) {
  const before = await page.evaluate(() => Module.zumloPresented || 0);
  const start = Date.now();
  await page.waitForTimeout(ms);
  const after = await page.evaluate(() => Module.zumloPresented || 0);
  return (after - before) / ((Date.now() - start) / 1000);
}

async function main() {
  let total = 0;
  const parts = [];
  for (const f of ['zumlo.wasm', 'zumlo.js', 'zumlo.data']) {
    const gz = zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
    total += gz;
    parts.push(f.replace('zumlo', '') + ' ' + (gz / 1024).toFixed(0) + ' KB');
  }
  row('transfer, gzipped (' + parts.join(', ') + ')', (total / 1048576).toFixed(3) + ' MB', '<= 1.0 MB');

  const game = await serve(site, 'US');
  const barePage = await serve(bare, 'US');
  const browser = await launch();
  const lookup = 'country-lookup=' + encodeURIComponent(game.url + 'json');
  const gameTimes = [], bareTimes = [];
  for (let i = 0; i < runs; ++i) {
    bareTimes.push(await firstFrame(browser, barePage.url + 'bare.html'));
    gameTimes.push(await firstFrame(browser, game.url + '?seed=5&' + lookup));
  }
  const g = median(gameTimes), b = median(bareTimes);
  row('navigation to first drawn frame, game (median of ' + runs + ')', g.toFixed(0) + ' ms', '');
  row('navigation to first drawn frame, bare SDL2 page', b.toFixed(0) + ' ms', '');
  row('  game / bare', (g / b).toFixed(2) + 'x', '<= 1.5x');

  // Frames shown while a finger carries a shape, and on the idle menu.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(game.url + '?seed=5&' + lookup);
  await page.evaluate(() => window.zumlo.ready);
  await page.evaluate(() => window.zumlo.script('pref Tutorial 1\npref GDPR_Consent 1\nwait 1'));
  // The banner comes in a few seconds after start; from then on nothing on the menu changes.
  await page.waitForTimeout(4000);
  const idle = await presentedOver(page, 3000);
  row('frames presented per second, idle main menu', idle.toFixed(1), '0 (nothing changes)');
  await page.evaluate(() => window.zumlo.script('tap Play\nwait 1'));
  const cdp = await context.newCDPSession(page);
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
  const dragFps = (await page.evaluate(() => Module.zumloPresented) - before) / ((Date.now() - start) / 1000);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const barePage2 = await (await browser.newContext(phone)).newPage();
  await barePage2.goto(barePage.url + 'bare.html');
  await barePage2.waitForFunction(() => window.Module && Module.zumloFirstFrame);
  const bareFps = await presentedOver(barePage2, 3000);
  row('frames presented per second while dragging a shape', dragFps.toFixed(1), '60');
  row('  the bare page in the same browser (its animation-frame rate)', bareFps.toFixed(1), '(comparison)');
  await browser.close();
  await game.stop();
  await barePage.stop();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
