// Drives a WebAssembly module of the effect's interface the way a page or a
// worklet does: a module instance of its own (so its rand starts afresh),
// one effect instance in it, buffers in its memory. The same class drives
// tonnerell3.wasm (prefix tonnerell3_) and the tests' model module (model_).
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const buildDir = process.env.TONNERELL3_WEB_BUILD ?? fileURLToPath(new URL('../../build/web/', import.meta.url));

// The compiled effect and model modules of the web build.
export const effectModule = new WebAssembly.Module(readFileSync(`${buildDir}/tonnerell3.wasm`));
export const modelModule = new WebAssembly.Module(readFileSync(`${buildDir}/tests/tonnerell3-model.wasm`));

export const kMaxFrames = 4096;

export class WasmEffect {
  // count instances (created in order, as rand draws go) at sampleRate.
  constructor(module, prefix, sampleRate, count = 1) {
    const x = new WebAssembly.Instance(module, {}).exports;
    x._initialize();
    this.x = x;
    this.call = (name, ...args) => x[prefix + name](...args);
    this.handles = Array.from({ length: count }, () => this.call('create', sampleRate));
    this.handle = this.handles[0];
    this.buffers = [0, 1, 2, 3].map(() => x.malloc(8 * kMaxFrames));
    this.chunkPointer = x.malloc(64);
  }

  set(index, value, handle = this.handle) { return this.call('set_parameter', handle, index, value); }

  get(index, handle = this.handle) { return this.call('get_parameter', handle, index); }

  chunk(handle = this.handle) {
    this.call('get_chunk', handle, this.chunkPointer);
    return new Uint8Array(this.x.memory.buffer, this.chunkPointer, 12).slice();
  }

  // Restores bytes (at most 64) as a chunk of size bytes.Length; the call's answer.
  restore(bytes, handle = this.handle) {
    new Uint8Array(this.x.memory.buffer, this.chunkPointer, bytes.length).set(bytes);
    return this.call('set_chunk', handle, this.chunkPointer, bytes.length);
  }

  // One processing call on inL and inR (Float32Arrays: 32-bit path,
  // Float64Arrays: 64-bit path, at most kMaxFrames); outputs start as
  // outFill so that a call that writes nothing shows.
  process(inL, inR, { handle = this.handle, frames = inL.length, outFill = 0 } = {}) {
    const Type = inL.constructor, wide = Type === Float64Array, x = this.x;
    const [pl, pr, ql, qr] = this.buffers, view = (p) => new Type(x.memory.buffer, p, inL.length);
    view(pl).set(inL);
    view(pr).set(inR);
    view(ql).fill(outFill);
    view(qr).fill(outFill);
    this.call(wide ? 'process_double' : 'process', handle, pl, pr, ql, qr, frames);
    return [view(ql).slice(), view(qr).slice()];
  }
}

// The first index where a and b differ in their bits (any NaN equals any
// NaN: wasm leaves NaN payloads open), or -1.
export function firstDifference(a, b) {
  if (a.length !== b.length) return Math.min(a.length, b.length);
  const wide = a.constructor === Float64Array;
  const ai = wide ? new BigUint64Array(a.buffer, a.byteOffset, a.length) : new Uint32Array(a.buffer, a.byteOffset, a.length);
  const bi = wide ? new BigUint64Array(b.buffer, b.byteOffset, b.length) : new Uint32Array(b.buffer, b.byteOffset, b.length);
  for (let i = 0; i < a.length; ++i) if (ai[i] !== bi[i] && !(Number.isNaN(a[i]) && Number.isNaN(b[i]))) return i;
  return -1;
}

// A deterministic test signal of frames frames per channel, as Type
// (Float32Array or Float64Array), from integer arithmetic and exact scaling
// only: a swept sine and noise, with stretches driven past full scale.
export function testSignal(Type, frames, seed = 1) {
  let s = seed >>> 0 || 1;
  const noise = () => {
    s ^= s << 13; s >>>= 0; s ^= s >>> 17; s ^= s << 5; s >>>= 0;
    return s / 4294967296 - 0.5;
  };
  const channels = [new Type(frames), new Type(frames)];
  for (let i = 0; i < frames; ++i) {
    const loud = (i >> 11) % 3 === 2 ? 2.5 : 0.6;
    channels[0][i] = loud * Math.sin(0.0005 * i * i / 64 + 0.01 * i) + 0.2 * noise();
    channels[1][i] = (i % 200 < 100 ? 0.7 : -0.7) * loud + 0.1 * noise();
  }
  return channels;
}
