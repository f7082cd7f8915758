// Checks the browser build in build/web/: the module is valid WebAssembly
// (node compiles it), every file of the page is there, and the download is
// within its goal. Prints each file's size raw and compressed as a web
// server sends it (gzip -9).
//
//   node scripts/web-check.mjs build/web
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const goalBytes = 8 * 1024 * 1024;
const dir = process.argv[2] ?? 'build/web';
const files = ['index.html', 'firecrew.js', 'firecrew.wasm', 'firecrew.data'];

const missing = files.filter((name) => !existsSync(join(dir, name)));
if (missing.length > 0) {
  console.error(`web-check: ${dir} lacks ${missing.join(', ')}`);
  process.exit(1);
}

const wasm = readFileSync(join(dir, 'firecrew.wasm'));
try {
  await WebAssembly.compile(wasm);
} catch (error) {
  console.error(`web-check: firecrew.wasm is no valid module: ${error.message}`);
  process.exit(1);
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1).padStart(9)} kB`;
const mb = (bytes) => `${(bytes / (1024 * 1024)).toFixed(2)} MB`;
let raw = 0;
let compressed = 0;
for (const name of files) {
  const bytes = readFileSync(join(dir, name));
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  compressed += gz;
  console.log(`web-check: ${name.padEnd(14)} ${kb(bytes.length)} raw ${kb(gz)} gzip -9`);
}
console.log(`web-check: total ${mb(raw)} raw, ${mb(compressed)} gzip -9 (goal: under 8 MB)`);
if (compressed >= goalBytes) {
  console.error('web-check: the page is over its 8 MB download goal');
  process.exit(1);
}
