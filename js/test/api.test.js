// SPDX-License-Identifier: MIT
// The package as its users call it: the types and their facts, the byte
// orders, and every error with its code and message.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import { runInNewContext } from 'node:vm';

import {
  SmcFormatError,
  decodeMany,
  fpe2ToRpm,
  parseType,
  ready,
  sp78ToCelsius,
  typeFromFourcc,
  valueTypes,
} from '../index.js';

function throwsSmc(call, code, message) {
  assert.throws(call, (error) => {
    assert.ok(error instanceof SmcFormatError, `${error} is an SmcFormatError`);
    assert.ok(error instanceof Error);
    assert.equal(error.name, 'SmcFormatError');
    assert.equal(error.code, code);
    assert.equal(error.message, message);
    return true;
  });
}

describe('types', () => {
  test('ready has settled and every type is listed once, in the library order', async () => {
    await ready;
    const codes = valueTypes().map((type) => type.code);
    assert.equal(codes.length, 40);
    assert.equal(new Set(codes).size, 40);
    assert.deepEqual(codes.slice(0, 2), ['fp1f', 'fp2e']);
    assert.deepEqual(codes.slice(29, 40), ['spe1', 'spf0', 'ui8 ', 'ui16', 'ui32', 'si8 ', 'si16', 'si32', 'flag', 'flt ', 'ioft']);
    for (const type of valueTypes()) {
      assert.equal(type.code.length, 4);
      assert.equal(parseType(type.code), type);
      assert.equal(parseType(type.code.trimEnd()), type);
      assert.equal(typeFromFourcc(type.fourcc), type);
      assert.ok(Object.isFrozen(type));
    }
  });

  // The facts of a few types that differ in every one of them.
  const facts = [
    ['sp78', { size: 2, signed: true, fixedPoint: true, min: -128, max: 127.99609375, resolution: 2 ** -8, fractionBits: 8, byteOrder: 'msb', fourcc: 0x73703738 }],
    ['fpe2', { size: 2, signed: false, fixedPoint: true, min: 0, max: 16383.75, resolution: 0.25, fractionBits: 2, byteOrder: 'msb', fourcc: 0x66706532 }],
    ['flt ', { size: 4, signed: true, fixedPoint: false, min: -3.4028234663852886e38, max: 3.4028234663852886e38, resolution: 0, fractionBits: 0, byteOrder: 'lsb', fourcc: 0x666c7420 }],
    ['ioft', { size: 8, signed: true, fixedPoint: false, min: -(2 ** 47), max: 2 ** 47 - 2 ** -6, resolution: 2 ** -16, fractionBits: 16, byteOrder: 'lsb', fourcc: 0x696f6674 }],
    ['ui8 ', { size: 1, signed: false, fixedPoint: false, min: 0, max: 255, resolution: 1, fractionBits: 0, byteOrder: 'msb', fourcc: 0x75693820 }],
    ['si32', { size: 4, signed: true, fixedPoint: false, min: -(2 ** 31), max: 2 ** 31 - 1, resolution: 1, byteOrder: 'msb', fourcc: 0x73693332 }],
    ['flag', { size: 1, signed: false, fixedPoint: false, min: 0, max: 1, resolution: 1, byteOrder: 'msb', fourcc: 0x666c6167 }],
  ];
  for (const [code, expected] of facts) {
    test(`the facts of ${code.trimEnd()}`, () => {
      const type = parseType(code);
      assert.equal(type.code, code);
      assert.equal(String(type), code);
      for (const [fact, value] of Object.entries(expected)) {
        assert.equal(type[fact], value, fact);
      }
      assert.deepEqual(type.range, [expected.min, expected.max]);
    });
  }

  test('codes that are no type', () => {
    for (const code of ['sp88', 'SP78', 'flt  ', ' flt', 'flt\0', 'sp78\0', '', 'sp7', 'spé8', 'ui8\u0000 ']) {
      throwsSmc(() => parseType(code), 'UNKNOWN_TYPE', `unknown type code ${JSON.stringify(code)}`);
    }
    throwsSmc(() => typeFromFourcc(0x1234), 'UNKNOWN_TYPE', 'unknown type code 0x00001234');
    throwsSmc(() => typeFromFourcc(0x666c7400), 'UNKNOWN_TYPE', 'unknown type code 0x666C7400');
    throwsSmc(() => typeFromFourcc(2 ** 32 + 0x666c7420), 'UNKNOWN_TYPE', 'unknown type code 0x1666C7420');
    assert.throws(() => parseType(0x666c7420), TypeError);
    assert.throws(() => parseType(null), TypeError);
  });
});

