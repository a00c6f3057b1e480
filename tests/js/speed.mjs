// SPDX-License-Identifier: MIT
// node speed.mjs PACKAGE NATIVE [TYPE]: the Node.js package against the
// native library in one run. NATIVE (js_speed_native) times the library's
// calls from C; this script times the package's decode and decodeMany on
// the same values (decodeMany into a new array and into one of its own),
// each the fastest of a few runs, and prints the nanoseconds a value of
// both and their ratio.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [packageDir, native, code = 'sp78'] = process.argv.slice(2);
const { parseType, decodeMany } = await import(pathToFileURL(join(packageDir, 'index.js')).href);

const tableValues = 4096;
const manyValues = 1000000;
const bytes = new Uint8Array(2 * manyValues);
for (let i = 0; i < manyValues; ++i) {
  const raw = Math.imul(i, 40503) & 0xffff;
  bytes[2 * i] = raw >> 8;
  bytes[2 * i + 1] = raw & 0xff;
}
// A key's bytes arrive one read at a time, each in an array of its own.
const table = Array.from({ length: tableValues }, (_, i) => bytes.slice(2 * i, 2 * i + 2));

function bestTime(values, work) {
  let best = Infinity;
  for (let run = 0; run < 7; ++run) {
    const start = process.hrtime.bigint();
    work();
    const took = Number(process.hrtime.bigint() - start) / values;
    best = Math.min(best, took);
  }
  return best;
}

const nativeTimes = Object.fromEntries(
  execFileSync(native, [code], { encoding: 'utf8' })
    .split('\n')
    .filter((line) => line.startsWith('decode'))
    .map((line) => line.split(' '))
    .map(([name, time]) => [name, Number(time)]),
);

const type = parseType(code);
const passes = 250;
let sum = 0;
const one = bestTime(tableValues * passes, () => {
  for (let pass = 0; pass < passes; ++pass) {
    for (let i = 0; i < tableValues; ++i) {
      sum += type.decode(table[i]);
    }
  }
});
const many = bestTime(manyValues, () => {
  sum += decodeMany(type, bytes)[manyValues - 1];
});
const out = new Float32Array(manyValues);
const manyOut = bestTime(manyValues, () => {
  sum += decodeMany(type, bytes, undefined, out)[manyValues - 1];
});

console.log(`${code}, ns a value   package   native   ratio`);
const rows = [
  ['decode', one, 'decode'],
  ['decodeMany', many, 'decodeMany'],
  ['decodeMany, out', manyOut, 'decodeMany'],
];
for (const [name, time, nativeName] of rows) {
  const base = nativeTimes[nativeName];
  console.log(`${name.padEnd(18)} ${time.toFixed(3).padStart(9)} ${base.toFixed(3).padStart(8)} ${(time / base).toFixed(1).padStart(7)}`);
}
console.log(`(sum ${sum})`);
