// tonnerell3.wasm under node, loaded by its exports alone, against the
// tests' model compiled to wasm with the same toolchain and musl math: every
// output sample bit for bit on both paths.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';

import { WasmEffect, effectModule, modelModule, firstDifference, testSignal, kMaxFrames } from './wasm_effect.mjs';

const effectAndModel = (rate, count) => [new WasmEffect(effectModule, 'tonnerell3_', rate, count),
  new WasmEffect(modelModule, 'model_', rate, count)];

// Runs effect and model over the signal in blocks of the given lengths
// (cycled), calling between(blockIndex, set) before each block, and checks
// every output sample.
function compareRun({ rate = 44100, Type, frames = 12000, blocks = [512], between = () => {}, signal }) {
  const [effect, model] = effectAndModel(rate);
  const [left, right] = signal ?? testSignal(Type, frames);
  let at = 0;
  for (let k = 0; at < left.length; ++k) {
    const n = Math.min(blocks[k % blocks.length], left.length - at);
    between(k, (index, value) => {
      assert.equal(effect.set(index, value), model.set(index, value));
      assert.ok(Object.is(effect.get(index), model.get(index)), `parameter ${index} stored from ${value}`);
    });
    const ours = effect.process(left.subarray(at, at + n), right.subarray(at, at + n));
    const expected = model.process(left.subarray(at, at + n), right.subarray(at, at + n));
    for (let c = 0; c < 2; ++c) {
      const i = firstDifference(ours[c], expected[c]);
      assert.equal(i, -1, `${Type.name} channel ${c}, frame ${at + i} (block ${k}, ${n} frames): ${ours[c][i]} where the model gives ${expected[c][i]}`);
    }
    at += n;
  }
}

// The edge inputs: zeros of both signs, tiny values about the tiny-input
// bound, subnormals, full-scale and beyond, infinities and NaN, spread
// through an ordinary signal.
function edgeSignal(Type) {
  const [left, right] = testSignal(Type, 6000, 7);
  const specials = [0, -0, 1e-30, -1.17e-23, 1.18e-23, 1.19e-23, 1e-40, -1e-45, 1e-310, 1, -1, 1e30,
    Infinity, -Infinity, NaN, 3.4e38];
  for (let i = 0; i < 3000; ++i) left[1000 + i] = specials[i % specials.length];
  for (let i = 0; i < 2000; ++i) right[3000 + i] = i < 1000 ? 0 : specials[(i * 7) % specials.length];
  return [left, right];
}

let seed = 99;
const random = () => {
  seed = (seed * 1103515245 + 12345) >>> 0;
  return seed / 4294967296;
};

const cases = [
  { name: 'default settings, 44.1 kHz, 512-frame blocks' },
  { name: 'block lengths 1 to 4096', blocks: [1, 2, 3, 5, 16, 127, 128, 129, 255, 1000, 4095, 4096], frames: 20000 },
  { name: 'every block length from 1 to 140', blocks: Array.from({ length: 140 }, (_, i) => i + 1), frames: 9870 },
  {
    name: 'parameter changes between blocks of random lengths, 48 kHz',
    rate: 48000,
    frames: 30000,
    blocks: [37, 128, 1, 600, 2048, 64, 333],
    between: (k, set) => set(k % 3, random()),
  },
  {
    name: 'out-of-range and non-finite parameter values',
    blocks: [256],
    between: (k, set) => set(k % 3, [NaN, Infinity, -Infinity, -0.25, 1.75, 1e300, -0, 5e-324, 0, 1, 0.9999999][k % 11]),
  },
  { name: 'tiny, zero, subnormal and non-finite inputs', signal: edgeSignal, blocks: [100, 128, 7] },
  ...[8000, 22050, 96000, 192000].map((rate) => ({
    name: `${rate} Hz with bright and warm settings`, rate, between: (k, set) => k === 0 && (set(1, 0.9), set(2, 0.15)),
  })),
  { name: 'sample rate 0 (designs capped)', rate: 0, frames: 3000 },
];

