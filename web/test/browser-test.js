// The web build in headless Chromium as a phone: 390x844 CSS pixels at devicePixelRatio 3, touch. Usage:
//   node browser-test.js SITE_DIR [SCREENSHOT_DIR]
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const { execFileSync } = require('child_process');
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

// Picks a move whose drop makes some row or column add up to exactly 10 (with `clear` false: one that makes none,
// so that the board fills up and the game ends), or else any move that fits.
function planMove(st, footprints, clear = true) {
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
        if (tens === clear) return tens ? { ...move, clears: true } : move;
        if (!fallback) fallback = move;
      }
  }
  return fallback;
}
const planFill = (st, footprints) => planMove(st, footprints, false);

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// A fresh phone whose every request to anywhere but this machine is refused and remembered.
async function phoneContext(browser) {
  const context = await browser.newContext(phone);
  const outside = [];
  await context.route((url) => !['127.0.0.1', 'localhost', '[::1]'].includes(url.hostname), (route) => {
    outside.push(route.request().url());
    return route.abort();
  });
  return { context, outside };
}

// Past the consent box and onto a dealt board, as a player's first taps go.
async function startPlaying(page) {
  await page.evaluate(() => window.zumlo.ready);
  await waitFor(page, () => window.zumlo.state().buttons.includes('Accept'), null, 'consent box shows');
  await touchTap(page, 'button Accept');
  await waitFor(page, () => !window.zumlo.state().buttons.includes('Accept'), null, 'Accept closes the box');
  await page.evaluate(() => window.zumlo.script('pref Tutorial 1'));
  await touchTap(page, 'button Play');
  await waitFor(page, () => { const s = window.zumlo.state(); return s.canTakeInput && s.tray.length === 3; }, null,
                'Play deals a tray');
}

// A notch and a home indicator (the browser's safe-area override): the HUD and the banner stay clear of both.
async function testSafeArea(browser, server) {
  const cases = [
    { name: 'a notched phone', insets: { top: 47, right: 0, bottom: 34, left: 0 } },
    { name: 'a deep notch', insets: { top: 100, right: 0, bottom: 60, left: 0 } },
    { name: 'rounded sides', insets: { top: 30, right: 24, bottom: 21, left: 24 } },
  ];
  for (const c of cases) {
    const { context } = await phoneContext(browser);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: c.insets });
    await page.goto(server.url + '?seed=11&country-lookup=' + encodeURIComponent(server.url + 'json'));
    await startPlaying(page);
    await waitFor(page, () => window.zumlo.state().widgets.some((w) => w.name === 'AdBanner'), null,
                  c.name + ': the banner shows');
    const st = await state(page);
    const seen = await page.evaluate(() => Module.zumloSafeArea);
    const safe = { left: c.insets.left, top: c.insets.top, right: 390 - c.insets.right, bottom: 844 - c.insets.bottom };
    const kept = ['AdBanner', 'Pause', 'BestScore', 'Score'];
    const shown = st.widgets.filter((w) => kept.some((k) => w.name.startsWith(k)));
    const outside = shown.filter((w) => w.x < safe.left - 0.5 || w.y < safe.top - 0.5 || w.x + w.w > safe.right + 0.5 ||
                                        w.y + w.h > safe.bottom + 0.5);
    check(shown.some((w) => w.name === 'AdBanner') && shown.some((w) => w.name === 'Pause') && outside.length === 0,
          c.name + ' (insets ' + JSON.stringify(c.insets) + ', the game sees ' + JSON.stringify(seen) +
          '): the HUD and the banner lie inside the safe area' +
          (outside.length ? '; outside it: ' + JSON.stringify(outside) : ''));
    await context.close();
  }
}

