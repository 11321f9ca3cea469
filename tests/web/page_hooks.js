// Injected into the game's page before it loads: counts the frames the
// program begins (the platform calls Module.onFrameBegins with the
// milliseconds since the previous one) and holds keys frame by frame, so a
// stored input reaches the program on exactly the frames it was made for.
// It also listens to the page's sound: whatever the program connects to
// the speakers is fed to an analyser as well, and each frame notes how loud
// the last 2048 samples were.
(() => {
  const keys = {
    L: ['ArrowLeft', 'ArrowLeft', 37], R: ['ArrowRight', 'ArrowRight', 39],
    Z: ['z', 'KeyZ', 90], J: ['ArrowUp', 'ArrowUp', 38],
  };
  const T = {
    frames: 0,
    longGaps: [],        // frames that began a second or more after the one before: after a level screen
    held: new Set(),
    hold: null,          // {letters, until}: held for a number of frames
    script: null,        // per frame: the letters held; starts after the next long gap
    scriptStart: -1,
    scriptDone: -1,
    times: [],           // performance.now() at each frame's beginning (the first 20000)
    mainAt: 0,           // performance.now() when the program's main began
    errors: [],
    levels: [],          // per frame from the first sound: [frame, rms of the speakers' last 2048 samples]
    taps: [],            // an analyser per audio context that reaches the speakers
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    try {
      if (target instanceof AudioDestinationNode) {
        let tap = T.taps.find((t) => t.context === this.context);
        if (!tap) {
          tap = this.context.createAnalyser();
          tap.fftSize = 2048;
          T.taps.push(tap);
        }
        connect.call(this, tap);
      }
    } catch (e) {
      T.errors.push(String((e && e.stack) || e));
    }
    return result;
  };
  const samples = new Float32Array(2048);
  const noteLevel = () => {
    if (!T.taps.length || T.levels.length >= 20000) return;
    let sum = 0;
    for (const tap of T.taps) {
      tap.getFloatTimeDomainData(samples);
      for (const v of samples) sum += v * v;
    }
    T.levels.push([T.frames, Math.sqrt(sum / samples.length)]);
  };
  const send = (type, letter) => {
    const [key, code, keyCode] = keys[letter];
    const event = new KeyboardEvent(type, { key, code, bubbles: true, cancelable: true });
    Object.defineProperty(event, 'keyCode', { get: () => keyCode });
    Object.defineProperty(event, 'which', { get: () => keyCode });
    Object.defineProperty(event, 'charCode', { get: () => 0 });
    document.dispatchEvent(event);
  };
  const setHeld = (letters) => {
    const want = new Set(letters);
    for (const l of [...T.held]) if (!want.has(l)) { send('keyup', l); T.held.delete(l); }
    for (const l of want) if (!T.held.has(l)) { send('keydown', l); T.held.add(l); }
  };
  T.holdFor = (letters, frames) => { T.hold = { letters, until: T.frames + 1 + frames }; };
  T.armScript = (frames) => { T.script = frames; T.scriptStart = -1; T.scriptDone = -1; };
  window.__pogwinTest = T;
  window.Module = window.Module || {};
  window.Module.onRuntimeInitialized = () => { T.mainAt = performance.now(); };
  window.Module.onFrameBegins = (gap) => {
    try {
      T.frames++;
      if (T.times.length < 20000) T.times.push(performance.now());
      noteLevel();
      const long = gap >= 1000;
      if (long) T.longGaps.push(T.frames);
      if (T.script && T.scriptStart < 0 && long) { T.scriptStart = T.frames; T.hold = null; }
      if (T.script && T.scriptStart > 0) {
        const i = T.frames - T.scriptStart;
        if (i < T.script.length) setHeld(T.script[i]);
        else { setHeld([]); T.script = null; T.scriptDone = T.frames; }
        return;
      }
      if (T.hold) {
        if (T.frames < T.hold.until) setHeld(T.hold.letters);
        else { setHeld([]); T.hold = null; }
      }
    } catch (e) {
      T.errors.push(String((e && e.stack) || e));  // browser_driver.py reports them
    }
  };
})();
