// Opens a page of the served site in a fresh tab and keeps every error it reports: console
// errors, uncaught exceptions and failed requests.
'use strict';

async function openPage(browser, url, viewport = {width: 1024, height: 680, deviceScaleFactor: 1}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  const logs = [];
  page.on('console', (message) => {
    logs.push(message.text());
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`exception: ${error.message}`));
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  await page.setViewport(viewport);
  await page.goto(url, {waitUntil: 'load'});
  return {page, context, errors, logs, close: () => context.close()};
}

module.exports = {openPage};
