// SPDX-License-Identifier: MIT
// Raw values of a Mac's System Management Controller in numbers and back:
// the smc_format C library compiled to WebAssembly, and this wrapper, which
// only moves arguments in and answers out. Every value, rounding and type
// fact is the library's.

import { moduleDigits } from './smc_format_wasm.js';

const ORDER_OF_TYPE = 0;
const ORDER_MSB_FIRST = 1;
const ORDER_LSB_FIRST = 2;

const DECODE_OK = 0;
const DECODE_BAD_SIZE = 2;

const ENCODE_EXACT = 0;
const ENCODE_ROUNDED = 1;
const ENCODE_CLAMPED = 2;
const ENCODE_NOT_A_NUMBER = 3;
const ENCODE_BAD_SIZE = 5;
const ENCODE_BAD_TEXT = 7;

const PAGE = 65536;

/** The one error class of the package; `code` says what was wrong. */
export class SmcFormatError extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'SmcFormatError';
    this.code = code;
  }
}

let library = null;
let memory = null;
// Scratch memory past the module's own data: a value's bytes at `scratch`,
// the decoded double after them, then text or a run of values.
let scratch = 0;
let bytesView = null;
let doubleView = null;
const textEncoder = new TextEncoder();

function refreshViews() {
  bytesView = new Uint8Array(memory.buffer);
  doubleView = new Float64Array(memory.buffer);
}

// Makes room for `length` bytes of scratch; the views follow the memory.
function reserve(length) {
  const needed = scratch + length;
  const have = memory.buffer.byteLength;
  if (needed > have) {
    memory.grow(Math.ceil((needed - have) / PAGE));
  }
  if (bytesView.buffer !== memory.buffer) {
    refreshViews();
  }
}

function notLoaded() {
  return new Error("smc-format's WebAssembly module is not loaded yet: await ready first");
}

function label(code) {
  return code.trimEnd();
}

// Bytes as the SMC delivers them: a Uint8Array (a Buffer too), another
// array of single bytes, an ArrayBuffer, a DataView or an array of integers
// 0 to 255. Typed arrays of wider numbers are refused rather than guessed
// at: their bytes would be read in this machine's order. Kinds are told by
// their tags, not instanceof, so that arrays from another realm (an
// Electron context, a vm, an iframe) are taken too.
/** @returns {Uint8Array} */
function asBytes(bytes, what) {
  if (ArrayBuffer.isView(bytes)) {
    const tag = bytes[Symbol.toStringTag];
    if (tag === 'Uint8Array') {
      return /** @type {Uint8Array} */ (bytes);
    }
    if (tag === 'DataView' || /** @type {Int8Array} */ (bytes).BYTES_PER_ELEMENT === 1) {
      // A DataView, a Uint8ClampedArray or an Int8Array: the same bytes.
      return new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    }
  } else if (bytes !== null && typeof bytes === 'object') {
    const tag = Object.prototype.toString.call(bytes);
    if (tag === '[object ArrayBuffer]' || tag === '[object SharedArrayBuffer]') {
      return new Uint8Array(bytes);
    }
    if (Array.isArray(bytes)) {
      const copy = new Uint8Array(bytes.length);
      for (let i = 0; i < bytes.length; ++i) {
        const byte = bytes[i];
        if (!Number.isInteger(byte) || byte < 0 || byte > 255) {
          throw new TypeError(`${what} must hold bytes, integers 0 to 255, not ${String(byte)} at ${i}`);
        }
        copy[i] = byte;
      }
      return copy;
    }
  }
  const kind = bytes === null ? 'null' : ArrayBuffer.isView(bytes) ? bytes[Symbol.toStringTag] : typeof bytes;
  throw new TypeError(
    `${what} must be bytes (a Uint8Array, Buffer, ArrayBuffer, DataView or array of bytes), not ${kind}`,
  );
}

function orderOf(order) {
  if (order === undefined || order === null) {
    return ORDER_OF_TYPE;
  }
  if (order === 'msb') {
    return ORDER_MSB_FIRST;
  }
  if (order === 'lsb') {
    return ORDER_LSB_FIRST;
  }
  throw new RangeError(`order must be 'msb', 'lsb' or undefined, not ${JSON.stringify(order) ?? String(order)}`);
}

