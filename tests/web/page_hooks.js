// Injected into the game's page before it loads: counts the frames the
// program begins (the platform calls Module.onFrameBegins with the
// milliseconds since the previous one) and holds keys frame by frame, so a
// stored input reaches the program on exactly the frames it was made for.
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