describe('decode and encode', () => {
  // type, bytes as delivered, order, value
  const cases = [
    ['sp78', [0x1e, 0x80], undefined, 30.5],
    ['sp78', [0xff, 0x80], null, -0.5],
    ['sp78', [0x80, 0x1e], 'lsb', 30.5],
    ['fpe2', [0x1f, 0x40], 'msb', 2000],
    ['ui16', [0x34, 0x12], 'lsb', 4660],
    ['ui16', [0x12, 0x34], undefined, 4660],
    ['si16', [0xff, 0xfe], undefined, -2],
    ['ui32', [0x00, 0x01, 0xe2, 0x40], undefined, 123456],
    ['ui32', [0x40, 0xe2, 0x01, 0x00], 'lsb', 123456],
    ['flt ', [0x00, 0x80, 0x3b, 0x45], undefined, 3000],
    ['flt', [0x45, 0x3b, 0x80, 0x00], 'msb', 3000],
    ['ioft', [0x00, 0x80, 0x01, 0, 0, 0, 0, 0], undefined, 1.5],
    ['flag', [1], undefined, 1],
    ['si8', [0x80], 'lsb', -128],
  ];
  for (const [code, bytes, order, value] of cases) {
    test(`${code.trimEnd()} ${bytes.map((b) => b.toString(16).padStart(2, '0')).join(' ')} ${order ?? ''}`, () => {
      const type = parseType(code);
      assert.equal(type.decode(bytes, order), value);
      assert.equal(type.decode(Uint8Array.from(bytes), order), value);
      assert.deepEqual(type.encode(value, { order }), Uint8Array.from(bytes));
    });
  }

  test('every kind of byte source is read, and only its own bytes', () => {
    const sp78 = parseType('sp78');
    const backing = new Uint8Array([0xaa, 0x1e, 0x80, 0xbb]);
    assert.equal(sp78.decode(backing.subarray(1, 3)), 30.5);
    assert.equal(sp78.decode(new DataView(backing.buffer, 1, 2)), 30.5);
    assert.equal(sp78.decode(backing.buffer.slice(1, 3)), 30.5);
    assert.equal(sp78.decode(Buffer.from('1e80', 'hex')), 30.5);
    assert.equal(sp78.decode(new Uint8ClampedArray([0x1e, 0x80])), 30.5);
    assert.equal(sp78.decode(Int8Array.of(0x1e, -0x80)), 30.5);
    // Arrays from another realm, as an Electron context or a vm hands over.
    const other = runInNewContext('({ bytes: new Uint8Array([0x1e, 0x80]), buffer: new Uint8Array([0x1e, 0x80]).buffer, out: new Float32Array(1) })');
    assert.equal(sp78.decode(other.bytes), 30.5);
    assert.equal(sp78.decode(other.buffer), 30.5);
    assert.equal(decodeMany(sp78, other.bytes, undefined, other.out)[0], 30.5);
    const result = sp78.encode(30.5);
    assert.ok(result instanceof Uint8Array);
    assert.equal(result.buffer.byteLength, 2, 'a result of its own, not a view of the module memory');
  });

  test('what is no bytes is a TypeError, not a guess', () => {
    const sp78 = parseType('sp78');
    for (const bytes of [new Uint16Array([0x1e80]), [0x1e, 256], [0x1e, -1], [0x1e, 1.5], ['1e', '80'], '1e80', null, undefined, 0x1e80]) {
      assert.throws(() => sp78.decode(bytes), TypeError, String(bytes));
      assert.throws(() => decodeMany(sp78, bytes), TypeError, String(bytes));
    }
  });

  test('a size that is not the type one', () => {
    for (const [code, bytes, takes] of [
      ['sp78', [0x1e], '2 bytes'],
      ['sp78', [1, 2, 3], '2 bytes'],
      ['sp78', [], '2 bytes'],
      ['flt', [1, 2, 3, 4, 5, 6, 7, 8, 9], '4 bytes'],
      ['ioft', [1, 2, 3, 4], '8 bytes'],
      ['ui8', [1, 2], '1 byte'],
      ['flag', [], '1 byte'],
    ]) {
      throwsSmc(() => parseType(code).decode(bytes), 'BAD_SIZE', `${code} takes ${takes}, got ${bytes.length}`);
    }
  });

  test('an order that is neither msb nor lsb', () => {
    const sp78 = parseType('sp78');
    for (const order of ['big', 'MSB', '', 1, true]) {
      assert.throws(() => sp78.decode([0, 0], order), RangeError);
      assert.throws(() => sp78.encode(0, { order }), RangeError);
      assert.throws(() => decodeMany(sp78, [0, 0], order), RangeError);
    }
    assert.throws(() => sp78.decode([0, 0], 'big'), { message: `order must be 'msb', 'lsb' or undefined, not "big"` });
  });

  test('rounding, clamping and what has no value', () => {
    const sp78 = parseType('sp78');
    // Ties to even, and a value that rounds to an end is rounded, not clamped.
    assert.deepEqual(sp78.encode(2 ** -9), Uint8Array.of(0, 0));
    assert.deepEqual(sp78.encode(3 * 2 ** -9), Uint8Array.of(0, 2));
    assert.deepEqual(sp78.encode(127.997), Uint8Array.of(0x7f, 0xff));
    throwsSmc(() => sp78.encode(200), 'OUT_OF_RANGE', '200 is outside the range of sp78, -128 to 127.99609375 (clamp: true stores the nearest end)');
    throwsSmc(() => sp78.encode(-Infinity), 'OUT_OF_RANGE', '-Infinity is outside the range of sp78, -128 to 127.99609375 (clamp: true stores the nearest end)');
    assert.deepEqual(sp78.encode(200, { clamp: true }), Uint8Array.of(0x7f, 0xff));
    assert.deepEqual(sp78.encode(-Infinity, { clamp: true, order: 'lsb' }), Uint8Array.of(0x00, 0x80));
    throwsSmc(() => sp78.encode(NaN, { clamp: true }), 'NOT_A_NUMBER', 'NaN has no sp78 value');
    throwsSmc(() => parseType('flt').encode(NaN), 'NOT_A_NUMBER', 'NaN has no flt value');
    assert.deepEqual(parseType('flt').encode(Infinity), Uint8Array.of(0, 0, 0x80, 0x7f));
    throwsSmc(() => parseType('ui8').encode(-1), 'OUT_OF_RANGE', '-1 is outside the range of ui8, 0 to 255 (clamp: true stores the nearest end)');
    for (const value of [null, undefined, {}, [1], true]) {
      assert.throws(() => sp78.encode(value), TypeError);
    }
    // An order given as decode takes it would be lost: refused.
    assert.throws(() => parseType('ui16').encode(4660, 'lsb'), TypeError);
    // So would a clamp that is no boolean: 1 or 'yes' would store nothing
    // clamped while seeming to ask for it.
    for (const clamp of [1, 'yes', 'true', {}]) {
      assert.throws(() => parseType('ui8').encode(300, { clamp }), TypeError, String(clamp));
    }
    assert.deepEqual(parseType('ui8').encode(300, { clamp: true }), Uint8Array.of(255));
    throwsSmc(() => parseType('ui8').encode(300, { clamp: undefined }), 'OUT_OF_RANGE',
      '300 is outside the range of ui8, 0 to 255 (clamp: true stores the nearest end)');
  });
});

