// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's figures for docs/performance.md: the download, raw and compressed (gzip
// -9, as a server that compresses sends it); the time from the start of the page's load to its
// first frame and to the game taking input, in headless Chromium, beside the floor page (the
// smallest SDL2 page built the same way); and what one frame of the loop costs during a level
// (the page's clock counts in steps of 0.1 ms: the mean says more than the median).
//   bash scripts/web.sh --floor && (cd tests/web && npm ci) && node bench/measure_web.mjs [RUNS]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(path.join(root, 'tests/web/node_modules/playwright-core/index.mjs'));
const runs = Number(process.argv[2] || 15);
const pages = { game: path.join(root, 'build-web/site'), floor: path.join(root, 'build-web/floor') };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = new URL(req.url, 'http://x').pathname;
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

for (const [name, dir] of Object.entries(pages)) {
  let raw = 0, packed = 0;
  for (const f of fs.readdirSync(dir)) {
    const b = fs.readFileSync(path.join(dir, f));
    raw += b.length;
    packed += zlib.gzipSync(b, { level: 9 }).length;
    console.log(`${name} ${f}: ${b.length} bytes, ${zlib.gzipSync(b, { level: 9 }).length} compressed`);
  }
  console.log(`${name} download: ${raw} bytes, ${packed} compressed`);
}

const browser = await chromium.launch({
  executablePath: process.env.KELVARN_CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const mark = (page, m) => page.evaluate((n) => performance.getEntriesByName(n)[0]?.startTime, m);
// The two pages loaded in turn, so that both meet the machine as it is at the time.
const servers = {};
for (const [name, dir] of Object.entries(pages)) servers[name] = await serve(dir);
const first = { game: [], floor: [] }, ready = { game: [], floor: [] }, ratio = [];
for (let i = 0; i < runs; i++) {
  for (const name of ['floor', 'game']) {
    // A new context each time: no cache, no storage from the run before.
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${servers[name].address().port}/`);
    await page.waitForFunction(() => performance.getEntriesByName('kelvarn-ready').length > 0,
      null, { timeout: 30000 });
    first[name].push(await mark(page, 'kelvarn-first-frame'));
    ready[name].push(await mark(page, 'kelvarn-ready'));
    if (name === 'game' && i === runs - 1) {
      // One frame of the loop (events, timers, drawing what changed), over 20 s of level 1.
      await page.mouse.click(615 * 1.28, 28 * 1.28); // New Game (the panel at 1.28x)
      await page.evaluate(() => {
        window.frameMs = [];
        let t0 = 0;
        Module.preMainLoop = () => { t0 = performance.now(); };
        Module.postMainLoop = () => { window.frameMs.push(performance.now() - t0); };
      });
      await page.waitForTimeout(20000);
      const ms = await page.evaluate(() => window.frameMs);
      const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
      console.log(`game frame: ${ms.length} frames in 20 s, mean ${mean.toFixed(3)} ms,` +
        ` ${ms.filter((t) => t >= 1).length} of 1 ms or more,` +
        ` median ${median(ms).toFixed(3)} ms,` +
        ` 95th ${pct(ms, 0.95).toFixed(3)} ms, 99th ${pct(ms, 0.99).toFixed(3)} ms,` +
        ` most ${Math.max(...ms).toFixed(3)} ms`);
    }
    await context.close();
  }
  ratio.push(first.game[i] / first.floor[i]);
}
for (const name of ['game', 'floor'])
  console.log(`${name}: first frame median ${median(first[name]).toFixed(0)} ms` +
    ` (${Math.min(...first[name]).toFixed(0)}-${Math.max(...first[name]).toFixed(0)}),` +
    ` takes input median ${median(ready[name]).toFixed(0)} ms` +
    ` (${Math.min(...ready[name]).toFixed(0)}-${Math.max(...ready[name]).toFixed(0)}), ${runs} loads`);
console.log(`first frame, game over floor, load by load: median ${median(ratio).toFixed(2)}` +
  ` (${Math.min(...ratio).toFixed(2)}-${Math.max(...ratio).toFixed(2)})`);
for (const s of Object.values(servers)) s.close();
await browser.close();
