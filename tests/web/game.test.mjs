// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build in headless Chromium, as a player meets it: the page's title screen, New
// Game, a wall built, a shot fired and its impact seen, the game saved, the page reloaded and
// the game loaded with the wall in it; the mute setting kept across the reload; and the
// messages of a browser without WebAssembly or without storage.
//   node --test tests/web/          (scripts/test.d/40-web.sh builds the page first)
// KELVARN_WEB_SITE names the built page's folder (build-web/site), KELVARN_CHROMIUM the browser
// (else the first chromium on PATH).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.KELVARN_WEB_SITE || path.join(root, 'build-web/site');
const shots = process.env.KELVARN_WEB_SHOTS; // a folder for the screenshots, when set

function findChromium() {
  if (process.env.KELVARN_CHROMIUM) return process.env.KELVARN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no chromium on PATH: install Debian\'s chromium or set KELVARN_CHROMIUM');
}

// The page's folder on a port of its own, as `scripts/web.sh --serve` serves it.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };
let server, origin, browser;
before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'kelvarn.wasm')), `no built page in ${site}`);
  server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    // As a browser on the desktop: no sound before the player's first click.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// --- the game's geometry (800 x 600 panel; the board at 25, 140; cells 15 apart, 12 down) ---
const W = 1280, H = 720; // not 4:3: the panel stands 960 x 720 in the middle, black beside
const scale = Math.min(W / 800, H / 600), ox = (W - 800 * scale) / 2, oy = (H - 600 * scale) / 2;
const page_ = (gx, gy) => [ox + gx * scale, oy + gy * scale];
const cellX = (c) => 25 + 15 * (c - 1), cellY = (r) => 140 + 12 * (r - 1);
const buttons = { newGame: [615, 28], load: [714, 52], save: [636, 91], wall: [65, 116],
  yes: [338, 359] };

// Where to build: open ground on the player's half with one of the player's walls to its left,
// out of reach of the computer's aim at the player's cannons and first house.
function pickCell(level) {
  const map = level.split(/\r?\n/).slice(1, 31);
  const far = [];
  let house = false;
  map.forEach((row, i) => [...row].forEach((ch, j) => {
    const r = i + 1, c = j + 1;
    if (ch === '2') far.push([r - 5, r + 5, c - 4, c + 4]);
    if (ch === '3' && !house) { house = true; far.push([r - 6, r + 1, c - 5, c + 4]); }
  }));
  for (let r = 2; r <= 27; r++)
    for (let c = 3; c <= 24; c++) {
      if (map[r - 1][c - 1] !== 'X' || map[r - 1][c - 2] !== '1') continue;
      const near = [[r, c], [r + 1, c], [r - 1, c], [r, c + 1], [r, c - 1]];
      if (near.every(([rr, cc]) => far.every(([r1, r2, c1, c2]) =>
        rr < r1 || rr > r2 || cc < c1 || cc > c2))) return [r, c];
    }
  throw new Error('level 1 has no cell to build on');
}

// Where to fire: the cell of the computer's half farthest from anything but open ground (water
// splashes rather than burns; buildings are the computer's to keep).
function pickAim(level) {
  const map = level.split(/\r?\n/).slice(1, 31);
  let best = null, bestRoom = -1;
  for (let r = 6; r <= 25; r++) // shots scatter: kept clear of the board's edges too
    for (let c = 30; c <= 45; c++) {
      let room = Infinity;
      map.forEach((row, i) => [...row].forEach((ch, j) => {
        if (j >= 25 && ch !== 'X') room = Math.min(room, Math.max(Math.abs(i + 1 - r), Math.abs(j + 1 - c)));
      }));
      if (room > bestRoom) { bestRoom = room; best = [r, c]; }
    }
  return best;
}

async function click(page, [gx, gy]) {
  const [x, y] = page_(gx, gy);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.up();
  await page.waitForTimeout(150);
}
// The mouse (and with it the cursor marker) on a cell far from the one looked at.
async function park(page) {
  const [x, y] = page_(cellX(2) + 7, cellY(29) + 6);
  await page.mouse.move(x, y);
  await page.waitForTimeout(150);
}

// How many of the pixels differ between two reads of one rectangle.
function differing(a, b) {
  assert.equal(a.length, b.length);
  let n = 0;
  for (let i = 0; i < a.length; i += 4)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
  return n;
}

// The canvas's pixels in a rectangle of the panel (its inner part: at a fractional scale the
// edge pixels mix with their neighbours), as [r, g, b, a, ...].
async function pixels(page, gx, gy, gw, gh) {
  const [x0, y0] = page_(gx, gy), [x1, y1] = page_(gx + gw, gy + gh);
  const r = [Math.ceil(x0), Math.ceil(y0), Math.floor(x1) - Math.ceil(x0),
    Math.floor(y1) - Math.ceil(y0)];
  return page.evaluate(([x, y, w, h]) =>
    Array.from(document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data), r);
}
const cellPixels = (page, [r, c]) => pixels(page, cellX(c) + 1, cellY(r) + 4, 13, 7);

