#!/usr/bin/env node
// Serves the browser build (build/web/ unless --root says otherwise) so a
// phone on the same network can play it: listens on every interface by
// default and prints the addresses to open.
//   node scripts/serve-web.mjs [--root DIR] [--host ADDRESS] [--port N]
// --port 0 takes any free port; the address printed names the one taken.
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { StartStaticServer } from './web/static_server.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

function ParseArguments(argv) {
  const options = { root: path.join(repo, 'build', 'web'), host: '0.0.0.0', port: 8080 };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i];
    const value = argv[i + 1];
    if (!['--root', '--host', '--port'].includes(name)) throw new Error(`unknown argument "${name}"`);
    if (value === undefined) throw new Error(`${name} needs a value`);
    ++i;
    if (name === '--root') options.root = path.resolve(value);
    if (name === '--host') options.host = value;
    if (name === '--port') {
      if (!/^\d+$/.test(value) || Number(value) > 65535) throw new Error(`--port wants 0..65535, not "${value}"`);
      options.port = Number(value);
    }
  }
  return options;
}

// The IPv4 addresses other machines on the network can reach this one by.
function LanAddresses() {
  return Object.values(os.networkInterfaces())
    .flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal)
    .map((a) => a.address);
}

function UrlsFor(host, port) {
  if (host === '0.0.0.0' || host === '::') {
    return [...LanAddresses().map((a) => `http://${a}:${port}/`), `http://localhost:${port}/`];
  }
  return [`http://${host.includes(':') ? `[${host}]` : host}:${port}/`];
}

async function Main() {
  let options;
  try {
    options = ParseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`serve-web: ${error.message}`);
    process.exit(2);
  }
  let served;
  try {
    served = await StartStaticServer(options);
  } catch (error) {
    const reason = error.code === 'ENOENT' ? `no folder ${options.root} (run make web first)` : error.message;
    console.error(`serve-web: ${reason}`);
    process.exit(1);
  }
  console.log(`serving ${path.relative(process.cwd(), options.root) || '.'} at:`);
  for (const url of UrlsFor(options.host, served.port)) console.log(`  ${url}`);
  console.log('open one of these on a phone on the same network; Ctrl-C stops');
  const stop = () => served.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

Main();
