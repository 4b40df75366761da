// The game on a phone with a notch: the page reads the browser's safe-area insets (here set
// through the DevTools protocol's Emulation.setSafeAreaInsetsOverride, as a phone's notch,
// rounded corners and bars set them) and the game keeps the HUD's buttons inside them, the
// closed HUD and the open column, and again after the device has turned.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {launch} = require('./lib/browser');
const {atRest, siteFolder, waitFor} = require('./lib/game');
const {serve} = require('./lib/server');

// The first kitchen step, which shows the HUD.
const SELECT = 4;

let browser;
let site;
before(async () => {
  if (!fs.existsSync(path.join(siteFolder, 'index.html'))) throw new Error(`no site in ${siteFolder}: run make web first`);
  browser = await launch();
  site = await serve(siteFolder);
});
after(async () => {
  await site?.close();
  await browser?.close();
});

// A phone held on its side, with the insets the browser reports (CSS pixels).
async function openPhone({scale, insets}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport({width: 844, height: 390, deviceScaleFactor: scale, isMobile: true, hasTouch: true});
  const cdp = await page.createCDPSession();
  const setInsets = (set) => cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: set});
  await setInsets(insets);
  // Turned over: the other side down (the screen's orientation says so, and the page hears
  // of it) and the notch on the other side.
  const turnOver = async (turned) => {
    await setInsets(turned);
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: 844, height: 390, deviceScaleFactor: scale, mobile: true,
                                                          screenOrientation: {type: 'landscapeSecondary', angle: 270}});
  };
  await page.goto(`${site.url}index.html?mute=1&start-scene=${SELECT}`, {waitUntil: 'load'});
  await waitFor(page, (scene) => window.coneKitchen.scene() === scene, 'the first kitchen step', 60000, SELECT);
  await waitFor(page, () => window.coneKitchen.boxes('@mainbtn_set_on.png').some((b) => b.shown), 'the HUD shows');
  return {page, errors, turnOver, close: () => context.close()};
}

// The HUD's buttons by their pictures: the settings pair and the column. The next button
// is hidden until a step is done (the game's own tests check its place).
const HUD_PICTURES = ['mainbtn_set_on', 'mainbtn_set_off', 'mainbtn_home', 'mainbtn_music_on', 'mainbtn_music_off',
                      'mainbtn_save', 'mainbtn_common'];

// Every shown HUD button, at rest.
async function shownHudButtons(page) {
  const read = () => page.evaluate((pictures) => pictures.flatMap((picture) =>
    window.coneKitchen.boxes(`@${picture}.png`).filter((box) => box.shown).map((box) => ({picture, ...box}))), HUD_PICTURES);
  return atRest(read, 'the HUD');
}

// Outside by more than a hundredth of a point.
function outside({x, y, width, height}, safe) {
  const e = 0.01;
  return x < safe.x - e || y < safe.y - e || x + width > safe.x + safe.width + e || y + height > safe.y + safe.height + e;
}

function assertInside(buttons, safe, when) {
  const out = buttons.filter((b) => outside(b, safe));
  assert.deepEqual(out, [], `${when}: buttons outside the safe area ${JSON.stringify(safe)}`);
}

// Window points are y up; the page's pixels y down, one a CSS pixel at `scale` points.
async function tapAtCentre(page, box, scale, windowHeight) {
  const x = (box.x + box.width / 2) / scale;
  const y = (windowHeight - (box.y + box.height / 2)) / scale;
  await page.touchscreen.tap(x, y);
}

const CASES = [
  // A status bar across the top, one CSS pixel a point.
  {name: 'a top inset', scale: 1, insets: {top: 40, left: 0, right: 0, bottom: 0}},
  // A bar taller than the closed HUD's own room above it (on a shape this wide the HUD
  // sits about 110 pixels below the top): placed against the window, the settings button
  // would lie under it.
  {name: 'a tall top inset', scale: 1, insets: {top: 120, left: 0, right: 0, bottom: 0}},
  // A left notch and the home bar at two points a CSS pixel.
  {name: 'a left notch at a device pixel ratio of 2', scale: 2, insets: {top: 0, left: 47, right: 0, bottom: 21}},
];

for (const c of CASES) {
  test(`at 844x390 with ${c.name} the HUD's buttons keep inside the safe area, closed and open`, async () => {
    const phone = await openPhone(c);
    try {
      const area = await phone.page.evaluate(() => window.coneKitchen.safeArea());
      const s = c.scale;
      assert.deepEqual(area.window, {width: 844 * s, height: 390 * s});
      assert.deepEqual(area.safe, {
        x: c.insets.left * s, y: c.insets.bottom * s,
        width: (844 - c.insets.left - c.insets.right) * s, height: (390 - c.insets.top - c.insets.bottom) * s,
      });
      const closed = await shownHudButtons(phone.page);
      assert.ok(closed.some((b) => b.picture === 'mainbtn_set_on'), 'the settings button shows');
      assertInside(closed, area.safe, 'closed');

      // A real finger on the settings button opens the column.
      await tapAtCentre(phone.page, closed.find((b) => b.picture === 'mainbtn_set_on'), s, area.window.height);
      await waitFor(phone.page, () => window.coneKitchen.boxes('@mainbtn_home.png').some((b) => b.shown),
        'the column opens');
      const open = await shownHudButtons(phone.page);
      for (const picture of ['mainbtn_home', 'mainbtn_save', 'mainbtn_common', 'mainbtn_set_off'])
        assert.ok(open.some((b) => b.picture === picture), `${picture} shows in the open column`);
      assertInside(open, area.safe, 'open');
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.close();
    }
  });
}

test('turned over, the notch on the other side: the HUD moves to the new safe area', async () => {
  const phone = await openPhone({scale: 1, insets: {top: 0, left: 47, right: 0, bottom: 21}});
  try {
    const before = await shownHudButtons(phone.page);
    const settingsBefore = before.find((b) => b.picture === 'mainbtn_set_on');
    assert.ok(settingsBefore.x >= 47, `the settings button at ${settingsBefore.x} clears the notch`);
    await phone.turnOver({top: 0, left: 0, right: 47, bottom: 21});
    await waitFor(phone.page, () => window.coneKitchen.safeArea().safe.x === 0, 'the page reads the new insets');
    const area = await phone.page.evaluate(() => window.coneKitchen.safeArea());
    assert.deepEqual(area.safe, {x: 0, y: 21, width: 797, height: 369});
    const after = await shownHudButtons(phone.page);
    assertInside(after, area.safe, 'turned over');
    const settingsAfter = after.find((b) => b.picture === 'mainbtn_set_on');
    assert.ok(settingsAfter.x < settingsBefore.x - 40, 'the settings button came back to the left edge');
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.close();
  }
});

test('without insets the page reports the whole window as safe', async () => {
  const phone = await openPhone({scale: 1, insets: {top: 0, left: 0, right: 0, bottom: 0}});
  try {
    const area = await phone.page.evaluate(() => window.coneKitchen.safeArea());
    assert.deepEqual(area.safe, {x: 0, y: 0, width: 844, height: 390});
  } finally {
    await phone.close();
  }
});
