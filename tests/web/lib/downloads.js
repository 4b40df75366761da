// Lets a browser context download into a fresh folder, and waits for files to arrive there.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

async function allowDownloads(browser, context) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cone-kitchen-downloads-'));
  const session = await browser.target().createCDPSession();
  const finished = [];
  session.on('Browser.downloadWillBegin', (event) => finished.push({guid: event.guid, name: event.suggestedFilename, state: 'started'}));
  session.on('Browser.downloadProgress', (event) => {
    const entry = finished.find((e) => e.guid === event.guid);
    if (entry) entry.state = event.state;
  });
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allowAndName', downloadPath: folder, browserContextId: context.id, eventsEnabled: true,
  });
  // Resolves to {name, bytes} for the `count`-th finished download.
  const next = async (count = 1, timeout = 10000) => {
    const deadline = Date.now() + timeout;
    while (Date.now() < deadline) {
      const done = finished.filter((e) => e.state === 'completed');
      if (done.length >= count) {
        const entry = done[count - 1];
        return {name: entry.name, bytes: fs.readFileSync(path.join(folder, entry.guid))};
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`no finished download #${count} within ${timeout} ms (${JSON.stringify(finished)})`);
  };
  // How many downloads the page had started: a marker download is started after them and,
  // the browser reporting downloads in order, every earlier one is known once it is.
  const startedBefore = async (page) => {
    const marker = `marker-${Date.now()}.txt`;
    await page.evaluate((name) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob(['marker'], {type: 'text/plain'}));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
    }, marker);
    const deadline = Date.now() + 10000;
    while (Date.now() < deadline) {
      const at = finished.findIndex((e) => e.name === marker);
      if (at >= 0) return finished.slice(0, at).filter((e) => !e.name.startsWith('marker-')).length;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    throw new Error('the marker download never began');
  };
  const dispose = async () => {
    await session.detach().catch(() => {});
    fs.rmSync(folder, {recursive: true, force: true});
  };
  return {folder, next, startedBefore, dispose};
}

// Width and height from a PNG's header.
function pngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature)) throw new Error('not a PNG');
  return {width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20)};
}

module.exports = {allowDownloads, pngSize};