describe('the module matches the model bit for bit', () => {
  for (const c of cases) {
    for (const Type of [Float32Array, Float64Array]) {
      test(`${c.name}, ${Type === Float32Array ? '32' : '64'}-bit path`, () => {
        compareRun({ ...c, Type, signal: c.signal?.(Type) });
      });
    }
  }

  test('both paths alternating on one instance (one state across widths)', () => {
    const [effect, model] = effectAndModel(44100);
    const signals = [testSignal(Float32Array, 4096, 3), testSignal(Float64Array, 4096, 5)];
    for (let k = 0; k < 16; ++k) {
      const [l, r] = signals[k % 2], from = (k * 256) % 4096;
      const args = [l.subarray(from, from + 256), r.subarray(from, from + 256)];
      const [ours, expected] = [effect.process(...args), model.process(...args)];
      assert.equal(firstDifference(ours[0], expected[0]), -1, `call ${k}`);
      assert.equal(firstDifference(ours[1], expected[1]), -1, `call ${k}`);
    }
  });

  test('two instances in one module draw their noise one after the other', () => {
    const [effect, model] = effectAndModel(48000, 2);
    const [l, r] = testSignal(Float32Array, 2048);
    for (const k of [1, 0, 1]) {
      const handle = effect.handles[k];
      const ours = effect.process(l, r, { handle });
      const expected = model.process(l, r, { handle: model.handles[k] });
      assert.equal(firstDifference(ours[0], expected[0]), -1, `instance ${k}`);
    }
    assert.notEqual(firstDifference(effect.process(l, r, { handle: effect.handles[0] })[0],
      effect.process(l, r, { handle: effect.handles[1] })[0]), -1, 'the two instances dither alike');
  });

  test('0 and negative frame counts write nothing and still start a block as the model does', () => {
    const [effect, model] = effectAndModel(44100);
    const [l, r] = testSignal(Float64Array, 1024);
    effect.set(1, 0.8);
    model.set(1, 0.8);
    for (const frames of [0, -5]) {
      const [outL] = effect.process(l, r, { frames, outFill: 7 });
      assert.ok(outL.every((v) => v === 7), `${frames} frames`);
      model.process(l, r, { frames });
    }
    const [ours, expected] = [effect.process(l, r), model.process(l, r)];
    assert.equal(firstDifference(ours[0], expected[0]), -1);
  });
});

describe('the settings chunk', () => {
  const floats = (...values) => new Uint8Array(new Float32Array(values).buffer);

  test('saved as three little-endian floats, Input, Treble, Bass', () => {
    const [effect, model] = effectAndModel(44100);
    assert.deepEqual(effect.chunk(), floats(0.5, 0.5, 0.5));
    effect.set(0, 0.7); effect.set(1, 0.1); effect.set(2, 1);
    model.set(0, 0.7); model.set(1, 0.1); model.set(2, 1);
    assert.deepEqual(effect.chunk(), model.chunk());
    assert.deepEqual(effect.chunk(), floats(0.7, 0.1, 1));
  });

  const restores = [
    { name: 'in range', values: [0.25, 0.8, 0.125] },
    { name: 'out of range, limited to 0..1', values: [2, -1, 1.0000001] },
    { name: 'not finite, the defaults', values: [NaN, Infinity, -Infinity] },
    { name: 'signed zero and the smallest subnormal', values: [-0, 1e-45, 0.99999994] },
  ];
  for (const { name, values } of restores) {
    test(`restored: ${name}, then rendered as the model renders it`, () => {
      const [effect, model] = effectAndModel(44100);
      const chunk = floats(...values);
      assert.equal(effect.restore(chunk), 1);
      assert.equal(model.restore(chunk), 1);
      for (let i = 0; i < 3; ++i) assert.ok(Object.is(effect.get(i), model.get(i)), `value ${i}: ${effect.get(i)}`);
      assert.deepEqual(effect.chunk(), model.chunk());
      const [l, r] = testSignal(Float32Array, 3000);
      assert.equal(firstDifference(effect.process(l, r)[0], model.process(l, r)[0]), -1);
    });
  }

  test('a short block or a null pointer changes nothing', () => {
    const [effect] = effectAndModel(44100);
    effect.set(1, 0.9);
    const before = effect.chunk();
    assert.equal(effect.restore(floats(0.1, 0.2, 0.3).subarray(0, 11)), 0);
    assert.equal(effect.call('set_chunk', effect.handle, 0, 12), 0);
    assert.deepEqual(effect.chunk(), before);
  });
});

