// The browser build in headless Chromium at a phone's size, held sideways, with touch: the sandbox
// draws; a finger turns the view and another on the pressure button sprays, and the cleaned share rises;
// two fingers walk and look at once; a saved value is still there after a reload. Screenshots and the
// figures (download size, time to the first frame, frame times while spraying) go to build/web/report/.
//
// Run by tools/web/test.sh (which installs puppeteer-core) after tools/web/build.sh.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { startServer } from '../tools/web/serve.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const pageDir = process.env.JETWASH_WEB_PAGE || path.join(root, 'build', 'web', 'page');
const reportDir = path.join(root, 'build', 'web', 'report');
// A common phone held sideways: 844 x 390 CSS pixels at three device pixels each.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const START_TIMEOUT_MS = 120000;

function chromiumPath() {
  if (process.env.JETWASH_CHROMIUM) return process.env.JETWASH_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// The page's own counters of animation frames, kept from the moment it loads.
function countFrames() {
  window.jetwashFrames = [];
  const tick = (t) => {
    window.jetwashFrames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs, { timeout: START_TIMEOUT_MS });
  return page.evaluate(() => Module.firstFrameMs);
}

const drive = (page, command) => page.evaluate((c) => Module.drive(c), command);

async function frames(page, count) {
  await page.evaluate(
    (n) => new Promise((done) => {
      const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }),
    count,
  );
}

async function widget(page, target) {
  const w = await drive(page, { cmd: 'widget', target });
  assert.equal(w.ok, true, JSON.stringify(w));
  return w;
}

function percent(w) {
  assert.match(w.text, /^\d+%$/);
  return Number(w.text.slice(0, -1));
}

// The centre of a widget in CSS pixels from the top-left, where a finger would go.
async function centreOf(page, target) {
  const { rect } = await widget(page, target);
  return page.evaluate(([x, y, w, h]) => {
    const c = Module.canvas;
    const scale = c.width / c.clientWidth;
    return { x: (x + w / 2) / scale, y: (c.height - (y + h / 2)) / scale };
  }, rect);
}

// Fingers through the DevTools protocol, which (unlike the page's touch helper) holds several at once.
// `points` are the fingers down after the event: {id, x, y}.
async function touch(cdp, type, points = []) {
  const touchPoints = points.map((p) => ({ id: p.id, x: p.x, y: p.y, radiusX: 6, radiusY: 6, force: 1 }));
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
}

// Drags one finger from `from` by (dx, dy) CSS pixels in `steps` moves, a frame apart.
async function drag(page, cdp, from, dx, dy, steps = 8) {
  await touch(cdp, 'touchStart', [{ id: 1, ...from }]);
  await frames(page, 2);
  for (let i = 1; i <= steps; i++) {
    await touch(cdp, 'touchMove', [{ id: 1, x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps }]);
    await frames(page, 1);
  }
  await touch(cdp, 'touchEnd');
  await frames(page, 2);
}

const FPC = { path: 'Player/Body', type: 'FirstPersonController' };
async function yaw(page) {
  return (await drive(page, { cmd: 'get', target: FPC, field: 'rotationX' })).value;
}

// How the screenshot looks: the number of distinct colours (coarsely) and the mean brightness.
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const { data } = g.getImageData(0, 0, bitmap.width, bitmap.height);
    const colours = new Set();
    let luma = 0;
    for (let i = 0; i < data.length; i += 4 * 7) {
      colours.add(((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4));
      luma += 0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2];
    }
    return { width: bitmap.width, height: bitmap.height, colours: colours.size, meanLuma: luma / (data.length / 28) };
  }, Buffer.from(png).toString('base64'));
}

async function shoot(page, name) {
  const png = await page.screenshot({ path: path.join(reportDir, `${name}.png`) });
  return pictureStats(page, png);
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}

