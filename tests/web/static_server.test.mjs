// The static server of the browser build: which files it hands out, with
// which type and encoding, and that nothing outside the served folder can
// be reached through it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';
import { AcceptsGzip, StartStaticServer } from '../../scripts/web/static_server.mjs';

// <tmp>/secret.txt lies outside the served folder <tmp>/web/, which holds a
// symbolic link to it and a folder link out of it.
function MakeSite() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'firecrew-serve-'));
  const web = path.join(top, 'web');
  fs.mkdirSync(path.join(web, 'sub'), { recursive: true });
  fs.mkdirSync(path.join(web, 'empty'));
  fs.writeFileSync(path.join(top, 'secret.txt'), 'secret');
  fs.writeFileSync(path.join(web, 'index.html'), '<!doctype html><title>page</title>'.repeat(50));
  fs.writeFileSync(path.join(web, 'firecrew.js'), 'console.log("loader");\n'.repeat(100));
  fs.writeFileSync(path.join(web, 'firecrew.wasm'), Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d]), Buffer.alloc(4096)]));
  fs.writeFileSync(path.join(web, 'firecrew.data'), Buffer.alloc(8192, 7));
  fs.writeFileSync(path.join(web, 'icon.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
  fs.writeFileSync(path.join(web, 'sub', 'index.html'), 'sub page');
  fs.writeFileSync(path.join(web, 'sub', 'two words.txt'), 'spaced');
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(web, 'link-out.txt'));
  fs.symlinkSync(top, path.join(web, 'dir-out'));
  fs.symlinkSync(path.join(web, 'firecrew.js'), path.join(web, 'link-in.js'));
  return { top, web };
}

