// The browser page's host alone (fixtures/host): each method as the game calls it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, afterEach, before, beforeEach, describe, test} = require('node:test');
const {launch} = require('./lib/browser');
const {allowDownloads, pngSize} = require('./lib/downloads');
const {openPage} = require('./lib/page');
const {serve} = require('./lib/server');

const root = path.join(__dirname, '../..');
const probes = process.env.CONE_WEB_PROBES || path.join(root, 'build-web/probes');
const PICTURE = 'title-3s-1024x680.png';
const NAME = /^Cone Kitchen \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$/;
let browser;
let site;

before(async () => {
  site = await serve(probes, {pages: path.join(root, 'assets/pages'), golden: path.join(root, 'tests/golden')});
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

const call = (page, name, descriptor, argument = '') =>
  page.evaluate((n, d, a) => Module.ccall('probe_call', 'string', ['string', 'string', 'string'], [n, d, a]), name, descriptor, argument);
const failures = (page) => page.evaluate(() => Module.ccall('probe_failures', 'string', [], []));

// Asks for a working picture and writes `bytes` into it, as the game writes its screenshot.
async function writePicture(page, bytes) {
  const file = await call(page, 'getSDPictures', '()Ljava/lang/String;');
  assert.match(file, /\.png$/);
  await page.evaluate((f, b) => Module.FS.writeFile(f, new Uint8Array(b)), file, [...bytes]);
  return file;
}

describe('the host in a browser page', () => {
  let opened;
  let downloads;
  const reference = fs.readFileSync(path.join(root, 'tests/golden', PICTURE));

  beforeEach(async () => {
    opened = await openPage(browser, site.url + 'host/');
    await opened.page.waitForFunction(() => Module.probeReady === true);
    downloads = await allowDownloads(browser, opened.context);
  });
  afterEach(async () => {
    await downloads.dispose();
    await opened.close();
  });

  test('"photo" downloads the picture whole, named as the desktop names its gallery pictures', async () => {
    await writePicture(opened.page, reference);
    assert.equal(await call(opened.page, 'savePrintScreen', '()V'), '');
    const saved = await downloads.next();
    assert.match(saved.name, NAME);
    assert.deepEqual(pngSize(saved.bytes), {width: 1024, height: 680});
    assert.ok(saved.bytes.equals(reference));
    assert.equal(await failures(opened.page), '');
    assert.deepEqual(opened.errors, []);
  });

  test('"e-mail" where the browser cannot share files downloads the picture instead', async () => {
    const canShare = await opened.page.evaluate(() => !!navigator.canShare);
    await writePicture(opened.page, reference);
    await call(opened.page, 'sendEmailPrintScreen', '()V');
    const saved = await downloads.next();
    assert.match(saved.name, NAME);
    assert.ok(saved.bytes.equals(reference), `sharing offered: ${canShare}`);
  });

  test('"e-mail" where the browser can share files hands the picture to the share sheet', async () => {
    await opened.page.evaluate(() => {
      window.shared = [];
      navigator.canShare = (data) => !!data.files && data.files.every((f) => f instanceof File);
      navigator.share = (data) => {
        window.shared.push({name: data.files[0].name, type: data.files[0].type, size: data.files[0].size, title: data.title});
        return Promise.resolve();
      };
    });
    await writePicture(opened.page, reference);
    await call(opened.page, 'sendEmailPrintScreen', '()V');
    const shared = await opened.page.evaluate(() => window.shared);
    assert.equal(shared.length, 1);
    assert.match(shared[0].name, NAME);
    assert.deepEqual([shared[0].type, shared[0].size, shared[0].title], ['image/png', reference.length, 'Cone Kitchen']);
    assert.equal(await downloads.startedBefore(opened.page), 0);
  });

  const shareEndings = [
    ['a share that fails saves the picture instead', 'NotAllowedError', 1],
    ['a share sheet the player closes saves nothing', 'AbortError', 0],
  ];
  for (const [name, error, saved] of shareEndings) {
    test(`"e-mail": ${name}`, async () => {
      await opened.page.evaluate((e) => {
        navigator.canShare = () => true;
        navigator.share = () => Promise.reject(new DOMException('no', e));
      }, error);
      await writePicture(opened.page, reference);
      await call(opened.page, 'sendEmailPrintScreen', '()V');
      if (saved) assert.ok((await downloads.next()).bytes.equals(reference));
      // The share's promise has settled once the page has run one more task.
      await opened.page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
      assert.equal(await downloads.startedBefore(opened.page), saved);
    });
  }

  const pictureFaults = [
    ['no picture taken yet', null, 'The photo was not saved.'],
    ['a picture cut short', reference.subarray(0, reference.length / 2), 'The photo was not saved.'],
  ];
  for (const [name, bytes, message] of pictureFaults) {
    test(`"photo" with ${name} downloads nothing and tells the game`, async () => {
      if (bytes) await writePicture(opened.page, bytes);
      await call(opened.page, 'savePrintScreen', '()V');
      assert.equal(await failures(opened.page), `savePrintScreen: ${message}\n`);
      assert.equal(await downloads.startedBefore(opened.page), 0);
    });
  }

  // Each tab the page opens during `action`, with whether it could reach back into the game's
  // page. A marker tab opened after the action says when a refused link has had its chance;
  // tabs are awaited until `expected` of them have come, since a busy browser may announce the
  // action's tab after the marker's, and a tab's address is read once it has left about:blank.
  async function openedTabs(action, expected = 0) {
    const targets = [];
    const listener = (target) => {
      if (target.type() === 'page') targets.push(target);
    };
    const marker = site.url + 'extra/pages/page.css?marker=' + Date.now();
    const isMarker = (target) => target.url() === marker;
    const settled = () =>
      targets.some(isMarker) && targets.filter((t) => !isMarker(t) && t.url() !== 'about:blank').length >= expected;
    browser.on('targetcreated', listener);
    try {
      await action();
      await opened.page.evaluate((url) => window.open(url, '_blank', 'noopener'), marker);
      const deadline = Date.now() + 10000;
      while (!settled() && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 20));
    } finally {
      browser.off('targetcreated', listener);
    }
    const result = [];
    for (const target of targets) {
      const tab = await target.page();
      if (isMarker(target)) {
        await tab?.close();
        continue;
      }
      const noOpener = tab ? await tab.evaluate(() => window.opener === null).catch(() => true) : true;
      result.push({url: target.url(), noOpener});
      await tab?.close();
    }
    return result;
  }

  test('an app link opens in a new tab that cannot reach the game', async () => {
    const link = site.url + 'extra/pages/parents.html?from=app';
    const tabs = await openedTabs(() => call(opened.page, 'onApp', '(Ljava/lang/String;)V', link), 1);
    assert.deepEqual(tabs, [{url: link, noOpener: true}]);
  });

  const refusedLinks = [
    ['javascript:', 'javascript:alert(1)'],
    ['data:', 'data:text/html,<b>hi</b>'],
    ['file:', 'file:///etc/passwd'],
    ['a web link without a host', 'https:///path'],
    ['a link with a space', 'https://example.org/a b'],
    ['no link', ''],
  ];
  for (const [name, link] of refusedLinks) {
    test(`an app link is not opened: ${name}`, async () => {
      const tabs = await openedTabs(() => call(opened.page, 'onApp', '(Ljava/lang/String;)V', link));
      assert.deepEqual(tabs, []);
      assert.ok(opened.logs.some((line) => line.includes('only http and https links are opened')), opened.logs.join('\n'));
    });
  }

  const pages = [
    ['showCommon', 'parents.html'],
    ['onCommon', 'parents.html'],
    ['onYinSiZhengCe', 'privacy.html'],
  ];
  for (const [method, file] of pages) {
    test(`${method} opens the site's ${file} in a new tab`, async () => {
      const tabs = await openedTabs(() => call(opened.page, method, '()V'), 1);
      assert.deepEqual(tabs, [{url: site.url + 'extra/pages/' + file, noOpener: true}]);
    });
  }

  test('the advertising calls are offered and do nothing; unknown methods are not offered', async () => {
    const tabs = await openedTabs(async () => {
      for (const method of ['showBanner', 'hideBanner', 'showInterstitial']) assert.equal(await call(opened.page, method, '()V'), '');
    });
    assert.deepEqual(tabs, []);
    assert.equal(await call(opened.page, 'savePrintScreen', '(I)V'), '(none)');
    assert.equal(await call(opened.page, 'showRewardedVideo', '()V'), '(none)');
    assert.equal(await downloads.startedBefore(opened.page), 0);
  });
});