// The country lookup from a link goes only to this device; a link the game cannot follow says why on the page,
// with the way on, instead of "Loading…" for ever.
async function testLinkOptions(browser, server) {
  const local = server.url + 'json';
  const cases = [
    { query: { 'country-lookup': 'http://lookup.example/json' }, refused: 'country-lookup' },
    { query: { 'country-lookup': 'https://10.0.0.1/json' }, refused: 'country-lookup' },
    { query: { 'country-lookup': 'http://127.0.0.1@lookup.example/json' }, refused: 'country-lookup' },
    { query: { 'country-lookup': 'ftp://127.0.0.1/json' }, refused: 'country-lookup' },
    { query: { 'country-lookup': 'http://127.0.0.1.lookup.example/json' }, refused: 'country-lookup' },
    { query: { seed: 'abc', 'country-lookup': local }, refused: 'seed' },
    { query: { seed: '-1', 'country-lookup': local }, refused: 'seed' },
    { query: { seed: '11', 'country-lookup': local }, accepted: local },
    { query: { 'country-lookup': 'http://localhost:9/json' }, accepted: 'http://localhost:9/json' },
    { query: { 'country-lookup': 'http://[::1]:9/json' }, accepted: 'http://[::1]:9/json' },
    { query: { 'country-lookup': 'http://0x7f.1:9/json' }, accepted: 'http://127.0.0.1:9/json' },
  ];
  for (const c of cases) {
    const { context, outside } = await phoneContext(browser);
    const page = await context.newPage();
    const query = new URLSearchParams(c.query).toString();
    await page.goto(server.url + '?' + query);
    const what = '?' + decodeURIComponent(query);
    if (c.refused) {
      const shown = await page.waitForFunction(() => {
        const box = document.getElementById('notice');
        return box && !box.hidden && box.getBoundingClientRect().height > 0 && !document.querySelector('#status.shown');
      }, null, { timeout: 10000, polling: 50 }).then(() => true, () => false);
      const text = shown ? await page.evaluate(() => document.getElementById('notice').innerText) : '';
      const href = shown ? await page.evaluate(() => document.querySelector('#notice a').href) : '';
      const next = href ? new URL(href).searchParams : new URLSearchParams();
      const rest = Object.keys(c.query).filter((k) => k !== c.refused);
      check(shown && text.includes(c.refused) && !next.has(c.refused) && rest.every((k) => next.get(k) === c.query[k]) &&
            outside.length === 0,
            what + ' is refused on the page, naming ' + c.refused + ', with a link that leaves it out (' +
            JSON.stringify(text) + ', ' + href + (outside.length ? ', asked ' + outside.join(' ') : '') + ')');
    } else {
      const started = await page.evaluate(() => window.zumlo.ready).then(() => true, () => false);
      const args = await page.evaluate(() => Module.arguments);
      const hidden = await page.evaluate(() => document.getElementById('notice').hidden);
      const at = args.indexOf('--country-lookup');
      check(started && hidden && at >= 0 && args[at + 1] === c.accepted,
            what + ' starts the game, which asks ' + c.accepted + ' (' + JSON.stringify(args) + ')');
    }
    await context.close();
  }
}

// A lookup reply far over the client's cap: the transfer stops early, the game's memory does not grow by the
// reply's size, and the game takes it for the failed reply it is (the consent question, as for no reply).
async function testHugeReply(browser, server) {
  const bytes = 64 * 1024 * 1024;
  for (const announce of [true, false]) {
    const { context } = await phoneContext(browser);
    const page = await context.newPage();
    const logged = [];
    page.on('console', (m) => logged.push(m.text()));
    const lookup = server.url + 'big?bytes=' + bytes + (announce ? '&announce=1' : '');
    await page.goto(server.url + '?seed=11&country-lookup=' + encodeURIComponent(lookup));
    await page.evaluate(() => window.zumlo.ready);
    const heapBefore = await page.evaluate(() => Module.HEAP8.length);
    const asked = await page.waitForFunction(() => window.zumlo.state().buttons.includes('Accept'), null,
                                             { timeout: 30000, polling: 50 }).then(() => true, () => false);
    const heapAfter = await page.evaluate(() => Module.HEAP8.length);
    const sent = (await (await fetch(server.url + 'big-sent')).json()).sent;
    const said = logged.some((l) => l.includes('reply larger than 262144 bytes'));
    check(asked && said && heapAfter - heapBefore < bytes / 4 && sent < bytes / 4,
          (announce ? 'an announced' : 'a chunked') + ' reply of ' + bytes + ' bytes is cut off: ' + sent +
          ' bytes sent, the heap ' + heapBefore + ' -> ' + heapAfter + ', the consent question ' +
          (asked ? 'asked' : 'not asked') + ', the log ' + (said ? 'says it is too large' : 'says nothing of it'));
    await context.close();
  }
}

