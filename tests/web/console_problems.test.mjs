// Which console errors of the page count as faults in the browser tests.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { IsConsoleProblem } from './browser.mjs';

const cases = [
  ['[info] radius0', '', false],
  ['[warning] no audio device: the game runs silent', '', false],
  ['[debug] frame', '', false],
  ['[error] tween call back', '', false],
  ['[error] Returned FireObject', '', false],
  ['[error] DustManager: no VacuumHead in the scene; no dust is sucked', '', true],
  ['[critical] out of memory', '', true],
  ['[info]missing space', '', true],
  ['[error] tween call back again', '', true],
  ['Uncaught RuntimeError: unreachable', 'http://127.0.0.1/firecrew.js', true],
  ['WebGL: INVALID_OPERATION: drawElements', '', true],
  ['Failed to load resource: the server responded with a status of 404 (Not Found)', 'http://127.0.0.1:1/favicon.ico', false],
  ['Failed to load resource: the server responded with a status of 404 (Not Found)', 'http://127.0.0.1:1/firecrew.data', true],
];
for (const [text, from, problem] of cases) {
  test(`${JSON.stringify(text)}${from ? ` from ${from}` : ''} ${problem ? 'is' : 'is not'} a fault`, () => {
    assert.equal(IsConsoleProblem(text, from), problem);
  });
}