// Sends the target exactly as written (no client-side normalisation).
function Get(port, target, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: target, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

let site;
let served;
before(async () => {
  site = MakeSite();
  served = await StartStaticServer({ root: site.web, host: '127.0.0.1', port: 0 });
});
after(async () => {
  await served.close();
  fs.rmSync(site.top, { recursive: true, force: true });
});

describe('files inside the folder', () => {
  const cases = [
    ['/', 'index.html', 'text/html; charset=utf-8'],
    ['/index.html?autoplay=1&seed=3', 'index.html', 'text/html; charset=utf-8'],
    ['/firecrew.js', 'firecrew.js', 'text/javascript; charset=utf-8'],
    ['/firecrew.wasm', 'firecrew.wasm', 'application/wasm'],
    ['/firecrew.data', 'firecrew.data', 'application/octet-stream'],
    ['/icon.png', 'icon.png', 'image/png'],
    ['/sub/', 'sub/index.html', 'text/html; charset=utf-8'],
    ['/sub', 'sub/index.html', 'text/html; charset=utf-8'],
    ['/sub/two%20words.txt', 'sub/two words.txt', 'text/plain; charset=utf-8'],
    ['/link-in.js', 'firecrew.js', 'text/javascript; charset=utf-8'],
  ];
  for (const [target, file, type] of cases) {
    test(`${target} serves ${file} as ${type}`, async () => {
      const res = await Get(served.port, target);
      assert.equal(res.status, 200);
      assert.equal(res.headers['content-type'], type);
      assert.deepEqual(res.body, fs.readFileSync(path.join(site.web, file)));
      assert.equal(Number(res.headers['content-length']), res.body.length);
    });
  }

  test('HEAD gives the headers of GET and no body', async () => {
    const res = await Get(served.port, '/firecrew.wasm', { method: 'HEAD' });
    assert.equal(res.status, 200);
    assert.equal(res.headers['content-type'], 'application/wasm');
    assert.equal(Number(res.headers['content-length']), fs.statSync(path.join(site.web, 'firecrew.wasm')).size);
    assert.equal(res.body.length, 0);
  });

  test('a changed file is served anew, compressed or not', async () => {
    const file = path.join(site.web, 'sub', 'changing.js');
    fs.writeFileSync(file, 'first();'.repeat(40));
    const headers = { 'Accept-Encoding': 'gzip' };
    assert.equal(zlib.gunzipSync((await Get(served.port, '/sub/changing.js', { headers })).body).toString(), 'first();'.repeat(40));
    fs.writeFileSync(file, 'second();'.repeat(40));
    fs.utimesSync(file, new Date(), new Date(Date.now() + 5000));
    assert.equal(zlib.gunzipSync((await Get(served.port, '/sub/changing.js', { headers })).body).toString(), 'second();'.repeat(40));
  });
});

describe('gzip', () => {
  for (const file of ['index.html', 'firecrew.js', 'firecrew.wasm', 'firecrew.data']) {
    test(`${file} is sent gzipped to a client that accepts it, and whole to one that does not`, async () => {
      const original = fs.readFileSync(path.join(site.web, file));
      const zipped = await Get(served.port, `/${file}`, { headers: { 'Accept-Encoding': 'gzip, deflate, br' } });
      assert.equal(zipped.headers['content-encoding'], 'gzip');
      assert.equal(zipped.headers['vary'], 'Accept-Encoding');
      assert.ok(zipped.body.length < original.length, 'the compressed body is smaller');
      assert.deepEqual(zlib.gunzipSync(zipped.body), original);
      const plain = await Get(served.port, `/${file}`);
      assert.equal(plain.headers['content-encoding'], undefined);
      assert.deepEqual(plain.body, original);
    });
  }

  test('an image already compressed is sent as it is', async () => {
    const res = await Get(served.port, '/icon.png', { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(res.headers['content-encoding'], undefined);
    assert.deepEqual(res.body, fs.readFileSync(path.join(site.web, 'icon.png')));
  });

  const headers = [
    [undefined, false],
    ['', false],
    ['gzip', true],
    ['GZIP', true],
    ['br, gzip;q=0.8', true],
    ['gzip;q=0', false],
    ['gzip; q=0.0', false],
    ['identity', false],
    ['*', true],
    ['deflate, br', false],
  ];
  for (const [header, accepted] of headers) {
    test(`Accept-Encoding ${JSON.stringify(header)} ${accepted ? 'allows' : 'refuses'} gzip`, () => {
      assert.equal(AcceptsGzip(header), accepted);
    });
  }
});

describe('refusals', () => {
  const cases = [
    ['/../secret.txt', 403],
    ['/sub/../../secret.txt', 403],
    ['/%2e%2e/secret.txt', 403],
    ['/%2E%2E/secret.txt', 403],
    ['/..%2fsecret.txt', 403],
    ['/%2e%2e%2fsecret.txt', 403],
    ['/sub%2f..%2f..%2fsecret.txt', 403],
    ['/..%5csecret.txt', 403],
    ['/link-out.txt', 403],
    ['/dir-out/secret.txt', 403],
    ['//etc/passwd', 404],
    ['/%2fetc%2fpasswd', 404],
    ['/missing.js', 404],
    ['/empty/', 404],
    ['/index.html%00.png', 400],
    ['/%zz', 400],
    ['http://127.0.0.1/index.html', 400],
  ];
  for (const [target, status] of cases) {
    test(`${target} is refused with ${status}`, async () => {
      const res = await Get(served.port, target);
      assert.equal(res.status, status);
      assert.ok(!res.body.toString().includes('secret'), 'nothing of the outside file is sent');
    });
  }

  test('methods other than GET and HEAD are refused', async () => {
    const res = await Get(served.port, '/index.html', { method: 'POST' });
    assert.equal(res.status, 405);
    assert.equal(res.headers['allow'], 'GET, HEAD');
  });
});

describe('starting', () => {
  test('port 0 takes a free port and reports it', async () => {
    const other = await StartStaticServer({ root: site.web, host: '127.0.0.1', port: 0 });
    try {
      assert.ok(other.port > 0 && other.port !== served.port);
      assert.equal((await Get(other.port, '/')).status, 200);
    } finally {
      await other.close();
    }
  });

  test('a root that does not exist is an error, not a server', async () => {
    await assert.rejects(StartStaticServer({ root: path.join(site.top, 'nowhere'), host: '127.0.0.1', port: 0 }), /ENOENT/);
  });

  test('a port already taken is an error', async () => {
    await assert.rejects(StartStaticServer({ root: site.web, host: '127.0.0.1', port: served.port }), /EADDRINUSE/);
  });
});
