// The web page in headless Chromium: the main menu soon after loading, a Glyphogram of the
// sample played with keys typed through the DevTools protocol (the canvas equal to the headless
// platform's screen for the same keys), the saved puzzle file downloaded byte for byte as the
// terminal program saves it, the saved position kept across a reload, and an idle page's cost.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { join } from 'node:path';
import * as h from './harness.mjs';

const sample = join(h.webBuild, 'web-data/sample');
// Into the first Glyphogram of the sample: Play GLYPHO, the file, its creator's box, the first.
const toFirstBoard = ['F2', 'Enter', 'Enter', 'Enter'];
// A letter, Train, Cheat: the play itself; then Save.
const play = ['a', 'F5', 'F6'];
const save = ['F9'];
const keyGapMs = 150;

let server, chromium, scratch;
const figures = {};

before(async () => {
  scratch = h.scratchDir('tests');
  server = await h.startServer();
  chromium = await h.startBrowser();
});

after(async () => {
  await chromium?.close();
  server?.stop();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
  // The figures for people: the page's size, its start-up and its idle cost.
  for (const name of ['glypho.wasm', 'glypho.js', 'glypho.data'])
    figures[name] = statSync(join(h.webBuild, name)).size;
  console.log('figures: ' + JSON.stringify(figures));
});

// A page in a browser context of its own: storage of its own, so the folder starts with the
// sample alone.
async function freshPage(deviceScaleFactor = 1) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 900, deviceScaleFactor });
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  page.errors = errors;
  return { context, page };
}

async function openAtMenu(page) {
  await page.goto(server.url);
  await h.waitForText(page, scratch, 'F4 Quit', 5000);
}

// The canvas compared with glypho's screen on the headless platform after the same keys, in a
// folder holding the given files.
function compareWithHeadless(rawFile, files, keys) {
  const dir = join(scratch, 'headless-' + Date.now());
  mkdirSync(dir);
  cpSync(files, dir, { recursive: true });
  try {
    execFileSync(h.screenTool, ['compare', h.fontFile, rawFile, dir, ...keys], { encoding: 'utf8' });
    return '';
  } catch (e) {
    return e.stdout || String(e);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The page's saved files, downloaded through its Download button into a folder of the test's.
async function downloadFromPage(page, name) {
  const into = join(scratch, 'downloads-' + Date.now());
  mkdirSync(into);
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: into,
    browserContextId: page.browserContext().id });
  await page.click('#download');
  const [button] = await page.$$(`xpath/.//div[@id="download-list"]/button[text()="${name}"]`);
  assert.ok(button, `the Download list offers ${name}`);
  await button.click();
  const file = join(into, name);
  const deadline = Date.now() + h.scaled(10000);
  while (!(existsSync(file) && !readdirSync(into).some(n => n.endsWith('.crdownload')))) {
    assert.ok(Date.now() < deadline, `${name} was not downloaded`);
    await new Promise(r => setTimeout(r, 50));
  }
  await page.click('#download');  // the list closes again
  return readFileSync(file);
}

// Waits until the page's folder holds a file whose bytes differ from `was`.
async function waitForSavedChange(page, name, was) {
  const deadline = Date.now() + h.scaled(10000);
  for (;;) {
    const now = Buffer.from(await page.evaluate(n =>
      Array.from(Module.FS.readFile('/glypho/' + n)), name));
    if (!now.equals(was)) return;
    assert.ok(Date.now() < deadline, `${name} was never saved`);
    await new Promise(r => setTimeout(r, 50));
  }
}

