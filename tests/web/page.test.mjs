// The browser build played as on a phone: the start page, a tap into each
// scene, touch steering, fires drawn, progress kept across a reload.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, describe, test } from 'node:test';
import {
  CountFlamePixels,
  LoadGame,
  OpenPhonePage,
  ShotPath,
  StartHarness,
  Summary,
  TouchDrag,
  WaitForFrames,
  WaitInPage,
  WaitUntilReady,
} from './browser.mjs';

let harness;
before(async () => {
  harness = await StartHarness();
});
after(async () => {
  await harness?.close();
});

// Opens a phone page, runs `body` on it, then fails on any page or console
// error seen meanwhile; the context is closed whatever happens.
async function OnPhone(body) {
  const phone = await OpenPhonePage(harness);
  try {
    await body(phone);
    assert.deepEqual(phone.problems, [], 'the page reported no errors');
  } finally {
    await phone.context.close();
  }
}

async function TapToPlay(page, button, scene) {
  await page.tap(button);
  await WaitInPage(page, `firecrew.scene() is "${scene}" after a tap on ${button}`, (s) => window.firecrew.scene() === s, scene);
  await WaitForFrames(page, 10);
}

// Flame-coloured pixels of a 390 x 844 frame, below its top eighth (the
// HUD's bars).
const kHudTop = 0.125;
const kFewFlamePixels = 150;
const kFlamePixelsOfAFire = 500;

// The centre of the canvas, in CSS px, where a drag begins away from the
// HUD's buttons.
const kCentre = { x: 195, y: 470 };

// The fire-fighting scene opens on its home screen, where the fire-fighter
// waits for a touch; a tap on the canvas starts play, once the camera has
// moved into place.
async function TapIntoPlay(page) {
  await page.tap('#canvas', { position: kCentre });
  await WaitInPage(
    page,
    'play starts after a tap on the home screen (summary().playerState leaves "waiting")',
    () => window.firecrew.summary().playerState !== 'waiting',
    null,
    30000,
  );
  await WaitForFrames(page, 10);
}

// Moves the finger from the centre by `delta` for `holdMs` and returns the
// player's position before and after.
async function Steer(page, delta, holdMs) {
  const before = (await Summary(page)).player;
  await TouchDrag(page, kCentre, { x: kCentre.x + delta.x, y: kCentre.y + delta.y }, holdMs);
  await WaitForFrames(page, 2);
  const after = (await Summary(page)).player;
  return { before, after, moved: { x: after.x - before.x, z: after.z - before.z } };
}

// Screen right walks along +x, screen up (a finger moving towards the top
// of the phone) along +z, in both scenes, as on the desktop.
const kDrags = [
  ['right', { x: 90, y: 0 }, 'x', +1],
  ['left', { x: -90, y: 0 }, 'x', -1],
  ['up', { x: 0, y: -90 }, 'z', +1],
  ['down', { x: 0, y: 90 }, 'z', -1],
];

// With the finger lifted the character stands still. In the vacuum scene a
// ghost's hit shoves it; a window in which one landed, or landed in the
// frames just before it (the shove carries on), shows nothing about the
// stick, so it is watched again.
async function ExpectStandsStill(page, who) {
  let lifted;
  let later;
  for (let window = 0; window < 4; ++window) {
    const settle = await Summary(page);
    await WaitForFrames(page, 10);
    const start = await Summary(page);
    await WaitForFrames(page, 20);
    const end = await Summary(page);
    lifted = start.player;
    later = end.player;
    if ((end.hits ?? 0) === (settle.hits ?? 0)) break;
  }
  assert.ok(
    Math.hypot(later.x - lifted.x, later.z - lifted.z) < 0.5,
    `with the finger lifted ${who} stands still: from ${JSON.stringify(lifted)} to ${JSON.stringify(later)}`,
  );
}

// The stand-still check follows the first drag, early in play, before the
// vacuum scene's ghosts have come to the character.
async function ExpectWalksWithTheFinger(page, who) {
  for (const [index, [name, delta, axis, sign]] of kDrags.entries()) {
    const { before, after, moved } = await Steer(page, delta, 800);
    const other = axis === 'x' ? 'z' : 'x';
    const where = `from ${JSON.stringify(before)} to ${JSON.stringify(after)}`;
    assert.ok(sign * moved[axis] > 1, `a drag ${name} moves ${who} along ${sign > 0 ? '+' : '-'}${axis}: ${where}`);
    assert.ok(Math.abs(moved[other]) < Math.abs(moved[axis]) / 2, `a drag ${name} keeps ${who} mostly off ${other}: ${where}`);
    if (index === 0) await ExpectStandsStill(page, who);
  }
}

describe('the start page', () => {
  test('loads with both buttons, the hook ready and no errors', { timeout: 90000 }, async () => {
    await OnPhone(async ({ page }) => {
      await LoadGame(page, harness.url());
      for (const id of ['#play-firefighting', '#play-vacuum']) {
        const shown = await page
          .waitForSelector(id, { state: 'visible', timeout: 10000 })
          .then(() => true)
          .catch(() => false);
        assert.ok(shown, `${id} is shown on the start page`);
      }
      assert.equal(await page.evaluate(() => document.getElementById('canvas')?.tagName), 'CANVAS', 'the page has its #canvas');
      assert.equal(await page.evaluate(() => window.firecrew.scene()), 'start');
      assert.equal(await Summary(page), null, 'no scene runs before a tap');
      await page.screenshot({ path: ShotPath('start'), scale: 'css' });
    });
  });
});

