// The site in headless Chromium: the page loads clean and draws its curve,
// renders through the AudioWorklet bit for bit as tonnerell3.wasm does in
// node, and the WAM plug-in works in the tests' own minimal WAM host.
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { relative } from 'node:path';

import { startServer, startBrowser, openPage, toBase64, fromBase64 } from './browser.mjs';
import { WasmEffect, effectModule, firstDifference, testSignal } from './wasm_effect.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const buildDir = process.env.TONNERELL3_WEB_BUILD ?? `${root}build/web`;
const site = process.env.TONNERELL3_WEB_SITE ?? `${buildDir}/site`;
let server, chromium;

before(async () => {
  server = await startServer(root);
  chromium = await startBrowser();
});
after(async () => {
  await chromium?.stop();
  server?.stop();
});

const siteUrl = () => new URL(`${relative(root, site)}/`, server.url).href;

// What tonnerell3.wasm gives in node for the 32-bit path in 128-frame render
// quanta at values (by index), with changes[frame] = [index, value] applied
// before the quantum starting at that frame.
function nodeRender(left, right, rate, values, changes = {}) {
  const effect = new WasmEffect(effectModule, 'tonnerell3_', rate);
  values.forEach((v, i) => effect.set(i, v));
  const out = [new Float32Array(left.length), new Float32Array(left.length)];
  for (let at = 0; at < left.length; at += 128) {
    for (const [index, value] of changes[at] ?? []) effect.set(index, value);
    const n = Math.min(128, left.length - at);
    const [l, r] = effect.process(left.subarray(at, at + n), right.subarray(at, at + n));
    out[0].set(l, at);
    out[1].set(r, at);
  }
  return out;
}

function assertSameBits(ours, expected, what) {
  for (let c = 0; c < 2; ++c) {
    const i = firstDifference(ours[c], expected[c]);
    assert.equal(i, -1, `${what}, channel ${c}, frame ${i}: ${ours[c][i]} where node gives ${expected[c][i]}`);
  }
}

