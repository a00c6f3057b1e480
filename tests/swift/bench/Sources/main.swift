// SPDX-License-Identifier: MIT
// smc_format_bench CASE COUNT: runs CASE COUNT times and prints a checksum
// of the results, so that none is optimized away. Every case reads its
// inputs from the same small tables, made before the loop, so that a run
// with COUNT 0 costs what any other does but the loop: the difference of two
// runs' instructions over COUNT is the case's cost. Each API case has a
// "c-" twin that does the same work with the C function called directly.

import CSMCFormat
import SMCFormat

#if canImport(Glibc)
    import Glibc
#elseif canImport(Darwin)
    import Darwin
#endif

let arguments = CommandLine.arguments
guard arguments.count == 3, let count = Int(arguments[2]), count >= 0 else {
    fputs("usage: smc_format_bench CASE COUNT\n", stderr)
    exit(2)
}
let name = arguments[1]

// 4096 entries of each input, indexed by the iteration modulo 4096.
let mask = 4095
var state: UInt32 = 0x1234_5678
func next() -> UInt32 {
    state = state &* 1_103_515_245 &+ 12345
    return state >> 8
}
let raws: [UInt16] = (0...mask).map { _ in UInt16(truncatingIfNeeded: next()) }
let values: [Double] = (0...mask).map { _ in Double(Int(next() % 60000)) / 256 - 100 }
let floats: [Float] = values.map { Float($0) }
// Values within sp78's range, for the strict encodes' way without an error.
let inRange: [Double] = values.map { $0 * 0.9 }
let integers: [Int] = (0...mask).map { _ in Int(next() % 300) - 100 }
// Four bytes a value: flt values of -100 to about 134.
let fltBytes: [UInt8] = values.flatMap { value -> [UInt8] in
    let bits = Float(value).bitPattern
    return [0, 8, 16, 24].map { UInt8(truncatingIfNeeded: bits >> $0) }
}
let million = 1_000_000
let manyRaws: [UInt16] =
    name.hasSuffix("many") ? (0..<million).map { UInt16(truncatingIfNeeded: $0) } : []
var manyValues = [Float](repeating: 0, count: name.hasSuffix("many") ? million : 0)

let sp78 = SMCFixedFormat.sp78
let flt = SMCValueType.flt
let ui16 = SMCValueType.ui16
var sum = 0.0
var bits: UInt64 = 0

/// The bytes of an encoding, folded into the checksum.
@inline(__always)
func fold(_ bytes: [UInt8]?) {
    if let bytes { for byte in bytes { bits = bits &* 31 &+ UInt64(byte) } }
}

/// COUNT runs of `body` with the iteration's index into the tables.
@inline(__always)
func run(_ body: (Int) -> Void) {
    for i in 0..<count { body(i & mask) }
}