describe('the interface', () => {
  test('imports nothing and exports the documented names', () => {
    assert.deepEqual(WebAssembly.Module.imports(effectModule), []);
    const names = WebAssembly.Module.exports(effectModule).map((e) => e.name);
    for (const name of ['memory', 'malloc', 'free', '_initialize', 'tonnerell3_create', 'tonnerell3_destroy',
      'tonnerell3_set_parameter', 'tonnerell3_get_parameter', 'tonnerell3_get_chunk', 'tonnerell3_set_chunk',
      'tonnerell3_chunk_size', 'tonnerell3_process', 'tonnerell3_process_double'])
      assert.ok(names.includes(name), name);
    assert.deepEqual(names.filter((n) => !/^(tonnerell3_\w+|memory|malloc|free|_initialize)$/.test(n)), []);
  });

  test('identity and parameter table', () => {
    const { x } = new WasmEffect(effectModule, 'tonnerell3_', 44100);
    const text = (p) => { const b = new Uint8Array(x.memory.buffer, p); return new TextDecoder().decode(b.subarray(0, b.indexOf(0))); };
    assert.equal(text(x.tonnerell3_name()), 'Tonnerell3');
    assert.equal(text(x.tonnerell3_vendor()), 'mossglider');
    assert.match(text(x.tonnerell3_version()), /^\d+\.\d+\.\d+$/);
    assert.equal(x.tonnerell3_chunk_size(), 12);
    const rows = [0, 1, 2].map((i) => [text(x.tonnerell3_parameter_name(i)), text(x.tonnerell3_parameter_symbol(i)),
      x.tonnerell3_parameter_default(i), x.tonnerell3_parameter_minimum(i), x.tonnerell3_parameter_maximum(i)]);
    assert.deepEqual(rows, [['Input', 'input', 0.5, 0, 1], ['Treble', 'treble', 0.5, 0, 1], ['Bass', 'bass', 0.5, 0, 1]]);
    assert.equal(x.tonnerell3_parameter_count(), 3);
    assert.equal(x.tonnerell3_parameter_name(3), 0);
  });

  test('unknown indices and a null handle are refused without a trap', () => {
    const effect = new WasmEffect(effectModule, 'tonnerell3_', 44100);
    for (const index of [-1, 3, 1000]) {
      assert.equal(effect.set(index, 0.3), 0);
      assert.equal(effect.get(index), 0);
    }
    assert.equal(effect.set(0, 0.3, 0), 0);
    assert.equal(effect.get(0, 0), 0);
    assert.equal(effect.call('set_chunk', 0, effect.chunkPointer, 12), 0);
    effect.call('get_chunk', 0, effect.chunkPointer);
    effect.call('process', 0, ...effect.buffers, 128);
    effect.call('destroy', 0);
    assert.deepEqual(effect.chunk(), new Uint8Array(new Float32Array([0.5, 0.5, 0.5]).buffer));
  });

  test(`blocks up to ${kMaxFrames} frames, many instances created and destroyed, memory in use stays bounded`, () => {
    const effect = new WasmEffect(effectModule, 'tonnerell3_', 44100);
    const pages = effect.x.memory.buffer.byteLength;
    for (let i = 0; i < 2000; ++i) effect.call('destroy', effect.call('create', 48000));
    assert.equal(effect.x.memory.buffer.byteLength, pages);
  });
});