test('the main menu appears within 5 s of loading, for each program', async () => {
  const programs = [
    { query: '', items: ['F1 Create Glyphograms', 'F2 Play GLYPHO', 'F3 Announcement', 'F4 Quit'] },
    { query: '?program=glyphoplay', items: ['F1 Play GLYPHO', 'F2 Announcement', 'F3 Quit'] },
  ];
  for (const { query, items } of programs) {
    const { context, page } = await freshPage();
    const started = Date.now();
    await page.goto(server.url + query);
    const text = await h.waitForText(page, scratch, items.at(-1), 5000);
    if (query === '') {
      figures.menuShownMs = Date.now() - started;
      figures.firstDrawMs = Math.round(await page.evaluate(() => glyphoPage.firstDrawnAt));
      // The README's picture of the page.
      if (process.env.GLYPHO_WEB_SCREENSHOT)
        await page.screenshot({ path: join(h.repo, 'docs/web-page.png'), fullPage: true });
    }
    for (const item of items) assert.ok(text.includes(item), `${query}: the menu shows ${item}`);
    if (query !== '') assert.ok(!text.includes('Create Glyphograms'), 'glyphoplay only plays');
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test('keys through the protocol play a Glyphogram and start the editor; the canvas is the headless screen', async () => {
  const scripts = [
    // On a screen of two device pixels to the CSS pixel, the canvas is the picture at twice
    // its size across and down.
    { name: 'play', keys: [...toFirstBoard, ...play], shows: 'F5-Train', differs: 2, dpr: 2 },
    { name: 'the editor', keys: ['F1', 'M', 'I', 'N', 'E', 'Enter', 'A', 'n', 'n'],
      shows: "Author's Name", differs: 2, dpr: 1 },
  ];
  for (const { name, keys, shows, differs, dpr } of scripts) {
    const { context, page } = await freshPage(dpr);
    await openAtMenu(page);
    const across = await page.$eval('#screen', canvas => canvas.width / 720);
    assert.equal(across, dpr, `${name}: the canvas's whole-number enlargement`);
    await h.pressKeys(page, keys, keyGapMs);
    await h.waitForText(page, scratch, shows, 5000);
    await new Promise(r => setTimeout(r, h.scaled(500)));
    const raw = join(scratch, 'keys.rgba');
    await h.canvasToFile(page, raw);
    assert.equal(compareWithHeadless(raw, sample, keys), '', name);
    // And the check itself tells a different screen: fewer keys are not the same screen (two
    // letters fewer: the cell of the cursor, which the check leaves out, may hide one).
    assert.notEqual(compareWithHeadless(raw, sample, keys.slice(0, -differs)), '', name);
    await context.close();
  }
});

test('a saved puzzle file downloads as the terminal program saves it, and a reload keeps it', async () => {
  const { context, page } = await freshPage();
  await openAtMenu(page);
  const before = readFileSync(join(sample, 'SAMPLE.glp'));
  await h.pressKeys(page, toFirstBoard, keyGapMs);
  await h.waitForText(page, scratch, 'F5-Train', 5000);
  await h.pressKeys(page, [...play, ...save], keyGapMs);
  await waitForSavedChange(page, 'SAMPLE.glp', before);
  const downloaded = await downloadFromPage(page, 'SAMPLE.glp');

  const terminalDir = join(scratch, 'terminal');
  mkdirSync(terminalDir);
  cpSync(sample, terminalDir, { recursive: true });
  execFileSync('python3', [join(h.repo, 'tests/web/tools/terminal_run.py'),
    join(h.hostBuild, 'glypho'), terminalDir, String(h.scaled(1)),
    ...toFirstBoard, ...play, ...save]);
  const terminal = readFileSync(join(terminalDir, 'SAMPLE.glp'));
  assert.ok(!terminal.equals(before), 'the terminal program saved the position');
  assert.ok(downloaded.equals(terminal), 'the downloaded SAMPLE.glp is the terminal program\'s');

  // A reload: with a Glyphogram open, the browser asks first; then the program starts again on
  // the stored folder and shows the saved position.
  assert.equal(await page.evaluate(() => glyphoPage.warnBeforeLeaving), true);
  const asked = [];
  page.on('dialog', dialog => {
    asked.push(dialog.type());
    dialog.accept();
  });
  await page.reload();
  assert.deepEqual(asked, ['beforeunload']);
  await h.waitForText(page, scratch, 'F2 Play GLYPHO', 5000);
  assert.equal(await page.evaluate(() => glyphoPage.warnBeforeLeaving), false,
    'at the main menu nothing is at stake');
  await h.pressKeys(page, toFirstBoard, keyGapMs);
  await h.waitForText(page, scratch, 'F5-Train', 5000);
  await new Promise(r => setTimeout(r, h.scaled(300)));
  const raw = join(scratch, 'reloaded.rgba');
  await h.canvasToFile(page, raw);
  const savedFiles = join(scratch, 'saved');
  mkdirSync(savedFiles);
  for (const name of ['SAMPLE.glp', 'SAMPLE.gsr'])
    cpSync(join(terminalDir, name), join(savedFiles, name));
  assert.equal(compareWithHeadless(raw, savedFiles, toFirstBoard), '');
  assert.notEqual(compareWithHeadless(raw, sample, toFirstBoard), '',
    'the reloaded board differs from the unsaved one');
  rmSync(terminalDir, { recursive: true, force: true });
  await context.close();
});

test('"Open puzzle file" puts the files in the folder, where the program lists them', async () => {
  const { context, page } = await freshPage();
  await openAtMenu(page);
  const made = join(scratch, 'made');
  mkdirSync(made);
  execFileSync(join(h.hostBuild, 'glyphomake'), ['--author', 'Tester', '--seed', '7', '-o',
    join(made, 'FIXED'), join(h.repo, 'play/quotes.txt')]);
  const input = await page.$('#open-file-input');
  await input.uploadFile(join(made, 'FIXED.glp'), join(made, 'FIXED.gsr'));
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('FIXED'),
    { timeout: h.scaled(5000) });
  for (const name of ['FIXED.glp', 'FIXED.gsr'])
    assert.ok((await downloadFromPage(page, name)).equals(readFileSync(join(made, name))), name);
  await page.focus('#screen');
  await h.pressKeys(page, ['F2'], keyGapMs);
  const shown = await h.waitForText(page, scratch, 'FIXED', 5000);
  assert.ok(shown.includes('SAMPLE'), 'the sample is still listed beside it');
  await context.close();
});

test('the program\'s keys are kept from the browser (F5, F10, Tab, Backspace, Ctrl+R)', async () => {
  const { context, page } = await freshPage();
  await openAtMenu(page);
  // A listener after the page's own sees whether the browser's default action was cancelled.
  await page.evaluate(() => {
    window.kept = [];
    window.addEventListener('keydown', e => kept.push([e.key, e.defaultPrevented]));
  });
  for (const key of ['F5', 'F10', 'Tab', 'Backspace']) await page.keyboard.press(key);
  await page.keyboard.down('Control');
  await page.keyboard.press('r');
  await page.keyboard.up('Control');
  const kept = await page.evaluate(() => kept);
  assert.deepEqual(kept, [['F5', true], ['F10', true], ['Tab', true], ['Backspace', true],
    ['Control', true], ['r', true]]);
  await context.close();
});

test('Esc lets a locked pointer go and is not the program\'s; the next Esc is', async () => {
  const { context, page } = await freshPage();
  await openAtMenu(page);
  const highlighted = async () => (await h.screenText(page, scratch)).split('\n')
    .find(line => line.includes('\u25ba'));  // the menu's marker, ►
  assert.match(await highlighted(), /►F1 Create/);
  await page.click('#screen');
  await page.waitForFunction(() => document.pointerLockElement !== null,
    { timeout: h.scaled(5000) });
  await h.pressKeys(page, ['Escape'], keyGapMs);
  assert.equal(await page.evaluate(() => document.pointerLockElement), null, 'the pointer is free');
  await new Promise(r => setTimeout(r, h.scaled(300)));
  assert.match(await highlighted(), /►F1 Create/, 'the program did not take that Esc');
  // The main menu answers Esc by moving its highlight to Quit.
  await h.pressKeys(page, ['Escape'], keyGapMs);
  await h.waitForText(page, scratch, '►F4 Quit', 5000);
  await context.close();
});

test('the locked pointer\'s left button is the program\'s: it chooses the highlighted item', async () => {
  const { context, page } = await freshPage();
  await openAtMenu(page);
  await page.mouse.click(640, 500);  // the click that locks the pointer is not the program's
  await page.waitForFunction(() => document.pointerLockElement !== null,
    { timeout: h.scaled(5000) });
  await new Promise(r => setTimeout(r, h.scaled(300)));
  assert.ok((await h.screenText(page, scratch)).includes('F4 Quit'), 'still at the main menu');
  await page.mouse.down();
  await page.mouse.up();
  await h.waitForText(page, scratch, 'Enter filename', 5000);
  await context.close();
});

test('the printed request form is offered as a text download of the form', async () => {
  // The form the terminal program prints, raw, into a file.
  const printed = join(scratch, 'printed');
  mkdirSync(printed);
  execFileSync('python3', [join(h.repo, 'tests/web/tools/terminal_run.py'),
    join(h.hostBuild, 'glypho'), printed, String(h.scaled(1)), 'F3', 'Y'],
    { env: { ...process.env, GLYPHO_PRINTER: 'file:' + join(printed, 'form.prn') } });
  const raw = readFileSync(join(printed, 'form.prn'));
  assert.ok(raw.length > 0, 'the terminal program printed the form');

  const { context, page } = await freshPage();
  await openAtMenu(page);
  const into = join(scratch, 'form-download');
  mkdirSync(into);
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: into,
    browserContextId: page.browserContext().id });
  await h.pressKeys(page, ['F3'], keyGapMs);
  await h.waitForText(page, scratch, 'print the form by typing Y', 5000);
  await h.pressKeys(page, ['Y'], keyGapMs);
  const file = join(into, 'Glypho request form.txt');
  const deadline = Date.now() + h.scaled(10000);
  while (!existsSync(file)) {
    assert.ok(Date.now() < deadline, 'no form was downloaded');
    await new Promise(r => setTimeout(r, 50));
  }
  // The same characters: ASCII, line ends and the form feed as they are, code page 437's
  // others as their Unicode characters (⌐ and ¬ stand in the form).
  const chars = [...readFileSync(file, 'utf8')];
  assert.equal(chars.length, raw.length);
  const cp437 = { 0xA9: '\u2310', 0xAA: '\u00AC' };
  raw.forEach((byte, i) => {
    const want = byte < 0x80 ? String.fromCharCode(byte) : cp437[byte];
    assert.ok(want !== undefined, `byte ${byte} is in the table`);
    assert.equal(chars[i], want, `character ${i}`);
  });
  await context.close();
});

