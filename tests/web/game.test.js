// The game's own page (build-web/site, made by `make web`) played in headless Chromium.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {launch} = require('./lib/browser');
const {comparePictures} = require('./lib/compare');
const {allowDownloads, pngSize} = require('./lib/downloads');
const {extraFolders, playScenario, scenarioAddress, scenarioPicture, siteFolder, waitForResult} = require('./lib/game');
const {openPage} = require('./lib/page');
const {serve} = require('./lib/server');

// The page draws with WebGL and the references were drawn by the desktop's software
// renderer. Measured on the three screens here: the logo and the loading picture match to
// 0.05% of their pixels; on the title 1.7% (1024x680) and 3.1% (2160x1080) of the pixels
// differ by more than the desktop's per-channel tolerance, all of them on the edges of the
// pulsing button, the spinning stars and the text (the renderers filter a scaled or rotated
// picture differently, and the page's text comes from another rasterizer), and only 0.05%
// and 0.03% lie inside an area that differs. So a screen matches while no more than 6% of
// its pixels differ (twice the worst edges seen) and no more than 0.2% lie inside differing
// areas (four times the worst seen; a missing button is over 1%).
const CHANNEL_TOLERANCE = 16;
const ALLOWED_DIFFERENT = 0.06;
const ALLOWED_INSIDE = 0.002;
// The scenarios play at the design's shape and at a wide phone's; the reference pictures are
// compared at the shapes the desktop has them for. (The whole game at 2160x1080 takes over
// four minutes on two cores with SwiftShader; 1280x600 is as wide and takes a third of that.)
const SCENARIO_SHAPES = [
  {width: 1024, height: 680, deviceScaleFactor: 1},
  {width: 1280, height: 600, deviceScaleFactor: 1},
];
const REFERENCE_SHAPES = [
  {width: 1024, height: 680, deviceScaleFactor: 1},
  {width: 2160, height: 1080, deviceScaleFactor: 1},
];
// Where a screen that does not match leaves its picture, the reference and their difference.
const FAILURES = path.join(siteFolder, '..', 'golden-failures');
const shapeName = (shape) => `${shape.width}x${shape.height}`;

let browser;
let site;

