#!/usr/bin/env node
// Figures of the web build, printed as a table (not a test: nothing here passes or fails):
// the site's size, the start-up times on loopback, and frameStats() on three screens at two
// shapes in headless Chromium. `make web`, then: [FAST=1] node tests/web/figures.js [RUNS]
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {launch} = require('./lib/browser');
const {siteFolder} = require('./lib/game');
const {serve} = require('./lib/server');

const runs = Number(process.argv[2] || 3);
// Frames drawn on a screen before its stats are read: the page keeps the last 3600 frames'
// times, so by then they are the screen's alone.
const KEPT_FRAMES = 3600;
const SCREENS = [
  ['the title', '', 2],
  ['the first kitchen step', '?start-scene=4', 4],
  ['the show', '?start-scene=9', 9],
];
const SHAPES = [[1024, 680], [2160, 1080]];

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function siteSizes() {
  console.log('| file | bytes | gzip -9 |\n|---|---|---|');
  let total = 0;
  let totalGzip = 0;
  for (const name of fs.readdirSync(siteFolder).sort()) {
    const file = path.join(siteFolder, name);
    if (!fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    const gzip = zlib.gzipSync(bytes, {level: 9}).length;
    total += bytes.length;
    totalGzip += gzip;
    console.log(`| ${name} | ${kib(bytes.length)} | ${kib(gzip)} |`);
  }
  console.log(`| the whole site | ${kib(total)} | ${kib(totalGzip)} |\n`);
}

// Milliseconds from the navigation's start to the first frame the game drew, and to the title.
async function startUp(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1024, height: 680});
  await page.evaluateOnNewDocument(() => {
    window.startUp = {};
    const look = () => {
      const game = window.coneKitchen;
      if (game && game.ready) {
        if (!window.startUp.firstFrame && game.frameStats().frames >= 1) window.startUp.firstFrame = performance.now();
        if (!window.startUp.title && game.scene() === 2) window.startUp.title = performance.now();
      }
      if (!window.startUp.title) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.goto(url);
  await page.waitForFunction(() => window.startUp.title, {timeout: 60000, polling: 100});
  const times = await page.evaluate(() => window.startUp);
  await context.close();
  return times;
}

async function screenStats(browser, url, width, height, scene) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width, height, deviceScaleFactor: 1});
  await page.goto(url);
  await page.waitForFunction((s) => window.coneKitchen?.ready && window.coneKitchen.scene() === s, {timeout: 60000, polling: 100}, scene);
  // Past the screen's arrival (its loading picture leaves 1.2 s later).
  await page.evaluate(() => new Promise((done) => setTimeout(done, 2000)));
  const arrived = (await page.evaluate(() => window.coneKitchen.frameStats())).frames;
  await page.waitForFunction((n) => window.coneKitchen.frameStats().frames >= n, {timeout: 600000, polling: 500}, arrived + KEPT_FRAMES);
  const stats = await page.evaluate(() => window.coneKitchen.frameStats());
  await context.close();
  return stats;
}

(async () => {
  if (!fs.existsSync(path.join(siteFolder, 'index.html'))) throw new Error(`no site in ${siteFolder}: run make web first`);
  siteSizes();
  const site = await serve(siteFolder);
  // FAST=1: frames as fast as the page can issue them (the drawing itself is SwiftShader's, in
  // the browser's GPU process, and not waited for); otherwise at the display's 60 a second.
  const fast = process.env.FAST === '1';
  const browser = await launch({args: fast ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []});
  try {
    const starts = [];
    for (let i = 0; i < runs; ++i) starts.push(await startUp(browser, site.url));
    console.log(`navigation to the first frame: ${median(starts.map((s) => s.firstFrame)).toFixed(0)} ms, ` +
                `to the title: ${median(starts.map((s) => s.title)).toFixed(0)} ms (median of ${runs}, 1024x680, loopback)\n`);
    const webgl = await (async () => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(site.url);
      await page.waitForFunction(() => window.coneKitchen?.ready, {timeout: 60000});
      const version = (await page.evaluate(() => window.coneKitchen.frameStats())).webgl;
      await context.close();
      return version;
    })();
    console.log(`frameStats() over ${KEPT_FRAMES} frames on each screen, ${fast ? 'as fast as the page can' : 'at 60 frames a second'} (WebGL ${webgl} on SwiftShader):`);
    console.log('the frame is from one drawn frame to the next, the work is the program\'s own part of it\n');
    console.log('| screen | shape | frame mean ms | frame p95 ms | work mean ms | work p95 ms |\n|---|---|---|---|---|---|');
    for (const [name, query, scene] of SCREENS) {
      for (const [width, height] of SHAPES) {
        const stats = await screenStats(browser, site.url + 'index.html' + query, width, height, scene);
        const ms = (value) => (value === undefined ? '-' : value.toFixed(2));
        console.log(`| ${name} | ${width}x${height} | ${ms(stats.meanMs)} | ${ms(stats.p95Ms)} | ${ms(stats.workMeanMs)} | ${ms(stats.workP95Ms)} |`);
      }
    }
  } finally {
    await browser.close();
    await site.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