// The code compiles in a worker; where a browser cannot do that, the page compiles it itself, and still downloads it
// once.
async function testCodeCompile(browser, server) {
  const cases = [
    { name: 'with a worker' },
    { name: 'without workers', init: () => { window.Worker = undefined; } },
    { name: 'when a worker cannot start', init: () => { window.Worker = function () { throw new Error('refused'); }; } },
    { name: 'when the worker\'s compile fails', init: () => {
      const Real = window.Worker;
      window.Worker = function (url) {
        const w = new Real(url);
        const post = w.postMessage.bind(w);
        w.postMessage = () => post(new URL('no-such-code.wasm', location.href).href);
        return w;
      };
    } },
  ];
  for (const c of cases) {
    const { context } = await phoneContext(browser);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    if (c.init) await page.addInitScript(c.init);
    await server.log(true);
    await page.goto(server.url + '?seed=3&country-lookup=' + encodeURIComponent(server.url + 'json'));
    const started = await page.waitForFunction(() => window.Module && Module.zumloFirstFrame, null,
                                               { timeout: 20000, polling: 50 }).then(() => true, () => false);
    const code = (await server.log()).filter((e) => e.path === 'zumlo.wasm').length;
    check(started && code === 1 && errors.length === 0, 'the game starts ' + c.name + ' (' +
          (started ? 'first picture' : 'no picture') + ', zumlo.wasm downloaded ' + code + ' time(s)' +
          (errors.length ? ', errors: ' + errors.join('; ') : '') + ')');
    await context.close();
  }
}

// ---- The saved files with more than one tab, and when storage fails.

// The save keeps the shapes left in the tray, not which slot each stood in.
const gameKey = (s) => JSON.stringify({ board: s.board, tray: s.tray.map((t) => [t.shape, t.numbers]), score: s.score });
const gameUrl = (server, seed) => server.url + '?seed=' + seed + '&country-lookup=' + encodeURIComponent(server.url + 'json');

async function gameTab(context, url, errors) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  return page;
}

const copiedNotice = () => window.zumlo.state().widgets.some((w) => w.text === 'Copied to the clipboard');

// Skips the first game's lesson and starts (or resumes) a game; on a browser's first start (`first`) the
// consent question comes first and is answered.
async function startGame(page, first) {
  await page.evaluate(() => window.zumlo.ready);
  const ask = first ? 'Accept' : 'Play';
  await waitFor(page, (b) => window.zumlo.state().buttons.includes(b), ask, 'the ' + ask + ' button');
  if (first) await page.evaluate(() => window.zumlo.script('tap Accept\nwait 0.5'));
  await page.evaluate(() => window.zumlo.script('pref Tutorial 1\ntap Play\nwait 1'));
  await waitFor(page, () => { const s = window.zumlo.state(); return s.canTakeInput && s.tray.length > 0; }, null,
                'a game under way');
}

// Plays `count` moves through the QA hook; resolves to the state after them.
async function playMoves(page, count) {
  const footprints = await page.evaluate(() => window.zumlo.footprints());
  for (let i = 0; i < count; ++i) {
    const plan = planMove(await state(page), footprints);
    if (!plan) break;
    await page.evaluate((p) => window.zumlo.script('drag ' + p.slot + ' ' + p.row + ' ' + p.col + '\nwait 1.5'), plan);
  }
  return state(page);
}

// The card the page shows when another tab has the game: "kind: text", or '' when there is none.
const elsewhere = (page) => page.evaluate(() => {
  const card = document.getElementById('elsewhere');
  return card ? card.className + ': ' + card.innerText.replace(/\s+/g, ' ').trim() : '';
});
const cardShows = (page, kind) => page.waitForFunction((k) => {
  const card = document.getElementById('elsewhere');
  return card && card.className === k;
}, kind, { timeout: 10000, polling: 50 }).then(() => true, () => false);

