// The browser build in headless Chromium at a phone's size, held sideways, with touch: the sandbox
// draws; a finger turns the view and another on the pressure button sprays, and the cleaned share rises;
// two fingers walk and look at once; a saved value is still there after a reload. Then the whole road
// of a first visit: privacy, the main menu, a level of the first mode walked and sprayed by touch, its
// coins paid, and after a reload the coins and the unlocked level are still there. Screenshots and the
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

// A browser with a fresh profile (nothing saved yet) and one page at the phone's size, with touch.
async function openPhone() {
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument(countFrames);
  page.on('console', (m) => {
    if (m.type() === 'error' || /^jetwash: /.test(m.text())) console.log(`[page] ${m.text()}`);
  });
  page.on('pageerror', (e) => console.log(`[page error] ${e}`));
  const cdp = await page.createCDPSession();
  return { browser, page, cdp };
}

// A finger's tap on a widget: down, two frames, up.
async function tap(page, cdp, target) {
  const at = await centreOf(page, target);
  await touch(cdp, 'touchStart', [{ id: 9, ...at }]);
  await frames(page, 2);
  await touch(cdp, 'touchEnd');
  await frames(page, 2);
}

// Waits (in the page's own frames) until the named scene is the current one.
async function sceneIs(page, name) {
  await page.waitForFunction((n) => Module.drive({ cmd: 'scene' }).name === n, { timeout: START_TIMEOUT_MS }, name);
}

// Waits until a widget is shown (its scene may still be loading behind the loading panel).
// A few frames more let a panel that slides or fades in come to rest before a finger goes to it.
async function shown(page, target) {
  await page.waitForFunction((t) => Module.drive({ cmd: 'widget', target: t }).visible === true, { timeout: 60000 }, target);
  await frames(page, 10);
}

// A full-screen test advertisement (the game shows one as a level starts) is closed with its own
// button once that unlocks, as a player would; nothing happens when none is on screen.
const AD_CLOSE = 'TestAds/FullScreen/Close';
async function closeAdvertisement(page, cdp) {
  const state = () => drive(page, { cmd: 'widget', target: AD_CLOSE });
  for (let i = 0; i < 600; i++) {
    const w = await state();
    if (!w.ok || !w.visible) return;
    if (w.interactable) {
      await tap(page, cdp, AD_CLOSE);
      await frames(page, 5);
    } else {
      await frames(page, 5);
    }
  }
  assert.fail('the advertisement never closed');
}