test('a letter refused in training sounds the tone through Web Audio', async () => {
  const { context, page } = await freshPage();
  await openAtMenu(page);
  await h.pressKeys(page, toFirstBoard, keyGapMs);
  await h.waitForText(page, scratch, 'F5-Train', 5000);
  assert.deepEqual(await page.evaluate(() => glyphoPage.tones), []);
  // Training on, then two different letters for the first symbol: one at least is wrong.
  await h.pressKeys(page, ['F5', 'q', 'z'], keyGapMs * 3);
  const tones = await page.evaluate(() => glyphoPage.tones);
  assert.ok(tones.length >= 1 && tones.length <= 2, JSON.stringify(tones));
  for (const tone of tones) assert.deepEqual(tone, [220, 200]);
  await context.close();
});

test('Quit ends the program with status 0 and the page says so; ?titles shows the titles', async () => {
  const { context, page } = await freshPage();
  await openAtMenu(page);
  await h.pressKeys(page, ['F4'], keyGapMs);
  await page.waitForFunction(() => glyphoPage.endStatus !== null, { timeout: h.scaled(5000) });
  assert.equal(await page.evaluate(() => glyphoPage.endStatus), 0);
  assert.match(await page.$eval('#status', e => e.textContent), /The program has ended/);
  // The screen is left cleared, but for the cursor in its first cell (in either blink phase).
  const [first, ...rest] = (await h.screenText(page, scratch)).split('\n');
  assert.equal([first.slice(1), ...rest].join('').trim(), '');

  await page.goto(server.url + '?titles');
  await new Promise(r => setTimeout(r, h.scaled(1500)));
  const titles = await h.screenText(page, scratch);
  assert.ok(titles.trim() !== '' && !titles.includes('F4 Quit'), `the titles come first:\n${titles}`);
  await context.close();
});

test('5 s idle at the main menu costs under 1% of a core', async () => {
  const { context, page } = await freshPage();
  await openAtMenu(page);
  await new Promise(r => setTimeout(r, 1000));  // the start's own work is over
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    const of = name => metrics.find(m => m.name === name)?.value ?? 0;
    return of('TaskDuration');
  };
  const was = await busy();
  const started = Date.now();
  await new Promise(r => setTimeout(r, 5000));
  const seconds = (await busy()) - was;
  const share = seconds / ((Date.now() - started) / 1000);
  figures.idleCoreShare = Number((share * 100).toFixed(3));
  assert.ok(share < 0.01, `the idle page used ${(share * 100).toFixed(2)}% of a core`);
  await context.close();
});