// Sizes go to the library as 32-bit size_t; anything longer is no type's.
function sizeArgument(length) {
  return length > 0xffffffff ? 0xffffffff : length;
}

// A value's bytes, at most the widest type's eight: a loop is quicker
// than set() for so few.
function copyIn(bytes, at) {
  const length = bytes.length < 8 ? bytes.length : 8;
  for (let i = 0; i < length; ++i) {
    bytesView[at + i] = bytes[i];
  }
}

function readCode(pointer) {
  let end = pointer;
  while (bytesView[end] !== 0) {
    ++end;
  }
  return String.fromCharCode(...bytesView.subarray(pointer, end));
}

// The library's name of a type and how decodeMany stores it, for this
// module's functions alone.
let idOf;
let manyAsFloatOf;

/** A numeric type of the SMC with the facts the library gives of it. */
class ValueType {
  #id;
  #label;
  #manyAsFloat;

  constructor(id) {
    this.#id = id;
    this.code = readCode(library.smc_value_type_code(id));
    this.#label = label(this.code);
    // As the SMC's key information gives it: the first character in the
    // most significant byte.
    this.fourcc = [...this.code].reduce((code, character) => code * 256 + character.charCodeAt(0), 0);
    this.size = library.smc_value_type_size(id) >>> 0;
    this.signed = library.smc_value_type_is_signed(id) !== 0;
    this.fixedPoint = library.smc_value_type_is_fixed_point(id) !== 0;
    this.fractionBits = library.smc_value_type_fraction_bits(id) >>> 0;
    library.smc_value_type_range(id, scratch, scratch + 8);
    this.min = doubleView[scratch >> 3];
    this.max = doubleView[(scratch >> 3) + 1];
    this.range = Object.freeze([this.min, this.max]);
    this.resolution = library.smc_value_type_resolution(id);
    this.byteOrder = library.smc_value_type_byte_order(id) === ORDER_LSB_FIRST ? 'lsb' : 'msb';
    // Whether decodeMany gives a Float32Array, which holds every value.
    this.#manyAsFloat = library.smc_value_decode_many_float(id, ORDER_OF_TYPE, 0, 0, 0) !== 0;
    Object.freeze(this);
  }

  /** The value of `bytes` as the SMC delivers them, in the type's order or `order`. */
  decode(bytes, order) {
    const input = asBytes(bytes, 'bytes');
    const byteOrder = orderOf(order);
    copyIn(input, scratch);
    const result = library.smc_value_decode_ordered(
      this.#id,
      byteOrder,
      scratch,
      sizeArgument(input.length),
      scratch + 8,
    );
    if (result === DECODE_OK) {
      return doubleView[(scratch + 8) >> 3];
    }
    if (result === DECODE_BAD_SIZE) {
      const unit = this.size === 1 ? 'byte' : 'bytes';
      throw new SmcFormatError('BAD_SIZE', `${this.#label} takes ${this.size} ${unit}, got ${input.length}`);
    }
    throw new Error(`the library refused ${this.#label} with a known order`);
  }