// A 32-bit float WAV of two channels, and the channels of one.
function floatWav(left, right, rate) {
  const data = Buffer.alloc(8 * left.length);
  for (let i = 0; i < left.length; ++i) { data.writeFloatLE(left[i], 8 * i); data.writeFloatLE(right[i], 8 * i + 4); }
  const head = Buffer.alloc(44);
  head.write('RIFF', 0); head.writeUInt32LE(36 + data.length, 4); head.write('WAVEfmt ', 8);
  head.writeUInt32LE(16, 16); head.writeUInt16LE(3, 20); head.writeUInt16LE(2, 22); head.writeUInt32LE(rate, 24);
  head.writeUInt32LE(8 * rate, 28); head.writeUInt16LE(8, 32); head.writeUInt16LE(32, 34);
  head.write('data', 36); head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]);
}
function wavChannels(bytes) {
  assert.equal(bytes.toString('latin1', 0, 4), 'RIFF');
  let at = 12, format, channels;
  for (;;) {
    const id = bytes.toString('latin1', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') [format, channels] = [bytes.readUInt16LE(at + 8), bytes.readUInt16LE(at + 10)];
    if (id === 'data') {
      assert.equal(format, 3, 'IEEE float samples');
      const frames = size / (4 * channels), out = [new Float32Array(frames), new Float32Array(frames)];
      for (let i = 0; i < frames; ++i) for (let c = 0; c < 2; ++c) out[c][i] = bytes.readFloatLE(at + 8 + 4 * (channels * i + c));
      return out;
    }
    at += 8 + size + (size & 1);
  }
}

describe('the page', () => {
  let page;
  before(async () => {
    page = await openPage(chromium.browser, `${siteUrl()}index.html`);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  });
  after(async () => page?.close());

  test('loads with no console error and shows the three labelled controls and the curve', async () => {
    const shown = await page.evaluate(() => ({
      controls: [...document.querySelectorAll('#controls input[type=range]')].map((input) => ({
        label: document.querySelector(`label[for="${input.id}"]`)?.textContent,
        value: input.value,
        shown: document.getElementById(`${input.id}-value`)?.textContent,
        min: input.min, max: input.max,
      })),
      curvePoints: Number(document.body.dataset.curvePoints),
      summary: document.getElementById('curve-summary').textContent,
    }));
    assert.deepEqual(shown.controls.map((c) => [c.label, c.value, c.shown, c.min, c.max]), [
      ['Input', '0.5', '0.500', '0', '1'], ['Treble', '0.5', '0.500', '0', '1'], ['Bass', '0.5', '0.500', '0', '1']]);
    assert.ok(shown.curvePoints > 150, `${shown.curvePoints} points on the curve`);
    // Flat at the defaults: the bands sum back to the input.
    const [low, high] = shown.summary.match(/-?\d+\.\d dB/g).map(parseFloat);
    assert.ok(Math.abs(low) <= 0.1 && Math.abs(high) <= 0.1, shown.summary);
    assert.deepEqual(page.problems, []);
    // Nothing from anywhere but the page's own folder.
    assert.deepEqual(page.requests.filter((url) => !url.startsWith(siteUrl()) && !/^(data|blob):/.test(url)), []);
  });

  test('a control moved by keyboard shows its value and redraws the curve', async () => {
    await page.focus('#treble');
    for (let i = 0; i < 30; ++i) await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => document.getElementById('treble-value').textContent === '0.800');
    await page.waitForFunction(() => !/to 0\.0 dB/.test(document.getElementById('curve-summary').textContent));
    const summary = await page.$eval('#curve-summary', (e) => e.textContent);
    const high = parseFloat(summary.match(/to (-?\d+\.\d) dB/)[1]);
    assert.ok(high > 6, `treble 0.8 lifts the top: ${summary}`);
    assert.deepEqual(page.problems, []);
  });

  test('a screenshot shows the controls and the curve', async () => {
    const shot = await page.screenshot({ fullPage: true, encoding: 'base64' });
    mkdirSync(`${buildDir}/screenshots`, { recursive: true });
    writeFileSync(`${buildDir}/screenshots/page.png`, Buffer.from(shot, 'base64'));
    // The picture itself, read back pixel by pixel in the page.
    const seen = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height });
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      const box = (e) => { const r = e.getBoundingClientRect(); return [r.left + scrollX, r.top + scrollY, r.width, r.height].map(Math.round); };
      const count = (element, test) => {
        const [x, y, w, h] = box(element), d = g.getImageData(x, y, w, h).data;
        let n = 0;
        for (let i = 0; i < d.length; i += 4) n += test(d[i], d[i + 1], d[i + 2]) ? 1 : 0;
        return n;
      };
      const curveRed = (r, gr, b) => r > 180 && gr < 120 && b < 100;
      const notWhite = (r, gr, b) => r + gr + b < 600;
      return {
        curve: count(document.getElementById('curve'), curveRed),
        sliders: [...document.querySelectorAll('#controls .control')].map((row) => count(row, notWhite)),
        buttons: ['play', 'render', 'save-fxp'].map((id) => count(document.getElementById(id), notWhite)),
      };
    }, shot);
    assert.ok(seen.curve > 1000, `${seen.curve} pixels of the curve`);
    for (const n of [...seen.sliders, ...seen.buttons]) assert.ok(n > 100, JSON.stringify(seen));
  });

  test('an offline render through the AudioWorklet equals node bit for bit', async () => {
    const rate = 48000, [left, right] = testSignal(Float32Array, 72000 + 77, 11);
    const values = [0.6, 0.8, 0.3];
    const [l, r] = await page.evaluate(async (inL, inR, rate, values) => {
      const base = location.href;
      const { compileModule } = await import(new URL('tonnerell3.js', base));
      const { renderOffline } = await import(new URL('render.js', base));
      const [a, b] = [base64.decode(inL), base64.decode(inR)];
      const buffer = new AudioBuffer({ numberOfChannels: 2, length: a.length, sampleRate: rate });
      buffer.copyToChannel(a, 0);
      buffer.copyToChannel(b, 1);
      const out = await renderOffline(await compileModule(), buffer, { input: values[0], treble: values[1], bass: values[2] });
      return [base64.encode(out.getChannelData(0)), base64.encode(out.getChannelData(1))];
    }, toBase64(left), toBase64(right), rate, values);
    assertSameBits([fromBase64(l), fromBase64(r)], nodeRender(left, right, rate, values), 'AudioWorklet render');
    assert.deepEqual(page.problems, []);
  });

  test('the worklet node: AudioParams input, treble and bass (k-rate, 0 to 1, default 0.5), automation from its quantum on', async () => {
    const rate = 44100, [left, right] = testSignal(Float32Array, 128 * 120, 13), changeAt = 128 * 50;
    const seen = await page.evaluate(async (inL, inR, rate, changeAt) => {
      const { compileModule, addProcessor, createEffectNode } = await import(new URL('tonnerell3.js', location.href));
      const [a, b] = [base64.decode(inL), base64.decode(inR)];
      const context = new OfflineAudioContext({ numberOfChannels: 2, length: a.length, sampleRate: rate });
      await addProcessor(context);
      const node = createEffectNode(context, await compileModule(), { input: 0.6 });
      const params = [...node.parameters].map(([name, p]) => [name, p.automationRate, p.defaultValue, p.minValue, p.maxValue, p.value]);
      node.parameters.get('treble').setValueAtTime(0.2, changeAt / rate);
      const buffer = new AudioBuffer({ numberOfChannels: 2, length: a.length, sampleRate: rate });
      buffer.copyToChannel(a, 0);
      buffer.copyToChannel(b, 1);
      const source = new AudioBufferSourceNode(context, { buffer });
      source.connect(node).connect(context.destination);
      source.start(0);
      const out = await context.startRendering();
      return { params, out: [base64.encode(out.getChannelData(0)), base64.encode(out.getChannelData(1))] };
    }, toBase64(left), toBase64(right), rate, changeAt);
    assert.deepEqual(seen.params, [['input', 'k-rate', 0.5, 0, 1, Math.fround(0.6)], ['treble', 'k-rate', 0.5, 0, 1, 0.5],
      ['bass', 'k-rate', 0.5, 0, 1, 0.5]]);
    const expected = nodeRender(left, right, rate, [0.6, 0.5, 0.5], { [changeAt]: [[1, 0.2]] });
    assertSameBits(seen.out.map((b) => fromBase64(b)), expected, 'automated AudioWorklet render');
    assert.deepEqual(page.problems, []);
  });

  test('a file picked on the page renders to a WAV file equal to node bit for bit', async () => {
    const rate = 44100, [left, right] = testSignal(Float32Array, 30000, 5);
    const input = `${buildDir}/screenshots/input.wav`;
    writeFileSync(input, floatWav(left, right, rate));
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'deny' });
    await page.evaluate(() => {
      window.downloads = [];
      const make = URL.createObjectURL;
      URL.createObjectURL = (blob) => (window.downloads.push(blob), make.call(URL, blob));
    });
    await (await page.$('#file-input')).uploadFile(input);
    await page.waitForFunction(() => !document.getElementById('render').disabled);
    await page.click('#render');
    await page.waitForFunction(() => /^Rendered/.test(document.getElementById('status').textContent), { timeout: 20000 });
    const wav = await page.evaluate(async () => {
      return base64.encode(new Uint8Array(await window.downloads.at(-1).arrayBuffer()));
    });
    const expected = nodeRender(left, right, rate, [0.5, Math.fround(0.8), 0.5]);
    assertSameBits(wavChannels(Buffer.from(wav, 'base64')), expected, 'rendered WAV');
    assert.deepEqual(page.problems, []);
  });

  test('plays the file through the effect, bypassed and not, and stops', async () => {
    await page.click('#play');
    await page.waitForFunction(() => document.getElementById('play').textContent === 'Stop');
    await page.click('#bypass');
    await page.click('#bypass');
    await page.click('#play');
    await page.waitForFunction(() => document.getElementById('play').textContent === 'Play');
    assert.deepEqual(page.problems, []);
  });

  test('presets: .fxp of both forms and 12-byte chunks load; .fxp and chunk saved as hosts save them', async () => {
    // The program file layout, big-endian, written here from its description
    // with the fields tonnerell3-render writes (plug-in version 1; 0 values
    // in the chunk form).
    const fxp = (form, id, body) => {
      const head = Buffer.alloc(56);
      head.write('CcnK', 0); head.writeUInt32BE(48 + body.length, 4); head.write(form, 8); head.writeInt32BE(1, 12);
      head.write(id, 16); head.writeInt32BE(1, 20); head.writeInt32BE(form === 'FxCk' ? 3 : 0, 24); head.write('input', 28);
      return Buffer.concat([head, body]);
    };
    const le = (...v) => Buffer.from(new Float32Array(v).buffer);
    const be = (...v) => { const b = Buffer.alloc(4 * v.length); v.forEach((x, i) => b.writeFloatBE(x, 4 * i)); return b; };
    const chunkForm = fxp('FPCh', 'tnlc', Buffer.concat([Buffer.from([0, 0, 0, 12]), le(0.25, 0.75, 0.125)]));
    const files = [
      ['chunk-form.fxp', chunkForm, ['0.250', '0.750', '0.125']],
      ['parameter-form.fxp', fxp('FxCk', 'tnlc', be(0.5, 0.25, 2)), ['0.500', '0.250', '1.000']],
      ['settings.chunk', le(NaN, 0.9, 0.1), ['0.500', '0.900', '0.100']],
      ['other-plugin.fxp', fxp('FPCh', 'abcd', Buffer.concat([Buffer.from([0, 0, 0, 12]), le(1, 1, 1)])), ['0.500', '0.900', '0.100']],
    ];
    for (const [name, bytes, shown] of files) {
      const path = `${buildDir}/screenshots/${name}`;
      writeFileSync(path, bytes);
      await (await page.$('#preset-input')).uploadFile(path);
      await page.waitForFunction((name) => document.getElementById('status').textContent.includes(name), {}, name);
      const now = await page.$$eval('#controls output', (outputs) => outputs.map((o) => o.textContent));
      assert.deepEqual(now, shown, name);
    }
    assert.match(await page.$eval('#status', (e) => e.textContent), /another plug-in .*'abcd'/);
    page.problems.length = 0;
    await (await page.$('#preset-input')).uploadFile(`${buildDir}/screenshots/chunk-form.fxp`);
    await page.waitForFunction(() => /chunk-form.fxp loaded/.test(document.getElementById('status').textContent));
    const saved = await page.evaluate(async () => {
      const before = window.downloads.length;
      document.getElementById('save-fxp').click();
      document.getElementById('save-chunk').click();
      return Promise.all(window.downloads.slice(before).map(async (blob) => [...new Uint8Array(await blob.arrayBuffer())]));
    });
    assert.deepEqual(saved, [[...chunkForm], [...le(0.25, 0.75, 0.125)]]);
    assert.deepEqual(page.problems, []);
  });

  test('a file dropped anywhere on the page is loaded at its own rate', async () => {
    const [left, right] = testSignal(Float32Array, 4410, 9);
    await page.evaluate((wav) => {
      const data = new DataTransfer();
      data.items.add(new File([Uint8Array.from(atob(wav), (c) => c.charCodeAt(0))], 'dropped.wav', { type: 'audio/wav' }));
      document.getElementById('curve').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, floatWav(left, right, 22050).toString('base64'));
    await page.waitForFunction(() => /^dropped\.wav: 0\.20 s, 2 channels, 22050 Hz$/.test(document.getElementById('file-info').textContent));
    await page.waitForFunction(() => /^At 22050 Hz/.test(document.getElementById('curve-summary').textContent));
    assert.deepEqual(page.problems, []);
  });
});

