// The browser side of WebAudioEngine: one audio context, the decoded sounds, the voices.
//
// A voice is one effect or the music track. It waits until its sound is decoded and the
// context runs, plays, can be paused (Web Audio cannot pause a buffer source, so a pause
// remembers how far the voice got and a resume starts a new source from there) and ends.
//
// Browsers start a context suspended until the player interacts with the page. The context
// is resumed on the first touchstart, mousedown or keydown, so that the sound of that very
// first touch is not late. A browser that counts only a touch's end as the player's consent
// (Chrome does) refuses that first resume; the later events try again until it runs.
var ConeAudioLibrary = {
  $ConeAudio: {
    context: null,
    sounds: {},  // key -> {buffer, failed}
    effects: {},  // id -> voice
    music: null,
    effectsPaused: false,
    wakeEvents: ['touchstart', 'mousedown', 'keydown', 'touchend', 'pointerup', 'click'],
    // A one-shot effect that waited longer than its own length (the context was asleep) is
    // dropped: the first touch must not set off every sound the game tried to play before.
    isStale: function(voice) {
      var sound = ConeAudio.sounds[voice.key];
      if (voice.loop || voice === ConeAudio.music || voice.everStarted || !sound || !sound.buffer) return false;
      var waited = (performance.now() - voice.requestedAt) / 1000;
      return waited > sound.buffer.duration / voice.rate;
    },
    wake: function() {
      var context = ConeAudio.context;
      if (!context || context.state === 'running' || context.state === 'closed') return;
      var resumed = context.resume();
      if (resumed && resumed.catch) resumed.catch(function() {});
    },
    watchForWake: function(on) {
      ConeAudio.wakeEvents.forEach(function(name) {
        if (on) window.addEventListener(name, ConeAudio.wake, {capture: true, passive: true});
        else window.removeEventListener(name, ConeAudio.wake, {capture: true, passive: true});
      });
    },
    onStateChange: function() {
      var running = ConeAudio.context.state === 'running';
      ConeAudio.watchForWake(!running);
      if (running) ConeAudio.startWaiting();
    },
    voices: function() {
      var all = Object.keys(ConeAudio.effects).map(function(id) { return ConeAudio.effects[id]; });
      if (ConeAudio.music) all.push(ConeAudio.music);
      return all;
    },
    startWaiting: function() {
      ConeAudio.voices().forEach(ConeAudio.tryStart);
    },
    forget: function(voice) {
      if (voice === ConeAudio.music) ConeAudio.music = null;
      else delete ConeAudio.effects[voice.id];
    },
    tryStart: function(voice) {
      var context = ConeAudio.context;
      var sound = ConeAudio.sounds[voice.key];
      if (voice.state !== 'waiting' || !sound) return;
      if (sound.failed) { ConeAudio.forget(voice); return; }
      if (!sound.buffer || context.state !== 'running') return;
      if (ConeAudio.isStale(voice)) { ConeAudio.forget(voice); return; }
      var source = context.createBufferSource();
      source.buffer = sound.buffer;
      source.loop = voice.loop;
      source.playbackRate.value = voice.rate;
      var gain = context.createGain();
      gain.gain.value = voice.gain;
      source.connect(gain);
      var last = gain;
      if (voice.pan !== 0 && context.createStereoPanner) {
        var panner = context.createStereoPanner();
        panner.pan.value = voice.pan;
        gain.connect(panner);
        last = panner;
      }
      last.connect(context.destination);
      var offset = voice.offset % sound.buffer.duration;
      source.onended = function() {
        if (voice.source !== source) return;
        voice.source = null;
        voice.state = 'ended';
        ConeAudio.forget(voice);
      };
      source.start(0, offset);
      voice.source = source;
      voice.startedAt = context.currentTime - offset / voice.rate;
      voice.state = 'playing';
      voice.everStarted = true;
    },
    halt: function(voice) {
      if (!voice.source) return;
      var source = voice.source;
      voice.source = null;
      source.onended = null;
      try { source.stop(); } catch (e) { /* never started */ }
      source.disconnect();
    },
    pause: function(voice) {
      if (voice.state === 'playing') {
        var played = (ConeAudio.context.currentTime - voice.startedAt) * voice.rate;
        var length = voice.source.buffer.duration;
        ConeAudio.halt(voice);
        if (!voice.loop && played >= length) { ConeAudio.forget(voice); return; }
        voice.offset = voice.loop ? played % length : played;
      }
      if (voice.state === 'playing' || voice.state === 'waiting') voice.state = 'paused';
    },
    resume: function(voice) {
      if (voice.state !== 'paused') return;
      voice.state = 'waiting';
      voice.requestedAt = performance.now();
      ConeAudio.tryStart(voice);
    },
    stop: function(voice) {
      ConeAudio.halt(voice);
      voice.state = 'ended';
      ConeAudio.forget(voice);
    },
    newVoice: function(id, key, loop, rate, pan, gain) {
      return {id: id, key: key, loop: !!loop, rate: rate, pan: pan, gain: gain, offset: 0, state: 'waiting',
              source: null, startedAt: 0, everStarted: false, requestedAt: performance.now()};
    },
    // What a test or a developer's console can read: the context's state and each voice.
    describe: function() {
      return {
        context: ConeAudio.context ? ConeAudio.context.state : 'none',
        voices: ConeAudio.voices().map(function(voice) {
          return {id: voice.id, key: voice.key, loop: voice.loop, state: voice.state, music: voice === ConeAudio.music};
        }),
        decoded: Object.keys(ConeAudio.sounds).filter(function(key) { return !!ConeAudio.sounds[key].buffer; }),
      };
    },
  },

  coneAudio_open: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      ConeAudio.context = new Context();
    } catch (e) {
      return 0;
    }
    ConeAudio.context.onstatechange = ConeAudio.onStateChange;
    ConeAudio.onStateChange();
    Module['coneAudio'] = {describe: ConeAudio.describe};
    return 1;
  },

  coneAudio_close: function() {
    ConeAudio.voices().forEach(ConeAudio.halt);
    ConeAudio.watchForWake(false);
    ConeAudio.context.onstatechange = null;
    ConeAudio.context.close();
    ConeAudio.context = null;
    ConeAudio.sounds = {};
    ConeAudio.effects = {};
    ConeAudio.music = null;
    ConeAudio.effectsPaused = false;
  },

  coneAudio_decode: function(keyPointer, bytes, size) {
    var key = UTF8ToString(keyPointer);
    var sound = {buffer: null, failed: false};
    ConeAudio.sounds[key] = sound;
    // A copy: the wasm memory may grow (and move) before the browser reads the bytes.
    var copy = HEAPU8.slice(bytes, bytes + size).buffer;
    var decoded = function(buffer) {
      if (ConeAudio.sounds[key] !== sound) return;
      sound.buffer = buffer;
      ConeAudio.startWaiting();
    };
    var failed = function(error) {
      if (ConeAudio.sounds[key] !== sound) return;
      sound.failed = true;
      console.warn('audio: cannot decode ' + key + (error ? ': ' + error : ''));
      ConeAudio.startWaiting();
    };
    var promise = ConeAudio.context.decodeAudioData(copy, decoded, failed);
    if (promise && promise.catch) promise.catch(function() {});
  },

  coneAudio_playEffect: function(id, keyPointer, loop, rate, pan, gain) {
    var voice = ConeAudio.newVoice(id, UTF8ToString(keyPointer), loop, rate, pan, gain);
    if (ConeAudio.effectsPaused) voice.state = 'paused';
    ConeAudio.effects[id] = voice;
    ConeAudio.tryStart(voice);
  },

  coneAudio_stopEffect: function(id) {
    var voice = ConeAudio.effects[id];
    if (voice) ConeAudio.stop(voice);
  },

  coneAudio_stopAllEffects: function() {
    Object.keys(ConeAudio.effects).forEach(function(id) { ConeAudio.stop(ConeAudio.effects[id]); });
  },

  coneAudio_pauseAllEffects: function() {
    ConeAudio.effectsPaused = true;
    Object.keys(ConeAudio.effects).forEach(function(id) { ConeAudio.pause(ConeAudio.effects[id]); });
  },

  coneAudio_resumeAllEffects: function() {
    ConeAudio.effectsPaused = false;
    Object.keys(ConeAudio.effects).forEach(function(id) { ConeAudio.resume(ConeAudio.effects[id]); });
  },

  coneAudio_playMusic: function(keyPointer, loop) {
    if (ConeAudio.music) ConeAudio.stop(ConeAudio.music);
    ConeAudio.music = ConeAudio.newVoice(0, UTF8ToString(keyPointer), loop, 1, 0, 1);
    ConeAudio.tryStart(ConeAudio.music);
  },

  coneAudio_stopMusic: function() {
    if (ConeAudio.music) ConeAudio.stop(ConeAudio.music);
  },

  coneAudio_pauseMusic: function() {
    if (ConeAudio.music) ConeAudio.pause(ConeAudio.music);
  },

  coneAudio_resumeMusic: function() {
    if (ConeAudio.music) ConeAudio.resume(ConeAudio.music);
  },

  // A track waiting for the context counts as playing: it was started and will be heard.
  coneAudio_isMusicPlaying: function() {
    var music = ConeAudio.music;
    return music && (music.state === 'playing' || music.state === 'waiting') ? 1 : 0;
  },
};

autoAddDeps(ConeAudioLibrary, '$ConeAudio');
mergeInto(LibraryManager.library, ConeAudioLibrary);
