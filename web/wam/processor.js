// The WAM plug-in's processor. The SDK turns this function into text and runs
// it in the AudioWorkletGlobalScope, so it imports nothing and closes over
// nothing: the compiled WebAssembly module and the parameter table arrive in
// processorOptions, the SDK's classes from the module scope.
export default function getTonnerell3Processor(moduleId) {
  const { registerProcessor, sampleRate, webAudioModules } = globalThis;
  const scope = webAudioModules.getModuleScope(moduleId);
  // Each instance injects this again; the name is registered once.
  if (scope.Tonnerell3Processor) return;
  const { WamProcessor, WamParameterInfo } = scope;

  class Tonnerell3Processor extends WamProcessor {
    constructor(options) {
      super(options);
      const { module, parameters } = options.processorOptions;
      const x = new WebAssembly.Instance(module, {}).exports;
      x._initialize();
      this.x = x;
      this.table = parameters;
      this.rowOf = Object.fromEntries(parameters.map((p) => [p.symbol, p]));
      this.handle = x.tonnerell3_create(sampleRate);
      this.chunkSize = x.tonnerell3_chunk_size();
      this.chunkPointer = x.malloc(this.chunkSize);
      // inL, inR, outL, outR; no allocation after these, so the views stay valid.
      this.pointers = [0, 1, 2, 3].map(() => x.malloc(4 * 128));
      this.views = this.pointers.map((p) => new Float32Array(x.memory.buffer, p, 128));
    }

    _generateWamParameterInfo() {
      const info = {};
      for (const p of this.table) {
        info[p.symbol] = new WamParameterInfo(p.symbol, {
          type: 'float', label: p.name, defaultValue: p.defaultValue, minValue: p.minValue, maxValue: p.maxValue,
        });
      }
      return info;
    }

    // Every value is stored in the effect as it arrives (a message between
    // render quanta, or an automation event at its slice), limited to 0..1
    // with a non-finite one as the default, and reported as stored. It takes
    // effect from the next slice, without smoothing: the effect's own rule.
    _setParameterValue(update, interpolate) {
      super._setParameterValue(update, interpolate);
      const p = this.rowOf[update.id];
      if (!p) return;
      this.x.tonnerell3_set_parameter(this.handle, p.index, this._parameterState[p.symbol].value);
      this._parameterState[p.symbol].value = this.x.tonnerell3_get_parameter(this.handle, p.index);
    }

    _process(start, end, inputs, outputs) {
      const { x, views, pointers } = this, input = inputs[0], output = outputs[0], n = end - start;
      for (let c = 0; c < 2; ++c) {
        const source = input.length === 0 ? null : input[Math.min(c, input.length - 1)];
        for (let i = 0; i < n; ++i) views[c][i] = source === null ? 0 : source[start + i];
      }
      x.tonnerell3_process(this.handle, pointers[0], pointers[1], pointers[2], pointers[3], n);
      for (let c = 0; c < output.length && c < 2; ++c) for (let i = 0; i < n; ++i) output[c][start + i] = views[2 + c][i];
    }

    // The state: the 12-byte settings chunk.
    _getState() {
      this.x.tonnerell3_get_chunk(this.handle, this.chunkPointer);
      return new Uint8Array(this.x.memory.buffer, this.chunkPointer, this.chunkSize).slice();
    }

    // Restores a settings chunk (Uint8Array, ArrayBuffer or array of bytes;
    // a shorter one changes nothing), or the SDK's own {parameterValues}.
    _setState(state) {
      if (state && state.parameterValues) {
        super._setState(state);
        return;
      }
      const bytes = state instanceof ArrayBuffer ? new Uint8Array(state) : Uint8Array.from(state ?? []);
      const size = Math.min(bytes.length, this.chunkSize);
      new Uint8Array(this.x.memory.buffer, this.chunkPointer, size).set(bytes.subarray(0, size));
      if (this.x.tonnerell3_set_chunk(this.handle, this.chunkPointer, bytes.length) !== 1) return;
      for (const p of this.table) {
        const value = this.x.tonnerell3_get_parameter(this.handle, p.index);
        super._setParameterValue({ id: p.symbol, value, normalized: false }, false);
      }
    }
  }

  scope.Tonnerell3Processor = Tonnerell3Processor;
  registerProcessor(moduleId, Tonnerell3Processor);
}
