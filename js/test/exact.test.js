// SPDX-License-Identifier: MIT
// The package gives the native library's answers, bit for bit: every raw
// value of the one- and two-byte types and a sample of the wider ones in
// each order, one at a time and many at once, and encodings at the range
// ends, at ties and between. The answers come from the build's
// js_reference, in the directory SMC_FORMAT_REFERENCE names; without it
// these tests are skipped.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { SmcFormatError, decodeMany, valueTypes } from '../index.js';

const directory = process.env.SMC_FORMAT_REFERENCE;
const skip = directory ? false : 'SMC_FORMAT_REFERENCE names no directory of the native answers';
const orders = [undefined, 'msb', 'lsb'];
const resultNames = ['EXACT', 'ROUNDED', 'CLAMPED', 'NOT_A_NUMBER', 'BAD_FORMAT', 'BAD_SIZE', 'BAD_ORDER', 'BAD_TEXT'];

const typesByCode = new Map(valueTypes().map((type) => [type.code, type]));

function same(a, b) {
  return Object.is(a, b) || (Number.isNaN(a) && Number.isNaN(b));
}

function hex(bytes) {
  return Buffer.from(bytes).toString('hex');
}

function* decodeBlocks() {
  const file = readFileSync(join(directory, 'decode.bin'));
  let at = 0;
  while (at < file.length) {
    const [type, order, size, count] = [0, 1, 2, 3].map((i) => file.readUInt32LE(at + 4 * i));
    at += 16;
    const bytes = file.subarray(at, at + size * count);
    at += size * count;
    const values = new Float64Array(file.buffer.slice(file.byteOffset + at, file.byteOffset + at + 8 * count));
    at += 8 * count;
    yield { type, order, size, count, bytes, values };
  }
}

describe('decoding as the native library does', { skip }, () => {
  test('one value at a time and many at once, every type and order', () => {
    let blocks = 0;
    for (const block of decodeBlocks()) {
      const type = valueTypes()[block.type];
      const order = orders[block.order];
      const name = `${type.code.trimEnd()} ${order ?? 'of the type'}`;
      if (block.size <= 2) {
        assert.equal(block.count, 2 ** (8 * block.size), `${name}: every raw value`);
      }
      const many = decodeMany(type, block.bytes, order);
      for (let i = 0; i < block.count; ++i) {
        const bytes = block.bytes.subarray(i * block.size, (i + 1) * block.size);
        const expected = block.values[i];
        const one = type.decode(bytes, order);
        if (!same(one, expected)) {
          assert.fail(`${name} ${hex(bytes)}: decode gives ${one}, the library ${expected}`);
        }
        const stored = many instanceof Float32Array ? Math.fround(expected) : expected;
        if (!same(many[i], stored) || !same(stored, expected)) {
          assert.fail(`${name} ${hex(bytes)}: decodeMany gives ${many[i]}, the library ${expected}`);
        }
      }
      ++blocks;
    }
    assert.equal(blocks, 3 * valueTypes().length);
  });
});

function encodeCases(file) {
  return readFileSync(join(directory, file), 'utf8')
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => {
      const [code, order, input, result, bytes] = line.split('\t');
      return { type: typesByCode.get(code), order: orders[Number(order)], input, result: resultNames[Number(result)], bytes };
    });
}

// Encodes `value` with and without clamp and checks both against the case.
function checkEncode(entry, value, shown) {
  const { type, order, result, bytes } = entry;
  const name = `${type.code.trimEnd()} ${order ?? 'of the type'} ${shown}`;
  const stored = (clamp) => {
    try {
      return hex(type.encode(value, { order, clamp }));
    } catch (error) {
      if (!(error instanceof SmcFormatError)) {
        throw error;
      }
      return error.code;
    }
  };
  const expectedCode = { NOT_A_NUMBER: 'NOT_A_NUMBER', BAD_TEXT: 'NOT_A_DECIMAL' }[result];
  const clamped = stored(true);
  const unclamped = stored(false);
  const expectedClamped = expectedCode ?? bytes;
  const expectedUnclamped = result === 'CLAMPED' ? 'OUT_OF_RANGE' : expectedClamped;
  if (clamped !== expectedClamped || unclamped !== expectedUnclamped) {
    assert.fail(`${name}: gives ${clamped} (clamped) and ${unclamped}, the library ${result} ${bytes}`);
  }
}

describe('encoding as the native library does', { skip }, () => {
  test('numbers at the ends, at ties and between, every type and order', () => {
    const cases = encodeCases('encode.txt');
    assert.ok(cases.length > 10000);
    const seen = new Set();
    for (const entry of cases) {
      const value = Buffer.from(entry.input, 'hex').readDoubleBE(0);
      checkEncode(entry, value, String(value));
      seen.add(entry.result);
    }
    assert.deepEqual([...seen].sort(), ['CLAMPED', 'EXACT', 'NOT_A_NUMBER', 'ROUNDED']);
  });
});

describe('decimal strings as the native library encodes them', { skip }, () => {
  test('exact decimals, a hair either side of ties, the spellings and what is no decimal', () => {
    const cases = encodeCases('decimal.txt');
    assert.ok(cases.length > 10000);
    const seen = new Set();
    for (const entry of cases) {
      checkEncode(entry, entry.input, JSON.stringify(entry.input));
      seen.add(entry.result);
    }
    assert.deepEqual([...seen].sort(), ['BAD_TEXT', 'CLAMPED', 'EXACT', 'NOT_A_NUMBER', 'ROUNDED']);
  });
});
