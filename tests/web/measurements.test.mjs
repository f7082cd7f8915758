// Figures of the browser build, printed at the end of the run: what a phone
// downloads (compressed as the server sends it), how soon the first frame
// is drawn, and the median frame time while each scene plays itself.
import assert from 'node:assert/strict';
import http from 'node:http';
import { after, before, describe, test } from 'node:test';
import { LoadGame, Median, OpenPhonePage, StartHarness, WaitForFrames } from './browser.mjs';

const kDownloadGoalBytes = 8 * 1024 * 1024;
const kScenes = ['firefighting', 'vacuum'];
const kAutoplaySeconds = 10;

let harness;
const figures = [];
before(async () => {
  harness = await StartHarness();
});
after(async () => {
  await harness?.close();
  if (figures.length > 0) console.log(['', 'web page measurements (headless Chromium, 390 x 844 at 3x):', ...figures].join('\n  '));
});

const MB = (bytes) => (bytes < 1024 * 1024 ? `${(bytes / 1024).toFixed(1)} kB` : `${(bytes / (1024 * 1024)).toFixed(2)} MB`);

// The body size on the wire of `url` fetched with gzip accepted, as a
// browser fetches it.
function WireSize(url) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers: { 'Accept-Encoding': 'gzip' } }, (res) => {
        let size = 0;
        res.on('data', (chunk) => (size += chunk.length));
        res.on('end', () => resolve({ status: res.statusCode, size, encoding: res.headers['content-encoding'] }));
      })
      .on('error', reject);
  });
}

describe('download', () => {
  test('the page a phone downloads, gzipped, stays under 8 MB', { timeout: 120000 }, async () => {
    const files = ['index.html', 'firecrew.js', 'firecrew.wasm', 'firecrew.data'];
    let total = 0;
    for (const file of files) {
      const got = await WireSize(harness.url(file));
      assert.equal(got.status, 200, `${file} is served`);
      assert.equal(got.encoding, 'gzip', `${file} is sent gzipped`);
      figures.push(`${file}: ${MB(got.size)} gzipped`);
      total += got.size;
    }
    figures.push(`page files together: ${MB(total)} gzipped (goal < ${MB(kDownloadGoalBytes)})`);

    // What the browser itself fetched until the game was ready to play,
    // styles and scripts included: the module and its data come before.
    const phone = await OpenPhonePage(harness);
    try {
      await LoadGame(phone.page, harness.url());
      let fetched = 0;
      for (const response of phone.responses) fetched += (await response.request().sizes()).responseBodySize;
      figures.push(`fetched by the browser until the game was ready: ${MB(fetched)} in ${phone.responses.length} responses`);
      assert.ok(fetched < kDownloadGoalBytes, `the browser fetched ${MB(fetched)}`);
    } finally {
      await phone.context.close();
    }
    assert.ok(total < kDownloadGoalBytes, `the page's files come to ${MB(total)} gzipped`);
  });
});

describe('frames', () => {
  // The pace headless Chromium keeps with nothing to draw, at the same
  // size: the floor under the scenes' frame times on this machine.
  test('the frame pace of an empty page, for reference', { timeout: 60000 }, async () => {
    const phone = await OpenPhonePage(harness);
    try {
      const times = await phone.page.evaluate(
        (seconds) =>
          new Promise((resolve) => {
            const times = [];
            let last = null;
            const end = performance.now() + seconds * 1000;
            const step = (now) => {
              if (last !== null) times.push(now - last);
              last = now;
              if (now < end) requestAnimationFrame(step);
              else resolve(times);
            };
            requestAnimationFrame(step);
          }),
        3,
      );
      assert.ok(times.length >= 10, `requestAnimationFrame ran ${times.length} times in 3 s`);
      figures.push(`empty page: median frame ${Median(times).toFixed(1)} ms over ${times.length} frames (headless pace, for reference)`);
    } finally {
      await phone.context.close();
    }
  });

  // At the phone's 3 device pixels per CSS px, and at 1 to show how much of
  // the frame is spent filling pixels.
  for (const [scene, scale] of kScenes.flatMap((s) => [
    [s, 3],
    [s, 1],
  ])) {
    const at = scale === 3 ? '' : ` at device scale ${scale}`;
    test(`${scene}${at}: first frame after navigation, and the median frame time of its autoplay`, { timeout: 180000 }, async () => {
      const phone = await OpenPhonePage(harness, { deviceScaleFactor: scale });
      try {
        const { page } = phone;
        await LoadGame(page, harness.url(`?scene=${scene}&autoplay=1&seed=7`));
        await WaitForFrames(page, 1);
        const firstFrameMs = await page.evaluate(() => window.firecrew.firstFrameMs());
        assert.ok(Number.isFinite(firstFrameMs) && firstFrameMs > 0, `firstFrameMs() gives a time: ${firstFrameMs}`);
        figures.push(`${scene}${at}: first frame ${firstFrameMs.toFixed(0)} ms after navigation`);
        await page.waitForTimeout(kAutoplaySeconds * 1000);
        const times = await page.evaluate(() => window.firecrew.frameTimes());
        assert.ok(Array.isArray(times) && times.length >= 10, `frameTimes() holds the frames of ${kAutoplaySeconds} s: ${times?.length}`);
        assert.ok(times.length <= 600, `frameTimes() keeps at most 600: ${times.length}`);
        assert.ok(times.every((t) => Number.isFinite(t) && t >= 0), 'every frame time is a number of ms');
        const median = Median(times);
        figures.push(
          `${scene}${at}: median frame ${median.toFixed(1)} ms (${(1000 / median).toFixed(0)} fps) over the last ${times.length} frames of ${kAutoplaySeconds} s of autoplay`,
        );
        assert.deepEqual(phone.problems, [], 'the page reported no errors');
      } finally {
        await phone.context.close();
      }
    });
  }
});
