// The page: a file in, played through the effect with its three controls and
// a bypass, the response curve redrawn as the controls move, the whole file
// rendered offline to a WAV, presets loaded and saved. Everything it loads
// comes from its own folder.
import { compileModule, addProcessor, createEffectNode, Effect, parameters } from './tonnerell3.js';
import { measureResponse } from './response.js';
import { renderOffline, wavFile } from './render.js';
import { chunkFromPresetFile, fxpFromChunk } from './presets.js';

const $ = (id) => document.getElementById(id);
const kDefaultRate = 48000;

const state = {
  module: null,
  settings: null, // an Effect holding the current values, the page's one source of them
  buffer: null, fileName: '',
  context: null, node: null, source: null,
};

function say(text, isError = false) {
  $('status').textContent = text;
  $('status').classList.toggle('error', isError);
}

function values() { return state.settings.values(); }
const shown = (v) => v.toFixed(3);

// One labelled slider per parameter of the table, its value shown beside it.
function buildControls() {
  for (const p of parameters) {
    const row = document.createElement('div');
    row.className = 'control';
    row.innerHTML = `<label for="${p.symbol}">${p.name}</label>
      <input id="${p.symbol}" type="range" min="${p.minValue}" max="${p.maxValue}" step="0.01" value="${p.defaultValue}">
      <output for="${p.symbol}" id="${p.symbol}-value">${shown(p.defaultValue)}</output>`;
    $('controls').append(row);
    row.querySelector('input').addEventListener('input', (e) => setValue(p.symbol, Number(e.target.value)));
  }
}

function setValue(symbol, value) {
  state.settings.set(symbol, value);
  showValues();
}

// Controls, the playing node and the curve at the stored values.
function showValues() {
  const now = values();
  for (const p of parameters) {
    $(p.symbol).value = now[p.symbol];
    $(`${p.symbol}-value`).textContent = shown(now[p.symbol]);
    if (state.node) state.node.parameters.get(p.symbol).setValueAtTime(now[p.symbol], state.node.context.currentTime);
  }
  scheduleCurve();
}

let curvePending = false;
function scheduleCurve() {
  if (curvePending) return;
  curvePending = true;
  requestAnimationFrame(() => {
    curvePending = false;
    drawCurve();
  });
}

// The curve on a log frequency axis, 20 Hz to 20 kHz, -30 to +18 dB.
function drawCurve() {
  const rate = state.buffer ? state.buffer.sampleRate : kDefaultRate;
  const { frequencies, decibels } = measureResponse(state.module, rate, values());
  const canvas = $('curve'), g = canvas.getContext('2d'), w = canvas.width, h = canvas.height;
  const left = 44, bottom = h - 24, top = 10, right = w - 10;
  const x = (f) => left + ((right - left) * Math.log10(f / 20)) / 3;
  const y = (db) => top + ((bottom - top) * (18 - db)) / 48;
  g.clearRect(0, 0, w, h);
  g.font = '12px system-ui, sans-serif';
  g.lineWidth = 1;
  g.strokeStyle = '#e1e5ec';
  g.fillStyle = '#5b6475';
  for (const f of [20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000]) {
    g.beginPath(); g.moveTo(x(f), top); g.lineTo(x(f), bottom); g.stroke();
    g.fillText(f >= 1000 ? `${f / 1000}k` : `${f}`, Math.min(x(f) - 8, w - 26), h - 8);
  }
  for (let db = -30; db <= 18; db += 6) {
    g.strokeStyle = db === 0 ? '#9aa3b5' : '#e1e5ec';
    g.beginPath(); g.moveTo(left, y(db)); g.lineTo(right, y(db)); g.stroke();
    g.fillText(`${db > 0 ? '+' : ''}${db} dB`, 2, y(db) + 4);
  }
  g.save();
  g.beginPath(); g.rect(left, top, right - left, bottom - top); g.clip();
  g.strokeStyle = '#d2462a';
  g.lineWidth = 2.5;
  g.beginPath();
  frequencies.forEach((f, i) => (i === 0 ? g.moveTo(x(f), y(decibels[i])) : g.lineTo(x(f), y(decibels[i]))));
  g.stroke();
  g.restore();
  const lowest = Math.min(...decibels), highest = Math.max(...decibels);
  $('curve-summary').textContent =
    `At ${rate} Hz: from ${lowest.toFixed(1)} dB to ${highest.toFixed(1)} dB between 20 Hz and ${Math.round(frequencies.at(-1))} Hz.`;
  document.body.dataset.curvePoints = String(frequencies.length);
}