async function open(page) {
  await page.goto(origin);
  await page.waitForFunction(() => performance.getEntriesByName('kelvarn-ready').length > 0,
    null, { timeout: 30000 });
  await page.waitForTimeout(300);
}
async function shot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name) });
}
// The stores into the browser's storage finished so far, once none is under way.
async function storesDone(page) {
  await page.waitForFunction(() => !Module.kelvarnStoring(), null, { timeout: 10000 });
  return page.evaluate(() => Module.kelvarnStores);
}
// Waits until a store begun after the `n`th has finished.
async function storedAfter(page, n) {
  await page.waitForFunction((k) => Module.kelvarnStores > k && !Module.kelvarnStoring(), n,
    { timeout: 10000 });
}
const readFile = (page, name) => page.evaluate((f) => {
  try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; }
}, name);

test('the game plays in the page, and its saved game and settings outlast a reload', async () => {
  const level = fs.readFileSync(path.join(root, 'levels/b1.qwe'), 'latin1');
  const cell = pickCell(level);
  const context = await browser.newContext({ viewport: { width: W, height: H } });
  // As a desktop browser does before the player's first click (headless Chromium lets pages
  // play at once): the page's audio starts suspended.
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...a) { super(...a); this.suspend(); }
    };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await open(page);

  // The title screen, the panel at the largest 4:3 size in the page with black beside it.
  assert.equal(await page.title(), 'Kelvarn');
  assert.equal(await page.getAttribute('link[rel=icon]', 'href'), 'icon.png');
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  assert.deepEqual(size, [W, H]);
  const black = await page.evaluate(([w, h]) => Array.from(
    document.getElementById('canvas').getContext('2d').getImageData(0, 0, w, h).data), [ox - 1, H]);
  assert.ok(black.every((v, i) => i % 4 === 3 || v === 0), 'the page beside the panel is black');
  const panelEdge = await pixels(page, 0, 0, 3, 600);
  assert.ok(panelEdge.some((v, i) => i % 4 !== 3 && v > 40), 'the panel starts where it should');
  await shot(page, 'web-title.png');

  // No sound before the first click; the click starts it.
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
  await click(page, buttons.newGame);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null,
    { timeout: 5000 });

  // The computer's first firing window opens as the level starts and lasts 5 s: the wall is
  // built after it, so that no shot of its takes the wall before it is saved.
  await page.waitForTimeout(5600);
  await park(page);
  const before = await cellPixels(page, cell);
  await click(page, buttons.wall);
  await click(page, [cellX(cell[1]) + 7, cellY(cell[0]) + 6]);
  await park(page);
  const built = await cellPixels(page, cell);
  assert.ok(differing(built, before) > 20, 'the click beside the wall built one on the board');

  // A shot at the computer's half: the fire of its blast (light yellow to orange) shows around
  // where it was aimed, in pixels that were not of that colour before. Every frame is looked
  // at, in the page, for a second and a half after the click.
  const [aimRow, aimCol] = pickAim(level);
  const aim = [cellX(aimCol) + 7, cellY(aimRow) + 6];
  const [ax0, ay0] = page_(aim[0] - 70, aim[1] - 70), [ax1, ay1] = page_(aim[0] + 70, aim[1] + 70);
  const watched = [Math.round(ax0), Math.round(ay0), Math.round(ax1 - ax0), Math.round(ay1 - ay0)];
  const fire = async () => {
    await page.evaluate((r) => {
      const ctx = document.getElementById('canvas').getContext('2d');
      const burns = (d, i) => d[i] >= 240 && d[i + 1] >= 140 && d[i + 2] <= 230 && d[i] - d[i + 2] >= 25;
      const calm = ctx.getImageData(...r).data;
      const seen = window.kelvarnImpact = { most: 0, changed: 0, done: false };
      const t0 = performance.now();
      (function look() {
        const d = ctx.getImageData(...r).data;
        let n = 0, changed = 0;
        for (let i = 0; i < d.length; i += 4) {
          if (burns(d, i) && !burns(calm, i)) n++;
          if (d[i] !== calm[i] || d[i + 1] !== calm[i + 1] || d[i + 2] !== calm[i + 2]) changed++;
        }
        seen.most = Math.max(seen.most, n);
        seen.changed = Math.max(seen.changed, changed);
        if (performance.now() - t0 < 1500) requestAnimationFrame(look);
        else seen.done = true;
      })();
    }, watched);
    const [x, y] = page_(...aim);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.up();
    await page.waitForTimeout(100);
    await shot(page, 'web-impacts.png');
    await page.waitForFunction(() => window.kelvarnImpact.done, null, { timeout: 10000 });
    return page.evaluate(() => window.kelvarnImpact);
  };
  // Shots scatter: one whose blasts all fell outside the watched square gets a second.
  const seen = [await fire()];
  if (seen[0].most < 20) seen.push(await fire());
  assert.ok(seen.some((s) => s.most >= 20), 'an impact flashed where the shot went (' +
    seen.map((s) => `${s.most} pixels of fire, ${s.changed} changed`).join('; ') + ')');
  await page.waitForTimeout(250);
  await park(page);

  // M mutes and is remembered; Save, Yes keeps the game; each reaches the browser's storage.
  let stores = await storesDone(page);
  await page.keyboard.press('m');
  await storedAfter(page, stores);
  stores = await storesDone(page);
  await click(page, buttons.save);
  await click(page, buttons.yes);
  await storedAfter(page, stores);
  const saved = await readFile(page, '/kelvarn/b0.qwe');
  assert.ok(saved, 'Save, Yes wrote b0.qwe into the game\'s folder');
  assert.equal(saved.split('\r\n')[cell[0]][cell[1] - 1], '1', 'the saved game holds the wall');

  // A new page: the saved game and the setting come back from the browser's storage.
  await page.reload();
  await page.waitForFunction(() => performance.getEntriesByName('kelvarn-ready').length > 0,
    null, { timeout: 30000 });
  assert.equal(await readFile(page, '/kelvarn/b0.qwe'), saved);
  assert.match(await readFile(page, '/storage/config/kelvarn/kelvarn.ini') || '', /mute\s*=\s*true/);
  await click(page, buttons.load);
  await click(page, buttons.yes);
  await park(page);
  assert.equal(differing(await cellPixels(page, cell), built), 0, 'the loaded game shows the wall');
  await shot(page, 'web-reloaded.png');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a browser without WebAssembly gets a message in the page', async () => {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  await context.addInitScript(() => { delete window.WebAssembly; });
  const page = await context.newPage();
  await page.goto(origin);
  await page.waitForSelector('#message:not([hidden])');
  assert.match(await page.textContent('#message'), /needs WebAssembly/);
  assert.equal(await page.isVisible('#canvas'), false);
  await context.close();
});

