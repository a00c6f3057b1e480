// SPDX-License-Identifier: MIT
// Type declarations of smc-format, the smc_format C library compiled to
// WebAssembly.

/** The order of a value's bytes: most or least significant first. */
export type ByteOrder = 'msb' | 'lsb';

/** What was wrong with a call; the message says it in words. */
export type SmcFormatErrorCode = 'UNKNOWN_TYPE' | 'BAD_SIZE' | 'OUT_OF_RANGE' | 'NOT_A_NUMBER' | 'NOT_A_DECIMAL';

/** Bytes as the SMC delivers them. */
export type Bytes = Uint8Array | Uint8ClampedArray | Int8Array | ArrayBuffer | SharedArrayBuffer | DataView | readonly number[];

/** The one error class of the package. */
export class SmcFormatError extends Error {
  readonly name: 'SmcFormatError';
  readonly code: SmcFormatErrorCode;
  constructor(code: SmcFormatErrorCode, message: string);
}

export interface EncodeOptions {
  /** The order of the bytes to store; the type's own by default. */
  order?: ByteOrder | null;
  /** Store the nearest end for a value outside the range instead of throwing OUT_OF_RANGE. */
  clamp?: boolean;
}

/** A numeric type of the SMC, with the facts the library gives of it. */
export interface ValueType {
  /** Four characters as the SMC writes them, blanks kept: "sp78", "flt ". */
  readonly code: string;
  /** The code as the SMC's key information gives it, the first character in the most significant byte. */
  readonly fourcc: number;
  /** The number of bytes a value takes. */
  readonly size: number;
  /** Whether the type has negative values. */
  readonly signed: boolean;
  /** Whether the type is one of the 16-bit fixed-point formats fpXY and spXY. */
  readonly fixedPoint: boolean;
  /** Y, for a type whose values are an integer reading over 2^Y: of fpXY and spXY, 16 for ioft, 0 for the integers, flag and flt. */
  readonly fractionBits: number;
  /** The lowest finite value. */
  readonly min: number;
  /** The highest finite value (for ioft the largest double below it). */
  readonly max: number;
  /** [min, max]. */
  readonly range: readonly [number, number];
  /** The step between neighbouring values; 0 for flt, whose values are not evenly spaced. */
  readonly resolution: number;
  /** The order in which the SMC usually delivers the type's bytes. */
  readonly byteOrder: ByteOrder;
  /** The value of `bytes`, in the type's own order or in `order`. */
  decode(bytes: Bytes, order?: ByteOrder | null): number;
  /**
   * The bytes that stand for `value`, rounded to the nearest value of the
   * type, ties to even. A string is a decimal number, rounded once from its
   * exact value; so is a bigint.
   */
  encode(value: number | string | bigint, options?: EncodeOptions): Uint8Array;
  /** The type's code. */
  toString(): string;
}

/**
 * Settles once the WebAssembly module is loaded. In Node, Electron and
 * workers it is loaded when the package is imported; a browser's main
 * thread may compile it in the background, and then the functions throw
 * until it has settled.
 */
export const ready: Promise<void>;

/** Every type, in the library's order: fp1f to fpf1, sp0f to spf0, ui8, ui16, ui32, si8, si16, si32, flag, flt, ioft. */
export function valueTypes(): readonly ValueType[];

/** The type of a code as the SMC writes it or without its trailing blanks ("flt "or "flt"); case matters. */
export function parseType(code: string | ValueType): ValueType;

/** The type of a 32-bit code as the SMC's key information gives it (0x666C7420 for "flt "). */
export function typeFromFourcc(fourcc: number): ValueType;

/**
 * The values of one type laid one after another in `bytes`, each as
 * `decode` gives it: a Float32Array for the types whose every value a
 * float holds (fpXY, spXY, ui8, ui16, si8, si16, flag, flt), a
 * Float64Array for ui32, si32 and ioft. Given `out`, an array of that kind
 * with room for the values, fills it from its start and returns it.
 */
export function decodeMany(type: string | ValueType, bytes: Bytes, order?: ByteOrder | null): Float32Array | Float64Array;
export function decodeMany<Out extends Float32Array | Float64Array>(
  type: string | ValueType,
  bytes: Bytes,
  order: ByteOrder | null | undefined,
  out: Out,
): Out;

/** The sp78 value `raw`, its two bytes assembled (0 to 65535), in degrees Celsius. */
export function sp78ToCelsius(raw: number): number;

/** The fpe2 value `raw`, its two bytes assembled (0 to 65535), in revolutions per minute. */
export function fpe2ToRpm(raw: number): number;
