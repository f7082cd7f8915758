// A static file server for the browser build: the page, its loader, the
// wasm and the preloaded data, with the types browsers insist on (a wasm
// served as anything but application/wasm cannot be compiled while it
// streams) and gzip for a client that accepts it, the way a production web
// server would send them. Only files inside the served folder are ever
// read: a request whose path climbs out of it, plainly or percent-encoded,
// or that reaches a symbolic link pointing outside, is refused.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const kTypes = new Map([
  ['.html', 'text/html; charset=utf-8'],
  ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'],
  ['.css', 'text/css; charset=utf-8'],
  ['.json', 'application/json'],
  ['.webmanifest', 'application/manifest+json'],
  ['.wasm', 'application/wasm'],
  ['.data', 'application/octet-stream'],
  ['.png', 'image/png'],
  ['.jpg', 'image/jpeg'],
  ['.svg', 'image/svg+xml'],
  ['.ico', 'image/x-icon'],
  ['.txt', 'text/plain; charset=utf-8'],
  ['.map', 'application/json'],
]);

// Already-compressed images gain nothing from gzip; everything else the
// page loads (text, wasm, the packed assets) shrinks well.
const kStoredAsIs = new Set(['.png', '.jpg', '.ico']);

export function ContentTypeFor(filePath) {
  return kTypes.get(path.extname(filePath).toLowerCase()) ?? 'application/octet-stream';
}

// True when the Accept-Encoding header allows gzip (present and not q=0).
export function AcceptsGzip(header) {
  if (!header) return false;
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().split(';');
    const coding = name.trim().toLowerCase();
    if (coding !== 'gzip' && coding !== '*') continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q === undefined || Number(q.slice(2)) > 0) return true;
  }
  return false;
}

// Maps a request target to a file under `rootReal` (the served folder's
// real path). Returns {status} for a refusal, or {file} for a regular file
// that lies inside the folder once every symbolic link is followed.
export function ResolveRequest(rootReal, target) {
  if (typeof target !== 'string' || !target.startsWith('/')) return { status: 400 };
  const rawPath = target.split(/[?#]/, 1)[0];
  let decoded;
  try {
    decoded = decodeURIComponent(rawPath);
  } catch {
    return { status: 400 };
  }
  if (decoded.includes('\0')) return { status: 400 };
  const segments = decoded.split(/[/\\]/);
  if (segments.includes('..')) return { status: 403 };
  let candidate = path.join(rootReal, ...segments.filter((s) => s !== '' && s !== '.'));
  let real;
  try {
    real = fs.realpathSync(candidate);
  } catch {
    return { status: 404 };
  }
  if (!IsInside(rootReal, real)) return { status: 403 };
  let stat = fs.statSync(real);
  if (stat.isDirectory()) {
    candidate = path.join(real, 'index.html');
    try {
      real = fs.realpathSync(candidate);
    } catch {
      return { status: 404 };
    }
    if (!IsInside(rootReal, real)) return { status: 403 };
    stat = fs.statSync(real);
  }
  if (!stat.isFile()) return { status: 404 };
  return { file: real, stat };
}

function IsInside(rootReal, real) {
  return real === rootReal || real.startsWith(rootReal + path.sep);
}

// Compressed bodies are kept per file and rebuilt when the file changes, so
// a page reloaded while a rebuild lands gets the new bytes.
class GzipCache {
  #entries = new Map();

  get(file, stat) {
    const key = `${stat.size}:${stat.mtimeMs}`;
    const hit = this.#entries.get(file);
    if (hit && hit.key === key) return hit.body;
    const body = zlib.gzipSync(fs.readFileSync(file));
    this.#entries.set(file, { key, body });
    return body;
  }
}

function Refuse(res, status) {
  const text = { 400: 'bad request', 403: 'forbidden', 404: 'not found', 405: 'method not allowed' }[status];
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

// Starts serving `root` on host:port (port 0: any free port) and resolves
// to {server, port, close()} once it listens.
export async function StartStaticServer({ root, host = '0.0.0.0', port = 8080 }) {
  const rootReal = fs.realpathSync(root);
  if (!fs.statSync(rootReal).isDirectory()) throw new Error(`${root} is not a folder`);
  const gzipCache = new GzipCache();
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.setHeader('Allow', 'GET, HEAD');
      return Refuse(res, 405);
    }
    const found = ResolveRequest(rootReal, req.url);
    if (found.status) return Refuse(res, found.status);
    const ext = path.extname(found.file).toLowerCase();
    const headers = { 'Content-Type': ContentTypeFor(found.file), 'Cache-Control': 'no-cache' };
    let body;
    try {
      if (!kStoredAsIs.has(ext)) headers['Vary'] = 'Accept-Encoding';
      if (!kStoredAsIs.has(ext) && AcceptsGzip(req.headers['accept-encoding'])) {
        body = gzipCache.get(found.file, found.stat);
        headers['Content-Encoding'] = 'gzip';
      } else {
        body = fs.readFileSync(found.file);
      }
    } catch {
      return Refuse(res, 404);
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  return {
    server,
    port: server.address().port,
    close: () =>
      new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}
