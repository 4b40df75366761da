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
// renderer: the two filter scaled pictures and blend edges a little differently. A pixel
// counts as different beyond the desktop's own per-channel tolerance, and a screen
// matches while at most this share of its pixels are different (the desktop allows 0.05%).
const CHANNEL_TOLERANCE = 16;
const ALLOWED_DIFFERENT = 0.01;
const SHAPES = [
  {width: 1024, height: 680, deviceScaleFactor: 1},
  {width: 2160, height: 1080, deviceScaleFactor: 1},
];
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
  for (const shape of SHAPES) {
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
  for (const shape of SHAPES) {
    test(`the logo, the loading picture and the title match the desktop's at ${shapeName(shape)}`, async () => {
      const played = await playScenario(browser, site.url, 'web-scenarios', 'references.scn', {viewport: shape});
      try {
        assert.equal(played.result.passed, true, played.result.message);
        for (const screen of ['logo', 'loading', 'title-3s']) {
          const actual = await scenarioPicture(played.page, `${screen}.png`);
          assert.ok(actual, `the scenario took no ${screen}.png`);
          const expected = fs.readFileSync(path.join(extraFolders.golden, `${screen}-${shapeName(shape)}.png`));
          const seen = await comparePictures(played.page, actual, expected, CHANNEL_TOLERANCE);
          const report = `${screen} at ${shapeName(shape)}: ${(seen.beyond * 100).toFixed(3)}% of the pixels differ by more than ${CHANNEL_TOLERANCE}, the largest difference is ${seen.largest}`;
          console.log(report);
          assert.deepEqual([seen.width, seen.height], [seen.expectedWidth, seen.expectedHeight], report);
          assert.ok(seen.beyond <= ALLOWED_DIFFERENT, report);
        }
      } finally {
        await played.close();
      }
    });
  }
});

describe('the host in the game', () => {
  test('"photo" in the screenshot dialog downloads a PNG of the window\'s size', async () => {
    const shape = SHAPES[0];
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
