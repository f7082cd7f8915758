// The flame-colour count of the browser tests' screenshots, on a picture
// made to order: fire orange counts, the fire-fighter's red and yellow and
// the HUD's band at the top do not.
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { after, before, test } from 'node:test';
import { CountFlamePixels, FindChromium } from './browser.mjs';

let browser;
let page;
before(async () => {
  browser = await chromium.launch({ executablePath: FindChromium() });
  page = await browser.newPage();
});
after(async () => {
  await browser?.close();
});

// A 10 x 10 PNG: row y holds `rows[y]` (an [r, g, b] in 0..255 for each of
// its first pixels; the rest stays sand-coloured).
async function Picture(rows) {
  const base64 = await page.evaluate(async (rows) => {
    const canvas = new OffscreenCanvas(10, 10);
    const context = canvas.getContext('2d');
    context.fillStyle = 'rgb(214, 190, 150)';
    context.fillRect(0, 0, 10, 10);
    rows.forEach((row, y) =>
      row.forEach(([r, g, b], x) => {
        context.fillStyle = `rgb(${r}, ${g}, ${b})`;
        context.fillRect(x, y, 1, 1);
      }),
    );
    const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
    return btoa(String.fromCharCode(...bytes));
  }, rows);
  return Buffer.from(base64, 'base64');
}

const kOrange = [255, 120, 20];
const kDeepOrange = [230, 80, 10];
const kSuitRed = [220, 30, 30];
const kHelmetYellow = [250, 200, 30];
const kPink = [255, 120, 200];

const cases = [
  ['sand alone', [], 0, 0],
  ['fire orange', [[kOrange, kOrange, kDeepOrange]], 0, 3],
  ['the suit red and the helmet yellow', [[kSuitRed, kSuitRed, kHelmetYellow, kHelmetYellow]], 0, 0],
  ['pink (blue too strong)', [[kPink, kPink]], 0, 0],
  ['orange in the skipped top band', [[kOrange, kOrange], [kOrange], [], [kOrange]], 0.2, 1],
  ['orange below the top band', [[], [], [kOrange, kOrange]], 0.2, 2],
];
for (const [name, rows, skipTop, count] of cases) {
  test(`${name}: ${count} flame-coloured`, async () => {
    const flames = await CountFlamePixels(page, await Picture(rows), skipTop);
    assert.deepEqual(flames, { count, width: 10, height: 10 });
  });
}