describe('decodeMany', () => {
  test('values of every type, in the array kind the library stores them in', () => {
    for (const type of valueTypes()) {
      const bytes = new Uint8Array(type.size * 3);
      for (let i = 0; i < bytes.length; ++i) {
        bytes[i] = (i * 77 + 5) & 0xff;
      }
      for (const order of [undefined, 'msb', 'lsb']) {
        const values = decodeMany(type.code, bytes, order);
        const wide = ['ui32', 'si32', 'ioft'].includes(type.code);
        assert.ok(values instanceof (wide ? Float64Array : Float32Array), `${type.code}: ${values.constructor.name}`);
        assert.equal(values.length, 3);
        for (let i = 0; i < 3; ++i) {
          const one = type.decode(bytes.subarray(i * type.size, (i + 1) * type.size), order);
          assert.ok(Object.is(values[i], one) || (Number.isNaN(values[i]) && Number.isNaN(one)), `${type.code} ${order} ${i}`);
        }
      }
    }
  });

  test('a run longer than the scratch memory, and an empty one', () => {
    const count = 300000;
    const bytes = new Uint8Array(count * 2);
    for (let i = 0; i < count; ++i) {
      bytes[2 * i] = i >> 8;
      bytes[2 * i + 1] = i & 0xff;
    }
    const values = decodeMany('sp78', bytes);
    assert.equal(values.length, count);
    assert.equal(values[0x1e80], 30.5);
    assert.equal(values[count - 1], parseType('sp78').decode(bytes.subarray(-2)));
    // The module memory that grew leaves one-value calls working.
    assert.equal(parseType('sp78').decode([0x1e, 0x80]), 30.5);
    assert.deepEqual(decodeMany('ioft', []), new Float64Array(0));
  });

  test('bytes that are no whole number of values', () => {
    throwsSmc(() => decodeMany('sp78', [1, 2, 3]), 'BAD_SIZE', 'an odd number of bytes, 3: each raw value takes two');
    throwsSmc(() => decodeMany('flt ', [1, 2, 3, 4, 5]), 'BAD_SIZE', '5 bytes are no whole number of values: each flt value takes 4');
    throwsSmc(() => decodeMany('sp88', [1, 2]), 'UNKNOWN_TYPE', 'unknown type code "sp88"');
  });
});

