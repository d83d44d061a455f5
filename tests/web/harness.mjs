// The web tests' harness: the built page (build-web/) served on a free port of 127.0.0.1,
// Debian's chromium in headless mode with a profile of its own, driven by puppeteer-core; the
// canvas read back as raw pixels and decoded into cells by the host build's web_screen tool.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { availableParallelism, loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repo = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
export const webBuild = resolve(repo, process.env.WEB_BUILD || 'build-web');
export const hostBuild = resolve(repo, process.env.BUILD || 'build');
export const fontFile = join(webBuild, 'web-data/default8x16.psf');
export const screenTool = join(hostBuild, 'web_screen');

// Every bound on a wait is stretched as the C++ tests stretch theirs (wait_scale.h): by
// GLYPHO_TEST_WAIT_SCALE (1 to 16) when set, else 2 on fewer than 4 cores, doubled again on a
// machine loaded beyond twice its cores.
const waitScale = (() => {
  const asked = Number.parseInt(process.env.GLYPHO_TEST_WAIT_SCALE || '', 10);
  if (asked >= 1) return Math.min(asked, 16);
  const cores = availableParallelism();
  return (cores < 4 ? 2 : 1) * (loadavg()[0] > 2 * cores ? 2 : 1);
})();

export function scaled(ms) {
  return ms * waitScale;
}

export function findChromium() {
  if (process.env.GLYPHO_CHROMIUM) return process.env.GLYPHO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  return null;
}

export function scratchDir(what) {
  return mkdtempSync(join(tmpdir(), `glypho-web-${what}-`));
}

// python3's http.server on port 0: the port it took is read from its first line.
export async function startServer() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'],
    { cwd: webBuild, stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolvePort, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('the web server did not start: ' + seen)),
      scaled(10000));
    server.stdout.on('data', chunk => {
      seen += chunk;
      const found = /port (\d+)/.exec(seen);
      if (found) {
        clearTimeout(timer);
        resolvePort(Number(found[1]));
      }
    });
    server.on('exit', code => reject(new Error('the web server ended: ' + code + seen)));
  });
  server.stderr.resume();
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

export async function startBrowser() {
  const profile = scratchDir('profile');
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), args,
    headless: true, protocolTimeout: scaled(60000) });
  return { browser, close: async () => { await browser.close(); rmSync(profile, { recursive: true, force: true }); } };
}

// The canvas's picture, RGBA, as a file for web_screen: 720 x 400 pixels, one from each
// whole-number block of the canvas (which enlarges every pixel of the picture alike).
export async function canvasToFile(page, path) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const across = canvas.width / 720, down = canvas.height / 400;
    const all = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const data = new Uint8Array(720 * 400 * 4);
    for (let y = 0; y < 400; ++y)
      for (let x = 0; x < 720; ++x) {
        const from = ((y * down) * canvas.width + x * across) * 4;
        data.set(all.subarray(from, from + 4), (y * 720 + x) * 4);
      }
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  writeFileSync(path, Buffer.from(base64, 'base64'));
}

// The screen as 25 lines of text, decoded from the canvas.
export async function screenText(page, scratch) {
  const raw = join(scratch, 'canvas.rgba');
  await canvasToFile(page, raw);
  return execFileSync(screenTool, ['text', fontFile, raw], { encoding: 'utf8' });
}

export async function waitForText(page, scratch, text, ms) {
  const deadline = Date.now() + scaled(ms);
  let shown = '';
  do {
    shown = await screenText(page, scratch);
    if (shown.includes(text)) return shown;
    await new Promise(r => setTimeout(r, 50));
  } while (Date.now() < deadline);
  throw new Error(`"${text}" did not appear; the screen shows:\n${shown}`);
}

// Presses the keys of a script: names as puppeteer knows them ("F5", "Enter", "ArrowDown") or
// single characters; each after the program has had its time to take the last.
export async function pressKeys(page, keys, gapMs = 60) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await new Promise(r => setTimeout(r, scaled(gapMs)));
  }
}