// Two tabs of one browser: the second waits until it takes the game over, from the first tab's last move, and the
// first then saves nothing, not even when it is closed. Over plain http (a phone on the LAN) there are no Web
// Locks: taken away before the page's scripts run.
async function twoTabs(browser, server) {
  const cases = [
    { name: 'two tabs', init: null },
    { name: 'two tabs without Web Locks', init: () => { delete Navigator.prototype.locks; } },
  ];
  for (const c of cases) {
    const context = await browser.newContext(phone);
    if (c.init) await context.addInitScript(c.init);
    const errors = [];
    const first = await gameTab(context, gameUrl(server, 5), errors);
    await startGame(first, true);
    if (c.init) check(await first.evaluate(() => !navigator.locks), c.name + ': the page has no navigator.locks');
    const opened = await playMoves(first, 2);
    await first.evaluate(() => window.zumlo.saved());

    const second = await gameTab(context, gameUrl(server, 5), errors);
    const waits = await cardShows(second, 'open');
    check(waits && (await second.evaluate(() => window.zumlo.state())) === null,
          c.name + ': the second tab says the game is open elsewhere and does not start it (' + (await elsewhere(second)) + ')');
    if (!waits) {
      await context.close();
      continue;
    }
    // The first tab's last move, made while the second one waits.
    const last = await playMoves(first, 1);
    await first.evaluate(() => window.zumlo.saved());
    await second.tap('#elsewhere button');
    await startGame(second);
    const taken = await state(second);
    check(gameKey(taken) === gameKey(last) && gameKey(last) !== gameKey(opened),
          c.name + ': taking over resumes the other tab\'s last move (score ' + opened.score + ' -> ' + last.score +
          ' there, ' + taken.score + ' here)');
    check(await cardShows(first, 'moved'), c.name + ': the tab that lost the game says so (' + (await elsewhere(first)) + ')');

    // The stale tab plays on and is closed; the game is the one the other tab played.
    const stale = await playMoves(first, 2);
    const kept = await playMoves(second, 1);
    await second.evaluate(() => window.zumlo.saved());
    await first.close({ runBeforeUnload: true });
    await second.waitForTimeout(500);
    await second.reload();
    await startGame(second);
    const back = await state(second);
    check(gameKey(back) === gameKey(kept) && gameKey(stale) !== gameKey(kept),
          c.name + ': the stale tab\'s moves and its closing saved nothing (score ' + back.score + ', ' + kept.score +
          ' expected, ' + stale.score + ' in the stale tab)');

    // A tab waiting for the game starts by itself once the tab that has it is closed.
    const third = await gameTab(context, gameUrl(server, 5), errors);
    const waiting = await cardShows(third, 'open');
    await second.close({ runBeforeUnload: true });
    const started = await third.waitForFunction(() => !document.getElementById('elsewhere') && window.zumlo.state(), null,
                                                { timeout: 10000, polling: 50 }).then(() => true, () => false);
    if (started) await startGame(third);
    const resumed = started ? await state(third) : null;
    check(waiting && started && gameKey(resumed) === gameKey(back),
          c.name + ': a waiting tab starts once the other is closed, with its game (' +
          (!waiting ? 'it did not wait' : !started ? 'it did not start' : 'score ' + resumed.score + ', ' + back.score +
           ' expected') + ')');
    check(errors.length === 0, c.name + ': no script errors' + (errors.length ? ': ' + errors.join('; ') : ''));
    await context.close();
  }
}

