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
  const deadline = Date.now() + 10000;
  while (!(await run(opened.page, 'Module.probeReady === true'))) {
    if (Date.now() > deadline) throw new Error('the audio probe did not start');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  // Counts the page's attempts to wake its audio context.
  await run(opened.page, `window.resumeCalls = 0;
    const resume = AudioContext.prototype.resume;
    AudioContext.prototype.resume = function() { window.resumeCalls++; return resume.call(this); };`);
  return opened;
}

// Puppeteer's own evaluate counts as a user gesture, which would wake the sound by itself:
// these calls go to the page as script the player did not ask for.
async function run(page, expression) {
  const session = page.__session || (page.__session = await page.createCDPSession());
  const reply = await session.send('Runtime.evaluate', {expression, userGesture: false, awaitPromise: true, returnByValue: true});
  if (reply.exceptionDetails) throw new Error(`${expression}: ${reply.exceptionDetails.exception?.description || reply.exceptionDetails.text}`);
  return reply.result.value;
}
const call = (page, name, ...args) =>
  run(page, `Module.ccall(${JSON.stringify(name)}, 'number', ${JSON.stringify(args.map((v) => (typeof v === 'string' ? 'string' : 'number')))}, ${JSON.stringify(args)})`);
const audio = (page) => run(page, 'Module.coneAudio.describe()');
const voice = (state, id) => state.voices.find((v) => v.id === id && !v.music);
const music = (state) => state.voices.find((v) => v.music);

// Reads the audio state until `predicate` holds for it.
async function waitForVoices(page, predicate, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const state = await audio(page);
    if (predicate(state)) return state;
    if (Date.now() > deadline) throw new Error(`the sound never got there: ${JSON.stringify(state)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
const pageTime = (page, ms) => run(page, `new Promise((done) => setTimeout(done, ${ms}))`);

describe('sound before and after the first interaction', () => {
  // Chromium grants the page the player's consent to sound on a key or a mouse button's
  // press, but on a touch only once the finger is lifted: the touch's start asks, and the
  // context runs from its end at the latest.
  const wakers = [
    ['the first touchstart', (page) => page.touchscreen.touchStart(50, 50), (page) => page.touchscreen.touchEnd()],
    ['the first mousedown', (page) => page.mouse.down(), (page) => page.mouse.up()],
    ['the first keydown', (page) => page.keyboard.down('a'), (page) => page.keyboard.up('a')],
  ];
  for (const [name, press, release] of wakers) {
    test(`music and a looping effect started before any interaction wait, and ${name} wakes them`, async () => {
      const {page, errors, close} = await openProbe();
      try {
        await page.mouse.move(50, 50);
        const id = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
        await call(page, 'probe_playMusic', 'sound/long.mp3', 1);
        const waiting = await waitForVoices(page, (s) => s.decoded.length === 1);
        assert.equal(waiting.context, 'suspended');
        assert.equal(voice(waiting, id).state, 'waiting');
        assert.equal(music(waiting).state, 'waiting');
        assert.equal(await call(page, 'probe_isMusicPlaying'), 1, 'a waiting track counts as playing');

        await press(page);
        assert.ok((await run(page, 'window.resumeCalls')) >= 1, 'the press itself asks to wake the sound');
        await release(page);
        const playing = await waitForVoices(page, (s) => s.context === 'running' && s.voices.every((v) => v.state === 'playing'));
        assert.equal(voice(playing, id).loop, true);
        assert.equal(music(playing).loop, true);
        assert.deepEqual(errors, []);
      } finally {
        await close();
      }
    });
  }

  test('a mouse button or a key wakes the sound on its press, before its release', async () => {
    for (const press of [(page) => page.mouse.down(), (page) => page.keyboard.down('a')]) {
      const {page, close} = await openProbe();
      try {
        await call(page, 'probe_playMusic', 'sound/long.mp3', 1);
        await press(page);
        await waitForVoices(page, (s) => s.context === 'running' && s.voices.every((v) => v.state === 'playing'));
      } finally {
        await close();
      }
    }
  });

  test('a short effect that waited longer than its own length is dropped when the sound wakes', async () => {
    const {page, close} = await openProbe();
    try {
      const shortId = await call(page, 'probe_playEffect', 'sound/short.mp3', 0);
      const loopId = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
      await waitForVoices(page, (s) => s.decoded.length === 2);
      // Longer than the 0.2 s effect has to wait, measured by the page's own clock.
      await pageTime(page, 400);
      await page.keyboard.down('a');
      // The waiting voices are looked at together once the context runs.
      const state = await waitForVoices(page, (s) => voice(s, loopId)?.state === 'playing');
      assert.equal(voice(state, shortId), undefined);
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
    await waitForVoices(opened.page, (s) => s.context === 'running');
  });
  after(async () => opened.close());

  test('each started effect has its own id, and stopping one leaves the others', async () => {
    const {page} = opened;
    const before = await call(page, 'probe_startCount', 'sound/long.mp3');
    const first = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
    const second = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
    assert.ok(first > 0 && second > 0 && first !== second);
    assert.equal(await call(page, 'probe_startCount', 'sound/long.mp3'), before + 2);
    await waitForVoices(page, (s) => s.voices.filter((v) => v.state === 'playing').length === 2);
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
    await waitForVoices(page, (s) => !s.voices.some((v) => v.id === id));
  });

  test('pausing the effects holds them, an effect started while paused waits, and resuming plays them all', async () => {
    const {page} = opened;
    const looping = await call(page, 'probe_playEffect', 'sound/long.mp3', 1);
    await waitForVoices(page, (s) => s.voices.some((v) => v.state === 'playing'));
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
    let state = await waitForVoices(page, (s) => s.voices.some((v) => v.music && v.state === 'playing'));
    assert.equal(state.voices.filter((v) => v.music).length, 1);
    assert.match(music(state).key, /short\.mp3$/);
    await call(page, 'probe_pauseMusic');
    assert.equal(await call(page, 'probe_isMusicPlaying'), 0);
    await call(page, 'probe_resumeMusic');
    assert.equal(await call(page, 'probe_isMusicPlaying'), 1);
    // A looping track plays past its own length.
    await pageTime(page, 400);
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
    await waitForVoices(page, (s) => !s.voices.some((v) => v.id === id));
    assert.equal(await call(page, 'probe_startCount', 'sound/none.mp3'), 1, 'a scenario counts what the game asked for');
    assert.ok(logs.some((line) => /audio: missing sound file sound\/none\.mp3/.test(line)), logs.join('\n'));
    assert.ok(logs.some((line) => /audio: cannot decode \/assets\/sound\/broken\.mp3/.test(line)), logs.join('\n'));
  });
});
