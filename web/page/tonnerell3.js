// The WebAssembly module on the page's main thread: compiling it once, the
// worklet node built on it, and instances for the response curve and the
// settings chunk. Every URL is relative to this file.
import { parameters } from './parameters.js';

export { identity, parameters } from './parameters.js';

// The compiled module, shared by the page's instances and every worklet node.
export async function compileModule(url = new URL('tonnerell3.wasm', import.meta.url)) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// Loads the worklet processor into context, once per context.
export function addProcessor(context) {
  return context.audioWorklet.addModule(new URL('tonnerell3-processor.js', import.meta.url));
}

// A stereo effect node in context at values ({input, treble, bass}, 0 to 1;
// missing ones at their defaults); a mono source feeds both sides.
export function createEffectNode(context, module, values = {}) {
  const parameterData = {};
  for (const p of parameters) parameterData[p.symbol] = values[p.symbol] ?? p.defaultValue;
  return new AudioWorkletNode(context, 'tonnerell3', {
    numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [2],
    channelCount: 2, channelCountMode: 'explicit', channelInterpretation: 'speakers',
    parameterData, processorOptions: { module },
  });
}

// One instance of the effect on this thread, in a module instance of its own.
export class Effect {
  static kBlock = 4096;

  constructor(module, sampleRate) {
    const x = new WebAssembly.Instance(module, {}).exports;
    x._initialize();
    this.x = x;
    this.handle = x.tonnerell3_create(sampleRate);
    this.chunkPointer = x.malloc(x.tonnerell3_chunk_size());
    this.buffers = [0, 1, 2, 3].map(() => x.malloc(8 * Effect.kBlock));
  }

  // Stores a value (limited to 0..1, a non-finite one the default) by symbol.
  set(symbol, value) {
    const p = parameters.find((q) => q.symbol === symbol);
    if (p) this.x.tonnerell3_set_parameter(this.handle, p.index, value);
  }

  // {input, treble, bass} as stored.
  values() {
    return Object.fromEntries(parameters.map((p) => [p.symbol, this.x.tonnerell3_get_parameter(this.handle, p.index)]));
  }

  // The 12-byte settings chunk.
  chunk() {
    this.x.tonnerell3_get_chunk(this.handle, this.chunkPointer);
    return new Uint8Array(this.x.memory.buffer, this.chunkPointer, this.x.tonnerell3_chunk_size()).slice();
  }

  // Restores the settings from a chunk; false (nothing changed) for one that is too short.
  restoreChunk(bytes) {
    const size = Math.min(bytes.length, this.x.tonnerell3_chunk_size());
    new Uint8Array(this.x.memory.buffer, this.chunkPointer, size).set(bytes.subarray(0, size));
    return this.x.tonnerell3_set_chunk(this.handle, this.chunkPointer, bytes.length) === 1;
  }

  // left and right (Float64Arrays of one length) through the 64-bit path, in
  // blocks of kBlock frames; returns the two outputs.
  processDouble(left, right) {
    const x = this.x, [inL, inR, outL, outR] = this.buffers;
    const out = [new Float64Array(left.length), new Float64Array(left.length)];
    for (let at = 0; at < left.length; at += Effect.kBlock) {
      const n = Math.min(Effect.kBlock, left.length - at);
      const view = (p) => new Float64Array(x.memory.buffer, p, n);
      view(inL).set(left.subarray(at, at + n));
      view(inR).set(right.subarray(at, at + n));
      x.tonnerell3_process_double(this.handle, inL, inR, outL, outR, n);
      out[0].set(view(outL), at);
      out[1].set(view(outR), at);
    }
    return out;
  }

  destroy() {
    for (const p of [...this.buffers, this.chunkPointer]) this.x.free(p);
    this.x.tonnerell3_destroy(this.handle);
  }
}