// Storage taken away mid-game: the game stays, the player hears once, the retries are few, and the whole game is
// saved again as soon as storage works. `clear` takes the storage away and resolves once it works again.
async function clearedStorage(browser, server) {
  const dbName = '/libsdl/Zumlo/Zumlo';
  const cases = [
    { name: 'storage cleared by the browser', notice: false, clear: async (page, cdp) => {
      await cdp.send('Storage.clearDataForOrigin', { origin: server.url.replace(/\/$/, ''), storageTypes: 'indexeddb' });
    } },
    { name: 'database deleted by a page', notice: false, clear: async (page) => {
      await page.evaluate((name) => { indexedDB.deleteDatabase(name); }, dbName);
    } },
    // Another page takes the database over at a newer version (so every open of ours fails) for 2 s, then deletes it.
    { name: 'storage failing for 2 s', notice: true, clear: async (page) => {
      await page.evaluate((name) => new Promise((resolve) => {
        const req = indexedDB.open(name, 999);
        req.onsuccess = () => { window.intruder = req.result; resolve(); };
        req.onerror = () => resolve();
        setTimeout(resolve, 3000);  // blocked by a tab that holds on to its connection
      }), dbName);
    }, restore: async (page) => {
      await page.evaluate((name) => {
        if (window.intruder) window.intruder.close();
        indexedDB.deleteDatabase(name);
      }, dbName);
    } },
  ];
  for (const c of cases) {
    const context = await browser.newContext(phone);
    const errors = [];
    const page = await gameTab(context, gameUrl(server, 9), errors);
    const warnings = [];
    page.on('console', (m) => { if (m.type() === 'warning' && m.text().startsWith('Zumlo:')) warnings.push(m.text()); });
    const cdp = await context.newCDPSession(page);
    await startGame(page, true);
    await playMoves(page, 2);
    await page.evaluate(() => window.zumlo.saved());
    const syncsBefore = await page.evaluate(() => Module.zumloSyncs);
    await c.clear(page, cdp);
    const before = await state(page);
    await playMoves(page, 2);
    await page.waitForTimeout(2000);
    const attempts = (await page.evaluate(() => Module.zumloSyncs)) - syncsBefore;
    check(warnings.length <= 2 && attempts <= 12, c.name + ': few save attempts and warnings (' + attempts +
          ' attempts, ' + warnings.length + ' warnings in 2 s)');
    if (c.notice) {
      const told = await page.evaluate(() => {
        const note = document.getElementById('save-trouble');
        return note ? note.innerText : '';
      });
      check(told !== '', c.name + ': the player is told the game cannot be saved ("' + told + '")');
    }
    if (c.restore) await c.restore(page);
    const saved = await page.evaluate(() => Promise.race([window.zumlo.saved().then(() => true),
                                                          new Promise((r) => setTimeout(() => r(false), 12000))]));
    check(saved, c.name + ': the game is saved again once storage works');
    if (c.notice) {
      check(await page.evaluate(() => !document.getElementById('save-trouble')), c.name + ': the notice goes once saving works');
    }
    const last = await state(page);
    check(last.score > before.score && before.score > 0, c.name + ': the game went on meanwhile (score ' + before.score +
          ' -> ' + last.score + ')');
    await page.reload();
    await startGame(page);
    const back = await state(page);
    check(gameKey(back) === gameKey(last), c.name + ': after a reload the game comes back (score ' + back.score +
          ', ' + last.score + ' before)');
    check(errors.length === 0, c.name + ': no script errors' + (errors.length ? ': ' + errors.join('; ') : ''));
    await context.close();
  }
}

// ---- The offline copy: one download on a first visit, only what changed for a new build, and the player told.

const offlineFiles = ['index.html', 'zumlo.js', 'zumlo.wasm', 'zumlo.data', 'manifest.webmanifest', 'icon-192.png',
                      'icon-512.png', 'icon-maskable-512.png'];