switch name {
// SMCFixedFormat
case "fixed-decode":
    run { sum += Double(sp78.decode(raws[$0])) }
case "c-fixed-decode":
    run { sum += Double(smc_fixed_decode(SMC_FIXED_SP78, raws[$0])) }
case "fixed-encode":
    run { bits &+= UInt64(sp78.encode(values[$0]).raw ?? 0) }
case "fixed-encode-float":
    run { bits &+= UInt64(sp78.encode(floats[$0]).raw ?? 0) }
case "fixed-encode-int":
    run { bits &+= UInt64(sp78.encode(integers[$0]).raw ?? 0) }
case "fixed-encode-in-range":
    run { bits &+= UInt64((try? sp78.encodeInRange(inRange[$0])) ?? 0) }
case "c-fixed-encode":
    run {
        var raw: UInt16 = 0
        let result = smc_fixed_encode(SMC_FIXED_SP78, values[$0], &raw)
        bits &+= UInt64(result == SMC_ENCODE_NOT_A_NUMBER ? 0 : raw)
    }
case "c-fixed-encode-float":
    run {
        var raw: UInt16 = 0
        let result = smc_fixed_encode(SMC_FIXED_SP78, Double(floats[$0]), &raw)
        bits &+= UInt64(result == SMC_ENCODE_NOT_A_NUMBER ? 0 : raw)
    }
case "c-fixed-encode-int":
    run {
        var raw: UInt16 = 0
        let result = smc_fixed_encode(SMC_FIXED_SP78, Double(integers[$0]), &raw)
        bits &+= UInt64(result == SMC_ENCODE_NOT_A_NUMBER ? 0 : raw)
    }
case "c-fixed-encode-in-range":
    run {
        var raw: UInt16 = 0
        let result = smc_fixed_encode(SMC_FIXED_SP78, inRange[$0], &raw)
        bits &+= UInt64(result == SMC_ENCODE_EXACT || result == SMC_ENCODE_ROUNDED ? raw : 0)
    }
case "fixed-decode-bytes":
    run { sum += Double((try? sp78.decode(bytes: fltBytes[4 * $0..<4 * $0 + 2])) ?? 0) }
case "c-fixed-decode-bytes":
    fltBytes.withUnsafeBufferPointer { buffer in
        run {
            var value = 0.0
            let result = smc_value_decode_ordered(
                UInt32(SMC_FIXED_SP78.rawValue), SMC_BYTE_ORDER_OF_TYPE,
                buffer.baseAddress! + 4 * $0, 2, &value)
            sum += Double(result == SMC_DECODE_OK ? Float(value) : 0)
        }
    }
case "fixed-encode-bytes":
    run { fold(sp78.encodeBytes(values[$0]).raw) }
case "c-fixed-encode-bytes":
    run { i in
        var bytes = [UInt8](repeating: 0, count: 2)
        let result = bytes.withUnsafeMutableBufferPointer {
            smc_value_encode_ordered(
                UInt32(SMC_FIXED_SP78.rawValue), SMC_BYTE_ORDER_OF_TYPE, values[i], $0.baseAddress,
                2)
        }
        fold(result == SMC_ENCODE_NOT_A_NUMBER ? nil : bytes)
    }
// The batch decoder: COUNT times a million values.
case "fixed-decode-many":
    for _ in 0..<count { sum += Double(sp78.decode(manyRaws)[count]) }
case "c-fixed-decode-many":
    manyRaws.withUnsafeBufferPointer { raws in
        manyValues.withUnsafeMutableBufferPointer { values in
            for _ in 0..<count {
                _ = smc_fixed_decode_many(
                    SMC_FIXED_SP78, raws.baseAddress, values.baseAddress, million)
                sum += Double(values[count])
            }
        }
    }
// SMCValueType
case "value-decode-slice":
    run { sum += (try? flt.decode(fltBytes[4 * $0..<4 * $0 + 4])) ?? 0 }
case "value-decode-slice-lsb":
    run {
        sum += (try? ui16.decode(fltBytes[4 * $0..<4 * $0 + 2], order: .leastSignificantFirst)) ?? 0
    }
case "c-value-decode-slice", "c-value-decode-slice-lsb":
    let (type, order, size) =
        name == "c-value-decode-slice"
        ? (SMC_TYPE_FLT, SMC_BYTE_ORDER_OF_TYPE, 4) : (SMC_TYPE_UI16, SMC_BYTE_ORDER_LSB_FIRST, 2)
    fltBytes.withUnsafeBufferPointer { buffer in
        run {
            var value = 0.0
            let result = smc_value_decode_ordered(
                smc_value_type(type), order, buffer.baseAddress! + 4 * $0, size, &value)
            sum += result == SMC_DECODE_OK ? value : 0
        }
    }
case "value-decode-array":
    run {
        let at = 4 * $0
        sum +=
            (try? flt.decode([fltBytes[at], fltBytes[at + 1], fltBytes[at + 2], fltBytes[at + 3]]))
            ?? 0
    }
case "c-value-decode-array":
    run {
        let at = 4 * $0
        let bytes = [fltBytes[at], fltBytes[at + 1], fltBytes[at + 2], fltBytes[at + 3]]
        var value = 0.0
        let result = bytes.withUnsafeBufferPointer {
            smc_value_decode(smc_value_type(SMC_TYPE_FLT), $0.baseAddress, 4, &value)
        }
        sum += result == SMC_DECODE_OK ? value : 0
    }
case "value-encode":
    run { fold(flt.encode(values[$0]).raw) }
case "value-encode-lsb":
    run { fold(ui16.encode(integers[$0] + 100, order: .leastSignificantFirst).raw) }
case "value-encode-in-range":
    run { fold(try? flt.encodeInRange(values[$0])) }
case "c-value-encode", "c-value-encode-in-range":
    let inRange = name == "c-value-encode-in-range"
    run { i in
        var bytes = [UInt8](repeating: 0, count: 4)
        let result = bytes.withUnsafeMutableBufferPointer {
            smc_value_encode(smc_value_type(SMC_TYPE_FLT), values[i], $0.baseAddress, 4)
        }
        let kept =
            inRange
            ? result == SMC_ENCODE_EXACT || result == SMC_ENCODE_ROUNDED
            : result != SMC_ENCODE_NOT_A_NUMBER
        fold(kept ? bytes : nil)
    }
case "c-value-encode-lsb":
    run {
        var bytes = [UInt8](repeating: 0, count: 2)
        let value = Double(integers[$0] + 100)
        let result = bytes.withUnsafeMutableBufferPointer {
            smc_value_encode_ordered(
                smc_value_type(SMC_TYPE_UI16), SMC_BYTE_ORDER_LSB_FIRST, value, $0.baseAddress, 2)
        }
        fold(result == SMC_ENCODE_NOT_A_NUMBER ? nil : bytes)
    }
// The C encoder into bytes of the stack, for comparison: what the arrays
// of the encodings above cost.
case "c-value-encode-stack":
    run { i in
        var bytes: (UInt8, UInt8, UInt8, UInt8) = (0, 0, 0, 0)
        let result = withUnsafeMutableBytes(of: &bytes) {
            smc_value_encode(
                smc_value_type(SMC_TYPE_FLT), values[i],
                $0.baseAddress!.assumingMemoryBound(to: UInt8.self), 4)
        }
        if result != SMC_ENCODE_NOT_A_NUMBER { fold([bytes.0, bytes.1, bytes.2, bytes.3]) }
    }
default:
    fputs("smc_format_bench: no case \(name)\n", stderr)
    exit(2)
}
print(sum, bits)
