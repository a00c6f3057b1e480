// SPDX-License-Identifier: MIT
// A typed client of smc-format: tsc checks it against the package's
// declarations, and the installed package runs it.
import { SmcFormatError, decodeMany, fpe2ToRpm, parseType, ready, sp78ToCelsius, valueTypes } from 'smc-format';
import type { ByteOrder, SmcFormatErrorCode, ValueType } from 'smc-format';

await ready;
const sp78: ValueType = parseType('sp78');
const celsius: number = sp78.decode(Uint8Array.of(0x1e, 0x80));
const order: ByteOrder = parseType('flt').byteOrder;
const [lowest, highest]: readonly [number, number] = sp78.range;
const target: Uint8Array = parseType('fpe2').encode(2000, { order: 'msb', clamp: false });
const many: Float32Array | Float64Array = decodeMany(sp78, [0x1e, 0x80, 0xff, 0x80]);
const into: Float32Array = decodeMany('sp78', [0x1e, 0x80], 'msb', new Float32Array(1));
let refused: SmcFormatErrorCode | 'none' = 'none';
try {
  sp78.encode(1000);
} catch (error) {
  if (error instanceof SmcFormatError) {
    refused = error.code;
  }
}
// What the declarations refuse; never called.
export function refusedByTypes(): void {
  // @ts-expect-error: an order is 'msb' or 'lsb'
  sp78.decode([0, 0], 'big');
  // @ts-expect-error: a value is a number, a decimal string or a bigint
  sp78.encode(true);
  // @ts-expect-error: the facts cannot be changed
  sp78.size = 4;
  // @ts-expect-error: decodeMany needs its bytes
  decodeMany('sp78');
}

console.log(
  celsius,
  order,
  lowest,
  highest,
  Array.from(target).join(','),
  Array.from(many).join(','),
  into[0],
  refused,
  valueTypes().length,
  sp78ToCelsius(0x1e80) + fpe2ToRpm(0x1f40),
);
