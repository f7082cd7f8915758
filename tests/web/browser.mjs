// What the browser tests share: the system's Chromium launched headless
// with WebGL 2 on its software rasteriser, the page served from the build
// folder on a free localhost port, a phone-sized page with touch, touch
// drags, and the flame-colour count of a screenshot.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { StartStaticServer } from '../../scripts/web/static_server.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// FIRECREW_WEB_ROOT serves another folder (a page under development);
// FIRECREW_WEB_SHOTS writes the screenshots somewhere other than the docs.
export const webRoot = path.resolve(process.env.FIRECREW_WEB_ROOT ?? path.join(repo, 'build', 'web'));
export const shotsDir = path.resolve(process.env.FIRECREW_WEB_SHOTS ?? path.join(repo, 'docs', 'screenshots'));

// An iPhone-sized portrait screen: 390 x 844 CSS px at three device pixels each.
export const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const kChromiumFlags = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // WebGL 2 with no GPU: ANGLE over the SwiftShader software renderer.
  '--use-gl=angle',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
];

// The browser: FIRECREW_CHROMIUM if set, else the first Chromium on PATH.
// Never one downloaded by the test library.
export function FindChromium() {
  const named = process.env.FIRECREW_CHROMIUM;
  if (named) {
    if (!fs.existsSync(named)) throw new Error(`FIRECREW_CHROMIUM names ${named}, which does not exist`);
    return named;
  }
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here; look further along PATH
      }
    }
  }
  throw new Error('no chromium on PATH (scripts/setup.sh web installs it; FIRECREW_CHROMIUM names another)');
}

// Serves the page and starts the browser; close() stops both.
export async function StartHarness() {
  if (!fs.existsSync(path.join(webRoot, 'index.html'))) {
    throw new Error(`no page at ${path.join(webRoot, 'index.html')} (make web builds it)`);
  }
  const served = await StartStaticServer({ root: webRoot, host: '127.0.0.1', port: 0 });
  let browser;
  try {
    browser = await chromium.launch({ executablePath: FindChromium(), args: kChromiumFlags });
  } catch (error) {
    await served.close();
    throw error;
  }
  return {
    browser,
    url: (query = '') => `http://127.0.0.1:${served.port}/${query}`,
    close: async () => {
      await browser.close();
      await served.close();
    },
  };
}

// The game's log goes to stderr, which the page hands to console.error,
// one line per message with its level first ("[info] ..."). Lines below
// error level are the game's ordinary log, not errors.
const kGameLogBelowError = /^\[(trace|debug|info|warning)\] /;

// Lines the game logs at error level in ordinary play, on the desktop as
// well: they report nothing wrong.
const kGameErrorLinesOfOrdinaryPlay = new Set([
  '[error] tween call back',
  '[error] Returned FireObject',
  '[error] ReturnAllEnemyGroups ***************',
]);

// Whether a console message of type "error" reports a fault: anything but
// the game's ordinary log lines, and the browser's own request for a site
// icon, which the page never makes.
export function IsConsoleProblem(text, fromUrl) {
  if (kGameLogBelowError.test(text) || kGameErrorLinesOfOrdinaryPlay.has(text)) return false;
  return !(text.startsWith('Failed to load resource') && fromUrl.endsWith('/favicon.ico'));
}

// A phone-sized page (`overrides` change the context's options) in a fresh
// context (its own empty storage) that
// records every page error, console error and failed load as a problem,
// the game's log lines, and every response with its size on the wire.
export async function OpenPhonePage(harness, overrides = {}) {
  const context = await harness.browser.newContext({ ...kPhone, ...overrides });
  const page = await context.newPage();
  const problems = [];
  const log = [];
  const responses = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() !== 'error') return;
    const from = message.location()?.url ?? '';
    log.push(message.text());
    if (IsConsoleProblem(message.text(), from)) problems.push(`console error: ${message.text()}${from ? ` (${from})` : ''}`);
  });
  page.on('requestfailed', (request) => problems.push(`failed to load ${request.url()}: ${request.failure()?.errorText}`));
  page.on('response', (response) => {
    responses.push(response);
    if (response.status() >= 400 && !response.url().endsWith('/favicon.ico')) {
      problems.push(`${response.url()} answered ${response.status()}`);
    }
  });
  return { context, page, problems, log, responses };
}

