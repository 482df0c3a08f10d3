// Rendering a whole file offline through the worklet, and the WAV file of
// the result.
import { addProcessor, createEffectNode } from './tonnerell3.js';

// audioBuffer through the effect at values in an OfflineAudioContext at the
// buffer's rate; resolves to the stereo AudioBuffer rendered.
export async function renderOffline(module, audioBuffer, values) {
  const context = new OfflineAudioContext({ numberOfChannels: 2, length: audioBuffer.length, sampleRate: audioBuffer.sampleRate });
  await addProcessor(context);
  const source = new AudioBufferSourceNode(context, { buffer: audioBuffer });
  source.connect(createEffectNode(context, module, values)).connect(context.destination);
  source.start(0);
  return context.startRendering();
}

// A WAV file (32-bit IEEE float, the samples as rendered) of audioBuffer.
export function wavFile(audioBuffer) {
  const channels = audioBuffer.numberOfChannels, frames = audioBuffer.length, dataBytes = 4 * channels * frames;
  const bytes = new ArrayBuffer(58 + dataBytes), view = new DataView(bytes);
  const tag = (at, text) => [...text].forEach((c, i) => view.setUint8(at + i, c.charCodeAt(0)));
  tag(0, 'RIFF');
  view.setUint32(4, bytes.byteLength - 8, true);
  tag(8, 'WAVE');
  tag(12, 'fmt ');
  view.setUint32(16, 18, true);
  view.setUint16(20, 3, true); // WAVE_FORMAT_IEEE_FLOAT
  view.setUint16(22, channels, true);
  view.setUint32(24, audioBuffer.sampleRate, true);
  view.setUint32(28, audioBuffer.sampleRate * 4 * channels, true);
  view.setUint16(32, 4 * channels, true);
  view.setUint16(34, 32, true);
  view.setUint16(36, 0, true);
  tag(38, 'fact');
  view.setUint32(42, 4, true);
  view.setUint32(46, frames, true);
  tag(50, 'data');
  view.setUint32(54, dataBytes, true);
  const data = [...Array(channels).keys()].map((c) => audioBuffer.getChannelData(c));
  for (let i = 0, at = 58; i < frames; ++i) for (let c = 0; c < channels; ++c, at += 4) view.setFloat32(at, data[c][i], true);
  return new Blob([bytes], { type: 'audio/wav' });
}
