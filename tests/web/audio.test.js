// The browser's audio backend alone (fixtures/audio), in a Chromium that, as on a phone,
// keeps sound off until the player has interacted with the page.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {launch} = require('./lib/browser');
const {openPage} = require('./lib/page');
const {serve} = require('./lib/server');

const probes = process.env.CONE_WEB_PROBES || path.join(__dirname, '../../build-web/probes');
let browser;
let site;

before(async () => {
  site = await serve(probes);
  browser = await launch({args: ['--autoplay-policy=document-user-activation-required']});
});
after(async () => {
  await browser?.close();
  await site?.close();
});

async function openProbe() {
  const opened = await openPage(browser, site.url + 'audio/');
  await opened.page.waitForFunction(() => Module.probeReady === true);
  return opened;
}

const call = (page, name, ...args) =>
  page.evaluate((n, a) => Module.ccall(n, 'number', a.map((v) => (typeof v === 'string' ? 'string' : 'number')), a), name, args);
const audio = (page) => page.evaluate(() => Module.coneAudio.describe());
const voice = (state, id) => state.voices.find((v) => v.id === id && !v.music);
const music = (state) => state.voices.find((v) => v.music);

async function waitForVoices(page, predicate, ...args) {
  await page.waitForFunction(predicate, {timeout: 10000}, ...args);
  return audio(page);
}

describe('sound before and after the first interaction', () => {
  const wakers = [
    ['the first touchstart, before the finger is lifted', (page) => page.touchscreen.touchStart(50, 50)],
    ['the first mousedown, before the button is released', (page) => page.mouse.down()],
    ['the first keydown', (page) => page.keyboard.down('Shift')],
  ];
  for (const [name, wake] of wakers) {
    test(`music and a looping effect started before any touch wait, and play from ${name}`, async () => {
      const {page, errors, close} = await openProbe();
      try {
        await page.mouse.move(50, 50);
        const id = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
        await call(page, 'probe_playMusic', 'sound/long.mp3', 1);
        const waiting = await waitForVoices(page, () => Module.coneAudio.describe().decoded.length === 1);
        assert.equal(waiting.context, 'suspended');
        assert.equal(voice(waiting, id).state, 'waiting');
        assert.equal(music(waiting).state, 'waiting');
        assert.equal(await call(page, 'probe_isMusicPlaying'), 1, 'a waiting track counts as playing');

        await wake(page);
        const playing = await waitForVoices(page, () => Module.coneAudio.describe().context === 'running' &&
          Module.coneAudio.describe().voices.every((v) => v.state === 'playing'));
        assert.equal(voice(playing, id).loop, true);
        assert.equal(music(playing).loop, true);
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    });
  }

  test('a short effect that waited longer than its own length is dropped when the sound wakes', async () => {
    const {page, close} = await openProbe();
    try {
      const shortId = await call(page, 'probe_playEffect', 'sound/short.mp3', 0);
      const loopId = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
      await waitForVoices(page, () => Module.coneAudio.describe().decoded.length === 2);
      // Longer than the 0.2 s effect has to wait, measured by the page's own clock.
      await page.evaluate(() => new Promise((done) => setTimeout(done, 400)));
      await page.touchscreen.touchStart(50, 50);
      const state = await waitForVoices(page, () => Module.coneAudio.describe().context === 'running');
      assert.equal(voice(state, shortId), undefined);
      assert.equal(voice(state, loopId).state, 'playing');
    } finally {
      await close();
    }
  });
});

describe('voices once the sound is awake', () => {
  let opened;
  before(async () => {
    opened = await openProbe();
    await opened.page.touchscreen.touchStart(50, 50);
    await opened.page.touchscreen.touchEnd();
    await opened.page.waitForFunction(() => Module.coneAudio.describe().context === 'running');
  });
  after(async () => opened.close());

  test('each started effect has its own id, and stopping one leaves the others', async () => {
    const {page} = opened;
    const first = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
    const second = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
    assert.ok(first > 0 && second > 0 && first !== second);
    await waitForVoices(page, () => Module.coneAudio.describe().voices.filter((v) => v.state === 'playing').length === 2);
    await call(page, 'probe_stopEffect', first);
    const state = await audio(page);
    assert.equal(voice(state, first), undefined);
    assert.equal(voice(state, second).state, 'playing');
    await call(page, 'probe_stopAllEffects');
    assert.deepEqual((await audio(page)).voices, []);
  });

  test('a one-shot effect ends by itself and is forgotten', async () => {
    const {page} = opened;
    const id = await call(page, 'probe_playEffect', 'sound/short.mp3', 0);
    await waitForVoices(page, (i) => !Module.coneAudio.describe().voices.some((v) => v.id === i), id);
  });

  test('pausing the effects holds them, an effect started while paused waits, and resuming plays them all', async () => {
    const {page} = opened;
    const looping = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
    await waitForVoices(page, () => Module.coneAudio.describe().voices.some((v) => v.state === 'playing'));
    await call(page, 'probe_pauseAllEffects');
    const later = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
    const paused = await audio(page);
    assert.equal(voice(paused, looping).state, 'paused');
    assert.equal(voice(paused, later).state, 'paused');
    await call(page, 'probe_resumeAllEffects');
    const resumed = await audio(page);
    assert.equal(voice(resumed, looping).state, 'playing');
    assert.equal(voice(resumed, later).state, 'playing');
    await call(page, 'probe_stopAllEffects');
  });

  test('one music track: a new one replaces it, pause and resume hold it, stop ends it', async () => {
    const {page} = opened;
    await call(page, 'probe_playMusic', 'sound/long.mp3', 1);
    await call(page, 'probe_playMusic', 'sound/short.mp3', 1);
    let state = await waitForVoices(page, () => Module.coneAudio.describe().voices.some((v) => v.music && v.state === 'playing'));
    assert.equal(state.voices.filter((v) => v.music).length, 1);
    assert.match(music(state).key, /short\.mp3$/);
    await call(page, 'probe_pauseMusic');
    assert.equal(await call(page, 'probe_isMusicPlaying'), 0);
    await call(page, 'probe_resumeMusic');
    assert.equal(await call(page, 'probe_isMusicPlaying'), 1);
    // A looping track plays past its own length.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 400)));
    assert.equal(await call(page, 'probe_isMusicPlaying'), 1);
    await call(page, 'probe_stopMusic');
    assert.equal(await call(page, 'probe_isMusicPlaying'), 0);
    state = await audio(page);
    assert.equal(music(state), undefined);
  });

  test('a missing file starts nothing, and a file that does not decode is dropped with one warning', async () => {
    const {page, logs} = opened;
    assert.equal(await call(page, 'probe_playEffect', 'sound/none.mp3', 0), 0);
    const id = await call(page, 'probe_playEffect', 'sound/broken.mp3', 1);
    assert.ok(id > 0, 'the file is there: the browser decides whether it decodes');
    await waitForVoices(page, (i) => !Module.coneAudio.describe().voices.some((v) => v.id === i), id);
    assert.ok(logs.some((line) => /audio: missing sound file sound\/none\.mp3/.test(line)), logs.join('\n'));
    assert.ok(logs.some((line) => /audio: cannot decode \/assets\/sound\/broken\.mp3/.test(line)), logs.join('\n'));
  });
});
