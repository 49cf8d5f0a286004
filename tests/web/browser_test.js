// The browser build in Debian's chromium, driven through puppeteer-core: the page loads from a local
// server, reaches the main menu, a tap on Play reaches the rocket choice on the launch pad (in a
// landscape and a portrait page), the first tap starts the audio, and a stored preference survives
// a reload. With --autoplay SEED it plays a whole mission instead and prints the fps of each stage.
//   node tests/web/browser_test.js BUILD_DIR [--port N] [--shots DIR] [--autoplay SEED]
// Exit status 0 when every check passed; the reason of the first failure otherwise.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : fallback;
};
const root = path.resolve(argv[0] || 'build/web');
const port = Number(option('--port', '18200'));
const shots = option('--shots', '');
const autoplaySeed = option('--autoplay', '');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

class Failure extends Error {}
function check(ok, what) {
  if (!ok) throw new Failure(what);
}

async function open(browser, width, height, query, log) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(`http://127.0.0.1:${port}/${query}`);
  return page;
}

const sceneIs = (page, name, timeout) =>
  page.waitForFunction((n) => window.Module && Module.rmScene === n, { timeout, polling: 100 }, name);
// Play loads the furthest unlocked level, whose scene is named by its number ("mission1" ..).
const missionShown = (page, timeout) =>
  page.waitForFunction(() => window.Module && /^mission[1-9]$/.test(Module.rmScene), { timeout, polling: 100 });

async function widget(page, name, timeout = 20000) {
  const handle = await page.waitForFunction(
    (n) => window.Module && Module.rmWidgetCentre && Module.rmWidgetCentre(n), { timeout, polling: 100 }, name);
  return handle.jsonValue();
}

// A screenshot that is more than one flat colour (a blank or black canvas compresses to almost nothing).
async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (shots) fs.writeFileSync(path.join(shots, name + '.png'), png);
  check(png.length > 20000, `${name}: the page looks blank (${png.length}-byte screenshot)`);
}

const prefsFile = '/home/web_user/.local/share/rocket-mission/prefs.json';
const readPrefs = (page) =>
  page.evaluate((f) => {
    try {
      return JSON.parse(FS.readFile(f, { encoding: 'utf8' })).entries;
    } catch (e) {
      return null;
    }
  }, prefsFile);

// Menu, Play, launch pad in one page size; the first page also checks audio and the stored preference.
async function walk(browser, width, height, label, first, log) {
  const page = await open(browser, width, height, '', log);
  await sceneIs(page, 'menu', 120000);
  const play = await widget(page, 'PlayButton');
  await new Promise((r) => setTimeout(r, 1500));  // the menu's panels settle
  await shot(page, `menu-${label}`);
  // Headless chromium lets audio start without a tap whatever the policy flag says; where it
  // waits (suspended), the tap below must start it.
  const audioState = () =>
    page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  const audioBefore = await audioState();
  await page.mouse.click(play.x, play.y);
  await missionShown(page, 120000);
  await widget(page, 'ChooseRocketsPanel');
  await new Promise((r) => setTimeout(r, 2000));
  await shot(page, `launchpad-${label}`);
  if (first) {
    const state = await audioState();
    check(state === 'running', `audio did not start on the first tap (${audioBefore} before, ${state} after)`);
    // Whatever the game stored by now reaches IndexedDB and is read back after a reload.
    await page.waitForFunction(() => Module.rmStorageSyncs > 0, { timeout: 20000, polling: 100 });
    const stored = await readPrefs(page);
    check(stored && Object.keys(stored).length > 0, 'the game stored no preferences');
    const key = Object.keys(stored)[0];
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 120000, polling: 100 });
    const again = await readPrefs(page);
    check(again && JSON.stringify(again[key]) === JSON.stringify(stored[key]),
          `preference ${key} was ${JSON.stringify(stored[key])} before the reload, ` +
          `${JSON.stringify(again && again[key])} after`);
    await sceneIs(page, 'menu', 120000);
    console.log(`preference ${key} = ${JSON.stringify(again[key])} kept across a reload`);
  }
  await page.close();
}

// A whole mission by the autoplay driver; fps per stage from its trace lines.
async function autoplay(browser, log) {
  const page = await open(browser, 1280, 720, `?autoplay=1&seed=${autoplaySeed}&trace=1`, log);
  // A look at a few stages on the way (the page closes the game at the end).
  const looks = new Set(['3', '8', '13', '17', '21', '25', '30']);
  page.on('console', (m) => {
    const stage = /^autoplay: stage (\d+)/.exec(m.text());
    if (!stage) return;
    console.log(m.text());
    if (shots && looks.delete(stage[1]))
      setTimeout(() => page.screenshot({ path: path.join(shots, `autoplay-stage-${stage[1]}.png`) }).catch(() => {}),
                 1500);
  });
  await page.waitForFunction(() => window.Module && Module.rmExitCode !== undefined,
                             { timeout: 900000, polling: 500 });
  const code = await page.evaluate(() => Module.rmExitCode);
  const stages = [];
  for (const line of log) {
    const m = /autoplay: stage (\d+) at ([\d.]+) s, frame (\d+)/.exec(line);
    if (m) stages.push({ stage: Number(m[1]), t: Number(m[2]), frame: Number(m[3]) });
  }
  const result = log.find((l) => l.startsWith('result='));
  console.log(result || 'no result line');
  for (let i = 0; i + 1 < stages.length; ++i) {
    const a = stages[i], b = stages[i + 1];
    const fps = (b.frame - a.frame) / Math.max(b.t - a.t, 1e-6);
    console.log(`stage ${a.stage}: ${(b.t - a.t).toFixed(1)} s, ${b.frame - a.frame} frames, ${fps.toFixed(1)} fps`);
  }
  check(code === 0 && result && result.startsWith('result=win'), `the autoplay mission did not win (${result})`);
}

async function main() {
  check(fs.existsSync(path.join(root, 'app.wasm')), `no browser build in ${root} (scripts/web builds it)`);
  if (shots) fs.mkdirSync(shots, { recursive: true });
  const server = await serve();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rm-browser-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    protocolTimeout: 0,  // waits below carry their own timeouts (a whole mission takes minutes)
    userDataDir: profile,
    // Audio waits for a tap, as in a browser with its default settings.
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--no-first-run', '--mute-audio'],
  });
  const log = [];
  try {
    if (autoplaySeed) {
      await autoplay(browser, log);
    } else {
      await walk(browser, 1280, 720, 'landscape', true, log);
      await walk(browser, 720, 1280, 'portrait', false, log);
    }
    const errors = log.filter((l) => /page error|The game stopped|Aborted|exception/i.test(l));
    check(errors.length === 0, 'the page reported: ' + errors.join(' | '));
    console.log('browser test passed' + (shots ? ` (screenshots in ${shots})` : ''));
  } catch (e) {
    console.error('browser test failed: ' + e.message);
    console.error('page log (last 40 lines):\n  ' + log.slice(-40).join('\n  '));
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('browser test failed: ' + e.message);
  process.exit(1);
});
