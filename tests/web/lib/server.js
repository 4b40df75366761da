// A static file server on 127.0.0.1 for the built site: the page, its wasm (served as
// application/wasm, so the browser compiles it while it streams) and the packed assets.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.scn': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.ico': 'image/x-icon',
};

// Serves `root` (and, under /extra/NAME/, each of `extra`'s folders) on a free port;
// resolves to {url, close()}.
function serve(root, extra = {}) {
  const folders = {'': path.resolve(root)};
  for (const [name, folder] of Object.entries(extra)) folders[name] = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let pathname = decodeURIComponent(url.pathname);
    let base = folders[''];
    const mounted = /^\/extra\/([^/]+)(\/.*)$/.exec(pathname);
    if (mounted && folders[mounted[1]]) {
      base = folders[mounted[1]];
      pathname = mounted[2];
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.resolve(base, '.' + pathname);
    if (!file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      resolve({url: `http://127.0.0.1:${port}/`, close: () => new Promise((done) => server.close(done))});
    });
  });
}

module.exports = {serve};