describe('the game in a phone browser', { timeout: 10 * 60 * 1000 }, () => {
  let server, url, browser, page, cdp;
  const figures = {};

  before(async () => {
    fs.mkdirSync(reportDir, { recursive: true });
    ({ server, url } = await startServer({ dir: pageDir }));
    ({ browser, page, cdp } = await openPhone());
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

describe('a first visit in a phone browser, from the splash to a paid level', { timeout: 10 * 60 * 1000 }, () => {
  let server, url, browser, page, cdp;

  before(async () => {
    ({ server, url } = await startServer({ dir: pageDir }));
    ({ browser, page, cdp } = await openPhone());
    await openGame(page, url);
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  it('accepts privacy, plays the first level by touch, is paid, and keeps it all across a reload', async () => {
    await shown(page, 'Canvas/Privacy/Card/Accept');
    await shoot(page, 'flow-privacy');
    await tap(page, cdp, 'Canvas/Privacy/Card/Accept');
    await sceneIs(page, 'MainMenu');
    await frames(page, 10);
    await closeAdvertisement(page, cdp);
    await shown(page, 'Canvas/Panels/Home/Play');
    const coins = Number((await widget(page, 'Canvas/Coins/Amount')).text);
    await shoot(page, 'flow-menu');
    const fullScreenButtonShown = () => page.$eval('#fullscreen', (b) => getComputedStyle(b).display !== 'none');
    assert.ok(await fullScreenButtonShown(), 'the menu offers full screen');
    // The page's mixer opens with the game (the browser lets it sound from the first touch) and has
    // read the menu's music, the one Ogg Vorbis sound: a sound it cannot read is logged as unplayable.
    const sounds = (await drive(page, { cmd: 'log', since: 0 })).lines.map((l) => l.text);
    assert.equal(sounds.filter((t) => /plays without sound|cannot be played/.test(t)).length, 0, sounds.join('\n'));

    await tap(page, cdp, 'Canvas/Panels/Home/Play');
    await shown(page, 'Canvas/Panels/Modes/Mode 0');
    await tap(page, cdp, 'Canvas/Panels/Modes/Mode 0');
    await shown(page, 'Canvas/Panels/Guns/Card/Play');
    await tap(page, cdp, 'Canvas/Panels/Guns/Card/Play');
    await sceneIs(page, 'Gameplay Mode 0');
    await shown(page, 'Canvas/Pressure');
    await frames(page, 20);
    await closeAdvertisement(page, cdp);

    // Walk towards the first level's object with the thumb on the stick, two metres of the way: a set
    // distance, not a set number of frames. A slow page's frames are long and the page runs frames of
    // its own between the moves, so twenty moves can walk the player into the object's side, where it
    // slides along it; from there the sweep below reaches only a narrow strip of the side.
    const body = () => drive(page, { cmd: 'object', target: 'Player/Body' }).then((o) => o.position);
    const start = await body();
    const walked = (p) => Math.hypot(p[0] - start[0], p[2] - start[2]);
    const stick = await centreOf(page, 'Canvas/Joystick');
    await touch(cdp, 'touchStart', [{ id: 4, ...stick }]);
    for (let i = 1; i <= 120 && walked(await body()) < 2; i++) {
      await touch(cdp, 'touchMove', [{ id: 4, x: stick.x, y: stick.y - Math.min(i * 4, 40) }]);
      await frames(page, 1);
    }
    await touch(cdp, 'touchEnd');
    await frames(page, 5);
    const at = await body();
    assert.ok(walked(at) > 0.5, `walked from ${start} to ${at}`);

    // Face the object's side (the view turning by touch is the first suite's work), then spray by touch.
    const target = (await drive(page, { cmd: 'get', target: { type: 'GameplayManager' }, field: 'objectDirt' })).value;
    const object = (await drive(page, { cmd: 'object', target: target.path })).position;
    // The water sweeps across the object's side as a player's would: one spot alone is soon clean.
    const camera = (await drive(page, { cmd: 'find', type: 'Camera' })).objects[0];
    const lookAt = async (point) => {
      const eye = (await drive(page, { cmd: 'object', target: camera })).position;
      const [dx, dy, dz] = [point[0] - eye[0], point[1] - eye[1], point[2] - eye[2]];
      const degrees = (r) => (r * 180) / Math.PI;
      await drive(page, { cmd: 'set', target: FPC, field: 'rotationX', value: degrees(Math.atan2(dx, dz)) });
      await drive(page, { cmd: 'set', target: FPC, field: 'rotationY', value: degrees(Math.atan2(-dy, Math.hypot(dx, dz))) });
    };
    await lookAt([object[0], object[1] + 0.6, object[2]]);
    await tap(page, cdp, 'Canvas/Pressure');
    const cleaned = async () => percent(await widget(page, 'Canvas/Progress/Percent'));
    for (let i = 0; i < 400 && (await cleaned()) === 0; i++) {
      const across = ((i % 10) - 4.5) * 0.22;
      await lookAt([object[0] + across, object[1] + 0.5 + 0.15 * (Math.floor(i / 10) % 3), object[2]]);
      await frames(page, 2);
    }
    await shoot(page, 'flow-spraying');
    assert.ok((await cleaned()) > 0, 'spraying the object cleans a share of the level');

    // The rest of the level is the level bot's on the desktop; here the level is declared done and paid.
    await drive(page, { cmd: 'call', target: { type: 'GameplayManager' }, op: 'LevelCompleted' });
    await shown(page, 'Canvas/Complete/Card/Menu');
    await closeAdvertisement(page, cdp);
    await shoot(page, 'flow-complete');
    assert.ok(!(await fullScreenButtonShown()), 'the full-screen button leaves the level and its panels free');
    await tap(page, cdp, 'Canvas/Complete/Card/Menu');
    await sceneIs(page, 'MainMenu');
    await frames(page, 10);
    await closeAdvertisement(page, cdp);
    await shown(page, 'Canvas/Panels/Home/Play');
    const paid = Number((await widget(page, 'Canvas/Coins/Amount')).text);
    assert.ok(paid > coins, `coins ${coins} before the level, ${paid} after`);
    const level = (await drive(page, { cmd: 'prefs', op: 'get', key: 'unlockedLevel1', type: 'int' })).value;
    assert.equal(level, 1);

    // Everything saved is in the browser's storage: a reload starts where the player left.
    // (the menu's last writes are sent on at the end of their frame; a few frames later none is pending).
    await frames(page, 10);
    await page.waitForFunction(() => !Module.jetwashStorage.syncing && Module.jetwashStorage.syncCount > 0);
    await openGame(page, url);
    await sceneIs(page, 'MainMenu');
    await frames(page, 10);
    await closeAdvertisement(page, cdp);
    await shown(page, 'Canvas/Coins/Amount');
    assert.equal(Number((await widget(page, 'Canvas/Coins/Amount')).text), paid);
    assert.equal((await drive(page, { cmd: 'prefs', op: 'get', key: 'unlockedLevel1', type: 'int' })).value, 1);
    await shoot(page, 'flow-after-reload');
  });
});