  /** The bytes that stand for `value` (a number, a decimal string or a bigint). */
  encode(value, options) {
    // encode(4660, 'lsb'), after decode's way of naming the order, would
    // otherwise store the type's own order.
    if (options !== undefined && options !== null && typeof options !== 'object') {
      throw new TypeError(`options must be an object such as { order: 'lsb', clamp: true }, not ${JSON.stringify(options) ?? typeof options}`);
    }
    const byteOrder = orderOf(options?.order);
    const clamp = options?.clamp ?? false;
    if (typeof clamp !== 'boolean') {
      throw new TypeError(`clamp must be true or false, not ${JSON.stringify(clamp) ?? typeof clamp}`);
    }
    let result;
    if (typeof value === 'number') {
      result = library.smc_value_encode_ordered(this.#id, byteOrder, value, scratch, this.size);
    } else if (typeof value === 'string' || typeof value === 'bigint') {
      const text = String(value);
      reserve(16 + text.length * 3);
      const written = textEncoder.encodeInto(text, bytesView.subarray(scratch + 16)).written;
      result = library.smc_value_encode_decimal(this.#id, byteOrder, scratch + 16, written, scratch, this.size);
    } else {
      throw new TypeError(
        `value must be a number, a decimal string or a bigint, not ${value === null ? 'null' : typeof value}`,
      );
    }
    switch (result) {
      case ENCODE_EXACT:
      case ENCODE_ROUNDED:
        return bytesView.slice(scratch, scratch + this.size);
      case ENCODE_CLAMPED:
        if (clamp) {
          return bytesView.slice(scratch, scratch + this.size);
        }
        throw new SmcFormatError(
          'OUT_OF_RANGE',
          `${String(value)} is outside the range of ${this.#label}, ${this.min} to ${this.max} ` +
            '(clamp: true stores the nearest end)',
        );
      case ENCODE_NOT_A_NUMBER:
        throw new SmcFormatError('NOT_A_NUMBER', `NaN has no ${this.#label} value`);
      case ENCODE_BAD_TEXT:
        throw new SmcFormatError(
          'NOT_A_DECIMAL',
          `${JSON.stringify(value)} is not a decimal number such as 25, -10.5 or 1.5e3`,
        );
      case ENCODE_BAD_SIZE:
      default:
        throw new Error(`the library refused ${this.#label} with its own size and a known order`);
    }
  }

  /** The type's code, four characters. */
  toString() {
    return this.code;
  }

  get [Symbol.toStringTag]() {
    return 'ValueType';
  }

  static {
    idOf = (valueType) => valueType.#id;
    manyAsFloatOf = (valueType) => valueType.#manyAsFloat;
  }
}

let typesById = null;
const typeList = [];

function attach(instance) {
  const exports = instance.exports;
  library = exports;
  memory = exports.memory;
  // 16 bytes past the module's data, aligned for doubles.
  scratch = (exports.__heap_base.value + 15) & ~15;
  refreshViews();
  reserve(PAGE);
  typesById = new Map();
  // The library lists its types up to the first 0.
  for (let index = 0; ; ++index) {
    const id = exports.smc_value_type_at(index) >>> 0;
    if (id === 0) {
      break;
    }
    const valueType = new ValueType(id);
    typesById.set(id, valueType);
    typeList.push(valueType);
  }
  Object.freeze(typeList);
}

function moduleBytes() {
  const bytes = new Uint8Array(moduleDigits.length / 2);
  for (let i = 0; i < bytes.length; ++i) {
    bytes[i] = parseInt(moduleDigits.substr(i * 2, 2), 16);
  }
  return bytes;
}

// Node, Electron and workers compile the module at once; a browser's main
// thread may refuse to compile synchronously, and then `ready` settles
// once it has been compiled in the background.
function load() {
  const bytes = moduleBytes();
  try {
    attach(new WebAssembly.Instance(new WebAssembly.Module(bytes), {}));
    return Promise.resolve();
  } catch (error) {
    if (!(error instanceof RangeError)) {
      throw error;
    }
  }
  return WebAssembly.instantiate(bytes, {}).then((result) => {
    attach(result.instance);
  });
}

/** Settles once the module is loaded; in Node and Electron it already is. */
export const ready = load();

function loaded() {
  if (library === null) {
    throw notLoaded();
  }
}

/** Every type, in the library's order: fp1f to fpf1, sp0f to spf0, ui8 to ioft. */
export function valueTypes() {
  loaded();
  return typeList;
}

/**
 * The type of a code as the SMC writes it ("sp78", "flt ") or without its
 * trailing blanks ("flt"); case matters.
 */
export function parseType(code) {
  loaded();
  if (code instanceof ValueType) {
    return code;
  }
  if (typeof code !== 'string') {
    throw new TypeError(`a type code must be a string, not ${code === null ? 'null' : typeof code}`);
  }
  // The library reads a NUL-terminated code, so a NUL inside would end it
  // early: "flt\0x" is no type.
  if (!code.includes('\0')) {
    reserve(16 + code.length * 3 + 1);
    const written = textEncoder.encodeInto(code, bytesView.subarray(scratch + 16)).written;
    bytesView[scratch + 16 + written] = 0;
    if (library.smc_value_type_parse(scratch + 16, scratch) !== 0) {
      const id = new Uint32Array(memory.buffer, scratch, 1)[0];
      return typesById.get(id);
    }
  }
  throw new SmcFormatError('UNKNOWN_TYPE', `unknown type code ${JSON.stringify(code)}`);
}

/** The type of a 32-bit code as the SMC's key information gives it. */
export function typeFromFourcc(fourcc) {
  loaded();
  if (Number.isInteger(fourcc) && fourcc >= 0 && fourcc <= 0xffffffff) {
    if (library.smc_value_type_from_fourcc(fourcc, scratch) !== 0) {
      return typesById.get(new Uint32Array(memory.buffer, scratch, 1)[0]);
    }
  }
  const shown = Number.isInteger(fourcc) && fourcc >= 0 ? `0x${fourcc.toString(16).toUpperCase().padStart(8, '0')}` : String(fourcc);
  throw new SmcFormatError('UNKNOWN_TYPE', `unknown type code ${shown}`);
}

/**
 * Decodes the values of one type laid one after another in `bytes`, each
 * as `decode` gives it: a Float32Array for the types a float holds every
 * value of, a Float64Array for ui32, si32 and ioft. Given `out`, an array
 * of that kind with room for the values, fills it from its start and
 * returns it, so that a loop that reads as many values each time makes no
 * new array.
 *
 * @param {Float32Array | Float64Array} [out]
 */
export function decodeMany(type, bytes, order, out) {
  const valueType = parseType(type);
  const input = asBytes(bytes, 'bytes');
  const byteOrder = orderOf(order);
  const size = valueType.size;
  const count = Math.floor(input.length / size);
  if (count * size !== input.length) {
    throw new SmcFormatError(
      'BAD_SIZE',
      size === 2
        ? `an odd number of bytes, ${input.length}: each raw value takes two`
        : `${input.length} bytes are no whole number of values: each ${label(valueType.code)} value takes ${size}`,
    );
  }
  const manyAsFloat = manyAsFloatOf(valueType);
  const Values = manyAsFloat ? Float32Array : Float64Array;
  if (out !== undefined && out !== null) {
    if (!ArrayBuffer.isView(out) || out[Symbol.toStringTag] !== Values.name) {
      throw new TypeError(`out must be a ${Values.name} for ${label(valueType.code)}, not ${ArrayBuffer.isView(out) ? out[Symbol.toStringTag] : Array.isArray(out) ? 'Array' : typeof out}`);
    }
    if (out.length < count) {
      throw new RangeError(`out has room for ${out.length} value${out.length === 1 ? '' : 's'}, too few for the ${count} in bytes`);
    }
  }
  const width = Values.BYTES_PER_ELEMENT;
  // The values first, aligned, then the bytes.
  const valuesAt = scratch;
  const bytesAt = scratch + count * width;
  reserve(count * width + input.length);
  bytesView.set(input, bytesAt);
  const id = idOf(valueType);
  const done = manyAsFloat
    ? library.smc_value_decode_many_float(id, byteOrder, bytesAt, count, valuesAt)
    : library.smc_value_decode_many_double(id, byteOrder, bytesAt, count, valuesAt);
  if (done === 0) {
    throw new Error(`the library refused many ${label(valueType.code)} values in a known order`);
  }
  // A new array copied into, rather than a slice of the module's memory,
  // which V8 copies far more slowly.
  const values = out ?? new Values(count);
  values.set(new Values(memory.buffer, valuesAt, count));
  return values;
}

function asRaw16(raw) {
  if (!Number.isInteger(raw) || raw < 0 || raw > 0xffff) {
    throw new SmcFormatError('OUT_OF_RANGE', `raw value ${String(raw)} is not 16 bits (0 to 65535)`);
  }
  return raw;
}

/** The sp78 value `raw` (its two bytes assembled) in degrees Celsius. */
export function sp78ToCelsius(raw) {
  loaded();
  return library.smc_sp78_to_celsius(asRaw16(raw));
}

/** The fpe2 value `raw` (its two bytes assembled) in revolutions per minute. */
export function fpe2ToRpm(raw) {
  loaded();
  return library.smc_fpe2_to_rpm(asRaw16(raw));
}
