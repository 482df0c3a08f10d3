// Preset files: the 12-byte settings chunk as it stands, or a VST 2.4
// program file (.fxp), big-endian, byte for byte as tonnerell3-render
// --save-preset writes it through the VST 2.4 build: 'CcnK', size, 'FPCh'
// (the chunk form; 'FxCk', the parameter form, is read too), format version
// 1, unique id 'tnlc', the plug-in's version 1, no parameter values (0), a
// 28-byte program name, then the chunk's size and the chunk.
const kUniqueId = 'tnlc';
const kPluginVersion = 1;
const kHeader = 56;
const kChunkSize = 12;

const tagAt = (bytes, at) => String.fromCharCode(...bytes.subarray(at, at + 4));

// A .fxp holding chunk (Uint8Array of 12 bytes) under the program name.
export function fxpFromChunk(chunk, name = 'Default') {
  const bytes = new Uint8Array(kHeader + 4 + chunk.length), view = new DataView(bytes.buffer);
  const put = (at, tag) => bytes.set([...tag].map((c) => c.charCodeAt(0)), at);
  put(0, 'CcnK');
  view.setUint32(4, bytes.length - 8);
  put(8, 'FPCh');
  view.setInt32(12, 1);
  put(16, kUniqueId);
  view.setInt32(20, kPluginVersion);
  view.setInt32(24, 0);
  const ascii = [...name].filter((c) => c.charCodeAt(0) >= 32 && c.charCodeAt(0) < 127).slice(0, 27);
  bytes.set(ascii.map((c) => c.charCodeAt(0)), 28);
  view.setInt32(kHeader, chunk.length);
  bytes.set(chunk, kHeader + 4);
  return bytes;
}

// The settings chunk a preset file holds: a 12-byte file as it is, or the
// chunk of a Tonnerell3 .fxp (its three values, little-endian, for the
// parameter form). Throws an Error saying what is wrong with any other file.
export function chunkFromPresetFile(bytes) {
  if (bytes.length === kChunkSize) return bytes.slice();
  if (bytes.length < kHeader || tagAt(bytes, 0) !== 'CcnK')
    throw new Error(`neither a ${kChunkSize}-byte settings chunk nor a VST 2.4 program file (.fxp)`);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const form = tagAt(bytes, 8), id = tagAt(bytes, 16);
  if (id !== kUniqueId) throw new Error(`a program of another plug-in (unique id '${id}', Tonnerell3's is '${kUniqueId}')`);
  if (form === 'FPCh') {
    const size = view.getInt32(kHeader);
    if (size < kChunkSize || kHeader + 4 + size > bytes.length) throw new Error('the program file ends early (truncated)');
    return bytes.slice(kHeader + 4, kHeader + 4 + kChunkSize);
  }
  if (form === 'FxCk') {
    if (view.getInt32(24) < 3 || bytes.length < kHeader + 12) throw new Error('the program file ends early (truncated)');
    const chunk = new Uint8Array(kChunkSize), out = new DataView(chunk.buffer);
    for (let i = 0; i < 3; ++i) out.setFloat32(4 * i, view.getFloat32(kHeader + 4 * i), true);
    return chunk;
  }
  throw new Error(`not a program ('${form}' where FxCk or FPCh belongs)`);
}