const countsOf = (log) => log.reduce((m, e) => m.set(e.path, (m.get(e.path) || 0) + 1), new Map());
const workerKeeps = (page) => page.evaluate(() => caches.open('zumlo-files').then((c) => c.keys())
  .then((keys) => keys.map((k) => new URL(k.url).pathname.replace(/^.*\//, ''))));

// A copy of the site as the next build would be: its page changed, every other file as it was.
function nextBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zumlo-next-'));
  for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(dir, f));
  const page = path.join(dir, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</body>', '<!-- the next build -->\n</body>'));
  execFileSync('python3', [path.join(__dirname, '../../scripts/web/make-sw.py'), path.join(__dirname, '../sw.js'), dir]);
  return dir;
}

async function testOfflineCopy(browser) {
  let server = await serve(site, 'GB');
  // No routes here: a routed context has no HTTP cache, which the worker fills its copy from.
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(gameUrl(server, 5));
  await page.evaluate(() => window.zumlo.ready);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => !!navigator.serviceWorker.controller, null, 'the first worker takes the page');
  await page.waitForTimeout(300);
  const kept = await workerKeeps(page);
  const first = countsOf(await server.log(true));
  const twice = [...first].filter(([, n]) => n > 1);
  check(offlineFiles.every((f) => kept.includes(f)) && twice.length === 0 &&
        ['index.html', 'zumlo.js', 'zumlo.wasm', 'zumlo.data', 'sw.js'].every((f) => first.get(f) === 1),
        'a first visit downloads each file once and the worker keeps all of them (downloads ' +
        JSON.stringify([...first]) + ', kept ' + JSON.stringify(kept) + ')');

  // The next build on the same address: the page finds it at its next start, downloads only what changed, and
  // offers it; taking it reloads into the new page.
  const next = nextBuild();
  const port = server.port;
  await server.stop();
  server = await serve(next, 'GB', port);
  await page.reload();
  await page.evaluate(() => window.zumlo.ready);
  const offered = await page.waitForFunction(() => {
    const card = document.getElementById('update');
    return card && card.innerText.includes('A new version is ready');
  }, null, { timeout: 15000, polling: 100 }).then(() => true, () => false);
  const update = countsOf(await server.log(true));
  check(offered && [...update.keys()].every((f) => f === 'sw.js' || f === 'index.html') && update.get('index.html') === 1,
        'a new build is offered ("A new version is ready") and only its changed files are downloaded (' +
        JSON.stringify([...update]) + ')');
  await startGame(page, true);
  await page.tap('#update button');
  const reloaded = await page.waitForFunction(() => document.documentElement.outerHTML.includes('the next build'), null,
                                              { timeout: 15000, polling: 100 }).then(() => true, () => false);
  await page.evaluate(() => window.zumlo.ready);
  const kept2 = await workerKeeps(page);
  check(reloaded && kept2.length === offlineFiles.length && !(await page.$('#update')),
        'the reload button brings the new build in, kept whole by its worker (' + JSON.stringify(kept2) + ')');
  check(errors.length === 0, 'offline copy: no script errors' + (errors.length ? ': ' + errors.join('; ') : ''));
  await context.close();
  await server.stop();
  fs.rmSync(next, { recursive: true, force: true });
}

// The home-screen icons: each says its purpose, and the maskable one keeps its design inside the middle 80 %
// circle that a launcher's mask leaves, with nothing but the background outside it.
function testIcons() {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const purposes = manifest.icons.map((i) => i.purpose);
  check(purposes.every((p) => p === 'any' || p === 'maskable') && purposes.includes('any') && purposes.includes('maskable'),
        'the manifest gives each icon one purpose (' + JSON.stringify(purposes) + ')');
  for (const icon of manifest.icons.filter((i) => i.purpose === 'maskable')) {
    const img = decodePng(fs.readFileSync(path.join(site, icon.src)));
    const at = (x, y) => {
      const i = (y * img.width + x) * img.channels;
      return [img.pixels[i], img.pixels[i + 1], img.pixels[i + 2], img.channels === 4 ? img.pixels[i + 3] : 255];
    };
    const bg = at(0, 0);
    let outside = 0, inside = 0;
    const r = 0.4 * img.width, c = img.width / 2;
    for (let y = 0; y < img.height; y += 2)
      for (let x = 0; x < img.width; x += 2) {
        const differs = at(x, y).some((v, k) => Math.abs(v - bg[k]) > 2);
        if (Math.hypot(x + 0.5 - c, y + 0.5 - c) > r) outside += differs ? 1 : 0;
        else inside += differs ? 1 : 0;
      }
    check(bg[3] === 255 && outside === 0 && inside > 1000,
          icon.src + ': opaque, the design inside the safe circle (' + inside + ' pixels drawn inside, ' + outside +
          ' outside)');
  }
}

// The daily game on the phone page: today's game played to its end, the page reloaded, and the menu's entry shows
// today's score. The day comes from the QA script, never from the address.
async function testDaily(browser, server) {
  const context = await browser.newContext(phone);
  // A phone's share sheet, as the Web Share API offers it; this one keeps what it was given.
  await context.addInitScript(() => {
    window.zumloShared = [];
    Navigator.prototype.share = function (data) {
      window.zumloShared.push(data);
      return Promise.resolve();
    };
    Navigator.prototype.canShare = () => true;
  });
  const errors = [];
  const page = await gameTab(context, gameUrl(server, 5) + '&date=2020-02-02', errors);
  await page.evaluate(() => window.zumlo.ready);
  await waitFor(page, () => window.zumlo.state().buttons.includes('Accept'), null, 'the consent box');
  await page.evaluate(() => window.zumlo.script('tap Accept\nwait 0.5\npref Tutorial 1\ndate 2026-12-30\nwait 0.5'));
  const before = await state(page);
  check(before.daily.today === '2026-12-30', 'the QA script sets the day, the address does not (' + before.daily.today + ')');
  await page.evaluate(() => window.zumlo.script('tap Daily\nwait 1'));
  let st = await state(page);
  check(st.daily.playing && st.tray.length === 3, 'the Daily entry starts today\'s game');
  // Played to fill the board rather than to clear it, so that the game ends within a few dozen moves.
  const footprints = await page.evaluate(() => window.zumlo.footprints());
  for (let move = 0; move < 200 && !st.gameOverCard; ++move) {
    const plan = planFill(st, footprints);
    if (!plan) {
      await page.evaluate(() => window.zumlo.script('wait 1'));
    } else {
      await page.evaluate((p) => window.zumlo.script('drag ' + p.slot + ' ' + p.row + ' ' + p.col + '\nwait 1.5'), plan);
    }
    st = await state(page);
    if (!st.gameOverCard) await page.evaluate(() => window.zumlo.script('wait 0.2'));
    st = await state(page);
  }
  const finished = st.gameOverCard ? Number(st.gameOverCard.newBest || st.gameOverCard.score) : null;
  check(finished !== null && st.daily.finishedToday && st.daily.score === finished,
        'the daily is played to its result card and counts for today (' + JSON.stringify(st.daily) + ')');
  await page.evaluate(() => window.zumlo.script('wait 0.5'));
  // A real tap: a share sheet and the clipboard want the player's own.
  await touchTap(page, 'button Share');
  await waitFor(page, () => window.zumloShared.length > 0, null, 'Share opens the phone\'s share sheet');
  const shared = await page.evaluate(() => window.zumloShared);
  await page.waitForTimeout(300);
  check(shared.length === 1 && shared[0].title === 'Zumlo' &&
        shared[0].text.startsWith('Zumlo daily 2026-12-30: ' + finished + ' points') &&
        !(await page.evaluate(copiedNotice)),
        'Share hands the day\'s result to the share sheet, and the game adds nothing of its own (' +
        JSON.stringify(shared) + ')');
  await page.evaluate(() => window.zumlo.script('wait 0.5\ntap Menu\nwait 1'));
  await page.evaluate(() => window.zumlo.saved());
  await page.reload();
  await page.evaluate(() => window.zumlo.ready);
  await page.evaluate(() => window.zumlo.script('date 2026-12-30\nwait 0.5'));
  const back = await state(page);
  check(back.daily.finishedToday && back.daily.score === finished && back.daily.entry[0] === 'Daily: ' + finished,
        'after a reload the entry shows today\'s score (' + JSON.stringify(back.daily.entry) + ')');
  check(errors.length === 0, 'daily: no script errors' + (errors.length ? ': ' + errors.join('; ') : ''));
  await context.close();
}

// A game played to its end on the phone page, then Play from the menu: a fresh game, not the finished one back
// (this emscripten's file system let a save replaced and then deleted show through again).
async function testFinishedGameStaysFinished(browser, server) {
  const context = await browser.newContext(phone);
  // A browser without a share sheet (as desktop ones on Linux are): Share copies the text.
  await context.addInitScript(() => {
    delete Navigator.prototype.share;
    delete Navigator.prototype.canShare;
  });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url.replace(/\/$/, '') });
  const errors = [];
  const page = await gameTab(context, gameUrl(server, 7), errors);
  await startGame(page, true);
  const footprints = await page.evaluate(() => window.zumlo.footprints());
  let st = await state(page);
  for (let move = 0; move < 200 && !st.gameOverCard; ++move) {
    const plan = planFill(st, footprints);
    if (plan) await page.evaluate((p) => window.zumlo.script('drag ' + p.slot + ' ' + p.row + ' ' + p.col + '\nwait 1.5'), plan);
    else await page.evaluate(() => window.zumlo.script('wait 1'));
    st = await state(page);
  }
  check(!!st.gameOverCard && !st.saveFile, 'a game played to its end leaves no save (' + st.saveFile + ')');
  await page.evaluate(() => window.zumlo.script('wait 0.5'));
  // A real tap: a share sheet and the clipboard want the player's own.
  await touchTap(page, 'button Share');
  await waitFor(page, copiedNotice, null, 'Share says "Copied to the clipboard"');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  check(/^Awesome Puzzle game\. Try it! https:\/\/play\.google\.com\/store\/apps\/details\?id=/.test(copied),
        'Share copies the recommendation where there is no share sheet (' + copied + ')');
  await page.evaluate(() => window.zumlo.script('wait 0.5\ntap Menu\nwait 1\ntap Play\nwait 2'));
  const next = await state(page);
  check(next.score === 0 && next.board.length === 0 && next.tray.length === 3 && !next.gameOverCard,
        'Play after it starts a fresh game (score ' + next.score + ', ' + next.board.length + ' tiles, ' +
        next.tray.length + ' shapes)');
  check(errors.length === 0, 'finished game: no script errors' + (errors.length ? ': ' + errors.join('; ') : ''));
  await context.close();
}