describe('the game in a phone browser', { timeout: 10 * 60 * 1000 }, () => {
  let server, url, browser, page, cdp;
  const figures = {};

  before(async () => {
    fs.mkdirSync(reportDir, { recursive: true });
    ({ server, url } = await startServer({ dir: pageDir }));
    browser = await puppeteer.launch({
      executablePath: chromiumPath(),
      headless: true,
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
    });
    page = await browser.newPage();
    await page.setViewport(PHONE);
    await page.evaluateOnNewDocument(countFrames);
    page.on('console', (m) => {
      if (m.type() === 'error' || /^jetwash: /.test(m.text())) console.log(`[page] ${m.text()}`);
    });
    page.on('pageerror', (e) => console.log(`[page error] ${e}`));
    cdp = await page.createCDPSession();
    // A fresh profile each run: the first visit starts with no saved progress.
    figures.firstFrameMs = await openGame(page, `${url}?scene=sandbox`);
  });

  after(async () => {
    // What a phone downloads (the server sends these compressed).
    figures.download = {};
    for (const file of ['jetwash.wasm', 'jetwash.js', 'jetwash.data', 'index.html']) {
      const bytes = fs.readFileSync(path.join(pageDir, file));
      figures.download[file] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
    }
    figures.downloadGzipTotal = Object.values(figures.download).reduce((sum, s) => sum + s.gzip, 0);
    fs.writeFileSync(path.join(reportDir, 'figures.json'), `${JSON.stringify(figures, null, 2)}\n`);
    console.log(`figures: ${JSON.stringify(figures)}`);
    await browser?.close();
    server?.close();
  });

  it('fills the phone screen at its pixel density and draws the sandbox', async () => {
    const size = await page.evaluate(() => ({
      css: [Module.canvas.clientWidth, Module.canvas.clientHeight],
      pixels: [Module.canvas.width, Module.canvas.height],
    }));
    assert.deepEqual(size.css, [PHONE.width, PHONE.height]);
    assert.deepEqual(size.pixels, [PHONE.width * 3, PHONE.height * 3]);
    assert.equal((await drive(page, { cmd: 'scene' })).name, 'sandbox');
    await frames(page, 10);
    const stats = await shoot(page, 'sandbox-phone');
    // A drawn yard with its HUD, not one flat colour: sky, ground, objects, labels.
    assert.ok(stats.colours > 40, JSON.stringify(stats));
    assert.equal(percent(await widget(page, 'Canvas/Progress/Percent')), 0);
  });

  it('turns the view with a finger and sprays with a touch on the pressure button', async () => {
    // The dirty ball is ahead and to the left of the start: drag until the view faces it.
    const body = (await drive(page, { cmd: 'object', target: 'Player/Body' })).position;
    const ball = (await drive(page, { cmd: 'object', target: 'Level 1/Dirty Ball' })).position;
    const want = (Math.atan2(ball[0] - body[0], ball[2] - body[2]) * 180) / Math.PI;
    const from = { x: PHONE.width * 0.6, y: PHONE.height * 0.35 };
    const start = await yaw(page);
    await drag(page, cdp, from, -60, 0);
    const perPixel = ((await yaw(page)) - start) / -60;
    assert.ok(perPixel > 0, `a drag to the left turns left (degrees per pixel ${perPixel})`);
    for (let i = 0; i < 4 && Math.abs(want - (await yaw(page))) > 2; i++) {
      const dx = Math.max(-250, Math.min(250, (want - (await yaw(page))) / perPixel));
      await drag(page, cdp, from, dx, 0);
    }
    assert.ok(Math.abs(want - (await yaw(page))) <= 4, `faces the ball: ${await yaw(page)} for ${want}`);

    const pressure = await centreOf(page, 'Canvas/Pressure');
    await touch(cdp, 'touchStart', [{ id: 2, ...pressure }]);
    await frames(page, 2);
    await touch(cdp, 'touchEnd');
    const spray = await page.evaluate(() => window.jetwashFrames.length);
    await page.waitForFunction(() => Module.drive({ cmd: 'widget', target: 'Canvas/Progress/Percent' }).text !== '0%', {
      timeout: 30000,
    });
    await frames(page, 90);
    const times = await page.evaluate((n) => window.jetwashFrames.slice(n), spray);
    const deltas = times.slice(1).map((t, i) => t - times[i]);
    figures.sprayFrameMs = { median: median(deltas), frames: deltas.length };
    await shoot(page, 'sandbox-spraying');
    assert.ok(percent(await widget(page, 'Canvas/Progress/Percent')) > 0);
    assert.ok(percent(await widget(page, 'Canvas/Water/Percent')) < 100);
    // The second touch turns the water off.
    await touch(cdp, 'touchStart', [{ id: 3, ...pressure }]);
    await frames(page, 2);
    await touch(cdp, 'touchEnd');
    await frames(page, 5);
    const water = percent(await widget(page, 'Canvas/Water/Percent'));
    await frames(page, 30);
    assert.equal(percent(await widget(page, 'Canvas/Water/Percent')), water);
  });

  it('walks with one thumb on the stick while the other looks round', async () => {
    const stick = await centreOf(page, 'Canvas/Joystick');
    const look = { x: PHONE.width * 0.7, y: PHONE.height * 0.4 };
    const before = { at: (await drive(page, { cmd: 'object', target: 'Player/Body' })).position, yaw: await yaw(page) };
    await touch(cdp, 'touchStart', [{ id: 4, ...stick }]);
    await touch(cdp, 'touchStart', [{ id: 4, ...stick }, { id: 5, ...look }]);
    await frames(page, 2);
    for (let i = 1; i <= 20; i++) {
      await touch(cdp, 'touchMove', [
        { id: 4, x: stick.x, y: stick.y - Math.min(i * 4, 40) },
        { id: 5, x: look.x + i * 3, y: look.y },
      ]);
      await frames(page, 1);
    }
    await frames(page, 20);
    await touch(cdp, 'touchEnd');
    await frames(page, 5);
    const at = (await drive(page, { cmd: 'object', target: 'Player/Body' })).position;
    const moved = Math.hypot(at[0] - before.at[0], at[2] - before.at[2]);
    assert.ok(moved > 0.5, `walked ${moved} m`);
    assert.ok((await yaw(page)) - before.yaw > 5, `turned right from ${before.yaw} to ${await yaw(page)}`);
  });

  it('keeps a saved value in the browser across a reload', async () => {
    const value = 1000 + Math.floor(Math.random() * 9000);
    const set = await drive(page, { cmd: 'prefs', op: 'set', key: 'web.kept', type: 'int', value });
    assert.equal(set.ok, true, JSON.stringify(set));
    // Written through at once, sent on to IndexedDB at the end of a frame.
    const syncs = await page.evaluate(() => Module.jetwashStorage.syncCount);
    await page.waitForFunction((n) => Module.jetwashStorage.syncCount > n && !Module.jetwashStorage.syncing, {}, syncs);
    figures.firstFrameAfterReloadMs = await openGame(page, `${url}?scene=sandbox`);
    const got = await drive(page, { cmd: 'prefs', op: 'get', key: 'web.kept', type: 'int' });
    assert.equal(got.value, value, JSON.stringify(got));
    assert.equal(await page.evaluate(() => Module.jetwashStorage.broken), false);
  });
});
