// The magnitude response at given settings, measured from the module the way
// tonnerell3-render --response measures it: a multi-tone from 20 Hz to
// 20 kHz (or just below half the rate) at a peak of -40 dBFS, 24 points per
// octave on bins of a period, run through a fresh instance for one period
// to settle and measured on the next, left channel, 64-bit path. The period
// is 8192 frames (the tool's is one of at least the rate), short enough to
// redraw while a control moves.
import { Effect } from './tonnerell3.js';

const kPeriod = 8192;

function stimulus(sampleRate) {
  const lastBin = kPeriod / 2 - 1, binWidth = sampleRate / kPeriod, highest = Math.min(20000, sampleRate * 0.45);
  const bins = [];
  const points = Math.ceil(Math.log2(highest / 20) * 24);
  for (let i = 0; i <= points; ++i) {
    const frequency = Math.min(20 * 2 ** (i / 24), highest);
    const bin = Math.min(Math.max(Math.round(frequency / binWidth), 1), lastBin);
    if (bins.length === 0 || bin > bins[bins.length - 1]) bins.push(bin);
  }
  const samples = new Float64Array(kPeriod);
  bins.forEach((bin, k) => {
    const phase = (-Math.PI * k * (k + 1)) / bins.length, step = (2 * Math.PI * bin) / kPeriod;
    for (let n = 0; n < kPeriod; ++n) samples[n] += Math.cos(step * n + phase);
  });
  const largest = samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
  for (let n = 0; n < kPeriod; ++n) samples[n] *= 0.01 / largest;
  return { bins, samples, binWidth };
}

// The amplitude of bin in samples[from, from + kPeriod).
function binAmplitude(samples, from, bin) {
  const w = (2 * Math.PI * bin) / kPeriod, c = 2 * Math.cos(w);
  let s1 = 0, s2 = 0;
  for (let n = 0; n < kPeriod; ++n) {
    const s0 = samples[from + n] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return Math.sqrt(s1 * s1 + s2 * s2 - c * s1 * s2);
}

const stimuli = new Map();

// {frequencies, decibels} of the effect at values ({input, treble, bass}).
export function measureResponse(module, sampleRate, values) {
  if (!stimuli.has(sampleRate)) stimuli.set(sampleRate, stimulus(sampleRate));
  const { bins, samples, binWidth } = stimuli.get(sampleRate);
  const input = new Float64Array(2 * kPeriod);
  input.set(samples, 0);
  input.set(samples, kPeriod);
  const effect = new Effect(module, sampleRate);
  try {
    for (const [symbol, value] of Object.entries(values)) effect.set(symbol, value);
    const [left] = effect.processDouble(input, input);
    return {
      frequencies: bins.map((bin) => bin * binWidth),
      decibels: bins.map((bin) => 20 * Math.log10(binAmplitude(left, kPeriod, bin) / binAmplitude(samples, 0, bin))),
    };
  } finally {
    effect.destroy();
  }
}
