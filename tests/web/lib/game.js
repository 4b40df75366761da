// Plays the game's page with a scenario and reads what the page reports on window.coneKitchen.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {openPage} = require('./page');

const root = path.join(__dirname, '../../..');
const siteFolder = process.env.CONE_WEB_SITE || path.join(root, 'build-web/site');
// Folders the test server adds to the site, under /extra/NAME/.
const extraFolders = {
  scenarios: path.join(root, 'tests/scenarios'),
  'web-scenarios': path.join(root, 'tests/web/scenarios'),
  golden: path.join(root, 'tests/golden'),
  // Scenarios a test writes for itself.
  generated: fs.mkdtempSync(path.join(os.tmpdir(), 'cone-kitchen-scenarios-')),
};
process.on('exit', () => fs.rmSync(extraFolders.generated, {recursive: true, force: true}));

// A scenario's first line "#! OPTIONS" holds the options it is started with; the page takes
// the same options as URL parameters.
function optionsAsParameters(scenarioFile) {
  const first = fs.readFileSync(scenarioFile, 'utf8').split('\n', 1)[0];
  const parameters = new URLSearchParams();
  if (!first.startsWith('#! ')) return parameters;
  const words = first.slice(3).trim().split(/\s+/);
  for (let i = 0; i < words.length; ++i) {
    const option = words[i].replace(/^--/, '');
    const valued = ['start-scene', 'seed', 'app-list-url'].includes(option);
    if (valued) parameters.set(option, words[++i]);
    else if (option === 'mute') parameters.set('mute', '1');
    else throw new Error(`${scenarioFile}: the page has no parameter for the option --${option}`);
  }
  return parameters;
}

// `mount` is one of extraFolders' names, `file` a scenario in it.
function scenarioAddress(siteUrl, mount, file, extra = {}) {
  const parameters = optionsAsParameters(path.join(extraFolders[mount], file));
  parameters.set('script', `extra/${mount}/${file}`);
  for (const [key, value] of Object.entries(extra)) parameters.set(key, value);
  return `${siteUrl}index.html?${parameters}`;
}

// Asks the page every quarter of a second: one long wait inside the page would be cut off by
// the browser connection's own time-out on a slow machine.
async function waitForResult(page, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const result = await page.evaluate(() => window.coneKitchen?.result ?? null);
    if (result?.done) return result;
    if (Date.now() > deadline) throw new Error(`the scenario did not end within ${timeout / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

// Waits until `predicate` (run in the page with `args`) holds; a time-out names `what`.
async function waitFor(page, predicate, what, timeout = 60000, ...args) {
  try {
    await page.waitForFunction(predicate, {timeout, polling: 100}, ...args);
  } catch (error) {
    throw new Error(`${what}: ${error.message}`);
  }
}

// What `read` gives once two reads a fifth of a second apart agree (nothing moving).
async function atRest(read, what) {
  let last = await read();
  for (let i = 0; i < 50; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 200));
    const now = await read();
    if (JSON.stringify(now) === JSON.stringify(last)) return now;
    last = now;
  }
  throw new Error(`${what} did not come to rest`);
}

// Opens the page on the scenario and waits for its end: {result, page, errors, logs, close}.
async function playScenario(browser, siteUrl, mount, file, {viewport, timeout = 600000, extra} = {}) {
  const opened = await openPage(browser, scenarioAddress(siteUrl, mount, file, extra), viewport);
  try {
    const result = await waitForResult(opened.page, timeout);
    return {...opened, result};
  } catch (error) {
    await opened.close();
    throw error;
  }
}

// A scenario's screenshot as PNG bytes, or null when it took none of that name.
async function scenarioPicture(page, name) {
  const encoded = await page.evaluate((n) => window.coneKitchen.file(n), name);
  return encoded ? Buffer.from(encoded, 'base64') : null;
}

module.exports = {
  siteFolder, extraFolders, optionsAsParameters, scenarioAddress, playScenario, waitFor, atRest, waitForResult, scenarioPicture,
};