describe('named conversions', () => {
  test('sp78ToCelsius and fpe2ToRpm', () => {
    assert.equal(sp78ToCelsius(0x1e80), 30.5);
    assert.equal(sp78ToCelsius(0x8000), -128);
    assert.equal(fpe2ToRpm(0x1f40), 2000);
    assert.equal(fpe2ToRpm(0xffff), 16383.75);
    for (let raw = 0; raw <= 0xffff; raw += 0x101) {
      const bytes = [raw >> 8, raw & 0xff];
      assert.equal(sp78ToCelsius(raw), parseType('sp78').decode(bytes));
      assert.equal(fpe2ToRpm(raw), parseType('fpe2').decode(bytes));
    }
  });

  test('a raw value that is not 16 bits', () => {
    for (const raw of [-1, 0x10000, 1.5, NaN, '30']) {
      throwsSmc(() => sp78ToCelsius(raw), 'OUT_OF_RANGE', `raw value ${String(raw)} is not 16 bits (0 to 65535)`);
      throwsSmc(() => fpe2ToRpm(raw), 'OUT_OF_RANGE', `raw value ${String(raw)} is not 16 bits (0 to 65535)`);
    }
  });
});

describe('decimal strings and bigints', () => {
  test('a decimal is rounded once, from its exact value', () => {
    const flt = parseType('flt');
    // 1 + 2^-24 is halfway between two floats: to even. A hair above it
    // rounds up, where the nearest double would be the tie again.
    assert.deepEqual(flt.encode('1.000000059604644775390625'), flt.encode(1));
    assert.deepEqual(flt.encode('1.0000000596046447753906250000000001'), flt.encode(1 + 2 ** -23));
    assert.deepEqual(flt.encode(1.0000000596046447753906250000000001), flt.encode(1));
    // An integer beyond 2^53 as a bigint is its exact value, too.
    assert.deepEqual(flt.encode(2n ** 60n + 2n ** 36n + 1n), flt.encode(2 ** 60 + 2 ** 37));
    assert.deepEqual(parseType('sp78').encode('-0.001953125'), Uint8Array.of(0, 0));
    assert.deepEqual(parseType('sp78').encode('30.5', { order: 'lsb' }), Uint8Array.of(0x80, 0x1e));
  });

  test('errors of decimal strings', () => {
    const sp78 = parseType('sp78');
    throwsSmc(() => sp78.encode('1e3'), 'OUT_OF_RANGE', '1e3 is outside the range of sp78, -128 to 127.99609375 (clamp: true stores the nearest end)');
    assert.deepEqual(sp78.encode('1e3', { clamp: true }), Uint8Array.of(0x7f, 0xff));
    throwsSmc(() => sp78.encode('nan'), 'NOT_A_NUMBER', 'NaN has no sp78 value');
    throwsSmc(() => parseType('ui8').encode(300n), 'OUT_OF_RANGE', '300 is outside the range of ui8, 0 to 255 (clamp: true stores the nearest end)');
    // The library is handed the text's length: a NUL inside does not end it.
    for (const text of ['', ' 1', '1\0', '1\u00002', '30,5', 'ⅰ', '\ud800']) {
      throwsSmc(() => sp78.encode(text), 'NOT_A_DECIMAL', `${JSON.stringify(text)} is not a decimal number such as 25, -10.5 or 1.5e3`);
    }
  });

  test('a long decimal string', () => {
    const long = `1.${'0'.repeat(200000)}1`;
    assert.deepEqual(parseType('ioft').encode(long), parseType('ioft').encode(1));
    assert.deepEqual(parseType('sp78').decode(parseType('sp78').encode('30.5')), 30.5);
  });
});

