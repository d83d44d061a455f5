// The page's side of the web platform (src/platform/web/): it queues the screen's keys and the
// locked pointer's motion for the program, wakes the program's input wait, draws the picture
// the program hands it into the canvas, plays the tone, offers downloads, and runs the two file
// buttons. Then it starts the chosen program (glypho or glyphoplay) with its arguments.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const program = params.get('program') === 'glyphoplay' ? 'glyphoplay' : 'glypho';
  // Straight to the main menu, as from a link; ?titles shows the title screens first.
  const programArguments = params.has('titles') ? [] : ['/nl'];
  const folder = '/glypho';

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  // The program's 720 x 400 picture, kept apart: the canvas shows it enlarged by whole numbers
  // across and down (every pixel the same size, so that the strokes stay even), and the page's
  // style scales that smoothly to the room there is, at 4:3.
  const picture = document.createElement('canvas');
  picture.width = 720;
  picture.height = 400;
  const pictureContext = picture.getContext('2d');
  let wholeX = 1;
  let wholeY = 1;

  function copyToScreen(x, y, w, h) {
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, x, y, w, h, x * wholeX, y * wholeY, w * wholeX, h * wholeY);
  }

  // The whole-number enlargement for the canvas's size on the page, in device pixels.
  function fitCanvas() {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const x = Math.max(1, Math.min(8, Math.floor(box.width * ratio / 720)));
    const y = Math.max(1, Math.min(8, Math.floor(box.height * ratio / 400)));
    if (x === wholeX && y === wholeY) return;
    wholeX = x;
    wholeY = y;
    canvas.width = 720 * x;
    canvas.height = 400 * y;
    copyToScreen(0, 0, 720, 400);
  }
  new ResizeObserver(fitCanvas).observe(canvas);
  const status = document.getElementById('status');
  const queue = [];
  let wake = null;
  let audio = null;
  let ended = false;

  document.getElementById('choose-' + program).setAttribute('aria-current', 'page');
  document.title = program === 'glypho' ? 'Glypho' : 'Glypho: play';

  function say(text) {
    status.textContent = text;
  }

  function push(event) {
    if (ended) return;
    queue.push(event);
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  // Keys: every key on the screen goes to the program and not to the browser (F1, F5, F10,
  // Tab, Backspace, Ctrl+letters), except with the Meta key (the desktop's own shortcuts) and on
  // the page's buttons. Keys that only shift are not sent: the program sees them with the next.
  const onlyShifts = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock',
    'NumLock', 'ScrollLock', 'OS', 'Dead', 'Process', 'Unidentified']);
  document.addEventListener('keydown', event => {
    if (event.metaKey || event.isComposing) return;
    const target = event.target;
    if (target !== canvas && target !== document.body) return;
    event.preventDefault();
    if (onlyShifts.has(event.key)) return;
    // While the pointer is locked, Esc lets it go and is nothing more, whether or not this
    // browser passes it on: the program never sees an Esc that was meant for the pointer.
    if (event.code === 'Escape' && locked()) {
      document.exitPointerLock();
      return;
    }
    const chars = [...event.key];
    push({
      kind: 1,
      code: event.code,
      character: chars.length === 1 ? chars[0].codePointAt(0) : 0,
      mods: (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
        (event.getModifierState('AltGraph') ? 8 : 0) | (event.getModifierState('NumLock') ? 16 : 0),
    });
  });

  // The mouse: a click on the screen locks the pointer to it, and from then on its motion moves
  // the program's pointer as a PC mouse moves it; Esc lets it go (above), and the program then
  // sees every button released.
  const locked = () => document.pointerLockElement === canvas;
  const buttonOf = b => (b === 0 ? 0 : b === 2 ? 1 : b === 1 ? 2 : -1);
  canvas.addEventListener('click', () => {
    canvas.focus();
    if (!locked() && !ended && canvas.requestPointerLock) canvas.requestPointerLock();
  });
  canvas.addEventListener('contextmenu', event => event.preventDefault());
  document.addEventListener('mousemove', event => {
    if (locked() && (event.movementX || event.movementY))
      push({ kind: 2, dx: event.movementX, dy: event.movementY });
  });
  for (const [type, kind] of [['mousedown', 3], ['mouseup', 4]]) {
    document.addEventListener(type, event => {
      const button = buttonOf(event.button);
      if (locked() && button >= 0) push({ kind, button });
    });
  }
  canvas.addEventListener('wheel', event => {
    if (!locked()) return;
    event.preventDefault();
    if (event.deltaY) push({ kind: 5, dy: Math.sign(event.deltaY) });
  }, { passive: false });
  document.addEventListener('pointerlockchange', () => {
    if (!locked()) push({ kind: 6 });
  });
  // A tab shown again: the program's wait is woken, to draw the cursor's blink again (a hidden
  // tab's wait leaves the blink alone).
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden && wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  });

  function syncFolder() {
    return new Promise(resolve => Module.FS.syncfs(false, err => {
      if (err) say('Your files could not be stored in this browser: ' + err);
      resolve();
    }));
  }

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // Leaving while the program holds work (a Glyphogram open, the editor's files): the browser's
  // own question first.
  window.addEventListener('beforeunload', event => {
    if (page.warnBeforeLeaving && !ended) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // What the web platform calls (src/platform/web/page_calls.cpp).
  const page = {
    takeEvent: () => queue.shift(),
    // Resolves at the next event, or after ms (never when ms is -1).
    waitForInput(ms) {
      if (queue.length > 0 || ms === 0) return Promise.resolve();
      return new Promise(resolve => {
        const timer = ms > 0 ? setTimeout(() => { wake = null; resolve(); }, ms) : null;
        wake = () => { if (timer !== null) clearTimeout(timer); resolve(); };
      });
    },
    draw(heap, pixels, x, y, w, h) {
      const image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, 720 * 400 * 4),
        720, 400);
      pictureContext.putImageData(image, 0, 0, x, y, w, h);
      copyToScreen(x, y, w, h);
      if (page.firstDrawnAt === null) page.firstDrawnAt = performance.now();
    },
    toggleFullScreen() {
      if (document.fullscreenElement) document.exitFullscreen();
      else canvas.requestFullscreen().catch(() => {});
    },
    tone(hertz, ms) {
      try {
        audio = audio || new AudioContext();
        if (audio.state === 'suspended') audio.resume();
        const oscillator = audio.createOscillator();
        const gain = audio.createGain();
        oscillator.type = 'square';
        oscillator.frequency.value = hertz;
        gain.gain.value = 0.06;
        oscillator.connect(gain).connect(audio.destination);
        oscillator.start();
        oscillator.stop(audio.currentTime + ms / 1000);
        page.tones.push([hertz, ms]);
      } catch (e) {
        // No audio in this browser: the tone's time passes in silence.
      }
    },
    offerDownload(name, bytes, type) {
      download(name, bytes, type);
      say(name + ' is offered as a download.');
    },
    programStarting() {
      page.startedAt = performance.now();
    },
    programEnded(status, message) {
      ended = true;
      page.endStatus = status;
      if (document.pointerLockElement) document.exitPointerLock();
      say((message || 'The program has ended.') + ' Reload the page to start it again.');
    },
    tones: [],
    warnBeforeLeaving: false,
    startedAt: null,
    firstDrawnAt: null,
    endStatus: null,
  };

  // "Open puzzle file": the files chosen are copied into the program's folder, under their own
  // names, and stored; the program finds them the next time it lists the folder.
  const chooser = document.getElementById('open-file-input');
  document.getElementById('open-file').addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', async () => {
    const added = [];
    for (const file of chooser.files) {
      const name = file.name.replace(/^.*[\\/]/, '');
      if (!/\.(glp|gsr)$/i.test(name)) continue;
      Module.FS.writeFile(folder + '/' + name, new Uint8Array(await file.arrayBuffer()));
      added.push(name);
    }
    chooser.value = '';
    await syncFolder();
    say(added.length ? 'Added to your folder: ' + added.join(', ') + '.'
      : 'Only puzzle files (.glp and .gsr) can be opened.');
    canvas.focus();
  });

  // "Download": one button for each file of the program's folder.
  const list = document.getElementById('download-list');
  document.getElementById('download').addEventListener('click', () => {
    if (!list.hidden) {
      list.hidden = true;
      return;
    }
    list.replaceChildren();
    // The program's own hidden files (its journal) are not offered.
    const names = Module.FS.readdir(folder).filter(name => !name.startsWith('.') &&
      Module.FS.isFile(Module.FS.stat(folder + '/' + name).mode)).sort();
    for (const name of names) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'file';
      button.textContent = name;
      button.addEventListener('click', () =>
        download(name, Module.FS.readFile(folder + '/' + name), 'application/octet-stream'));
      list.appendChild(button);
    }
    if (names.length === 0) list.textContent = 'Your folder is empty.';
    list.hidden = false;
  });

  window.Module = {
    arguments: programArguments,
    glyphoPage: page,
    print: text => console.log(text),
    printErr: text => console.warn(text),
  };
  window.glyphoPage = page;
  const script = document.createElement('script');
  script.src = program + '.js';
  script.onerror = () => say('The program could not be loaded.');
  document.body.appendChild(script);
  canvas.focus();
})();
