// The AudioWorklet processor 'tonnerell3': the WebAssembly module on each
// render quantum, 32-bit path (dithered), stereo in and out. It takes the
// compiled module as processorOptions.module and is ready once constructed;
// its AudioParams input, treble and bass (k-rate, 0 to 1, default 0.5) are
// read once per quantum. process() allocates nothing: the module's buffers
// and their views are made here, and the module's memory never grows after.
import { parameters } from './parameters.js';

const kQuantum = 128;

class Tonnerell3Processor extends AudioWorkletProcessor {
  static get parameterDescriptors() {
    return parameters.map((p) => ({
      name: p.symbol, defaultValue: p.defaultValue, minValue: p.minValue, maxValue: p.maxValue, automationRate: 'k-rate',
    }));
  }

  constructor(options) {
    super();
    const x = new WebAssembly.Instance(options.processorOptions.module, {}).exports;
    x._initialize();
    this.x = x;
    this.handle = x.tonnerell3_create(sampleRate);
    // inL, inR, outL, outR
    this.pointers = [0, 1, 2, 3].map(() => x.malloc(4 * kQuantum));
    this.views = this.pointers.map((p) => new Float32Array(x.memory.buffer, p, kQuantum));
    this.symbols = parameters.map((p) => p.symbol);
  }

  process(inputs, outputs, values) {
    const { x, handle, pointers, views, symbols } = this;
    const input = inputs[0], output = outputs[0];
    const frames = output[0].length;
    for (let i = 0; i < symbols.length; ++i) x.tonnerell3_set_parameter(handle, i, values[symbols[i]][0]);
    for (let c = 0; c < 2; ++c) {
      // An input with no channel (nothing connected) is silence; a mono one
      // feeds both sides.
      const source = input.length === 0 ? null : input[Math.min(c, input.length - 1)];
      if (source === null) views[c].fill(0);
      else if (frames === kQuantum) views[c].set(source);
      else for (let i = 0; i < frames; ++i) views[c][i] = source[i];
    }
    x.tonnerell3_process(handle, pointers[0], pointers[1], pointers[2], pointers[3], frames);
    for (let c = 0; c < output.length && c < 2; ++c) {
      if (frames === kQuantum) output[c].set(views[2 + c]);
      else for (let i = 0; i < frames; ++i) output[c][i] = views[2 + c][i];
    }
    return true;
  }
}

registerProcessor('tonnerell3', Tonnerell3Processor);
