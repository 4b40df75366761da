// Launches the system's Chromium headless, with WebGL on SwiftShader (no GPU here or in CI).
'use strict';
const puppeteer = require('puppeteer-core');

const EXECUTABLE = process.env.CONE_CHROMIUM || '/usr/bin/chromium';

function flags() {
  const list = [
    '--headless=new',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    '--disable-dev-shm-usage',
    '--no-first-run',
    '--no-default-browser-check',
    '--mute-audio',
  ];
  // Chromium's sandbox refuses to start as root (CI and these machines run as root).
  if (process.getuid && process.getuid() === 0) list.push('--no-sandbox');
  return list;
}

async function launch(options = {}) {
  return puppeteer.launch({
    executablePath: EXECUTABLE,
    headless: true,
    args: flags().concat(options.args || []),
    defaultViewport: null,
    protocolTimeout: 240000,
  });
}

module.exports = {launch, flags};