// One group of checks; a group that breaks off counts as failed and the others still run.
async function group(name, fn) {
  try {
    await fn();
  } catch (e) {
    check(false, name + ' broke off: ' + ((e && e.message) || e));
  }
}

async function main() {
  const server = await serve(site, 'GB');
  const browser = await launch();
  await group('icons', async () => testIcons());
  await group('offline copy', () => testOfflineCopy(browser));
  await group('safe area', () => testSafeArea(browser, server));
  await group('link options', () => testLinkOptions(browser, server));
  await group('huge reply', () => testHugeReply(browser, server));
  await group('code compile', () => testCodeCompile(browser, server));
  await group('two tabs', () => twoTabs(browser, server));
  await group('cleared storage', () => clearedStorage(browser, server));
  await group('daily', () => testDaily(browser, server));
  await group('finished game', () => testFinishedGameStaysFinished(browser, server));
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
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push({ type: m.type(), text: m.text() }));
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
  // The game's ordinary lines are information (console.log); warnings stay for trouble.
  const kinds = (text) => consoleLines.filter((l) => l.text.includes(text)).map((l) => l.type);
  const ordinary = [...kinds('Got Country Code'), ...kinds('GDPR Accept')];
  check(ordinary.length >= 2 && ordinary.every((t) => t === 'log'),
        'ordinary log lines reach the console as information, not warnings (' + ordinary.join(', ') + ')');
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

  const storageAtStart = (await state(page)).storage;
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
  // The first settled move asks the browser to keep the saved files; the dump says what it answered.
  const kept = await page.waitForFunction(() => typeof window.zumlo.state().storage.persisted === 'boolean' &&
                                                window.zumlo.state().storage.asked, null,
                                          { timeout: 5000, polling: 50 }).then(() => true, () => false);
  check(!storageAtStart.asked && kept, 'the first move asks for storage the browser keeps (before ' +
        JSON.stringify(storageAtStart) + ', after ' + JSON.stringify((await state(page)).storage) + ')');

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