describe('the canvas', () => {
  test('fills the screen at the device pixel ratio, in portrait and landscape', { timeout: 90000 }, async () => {
    await OnPhone(async ({ page }) => {
      await LoadGame(page, harness.url());
      await TapToPlay(page, '#play-firefighting', 'firefighting');
      for (const [width, height] of [
        [390, 844],
        [844, 390],
      ]) {
        await page.setViewportSize({ width, height });
        await WaitForFrames(page, 5);
        const want = { width: width * 3, height: height * 3, cssWidth: width, cssHeight: height };
        await WaitInPage(
          page,
          `the canvas is ${want.width} x ${want.height} pixels over ${width} x ${height} CSS px`,
          (w) => {
            const canvas = document.getElementById('canvas');
            const box = canvas.getBoundingClientRect();
            return (
              canvas.width === w.width &&
              canvas.height === w.height &&
              Math.round(box.width) === w.cssWidth &&
              Math.round(box.height) === w.cssHeight
            );
          },
          want,
          10000,
        );
      }
    });
  });
});

describe('the fire-fighting scene', () => {
  test('a tap on #play-firefighting starts it and frames advance', { timeout: 90000 }, async () => {
    await OnPhone(async ({ page }) => {
      await LoadGame(page, harness.url());
      await TapToPlay(page, '#play-firefighting', 'firefighting');
      const summary = await Summary(page);
      assert.equal(summary?.scene, 'firefighting', 'summary() describes the scene that runs');
      assert.ok(!(await page.isVisible('#play-firefighting')), 'the start page is gone');
      const drawn = await page.evaluate(() => window.firecrew.frames());
      await WaitForFrames(page, 30);
      assert.ok((await page.evaluate(() => window.firecrew.frames())) >= drawn + 30);
    });
  });

  test('a touch drag walks the fire-fighter the way the finger went', { timeout: 120000 }, async () => {
    await OnPhone(async ({ page }) => {
      await LoadGame(page, harness.url());
      await TapToPlay(page, '#play-firefighting', 'firefighting');
      await TapIntoPlay(page);
      await ExpectWalksWithTheFinger(page, 'the fire-fighter');
    });
  });

  // With no fire burning the picture holds (almost) no flame colour; while
  // the autoplay walks to the fires, some frame soon shows them in the
  // thousands (desktop frames at this size: under 50 without fire, 2,500 to
  // 12,000 with one in view).
  test('fires are drawn: screenshots hold flame colours once fires burn, not before', { timeout: 180000 }, async () => {
    await OnPhone(async ({ page }) => {
      await LoadGame(page, harness.url());
      await TapToPlay(page, '#play-firefighting', 'firefighting');
      const before = await Summary(page);
      assert.equal(before.firesAlive, 0, 'no fire burns on the home screen');
      const calm = await CountFlamePixels(page, await page.screenshot({ scale: 'css' }), kHudTop);
      assert.ok(calm.count < kFewFlamePixels, `${calm.count} flame-coloured pixels on the home screen, where nothing burns`);

      await LoadGame(page, harness.url('?scene=firefighting&autoplay=1&seed=7'));
      await WaitInPage(page, 'fires burn (summary().firesAlive > 0)', () => window.firecrew.summary().firesAlive > 0, null, 60000);
      const seen = [];
      for (const until = Date.now() + 60000; Date.now() < until; ) {
        const shot = await page.screenshot({ scale: 'css' });
        const flames = await CountFlamePixels(page, shot, kHudTop);
        assert.deepEqual([flames.width, flames.height], [390, 844], 'screenshots are 390 x 844 CSS px');
        seen.push(flames.count);
        if (flames.count >= kFlamePixelsOfAFire) {
          fs.writeFileSync(ShotPath('firefighting'), shot);
          return;
        }
        await page.waitForTimeout(500);
      }
      assert.fail(`no frame showed ${kFlamePixelsOfAFire} flame-coloured pixels in 60 s of autoplay; counts seen: ${seen.join(' ')}`);
    });
  });

  test('a reload keeps the stage reached', { timeout: 240000 }, async () => {
    await OnPhone(async ({ page }) => {
      await LoadGame(page, harness.url('?scene=firefighting&autoplay=1&seed=7'));
      await WaitForFrames(page, 5);
      const first = (await Summary(page)).level;
      await WaitInPage(page, `the autoplay passes stage ${first}`, (l) => window.firecrew.summary().level > l, first, 180000);
      const reached = (await Summary(page)).level;
      const saved = await page.evaluate(() => localStorage.getItem('firecrew.progress'));
      assert.ok(saved !== null, 'progress is saved under "firecrew.progress"');
      assert.doesNotThrow(() => JSON.parse(saved), `the saved progress is whole JSON: ${saved}`);
      await page.reload({ waitUntil: 'load' });
      await WaitUntilReady(page);
      await WaitForFrames(page, 5);
      assert.equal((await Summary(page)).level, reached, `the stage after the reload (saved: ${saved})`);
    });
  });
});

describe('the vacuum scene', () => {
  test('a tap on #play-vacuum starts it and its character moves under the joystick', { timeout: 120000 }, async () => {
    await OnPhone(async ({ page }) => {
      await LoadGame(page, harness.url());
      await TapToPlay(page, '#play-vacuum', 'vacuum');
      assert.equal((await Summary(page))?.scene, 'vacuum');
      await page.screenshot({ path: ShotPath('vacuum'), scale: 'css' });
      await ExpectWalksWithTheFinger(page, 'the vacuum character');
    });
  });
});
