// node describe.mjs MODULE.wasm OUT_FOLDER: writes the files that describe
// the effect to pages and hosts, read from the built module's own identity
// and parameter table (so the table is declared once, in the core):
//   OUT_FOLDER/parameters.js         the table and identity as an ES module
//   OUT_FOLDER/wam/descriptor.json   the WAM 2 plug-in's descriptor
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [wasmPath, outFolder] = process.argv.slice(2);
const { instance } = await WebAssembly.instantiate(readFileSync(wasmPath), {});
const x = instance.exports;
x._initialize();
const text = (pointer) => {
  const bytes = new Uint8Array(x.memory.buffer, pointer);
  return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
};
const identity = { name: text(x.tonnerell3_name()), vendor: text(x.tonnerell3_vendor()), version: text(x.tonnerell3_version()) };
const parameters = [];
for (let index = 0; index < x.tonnerell3_parameter_count(); ++index) {
  parameters.push({
    index,
    name: text(x.tonnerell3_parameter_name(index)),
    symbol: text(x.tonnerell3_parameter_symbol(index)),
    defaultValue: x.tonnerell3_parameter_default(index),
    minValue: x.tonnerell3_parameter_minimum(index),
    maxValue: x.tonnerell3_parameter_maximum(index),
  });
}

writeFileSync(join(outFolder, 'parameters.js'), `// Generated from tonnerell3.wasm's identity and parameter table; do not edit.
export const identity = ${JSON.stringify(identity)};
export const parameters = ${JSON.stringify(parameters, null, 1)};
`);

mkdirSync(join(outFolder, 'wam'), { recursive: true });
const descriptor = {
  identifier: `com.${identity.vendor}.${identity.name.toLowerCase()}`,
  name: identity.name,
  vendor: identity.vendor,
  version: identity.version,
  apiVersion: '2.0.0-alpha.6',
  description: 'Stereo tone control: input gain into a gentle sine saturator, treble and bass bands, arcsine output shaper',
  thumbnail: '',
  keywords: ['tone', 'equalizer', 'treble', 'bass', 'stereo'],
  isInstrument: false,
  website: '',
  hasAudioInput: true, hasAudioOutput: true,
  hasAutomationInput: true, hasAutomationOutput: false,
  hasMidiInput: false, hasMidiOutput: false, hasMpeInput: false, hasMpeOutput: false,
  hasOscInput: false, hasOscOutput: false, hasSysexInput: false, hasSysexOutput: false,
};
writeFileSync(join(outFolder, 'wam', 'descriptor.json'), JSON.stringify(descriptor, null, 2) + '\n');
