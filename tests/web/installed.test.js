// The page as an installed game: its manifest, the service worker's offline copy of the site,
// a new build's cache in place of the old, the settings kept across visits and the pause of
// a hidden page.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {launch} = require('./lib/browser');
const {atRest, extraFolders, siteFolder, waitFor, waitForResult} = require('./lib/game');
const {serve} = require('./lib/server');

const root = path.join(__dirname, '../..');
// The title's screen number.
const TITLE = 2;

let browser;
before(async () => {
  if (!fs.existsSync(path.join(siteFolder, 'sw.js'))) throw new Error(`no site in ${siteFolder}: run make web first`);
  browser = await launch();
});
after(async () => browser?.close());

// A fresh profile's tab on `url`, with the service worker installed and in control.
async function firstVisit(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1024, height: 680, deviceScaleFactor: 1});
  await page.goto(url, {waitUntil: 'load'});
  await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker takes the page');
  return {context, page};
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

test('the manifest is linked and the service worker keeps every file of the site', async () => {
  const site = await serve(siteFolder);
  const {context, page} = await firstVisit(`${site.url}index.html`);
  try {
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    const sizes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
    assert.deepEqual(sizes.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    for (const icon of manifest.icons)
      assert.ok(fs.existsSync(path.join(siteFolder, icon.src)), `${icon.src} is in the site`);

    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      let bytes = 0;
      const requests = await cache.keys();
      for (const request of requests) bytes += (await (await cache.match(request)).arrayBuffer()).byteLength;
      return {names, files: requests.map((r) => new URL(r.url).pathname), bytes};
    });
    assert.equal(kept.names.length, 1);
    for (const file of ['/index.html', '/game.js', '/game.wasm', '/game.data', '/manifest.webmanifest'])
      assert.ok(kept.files.includes(file), `${file} is kept`);
    console.log(`cache: ${kept.files.length} files, ${(kept.bytes / 1048576).toFixed(1)} MiB`);
  } finally {
    await context.close();
    await site.close();
  }
});

test('offline after one visit, a reload reaches the title and the demo passes', async () => {
  const site = await serve(siteFolder);
  const {context, page} = await firstVisit(`${site.url}index.html?mute=1`);
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    const started = Date.now();
    await page.reload({waitUntil: 'load'});
    await waitFor(page, (title) => window.coneKitchen.scene() === title, 'the title offline', 60000, TITLE);
    console.log(`offline reload to the title: ${Date.now() - started} ms`);

    await page.goto(`${site.url}index.html?mute=1&script=scenarios/demo.scn`, {waitUntil: 'load'});
    const result = await waitForResult(page, 300000);
    assert.equal(result.passed, true, result.message);
  } finally {
    await context.close();
    await site.close();
  }
});

test("a new build's cache replaces the old one whole", async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'cone-kitchen-site-'));
  fs.cpSync(siteFolder, copy, {recursive: true});
  const site = await serve(copy);
  const {context, page} = await firstVisit(`${site.url}index.html`);
  try {
    const [old] = await cacheNames(page);
    // The next build: a changed page, the service worker written again as the build writes it.
    fs.appendFileSync(path.join(copy, 'index.html'), '<!-- the next build -->\n');
    execFileSync('cmake', [`-DSITE=${copy}`, `-DTEMPLATE=${path.join(root, 'app/web/sw.js')}`,
      `-DASSET_MANIFEST=${path.join(root, 'build/assets/manifest.txt')}`, '-P', path.join(root, 'app/web/MakeServiceWorker.cmake')]);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await waitFor(page, (oldName) => caches.keys().then((names) => names.length === 1 && names[0] !== oldName),
      'only the new cache is left', 60000, old);
    const page2 = await context.newPage();
    await page2.goto(`${site.url}index.html`, {waitUntil: 'load'});
    assert.match(await page2.content(), /the next build/);
  } finally {
    await context.close();
    await site.close();
    fs.rmSync(copy, {recursive: true, force: true});
  }
});

test('the music switched off stays off after a reload', async () => {
  const site = await serve(siteFolder, extraFolders);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    await page.setViewport({width: 1024, height: 680, deviceScaleFactor: 1});
    for (const file of ['sound_off.scn', 'sound_kept.scn']) {
      await page.goto(`${site.url}index.html?script=extra/web-scenarios/${file}`, {waitUntil: 'load'});
      const result = await waitForResult(page, 120000);
      assert.equal(result.passed, true, `${file}: ${result.message}`);
    }
  } finally {
    await context.close();
    await site.close();
  }
});