describe('the WAM plug-in in a minimal WAM host', () => {
  let page;
  const rate = 44100, frames = 128 * 200;
  const floats = (...v) => [...new Uint8Array(new Float32Array(v).buffer)];
  before(async () => {
    page = await openPage(chromium.browser, new URL('tests/web/wam_host/index.html', server.url).href);
    await page.waitForFunction(() => typeof window.openPlugin === 'function');
  });
  after(async () => page?.close());
  const call = (fn, ...args) => page.evaluate(fn, ...args);

  test('loads from createInstance(groupId, context) with its own descriptor and parameters', async () => {
    const opened = await call((url, n, r) => window.openPlugin(url, n, r), `${siteUrl()}wam/index.js`, frames, rate);
    assert.equal(opened.moduleId, 'com.mossglider.tonnerell3');
    const { name, vendor, version, identifier } = opened.descriptor;
    assert.deepEqual({ name, vendor, identifier }, { name: 'Tonnerell3', vendor: 'mossglider', identifier: 'com.mossglider.tonnerell3' });
    assert.match(version, /^\d+\.\d+\.\d+$/);
    const info = await call(() => window.plugin.wam.audioNode.getParameterInfo());
    assert.deepEqual(Object.values(info).map((p) => [p.id, p.label, p.type, p.defaultValue, p.minValue, p.maxValue]), [
      ['input', 'Input', 'float', 0.5, 0, 1], ['treble', 'Treble', 'float', 0.5, 0, 1], ['bass', 'Bass', 'float', 0.5, 0, 1]]);
    const gui = await call(() => [...window.plugin.gui.querySelectorAll('input[type=range]')].map((i) => [i.labels[0]?.textContent, i.value]));
    assert.deepEqual(gui, [['Input', '0.5'], ['Treble', '0.5'], ['Bass', '0.5']]);
    await page.screenshot({ path: `${buildDir}/screenshots/wam-host.png` });
    assert.deepEqual(page.problems, []);
  });

  test('values and state: stored as the effect stores them, the state is the 12-byte chunk', async () => {
    const result = await call(async (chunk) => {
      const node = window.plugin.wam.audioNode, values = async () => Object.values(await node.getParameterValues(false)).map((v) => v.value);
      const seen = { initial: await values(), initialState: [...(await node.getState())] };
      await node.setParameterValues({ treble: { id: 'treble', value: 0.7, normalized: false }, bass: { id: 'bass', value: 1.5, normalized: false } });
      seen.set = await values();
      seen.state = [...(await node.getState())];
      await node.setState(new Uint8Array(chunk));
      seen.restored = await values();
      await node.setParameterValues({ input: { id: 'input', value: NaN, normalized: false } });
      seen.notFinite = await values();
      return seen;
    }, floats(0.25, 2, -Infinity));
    assert.deepEqual(result.initial, [0.5, 0.5, 0.5]);
    assert.deepEqual(result.initialState, floats(0.5, 0.5, 0.5));
    assert.deepEqual(result.set, [0.5, Math.fround(0.7), 1]);
    assert.deepEqual(result.state, floats(0.5, 0.7, 1));
    assert.deepEqual(result.restored, [0.25, 1, 0.5]);
    assert.deepEqual(result.notFinite, [0.5, 1, 0.5]);
    // The GUI follows what the host set.
    await page.waitForFunction(() => [...window.plugin.gui.querySelectorAll('output')].map((o) => o.textContent).join() === '0.500,1.000,0.500');
  });

  test('renders as node does, a value set during the render taking effect from the next block', async () => {
    const [left, right] = testSignal(Float32Array, frames, 21), changeAt = 128 * 77;
    const [l, r] = await call(async (inL, inR, changeAt) => {
      const { context, wam } = window.plugin, node = wam.audioNode;
      const set = (values) => node.setParameterValues(Object.fromEntries(Object.entries(values).map(([id, value]) => [id, { id, value, normalized: false }])));
      await set({ input: 0.55, treble: 0.8, bass: 0.3 });
      const [a, b] = [base64.decode(inL), base64.decode(inR)];
      const buffer = new AudioBuffer({ numberOfChannels: 2, length: a.length, sampleRate: context.sampleRate });
      buffer.copyToChannel(a, 0);
      buffer.copyToChannel(b, 1);
      const source = new AudioBufferSourceNode(context, { buffer });
      source.connect(node).connect(context.destination);
      source.start(0);
      context.suspend(changeAt / context.sampleRate).then(async () => {
        await set({ bass: 0.9 });
        await context.resume();
      });
      const out = await context.startRendering();
      return [base64.encode(out.getChannelData(0)), base64.encode(out.getChannelData(1))];
    }, toBase64(left), toBase64(right), changeAt);
    const expected = nodeRender(left, right, rate, [0.55, 0.8, 0.3], { [changeAt]: [[2, 0.9]] });
    assertSameBits([fromBase64(l), fromBase64(r)], expected, 'WAM render');
    assert.deepEqual(page.problems, []);
  });

  test('an initial state given to createInstance is applied', async () => {
    const values = await call(async (url, chunk) => {
      const { default: Plugin } = await import(url);
      const context = new OfflineAudioContext({ numberOfChannels: 2, length: 128, sampleRate: 48000 });
      const sdk = await import('../../../web/node_modules/@webaudiomodules/sdk/dist/index.js');
      const [groupId] = await sdk.initializeWamHost(context);
      const wam = await Plugin.createInstance(groupId, context, new Uint8Array(chunk));
      return Object.values(await wam.audioNode.getParameterValues(false)).map((v) => v.value);
    }, `${siteUrl()}wam/index.js`, floats(0.125, 0.75, 0));
    assert.deepEqual(values, [0.125, 0.75, 0]);
    assert.deepEqual(page.problems, []);
  });
});