// Navigates and waits for firecrew.ready; fails naming what went wrong
// when the hook never appears or its promise rejects.
export async function LoadGame(page, url, timeout = 60000) {
  await page.goto(url, { waitUntil: 'load' });
  await WaitUntilReady(page, timeout);
}

// Waits for firecrew.ready of the page already loading (after a reload).
export async function WaitUntilReady(page, timeout = 60000) {
  await page.waitForFunction(() => window.firecrew !== undefined && window.firecrew.ready instanceof Promise, null, {
    timeout,
  });
  const outcome = await page.evaluate(
    (ms) =>
      Promise.race([
        window.firecrew.ready.then(
          () => 'ready',
          (error) => `firecrew.ready rejected: ${error}`,
        ),
        new Promise((resolve) => setTimeout(() => resolve(`firecrew.ready did not resolve in ${ms} ms`), ms)),
        // A page that gave up says so in its loading line; no use waiting on.
        new Promise((resolve) => {
          const look = setInterval(() => {
            if (document.querySelector('#status.failed')) {
              clearInterval(look);
              resolve('the page gave up loading');
            }
          }, 100);
        }),
      ]),
    timeout,
  );
  if (outcome !== 'ready') {
    // The page's loading line says what stopped it, when it knows.
    const status = await page.evaluate(() => document.getElementById('status')?.textContent ?? '');
    throw new Error(status ? `${outcome}; the page says: ${status}` : outcome);
  }
}

// Waits until `predicate` (run in the page, given `arg`) holds; on timeout
// the error names `what` and the last summary the page gave.
export async function WaitInPage(page, what, predicate, arg, timeout = 30000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout, polling: 100 });
  } catch {
    const last = await page.evaluate(() => ({
      scene: window.firecrew?.scene(),
      summary: window.firecrew?.summary(),
      says: document.getElementById('status')?.textContent || undefined,
    }));
    throw new Error(`${what} within ${timeout} ms; the page shows ${JSON.stringify(last)}`);
  }
}

export async function WaitForFrames(page, count, timeout = 30000) {
  const from = await page.evaluate(() => window.firecrew.frames());
  await WaitInPage(page, `${count} more frames drawn`, ([f, n]) => window.firecrew.frames() >= f + n, [from, count], timeout);
}

export const Summary = (page) => page.evaluate(() => window.firecrew.summary());

// One finger put down at `from` (CSS px), moved in steps to `to`, held
// there for `holdMs` while moving by a pixel now and then (as a real
// finger does), then lifted.
export async function TouchDrag(page, from, to, holdMs) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, p) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [],
    });
  await touch('touchStart', from);
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    await touch('touchMove', { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
    await page.waitForTimeout(16);
  }
  const until = Date.now() + holdMs;
  for (let wiggle = 0; Date.now() < until; ++wiggle) {
    await page.waitForTimeout(100);
    await touch('touchMove', { x: to.x + (wiggle % 2), y: to.y });
  }
  await touch('touchEnd', null);
  await cdp.detach();
}

// Counts the flame-coloured pixels of a PNG, decoded by the browser itself.
// A pixel counts by the desktop frame tests' rule (strong red, little blue,
// channels in 0..1) with its green between the fire-fighter's red suit and
// yellow helmet (0.3 to 0.6), which the desktop rule takes for flames too:
// only the orange of fire is left. The top `skipTop` of the picture (a
// fraction of its height: the HUD's bars, orange as they fill) is left out.
export async function CountFlamePixels(page, png, skipTop = 0) {
  return page.evaluate(
    async ([base64, skip]) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let count = 0;
      for (let i = Math.ceil(bitmap.height * skip) * bitmap.width * 4; i < data.length; i += 4) {
        const r = data[i] / 255;
        const g = data[i + 1] / 255;
        const b = data[i + 2] / 255;
        if (r > 0.75 && b < 0.35 && r - b > 0.45 && g >= 0.3 && g < 0.6) ++count;
      }
      return { count, width: bitmap.width, height: bitmap.height };
    },
    [png.toString('base64'), skipTop],
  );
}

export function ShotPath(name) {
  fs.mkdirSync(shotsDir, { recursive: true });
  return path.join(shotsDir, `web-${name}.png`);
}

export function Median(values) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}
