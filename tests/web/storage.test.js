// The browser's storage refused or full: the page's localStorage throws as a browser's does
// (a SecurityError where cookies are blocked or the window is private, a QuotaExceededError
// where the site's room is used up), set up before the game's first line runs. The game
// reaches the title and plays on with the defaults or with the choices of this visit, and
// says so in one log line for each way the storage failed, however often it tries.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {launch} = require('./lib/browser');
const {extraFolders, scenarioAddress, siteFolder, waitForResult} = require('./lib/game');
const {serve} = require('./lib/server');

let browser;
let site;
before(async () => {
  if (!fs.existsSync(path.join(siteFolder, 'index.html'))) throw new Error(`no site in ${siteFolder}: run make web first`);
  browser = await launch();
  site = await serve(siteFolder, extraFolders);
});
after(async () => {
  await site?.close();
  await browser?.close();
});

// Plays `file` (tests/web/scenarios) in a new tab of `context`, the storage's methods named
// in `refuse` throwing a DOMException of the given name: {result, settingsLines}.
async function play(context, file, refuse = {}) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  try {
    await page.evaluateOnNewDocument((methods) => {
      for (const [method, name] of Object.entries(methods)) {
        Storage.prototype[method] = function () {
          throw new DOMException(`${method} refused`, name);
        };
      }
    }, refuse);
    await page.setViewport({width: 1024, height: 680, deviceScaleFactor: 1});
    await page.goto(scenarioAddress(site.url, 'web-scenarios', file), {waitUntil: 'load'});
    const result = await waitForResult(page, 180000);
    assert.deepEqual(errors, [], 'no exception on the page');
    return {result, settingsLines: lines.filter((line) => line.startsWith('settings: '))};
  } finally {
    await page.close();
  }
}

const READ_REFUSED = "settings: the browser's storage cannot be read (SecurityError); the game plays on with the defaults";
const notKept = (why) => `settings: not kept (the browser's storage ${why}); the game plays on with them for this run`;

const CASES = [
  {
    name: 'a storage that refuses to be read',
    refuse: {getItem: 'SecurityError'},
    // Kept by an earlier visit, and unreadable now: the music is on, as a fresh game has it.
    earlier: 'sound_off.scn',
    scenario: 'storage_defaults.scn',
    lines: [READ_REFUSED],
  },
  {
    name: 'a full storage',
    refuse: {setItem: 'QuotaExceededError'},
    scenario: 'storage_not_kept.scn',
    lines: [notKept('is full')],
  },
  {
    name: 'a storage refused both ways (a private window)',
    refuse: {getItem: 'SecurityError', setItem: 'SecurityError'},
    scenario: 'storage_not_kept.scn',
    lines: [READ_REFUSED, notKept('refuses to keep them (SecurityError)')],
  },
];

for (const c of CASES) {
  test(`with ${c.name} the game plays on and says so once`, async () => {
    const context = await browser.createBrowserContext();
    try {
      if (c.earlier) {
        const earlier = await play(context, c.earlier);
        assert.equal(earlier.result.passed, true, `${c.earlier}: ${earlier.result.message}`);
        assert.deepEqual(earlier.settingsLines, [], 'the earlier visit kept its choice without a word');
      }
      const {result, settingsLines} = await play(context, c.scenario, c.refuse);
      assert.equal(result.passed, true, `${c.scenario}: ${result.message}`);
      assert.deepEqual(settingsLines, c.lines);
    } finally {
      await context.close();
    }
  });
}
