// The other side of the decode comparison: the same frame bytes through @stomp/stompjs's
// Parser, then the body through TextDecoder and JSON.parse, as a stock STOMP client in
// Node reads a message. Prints "NAME FRAMES_PER_SECOND" for each frame file, the median
// of ROUNDS timed rounds of about SECONDS each.
//
//   node stompjs-decode.mjs ROUNDS SECONDS NAME=FILE...
import { readFileSync } from 'node:fs';
import { Parser } from '@stomp/stompjs';

const [rounds, seconds, ...frames] = process.argv.slice(2);
const decoder = new TextDecoder();
let sink = 0;
const parser = new Parser(
  (frame) => {
    sink += JSON.parse(decoder.decode(frame.binaryBody)).event.length;
  },
  () => {},
);

function rate(bytes) {
  const budget = BigInt(Math.round(Number(seconds) * 1e9));
  let n = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0n;
  while (elapsed < budget) {
    for (let i = 0; i < 1000; ++i) parser.parseChunk(bytes);
    n += 1000;
    elapsed = process.hrtime.bigint() - start;
  }
  return n / (Number(elapsed) / 1e9);
}

for (const arg of frames) {
  const [name, file] = arg.split('=');
  const buffer = readFileSync(file);
  const bytes = buffer.buffer.slice(buffer.byteOffset, buffer.byteOffset + buffer.byteLength);
  rate(bytes); // warm up the JIT
  const rates = [];
  for (let r = 0; r < Number(rounds); ++r) rates.push(rate(bytes));
  rates.sort((a, b) => a - b);
  console.log(`${name} ${rates[Math.floor(rates.length / 2)].toFixed(0)}`);
}
if (sink === 0) console.error('no frame was decoded');
