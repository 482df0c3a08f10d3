// Debian's Chromium, headless, driven by puppeteer-core, on pages a static
// server of the tests' own serves from 127.0.0.1. Both are ended by their
// process ids, whatever happens.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const kill = (pid) => {
  try { process.kill(pid, 'SIGKILL'); } catch { /* already gone */ }
};

// Serves folder; resolves to { url, stop }.
export function startServer(folder) {
  const child = spawn(process.execPath, [fileURLToPath(new URL('static_server.mjs', import.meta.url)), folder],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/listening (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (found) resolve({ url: found[1], stop: () => kill(child.pid) });
    });
    child.once('exit', (code) => reject(new Error(`the static server ended (${code}) before listening`)));
  });
}

// Chromium from PATH (or TONNERELL3_CHROMIUM); resolves to { browser, stop }.
export async function startBrowser() {
  const executablePath = process.env.TONNERELL3_CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, headless: true, pipe: true, args, defaultViewport: { width: 900, height: 1100 } });
  const pid = browser.process().pid;
  return {
    browser,
    stop: async () => {
      const closed = browser.close().catch(() => {});
      await Promise.race([closed, new Promise((r) => setTimeout(r, 5000))]);
      kill(pid);
    },
  };
}

// A new page whose console errors, page errors and failed requests are
// collected in page.problems, and every URL it asks for in page.requests.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  page.problems = [];
  page.requests = [];
  page.on('request', (r) => page.requests.push(r.url()));
  page.on('console', (m) => m.type() === 'error' && page.problems.push(`console: ${m.text()}`));
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => page.problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => r.status() >= 400 && page.problems.push(`HTTP ${r.status()}: ${r.url()}`));
  await page.goto(url, { waitUntil: 'load' });
  // Samples cross between node and the page as base64 of their bytes.
  await page.evaluate(() => {
    window.base64 = {
      encode(typed) {
        const u = new Uint8Array(typed.buffer, typed.byteOffset, typed.byteLength);
        let s = '';
        for (let i = 0; i < u.length; i += 0x8000) s += String.fromCharCode.apply(null, u.subarray(i, i + 0x8000));
        return btoa(s);
      },
      decode: (text) => new Float32Array(Uint8Array.from(atob(text), (c) => c.charCodeAt(0)).buffer),
    };
  });
  return page;
}

export const toBase64 = (typed) => Buffer.from(typed.buffer, typed.byteOffset, typed.byteLength).toString('base64');
export const fromBase64 = (text, Type = Float32Array) => {
  const bytes = Buffer.from(text, 'base64');
  return new Type(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
};