test('a browser without storage plays, and the page says what is lost', async () => {
  const context = await browser.newContext({ viewport: { width: W, height: H } });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', {
      get() { throw new DOMException('storage is turned off', 'SecurityError'); },
    });
  });
  const page = await context.newPage();
  await open(page);
  assert.match(await page.textContent('#note'), /keeps no storage/);
  assert.equal(await page.isVisible('#note'), true);
  // The game itself runs: New Game starts level 1 and draws its board.
  const before = await pixels(page, 25, 140, 750, 360);
  await click(page, buttons.newGame);
  await page.waitForTimeout(500);
  assert.ok(differing(await pixels(page, 25, 140, 750, 360), before) > 1000,
    'New Game drew the level on the board');
  await context.close();
});

test('P pauses and resumes, F11 puts the page on the whole screen and back, Escape twice quits', async () => {
  const context = await browser.newContext({ viewport: { width: W, height: H } });
  const page = await context.newPage();
  await open(page);
  await click(page, buttons.newGame);
  await park(page);
  const notice = () => pixels(page, 280, 511, 240, 84); // where the "Paused" notice stands
  const playing = await notice();
  await page.keyboard.press('p');
  await page.waitForTimeout(300);
  const paused = await notice();
  assert.ok(differing(paused, playing) > 2000, 'P showed the notice below the board');
  await page.keyboard.press('p');
  await page.waitForTimeout(300);
  assert.ok(differing(await notice(), paused) > 2000, 'P again took the notice away');

  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 });
  assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]),
    await page.evaluate(() => [innerWidth, innerHeight]));
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });

  // Escape during a level pauses it first and quits when pressed again, as on the desktop: the
  // page then says the game has ended.
  await page.keyboard.press('Escape');
  await page.waitForTimeout(300);
  assert.equal(await page.isVisible('#message'), false, 'the first Escape only paused');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#message:not([hidden])', { timeout: 5000 });
  assert.match(await page.textContent('#message'), /has ended/);
  await context.close();
});

test('a file error is a message box in the game, which goes on', async () => {
  // Load with no saved game: the game's file error, thrown and caught as on the desktop.
  const context = await browser.newContext({ viewport: { width: W, height: H } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await open(page);
  assert.equal(await readFile(page, '/kelvarn/b0.qwe'), null);
  const board = () => pixels(page, 25, 140, 750, 360);
  const before = await board();
  await click(page, buttons.load);
  await click(page, buttons.yes);
  await page.waitForTimeout(300);
  assert.deepEqual(errors, [], 'the error was caught');
  assert.equal(await page.isVisible('#message'), false, 'the page says nothing of a stop');
  const boxed = await board();
  assert.ok(differing(boxed, before) > 2000, 'the message box stands over the board');
  await page.keyboard.press('Enter'); // closes the box, as its OK button does
  await page.waitForTimeout(300);
  assert.ok(differing(await board(), boxed) > 2000, 'Return closed the box');
  assert.equal(await page.isVisible('#canvas'), true, 'the game is still on the page');
  assert.deepEqual(errors, []);
  await context.close();
});