before(async () => {
  if (!fs.existsSync(path.join(siteFolder, 'index.html'))) throw new Error(`no site in ${siteFolder}: run make web first`);
  site = await serve(siteFolder, extraFolders);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

describe('scenarios in the browser', () => {
  for (const shape of SCENARIO_SHAPES) {
    for (const file of ['demo.scn', 'show_whole_game.scn']) {
      test(`${file} passes at ${shapeName(shape)}, with no error on the page`, async () => {
        const played = await playScenario(browser, site.url, 'scenarios', file, {viewport: shape});
        try {
          assert.equal(played.result.passed, true, played.result.message);
          assert.ok(played.logs.includes('scenario passed'), played.logs.slice(-5).join('\n'));
          assert.deepEqual(played.errors, []);
        } finally {
          await played.close();
        }
      });
    }
  }

  test('a failing scenario fails, naming its line in the result and on the console', async () => {
    const played = await playScenario(browser, site.url, 'web-scenarios', 'fails.scn');
    await played.close();
    assert.equal(played.result.passed, false);
    assert.match(played.result.message, /line 3/);
    assert.ok(played.logs.some((line) => /^scenario failed: line 3: /.test(line)), played.logs.slice(-5).join('\n'));
  });
});

describe('real input', () => {
  test('an ingredient dragged by a real finger lands on its outline', async () => {
    // A scenario plays a line a browser frame: many one-frame waits leave the finger time to
    // drag while the game runs, and the game's own runner then checks where the water went.
    const frames = 'wait 0.0166\n'.repeat(900);
    fs.writeFileSync(path.join(extraFolders.generated, 'touch_drag.scn'), `#! --start-scene 4
wait 1.3
expect opacity root/shui 100
screenshot ready.png
${frames}expect opacity root/shui 255
expect opacity tool/*/shui 0
`);
    const opened = await openPage(browser, scenarioAddress(site.url, 'generated', 'touch_drag.scn'),
                                  {width: 1024, height: 680, deviceScaleFactor: 1, hasTouch: true});
    try {
      await opened.page.waitForFunction(() => !!window.coneKitchen?.file('ready.png') || window.coneKitchen?.result?.done,
                                        {timeout: 60000, polling: 'raf'});
      // The water's tool and its outline, in the page's pixels (the window's points, y down).
      const from = {x: 85, y: 680 - 78};
      const to = {x: 140, y: 680 - 326};
      const {touchscreen} = opened.page;
      await touchscreen.touchStart(from.x, from.y);
      const steps = 12;
      for (let i = 1; i <= steps; ++i) {
        await touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
        await opened.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
      }
      await touchscreen.touchEnd();
      const result = await waitForResult(opened.page, 120000);
      assert.equal(result.passed, true, result.message);
      assert.deepEqual(opened.errors, []);
    } finally {
      await opened.close();
    }
  });
});

describe('reference pictures', () => {
  for (const shape of REFERENCE_SHAPES) {
    test(`the logo, the loading picture and the title match the desktop's at ${shapeName(shape)}`, async () => {
      const played = await playScenario(browser, site.url, 'web-scenarios', 'references.scn', {viewport: shape});
      try {
        assert.equal(played.result.passed, true, played.result.message);
        for (const screen of ['logo', 'loading', 'title-3s']) {
          const actual = await scenarioPicture(played.page, `${screen}.png`);
          assert.ok(actual, `the scenario took no ${screen}.png`);
          const expected = fs.readFileSync(path.join(extraFolders.golden, `${screen}-${shapeName(shape)}.png`));
          const seen = await comparePictures(played.page, actual, expected, CHANNEL_TOLERANCE);
          const report = `${screen} at ${shapeName(shape)}: ${(seen.beyond * 100).toFixed(3)}% of the pixels differ by more than ${CHANNEL_TOLERANCE}, ${(seen.inside * 100).toFixed(3)}% inside areas that differ, the largest difference is ${seen.largest}`;
          console.log(report);
          const matches = seen.beyond <= ALLOWED_DIFFERENT && seen.inside <= ALLOWED_INSIDE;
          if (!matches && seen.difference) {
            const stem = path.join(FAILURES, `${screen}-${shapeName(shape)}`);
            fs.mkdirSync(FAILURES, {recursive: true});
            fs.writeFileSync(`${stem}-actual.png`, actual);
            fs.writeFileSync(`${stem}-expected.png`, expected);
            fs.writeFileSync(`${stem}-difference.png`, Buffer.from(seen.difference, 'base64'));
            console.log(`the pictures are in ${FAILURES}`);
          }
          assert.deepEqual([seen.width, seen.height], [seen.expectedWidth, seen.expectedHeight], report);
          assert.ok(matches, report);
        }
      } finally {
        await played.close();
      }
    });
  }
});

describe('the host in the game', () => {
  test('"photo" in the screenshot dialog downloads a PNG of the window\'s size', async () => {
    const shape = SCENARIO_SHAPES[0];
    const opened = await openPage(browser, 'about:blank', shape);
    const downloads = await allowDownloads(browser, opened.context);
    try {
      await opened.page.goto(scenarioAddress(site.url, 'web-scenarios', 'photo.scn'));
      const result = await waitForResult(opened.page, 120000);
      assert.equal(result.passed, true, result.message);
      const saved = await downloads.next();
      assert.match(saved.name, /^Cone Kitchen \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$/);
      assert.deepEqual(pngSize(saved.bytes), {width: shape.width, height: shape.height});
      assert.deepEqual(opened.errors, []);
    } finally {
      await downloads.dispose();
      await opened.close();
    }
  });
});
