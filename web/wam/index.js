// The Web Audio Modules 2 plug-in: the default export is the WebAudioModule
// class hosts load. createInstance(groupId, audioContext[, state]) loads the
// descriptor (the SDK's base class does not), builds the node on the
// WebAssembly module and applies a state when one is given (the base class
// drops it). The state is the 12-byte settings chunk, the one every build
// of Tonnerell3 saves, so a state from a DAW restores here and back.
import { WebAudioModule, WamNode, addFunctionModule } from './sdk/index.js';
import { parameters } from './parameters.js';
import getTonnerell3Processor from './processor.js';

const here = new URL('.', import.meta.url);
let compiled = null;

export default class Tonnerell3Wam extends WebAudioModule {
  _descriptorUrl = new URL('descriptor.json', here).href;

  _guiModuleUrl = new URL('gui.js', here).href;

  async initialize(state) {
    await this._loadDescriptor();
    await super.initialize();
    if (state !== undefined && state !== null) await this.audioNode.setState(state);
    return this;
  }

  async createAudioNode() {
    const context = this.audioContext;
    compiled ??= fetch(new URL('tonnerell3.wasm', here))
      .then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes));
    const [module] = await Promise.all([compiled, WamNode.addModules(context, this.moduleId)]);
    await addFunctionModule(context.audioWorklet, getTonnerell3Processor, this.moduleId);
    const node = new WamNode(this, {
      numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [2],
      channelCount: 2, channelCountMode: 'explicit', channelInterpretation: 'speakers',
      processorOptions: { module, parameters },
    });
    // The processor makes its parameters here and processes from then on.
    await node._initialize();
    return node;
  }
}
