// The web build in headless Chromium as a phone: 390x844 CSS pixels at devicePixelRatio 3, touch. Usage:
//   node browser-test.js SITE_DIR [SCREENSHOT_DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, serve, decodePng, coloursIn } = require('./lib');

const site = path.resolve(process.argv[2] || '../../build/web');
const shots = process.argv[3] || '';
let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

async function waitFor(page, fn, arg, what, timeout = 20000) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 50 });
    return true;
  } catch (e) {
    check(false, what + ' (timed out)');
    throw e;
  }
}

const state = (page) => page.evaluate(() => window.zumlo.state());

async function touchTap(page, what) {
  const at = await page.evaluate((w) => window.zumlo.locate(w), what);
  if (!at) throw new Error('nothing to tap at ' + what);
  await page.touchscreen.tap(at.x, at.y);
}

// A finger drag through the DevTools protocol's touch events, in steps, as a person's finger moves.
async function touchDrag(page, cdp, from, to, steps = 24) {
  const point = (p) => [{ x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await page.waitForTimeout(80);
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await page.waitForTimeout(16);
  }
  await page.waitForTimeout(150);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Picks a move whose drop makes some row or column add up to exactly 10, or else any move that fits.
function planMove(st, footprints) {
  const taken = new Map(st.board.map((t) => [t.row * 6 + t.col, t.number]));
  let fallback = null;
  for (const shape of st.tray) {
    const cells = footprints[shape.shape];
    for (let r = 0; r < 6; ++r)
      for (let c = 0; c < 6; ++c) {
        const covered = cells.map((o) => ({ row: r + o.row - cells[0].row, col: c + o.col - cells[0].col }));
        if (covered.some((p) => p.row < 0 || p.row > 5 || p.col < 0 || p.col > 5 || taken.has(p.row * 6 + p.col)))
          continue;
        const next = new Map(taken);
        covered.forEach((p, i) => next.set(p.row * 6 + p.col, shape.numbers[i]));
        const sum = (pick) => [...next].filter(([k]) => pick(k)).reduce((s, [, v]) => s + v, 0);
        const tens = covered.some((p) => sum((k) => Math.floor(k / 6) === p.row) === 10 ||
                                         sum((k) => k % 6 === p.col) === 10);
        const move = { slot: shape.slot, row: r, col: c, tiles: cells.length };
        if (tens) return { ...move, clears: true };
        if (!fallback) fallback = move;
      }
  }
  return fallback;
}

async function main() {
  const server = await serve(site, 'GB');
  const browser = await launch();
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  // Counts the vibrations the game asks the browser for.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const url = server.url + '?seed=11&country-lookup=' + encodeURIComponent(server.url + 'json');
  await page.goto(url);
  await page.evaluate(() => window.zumlo.ready);

  // The stand-in answers "GB": the consent question comes.
  await waitFor(page, () => window.zumlo.state().buttons.includes('Accept'), null, 'consent box shows for GB');
  check(true, 'consent box shows for a "GB" reply');
  const canvasPixels = await page.evaluate(() => [document.getElementById('canvas').width,
                                                   document.getElementById('canvas').height]);
  check(canvasPixels[0] === 1170 && canvasPixels[1] === 2532,
        'the canvas has the device\'s full resolution (' + canvasPixels.join('x') + ')');
  const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  const audioBefore = await audio();
  await touchTap(page, 'button Accept');
  await waitFor(page, () => !window.zumlo.state().buttons.includes('Accept'), null, 'Accept closes the box');
  check(true, 'a tap on Accept closes the consent box');
  await page.waitForTimeout(100);
  const audioAfter = await audio();
  // Headless Chromium lets audio start before any touch, so only the state after the tap says something here.
  check(audioAfter === 'running', 'sound plays after the first tap (audio ' + audioBefore + ' -> ' + audioAfter + ')');

  // The lesson of the very first game is tested natively; here the first game is a normal one.
  await page.evaluate(() => window.zumlo.script('pref Tutorial 1'));
  await touchTap(page, 'button Play');
  await waitFor(page, () => { const s = window.zumlo.state(); return s.canTakeInput && s.tray.length === 3; }, null,
                'Play deals a tray');
  check(true, 'a tap on Play deals three shapes');
  const vibrations = await page.evaluate(() => window.vibrations);
  check(vibrations.length > 0 && vibrations.every((ms) => ms > 0),
        'button taps vibrate through navigator.vibrate (' + JSON.stringify(vibrations) + ' ms)');

  // A touch drag carries a tray shape onto the board.
  const cdp = await context.newCDPSession(page);
  let placed = false;
  for (const [slot, row, col] of [[1, 2, 2], [0, 3, 1], [2, 1, 3], [1, 4, 2]]) {
    const from = await page.evaluate((s) => window.zumlo.locate('tray ' + s), slot);
    const to = await page.evaluate(([r, c]) => window.zumlo.locate('cell ' + r + ' ' + c), [row, col]);
    if (!from || !to) continue;
    await touchDrag(page, cdp, from, to);
    await page.waitForFunction(() => window.zumlo.state().canTakeInput, null, { timeout: 8000 });
    const s = await state(page);
    if (s.board.length > 0) {
      placed = true;
      check(s.score >= s.board.length, 'a touch drag placed a shape: ' + s.board.length + ' tiles, score ' + s.score);
      break;
    }
  }
  if (!placed) check(false, 'a touch drag placed a shape');

  // Moves from the QA hook until a line adds up to 10 and clears.
  const footprints = await page.evaluate(() => window.zumlo.footprints());
  let cleared = false;
  for (let move = 0; move < 40 && !cleared; ++move) {
    const before = await state(page);
    if (before.screens.includes('GameOver') || before.tray.length === 0) break;
    const plan = planMove(before, footprints);
    if (!plan) break;
    await page.evaluate((p) => window.zumlo.script('drag ' + p.slot + ' ' + p.row + ' ' + p.col), plan);
    const after = await state(page);
    if (plan.clears && after.score >= before.score + plan.tiles + 10) {
      cleared = after.board.length < before.board.length + plan.tiles;
      check(cleared, 'a line adding up to 10 cleared: score ' + before.score + ' -> ' + after.score + ', tiles ' +
            before.board.length + ' + ' + plan.tiles + ' -> ' + after.board.length);
    }
  }
  if (!cleared) check(false, 'a line adding up to 10 cleared');

  // Reload: the saved game comes back as it was.
  await page.evaluate(() => window.zumlo.saved());
  const saved = await state(page);
  await page.reload();
  await page.evaluate(() => window.zumlo.ready);
  await waitFor(page, () => window.zumlo.state().buttons.includes('Play'), null, 'the menu after a reload');
  await touchTap(page, 'button Play');
  await waitFor(page, () => window.zumlo.state().canTakeInput && window.zumlo.state().tray.length > 0, null,
                'the saved game resumes');
  const back = await state(page);
  // The save file keeps the shapes left in the tray, not which slot each stood in.
  const key = (s) => JSON.stringify({ board: s.board, tray: s.tray.map((t) => [t.shape, t.numbers]), score: s.score });
  if (key(back) !== key(saved)) console.log('saved  ' + key(saved) + '\nreload ' + key(back));
  check(key(back) === key(saved), 'after a reload the same board, tray and score come back (score ' + back.score +
        ', ' + back.board.length + ' tiles)');

  // Hidden (another app, a locked phone): the game hears the pause and the data folder is written back at once;
  // shown again: the resume, which the app-events service records as an activation.
  const activations = () => page.evaluate(() => (window.zumlo.dataFile('analytics/appevents.jsonl') || '')
                                                    .split('\n').filter((l) => l.includes('"activate"')).length);
  const activeBefore = await activations();
  const syncsBefore = await page.evaluate(() => Module.zumloSyncs);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.evaluate(() => window.zumlo.saved());
  check(await page.evaluate((n) => Module.zumloSyncs > n, syncsBefore), 'hiding the page writes the data folder back');
  await setHidden(false);
  const resumed = await page.waitForFunction((n) => {
    const text = window.zumlo.dataFile('analytics/appevents.jsonl');
    return (text || '').split('\n').filter((l) => l.includes('"activate"')).length > n;
  }, activeBefore, { timeout: 5000, polling: 50 }).then(() => true, () => false);
  check(resumed, 'showing the page again resumes the game (' + activeBefore + ' -> ' + (await activations()) +
        ' activations)');

  // The whole canvas is drawn, not the top-left part of it.
  await page.waitForTimeout(600);
  const png = await page.screenshot();
  if (shots) fs.writeFileSync(path.join(shots, 'web-390x844.png'), png);
  const img = decodePng(png);
  const thirds = [0, 1, 2].map((i) => [
    coloursIn(img, 0, img.height * i / 3, img.width, img.height * (i + 1) / 3),
    coloursIn(img, img.width * i / 3, 0, img.width * (i + 1) / 3, img.height)]);
  check(img.width === 1170 && thirds.every(([row, col]) => row > 8 && col > 8),
        'the screenshot (' + img.width + 'x' + img.height + ') is drawn in every third: ' + JSON.stringify(thirds));

  // Offline: the service worker serves the game with the server gone.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => !!navigator.serviceWorker.controller, null, 'the service worker controls the page');
  await server.stop();
  await page.reload();
  await page.evaluate(() => window.zumlo.ready);
  await waitFor(page, () => window.zumlo.state().buttons.includes('Play'), null, 'the game starts offline');
  await touchTap(page, 'button Play');
  await waitFor(page, () => window.zumlo.state().canTakeInput, null, 'the saved game resumes offline');
  check(key(await state(page)) === key(saved), 'offline, the page starts from the service worker and resumes the game');

  check(errors.length === 0, 'no script errors on the page' + (errors.length ? ': ' + errors.join('; ') : ''));
  await browser.close();
  if (failures) {
    console.log(failures + ' browser check(s) failed');
    process.exit(1);
  }
  console.log('browser test passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