test('a hidden page draws and ticks nothing, and goes on when shown', async () => {
  const site = await serve(siteFolder);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    await page.goto(`${site.url}index.html?mute=1`, {waitUntil: 'load'});
    await waitFor(page, (title) => window.coneKitchen.scene() === title, 'the title', 60000, TITLE);
    // The page's visibility as a tab switch sets it; the browser goes on giving animation frames.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const frames = () => page.evaluate(() => window.coneKitchen.frameStats().frames);
    const animationFrames = (n) => page.evaluate((count) => new Promise((resolve) => {
      let left = count;
      const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }), n);
    await setHidden(true);
    const before = await frames();
    await animationFrames(30);
    assert.equal(await frames(), before, 'no frame while hidden');
    await setHidden(false);
    await waitFor(page, (n) => window.coneKitchen.frameStats().frames > n + 10, 'frames again once shown', 30000, before);
  } finally {
    await context.close();
    await site.close();
  }
});

// The show: the girl waits for the first bite, which starts a nine-second countdown.
const SHOW = 9;

test('the show\'s countdown holds while another tab is in front and goes on when the game is back', async () => {
  const site = await serve(siteFolder);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    await page.setViewport({width: 1024, height: 680, deviceScaleFactor: 1});
    await page.goto(`${site.url}index.html?mute=1&start-scene=${SHOW}`, {waitUntil: 'load'});
    await waitFor(page, (show) => window.coneKitchen.scene() === show, 'the show', 60000, SHOW);
    // A node's box, in the page's pixels (the canvas fills the page at one pixel a point).
    const centre = (target) => page.evaluate((t) => {
      const box = window.coneKitchen.boxes(t).find((b) => b.shown);
      return box && {x: box.x + box.width / 2, y: window.innerHeight - (box.y + box.height / 2)};
    }, target);
    const shownText = () => page.evaluate(() => window.coneKitchen.boxes('time/time').find((b) => b.shown)?.text ?? null);
    const tapWhenShown = async (target) => {
      await waitFor(page, (t) => window.coneKitchen.boxes(t).some((b) => b.shown), `${target} shows`, 30000, target);
      const at = await atRest(() => centre(target), target);
      await page.mouse.click(at.x, at.y);
    };
    await tapWhenShown('zui');
    await tapWhenShown('cream');
    await waitFor(page, () => window.coneKitchen.boxes('time/time').find((b) => b.shown)?.text === '7', 'the countdown at 7');

    const other = await context.newPage();
    await other.bringToFront();
    await waitFor(page, () => document.visibilityState === 'hidden', 'the game\'s tab hidden');
    await new Promise((resolve) => setTimeout(resolve, 3500));
    await page.bringToFront();
    await waitFor(page, () => document.visibilityState === 'visible', 'the game\'s tab shown again');
    // A few frames, in which time missed while away would have been caught up.
    const back = await page.evaluate(() => window.coneKitchen.frameStats().frames);
    await waitFor(page, (n) => window.coneKitchen.frameStats().frames >= n + 15, 'frames again', 10000, back);
    const after = await shownText();
    assert.ok(after === '7' || after === '6', `three and a half seconds away took the countdown from 7 to ${after}`);
    await waitFor(page, () => window.coneKitchen.boxes('time/time').find((b) => b.shown)?.text === '5', 'the countdown goes on',
                  10000);
    await other.close();
  } finally {
    await context.close();
    await site.close();
  }
});

test('held upright with no lock the "turn me" picture shows; on its side the game', async () => {
  const site = await serve(siteFolder);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    const shown = () => page.evaluate(() => {
      const turn = document.getElementById('turn');
      const picture = turn.querySelector('img');
      return getComputedStyle(turn).display !== 'none' && picture.complete && picture.naturalWidth > 0;
    });
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    await page.goto(`${site.url}index.html?mute=1`, {waitUntil: 'load'});
    assert.equal(await shown(), true, 'the picture at 390x844');
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    assert.equal(await shown(), false, 'the game at 844x390');
  } finally {
    await context.close();
    await site.close();
  }
});