describe('decodeMany into an array of the caller', () => {
  test('fills out from its start and returns it', () => {
    const out = new Float32Array(4).fill(7);
    assert.equal(decodeMany('sp78', [0x1e, 0x80, 0xff, 0x80], undefined, out), out);
    assert.deepEqual(out, Float32Array.of(30.5, -0.5, 7, 7));
    const wide = new Float64Array(1);
    assert.equal(decodeMany('ui32', [0x40, 0xe2, 0x01, 0x00], 'lsb', wide), wide);
    assert.deepEqual(wide, Float64Array.of(123456));
  });

  test('an out of the wrong kind or too small', () => {
    assert.throws(() => decodeMany('sp78', [0, 0], undefined, new Float64Array(1)), {
      name: 'TypeError',
      message: 'out must be a Float32Array for sp78, not Float64Array',
    });
    assert.throws(() => decodeMany('ioft', new Uint8Array(8), undefined, new Float32Array(1)), TypeError);
    assert.throws(() => decodeMany('sp78', [0, 0], undefined, [0]), TypeError);
    const out = Float32Array.of(7);
    assert.throws(() => decodeMany('sp78', [0, 0, 0, 0], undefined, out), {
      name: 'RangeError',
      message: 'out has room for 1 value, too few for the 2 in bytes',
    });
    assert.deepEqual(out, Float32Array.of(7), 'left as it was');
  });
});

test('the declarations name every export and nothing else', async () => {
  const declarations = readFileSync(new URL('../index.d.ts', import.meta.url), 'utf8');
  const declared = new Set([...declarations.matchAll(/^export (?:function|const|class) (\w+)/gm)].map((match) => match[1]));
  const exported = Object.keys(await import('../index.js'));
  assert.deepEqual([...declared].sort(), exported.sort());
});
