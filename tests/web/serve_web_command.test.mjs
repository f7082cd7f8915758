// The serve-web command: the addresses it prints and its one-line errors.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const command = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/serve-web.mjs');

test('with --port 0 it prints the free port it took and serves there', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'firecrew-serve-cli-'));
  fs.writeFileSync(path.join(root, 'index.html'), 'hello');
  const child = spawn(process.execPath, [command, '--root', root, '--host', '127.0.0.1', '--port', '0']);
  try {
    let out = '';
    const url = await new Promise((resolve, reject) => {
      child.stdout.on('data', (chunk) => {
        out += chunk;
        const found = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
        if (found && Number(found[1]) > 0) resolve(found[0]);
      });
      child.on('exit', (code) => reject(new Error(`exited with ${code} before printing an address: ${out}`)));
    });
    assert.equal(await (await fetch(url)).text(), 'hello');
  } finally {
    child.kill('SIGTERM');
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('on every interface it names localhost too', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'firecrew-serve-cli-'));
  const child = spawn(process.execPath, [command, '--root', root, '--port', '0']);
  try {
    let out = '';
    await new Promise((resolve, reject) => {
      child.stdout.on('data', (chunk) => {
        out += chunk;
        if (out.includes('Ctrl-C')) resolve();
      });
      child.on('exit', (code) => reject(new Error(`exited with ${code}: ${out}`)));
    });
    assert.match(out, /http:\/\/localhost:[1-9]\d*\//);
  } finally {
    child.kill('SIGTERM');
    fs.rmSync(root, { recursive: true, force: true });
  }
});

const badArguments = [
  [['--port', 'eighty'], /--port wants 0\.\.65535/],
  [['--port', '70000'], /--port wants 0\.\.65535/],
  [['--port'], /--port needs a value/],
  [['--verbose'], /unknown argument "--verbose"/],
  [['--root', '/nonexistent/firecrew-web'], /no folder \/nonexistent\/firecrew-web \(run make web first\)/],
];
for (const [args, message] of badArguments) {
  test(`${args.join(' ')} fails with one line`, () => {
    const run = spawnSync(process.execPath, [command, ...args], { encoding: 'utf8', timeout: 10000 });
    assert.notEqual(run.status, 0);
    assert.match(run.stderr, message);
    assert.equal(run.stderr.trim().split('\n').length, 1, run.stderr);
  });
}