// The sample rate a WAV file states, so that it is decoded and rendered at
// its own rate; null for other files (decoded at the default rate).
function wavRate(bytes) {
  const view = new DataView(bytes);
  if (bytes.byteLength < 28 || view.getUint32(0) !== 0x52494646 || view.getUint32(8) !== 0x57415645) return null;
  for (let at = 12; at + 8 <= bytes.byteLength; at += 8 + view.getUint32(at + 4, true) + (view.getUint32(at + 4, true) & 1))
    if (view.getUint32(at) === 0x666d7420 && at + 16 <= bytes.byteLength) return view.getUint32(at + 12, true);
  return null;
}

async function loadFile(file) {
  stop();
  say(`Reading ${file.name} ...`);
  try {
    const bytes = await file.arrayBuffer();
    const rate = wavRate(bytes) ?? kDefaultRate;
    state.buffer = await new OfflineAudioContext(1, 1, rate).decodeAudioData(bytes);
    state.fileName = file.name;
    const b = state.buffer;
    $('file-info').textContent =
      `${file.name}: ${b.duration.toFixed(2)} s, ${b.numberOfChannels === 1 ? 'mono' : `${b.numberOfChannels} channels`}, ${b.sampleRate} Hz`;
    $('play').disabled = false;
    $('render').disabled = false;
    say(`${file.name} loaded. Play it, or render it.`);
    scheduleCurve();
  } catch (e) {
    say(`${file.name} could not be read as audio: ${e.message || e}`, true);
  }
}

function stop() {
  if (state.source) {
    state.source.onended = null;
    state.source.stop();
    state.source.disconnect();
  }
  state.source = null;
  $('play').textContent = 'Play';
}

// Routes the source through the effect, or past it when bypassed.
function route() {
  if (!state.source) return;
  state.source.disconnect();
  state.source.connect($('bypass').checked ? state.context.destination : state.node);
}

async function play() {
  if (state.source) return stop();
  const rate = state.buffer.sampleRate;
  if (!state.context || state.context.sampleRate !== rate) {
    if (state.context) await state.context.close();
    state.context = new AudioContext({ sampleRate: rate });
    await addProcessor(state.context);
    state.node = createEffectNode(state.context, state.module, values());
    state.node.connect(state.context.destination);
  }
  await state.context.resume();
  state.source = new AudioBufferSourceNode(state.context, { buffer: state.buffer });
  state.source.onended = stop;
  route();
  state.source.start();
  $('play').textContent = 'Stop';
}

function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = Object.assign(document.createElement('a'), { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

const baseName = () => (state.fileName || 'tonnerell3').replace(/\.[^.]*$/, '');

async function render() {
  $('render').disabled = true;
  say('Rendering ...');
  try {
    const rendered = await renderOffline(state.module, state.buffer, values());
    download(wavFile(rendered), `${baseName()}-tonnerell3.wav`);
    say(`Rendered ${rendered.duration.toFixed(2)} s into ${baseName()}-tonnerell3.wav (32-bit float).`);
  } catch (e) {
    say(`Rendering failed: ${e.message || e}`, true);
  } finally {
    $('render').disabled = false;
  }
}

async function loadPreset(file) {
  try {
    const chunk = chunkFromPresetFile(new Uint8Array(await file.arrayBuffer()));
    state.settings.restoreChunk(chunk);
    showValues();
    say(`Preset ${file.name} loaded.`);
  } catch (e) {
    say(`${file.name}: ${e.message}`, true);
  }
}

function wireUp() {
  // A file dropped anywhere on the page is loaded, not opened by the browser.
  const zone = $('drop-zone');
  document.addEventListener('dragover', (e) => { e.preventDefault(); zone.classList.add('over'); });
  document.addEventListener('dragleave', (e) => e.relatedTarget === null && zone.classList.remove('over'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    zone.classList.remove('over');
    if (e.dataTransfer.files.length) loadFile(e.dataTransfer.files[0]);
  });
  $('file-input').addEventListener('change', (e) => e.target.files.length && loadFile(e.target.files[0]));
  $('play').addEventListener('click', () => play().catch((e) => say(`Playback failed: ${e.message || e}`, true)));
  $('bypass').addEventListener('change', route);
  $('reset').addEventListener('click', () => {
    for (const p of parameters) state.settings.set(p.symbol, p.defaultValue);
    showValues();
  });
  $('render').addEventListener('click', render);
  $('preset-input').addEventListener('change', (e) => {
    if (e.target.files.length) loadPreset(e.target.files[0]);
    e.target.value = '';
  });
  $('save-fxp').addEventListener('click', () => download(new Blob([fxpFromChunk(state.settings.chunk(), baseName())]), `${baseName()}.fxp`));
  $('save-chunk').addEventListener('click', () => download(new Blob([state.settings.chunk()]), `${baseName()}.chunk`));
}

async function start() {
  try {
    state.module = await compileModule();
    state.settings = new Effect(state.module, kDefaultRate);
    buildControls();
    wireUp();
    drawCurve();
    document.body.dataset.ready = 'true';
  } catch (e) {
    say(`The effect could not be loaded: ${e.message || e}`, true);
    throw e;
  }
}

start();
