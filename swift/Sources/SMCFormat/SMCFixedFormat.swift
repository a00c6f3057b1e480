// SPDX-License-Identifier: MIT
import CSMCFormat

/// One of the SMC's 31 sixteen-bit fixed-point formats, named by its
/// four-character type code.
///
/// `fpXY` is unsigned, with X integer and Y fraction bits (X + Y = 16);
/// `spXY` is two's complement, with a sign bit, X integer and Y fraction
/// bits (X + Y = 15). X and Y are single lowercase hexadecimal digits. A raw
/// value stands for its integer reading divided by 2^Y, so the resolution is
/// 2^-Y; every value of every format is exact in a `Float`.
///
/// ```swift
/// SMCFixedFormat.sp78.decode(0xF600)                 // -10.0 degrees Celsius
/// try SMCFixedFormat.sp78.decode(bytes: [0x19, 0x80]) // 25.5
/// try SMCFixedFormat.fpe2.encodeInRange(1500.25)     // 0x1771
/// SMCFixedFormat.fpe2.encode(1500.25)                // .exact(0x1771)
/// SMCFixedFormat("sp78") == .sp78                    // true
/// ```
///
/// A value of this type is always one of the 31: it is made from a static
/// member, from an ``SMCValueType`` (``SMCValueType/fixedFormat``) or by
/// parsing, which refuses anything else. Each is also a value type:
/// `SMCValueType(format)`.
public struct SMCFixedFormat: Sendable, Hashable {
    /// The format's `smc_fixed_format` enumerator, which is also its
    /// `smc_value_type`.
    @usableFromInline let rawValue: UInt32

    @usableFromInline
    init(_ format: smc_fixed_format) {
        rawValue = format.rawValue
    }

    @inlinable
    var cFormat: smc_fixed_format { smc_fixed_format(rawValue: rawValue) }

    /// `fp1f`: unsigned, 1 integer and 15 fraction bits: 0.0 to 1.999969482421875.
    @inlinable
    public static var fp1f: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FP1F) }

    /// `fp2e`: unsigned, 2 integer and 14 fraction bits: 0.0 to 3.99993896484375.
    @inlinable
    public static var fp2e: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FP2E) }

    /// `fp3d`: unsigned, 3 integer and 13 fraction bits: 0.0 to 7.9998779296875.
    @inlinable
    public static var fp3d: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FP3D) }

    /// `fp4c`: unsigned, 4 integer and 12 fraction bits: 0.0 to 15.999755859375.
    @inlinable
    public static var fp4c: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FP4C) }

    /// `fp5b`: unsigned, 5 integer and 11 fraction bits: 0.0 to 31.99951171875.
    @inlinable
    public static var fp5b: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FP5B) }

    /// `fp6a`: unsigned, 6 integer and 10 fraction bits: 0.0 to 63.9990234375.
    @inlinable
    public static var fp6a: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FP6A) }

    /// `fp79`: unsigned, 7 integer and 9 fraction bits: 0.0 to 127.998046875.
    @inlinable
    public static var fp79: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FP79) }

    /// `fp88`: unsigned, 8 integer and 8 fraction bits: 0.0 to 255.99609375.
    @inlinable
    public static var fp88: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FP88) }

    /// `fp97`: unsigned, 9 integer and 7 fraction bits: 0.0 to 511.9921875.
    @inlinable
    public static var fp97: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FP97) }

    /// `fpa6`: unsigned, 10 integer and 6 fraction bits: 0.0 to 1023.984375.
    @inlinable
    public static var fpa6: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FPA6) }

    /// `fpb5`: unsigned, 11 integer and 5 fraction bits: 0.0 to 2047.96875.
    @inlinable
    public static var fpb5: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FPB5) }

    /// `fpc4`: unsigned, 12 integer and 4 fraction bits: 0.0 to 4095.9375.
    @inlinable
    public static var fpc4: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FPC4) }

    /// `fpd3`: unsigned, 13 integer and 3 fraction bits: 0.0 to 8191.875.
    @inlinable
    public static var fpd3: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FPD3) }

    /// `fpe2`: unsigned, 14 integer and 2 fraction bits: 0.0 to 16383.75.
    /// Fan speeds, in revolutions per minute.
    @inlinable
    public static var fpe2: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FPE2) }

    /// `fpf1`: unsigned, 15 integer and 1 fraction bit: 0.0 to 32767.5.
    @inlinable
    public static var fpf1: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_FPF1) }

    /// `sp0f`: signed, 0 integer and 15 fraction bits: -1.0 to 0.999969482421875.
    @inlinable
    public static var sp0f: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP0F) }

    /// `sp1e`: signed, 1 integer and 14 fraction bits: -2.0 to 1.99993896484375.
    @inlinable
    public static var sp1e: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP1E) }

    /// `sp2d`: signed, 2 integer and 13 fraction bits: -4.0 to 3.9998779296875.
    @inlinable
    public static var sp2d: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP2D) }

    /// `sp3c`: signed, 3 integer and 12 fraction bits: -8.0 to 7.999755859375.
    @inlinable
    public static var sp3c: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP3C) }

    /// `sp4b`: signed, 4 integer and 11 fraction bits: -16.0 to 15.99951171875.
    @inlinable
    public static var sp4b: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP4B) }

    /// `sp5a`: signed, 5 integer and 10 fraction bits: -32.0 to 31.9990234375.
    @inlinable
    public static var sp5a: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP5A) }

    /// `sp69`: signed, 6 integer and 9 fraction bits: -64.0 to 63.998046875.
    @inlinable
    public static var sp69: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP69) }

    /// `sp78`: signed, 7 integer and 8 fraction bits: -128.0 to 127.99609375.
    /// Temperatures, in degrees Celsius.
    @inlinable
    public static var sp78: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP78) }

    /// `sp87`: signed, 8 integer and 7 fraction bits: -256.0 to 255.9921875.
    @inlinable
    public static var sp87: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP87) }

    /// `sp96`: signed, 9 integer and 6 fraction bits: -512.0 to 511.984375.
    @inlinable
    public static var sp96: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SP96) }

    /// `spa5`: signed, 10 integer and 5 fraction bits: -1024.0 to 1023.96875.
    @inlinable
    public static var spa5: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SPA5) }

    /// `spb4`: signed, 11 integer and 4 fraction bits: -2048.0 to 2047.9375.
    @inlinable
    public static var spb4: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SPB4) }

    /// `spc3`: signed, 12 integer and 3 fraction bits: -4096.0 to 4095.875.
    @inlinable
    public static var spc3: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SPC3) }

    /// `spd2`: signed, 13 integer and 2 fraction bits: -8192.0 to 8191.75.
    @inlinable
    public static var spd2: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SPD2) }

    /// `spe1`: signed, 14 integer and 1 fraction bit: -16384.0 to 16383.5.
    @inlinable
    public static var spe1: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SPE1) }

    /// `spf0`: signed, 15 integer and 0 fraction bits: -32768.0 to 32767.0.
    @inlinable
    public static var spf0: SMCFixedFormat { SMCFixedFormat(SMC_FIXED_SPF0) }
}

extension SMCFixedFormat {
    /// The format whose code is `code`, exactly as the SMC writes it
    /// (`"sp78"`, `"fpe2"`); `nil` for anything else, such as `"SP78"`,
    /// `"sp88"` or `"flt "`. ``init(parsing:)`` says why.
    public init?(_ code: String) {
        // The C parser stops at a NUL, so a code holding one would be read
        // short; it is none of the 31.
        guard !code.utf8.contains(0) else { return nil }
        var format = SMC_FIXED_FORMAT_MAX_ENUM
        guard code.withCString({ smc_fixed_format_parse($0, &format) }) != 0 else { return nil }
        self.init(format)
    }

    /// The format whose code is `code`, as ``init(_:)-(String)`` takes it.
    ///
    /// - Throws: ``SMCValueError/notFixedPoint(code:)`` for any other code.
    public init(parsing code: String) throws {
        guard let format = SMCFixedFormat(code) else {
            throw SMCValueError.notFixedPoint(code: code)
        }
        self = format
    }

    /// The format whose 32-bit type code, as the SMC's key information gives
    /// it (the first character in the most significant byte), is
    /// `fourCharCode`; `nil` when it names no format of the family.
    ///
    /// `SMCFixedFormat(fourCharCode: 0x7370_3738)` is `.sp78`.
    public init?(fourCharCode: UInt32) {
        var format = SMC_FIXED_FORMAT_MAX_ENUM
        guard smc_fixed_format_from_fourcc(fourCharCode, &format) != 0 else { return nil }
        self.init(format)
    }

    /// The format of the value type `type`; `nil` unless it is one of the
    /// family. The same as ``SMCValueType/fixedFormat``.
    public init?(_ type: SMCValueType) {
        guard let format = type.fixedFormat else { return nil }
        self = format
    }

    /// The format's four-character code, such as `"sp78"`.
    public var code: String { SMCValueType(self).code }

    /// The format's 32-bit type code, as the SMC's key information gives it:
    /// the first character in the most significant byte (`0x7370_3738` for
    /// `sp78`).
    public var fourCharCode: UInt32 { SMCValueType(self).fourCharCode }

    /// Whether the format is two's complement (`spXY`) rather than unsigned
    /// (`fpXY`).
    public var isSigned: Bool { SMCValueType(self).isSigned }

    /// The number of fraction bits, Y: the resolution is 2^-Y.
    public var fractionBits: Int { Int(smc_value_type_fraction_bits(rawValue)) }

    /// The format's smallest and largest values, exactly: `-128.0...127.99609375`
    /// for `sp78`, `0.0...16383.75` for `fpe2`.
    public var range: ClosedRange<Double> { SMCValueType(self).range }

    /// The difference between two neighbouring values, 2^-Y: `0.00390625`
    /// for `sp78`, `0.25` for `fpe2`.
    public var resolution: Double {
        guard let resolution = SMCValueType(self).resolution else {
            preconditionFailure("no resolution for format \(code)")
        }
        return resolution
    }

    /// The value that `raw` stands for, exactly.
    ///
    /// `SMCFixedFormat.sp78.decode(0x1900)` is 25.0.
    @inlinable
    public func decode(_ raw: UInt16) -> Float {
        smc_fixed_decode(cFormat, raw)
    }

    /// The value that the two bytes of a key, as the SMC delivers them,
    /// stand for, exactly.
    ///
    /// ```swift
    /// try SMCFixedFormat.sp78.decode(bytes: [0x19, 0x80])  // 25.5
    /// try SMCFixedFormat.fpe2.decode(bytes: buffer.prefix(2))
    /// ```
    ///
    /// - Parameters:
    ///   - bytes: exactly two bytes, such as an `Array`, or an `ArraySlice`
    ///     of a larger read buffer.
    ///   - order: the order the bytes come in; `nil`, the default, is the
    ///     family's, most significant first.
    /// - Throws: ``SMCValueError/wrongSize(expected:actual:)`` when `bytes`
    ///   does not hold two bytes.
    @inlinable
    public func decode(bytes: some Collection<UInt8>, order: SMCByteOrder? = nil) throws -> Float {
        // Every value of the family is exact in a Float.
        Float(try SMCValueType(self).decode(bytes, order: order))
    }

    /// The values that the raw values in `raws` stand for, in order, each
    /// exactly as decoding it alone gives it.
    ///
    /// Contiguous collections (an `Array` or an `ArraySlice` of it) are
    /// decoded in place, in one call of the C library's batch decoder; any
    /// other is copied into an array first.
    @inlinable
    public func decode(_ raws: some Collection<UInt16>) -> [Float] {
        if let values = raws.withContiguousStorageIfAvailable({ decode(contiguous: $0) }) {
            return values
        }
        return Array(raws).withUnsafeBufferPointer { decode(contiguous: $0) }
    }

    @inlinable
    func decode(contiguous raws: UnsafeBufferPointer<UInt16>) -> [Float] {
        [Float](unsafeUninitializedCapacity: raws.count) { values, initialized in
            // It fails only for a bad format, or for no storage behind a
            // nonzero count; neither can happen here.
            let count = raws.count
            guard smc_fixed_decode_many(cFormat, raws.baseAddress, values.baseAddress, count) != 0
            else {
                preconditionFailure("smc_fixed_decode_many refused \(count) \(code) values")
            }
            initialized = count
        }
    }

    /// The raw value that stands for `value`: `value` times 2^Y rounded to
    /// the nearest integer, ties to even, then clamped to the format's
    /// range. The result tells which of these applied.
    ///
    /// To write a target, ``encodeInRange(_:)-(Double)`` is the safer call:
    /// it gives the raw value only when `value` lay within the range.
    ///
    /// ```swift
    /// SMCFixedFormat.sp78.encode(25.5)       // .exact(0x1980)
    /// SMCFixedFormat.sp78.encode(1.5 / 256)  // .rounded(0x0002)
    /// SMCFixedFormat.sp78.encode(200)        // .clamped(0x7FFF)
    /// SMCFixedFormat.sp78.encode(.nan)       // .notANumber
    /// ```
    @inlinable
    public func encode(_ value: Double) -> SMCEncoding<UInt16> {
        var raw: UInt16 = 0
        let result = smc_fixed_encode(cFormat, value, &raw)
        return SMCEncoding(result, raw, of: code)
    }

    /// ``encode(_:)-(Double)`` of a value of any floating-point type, as its
    /// exact value would be encoded: `format.encode(format.decode(raw))` is
    /// `.exact(raw)`.
    @inlinable
    public func encode<Value: BinaryFloatingPoint>(_ value: Value) -> SMCEncoding<UInt16> {
        if let double = exactDouble(value) {
            return encode(double)
        }
        return encode(decimal: exactDecimalText(value))
    }

    /// ``encode(_:)-(Double)`` of an integer of any type, as its exact value
    /// would be encoded (one too large for a `Double` is clamped).
    @inlinable
    public func encode<Value: BinaryInteger>(_ value: Value) -> SMCEncoding<UInt16> {
        if let double = exactDouble(value) {
            return encode(double)
        }
        return encode(decimal: String(value))
    }

    /// The raw value that stands for `value`, only when `value` lies within
    /// the format's range: exactly, or rounded to the nearest value, ties to
    /// even. This is the call to write a target with. A value less than
    /// half a step beyond an end rounds to that end, and is given like any
    /// other rounded one.
    ///
    /// ```swift
    /// let raw = try SMCFixedFormat.fpe2.encodeInRange(2500)  // 0x2710
    /// try SMCFixedFormat.fpe2.encodeInRange(20000)  // throws: outside 0.0 to 16383.75
    /// ```
    ///
    /// - Throws: ``SMCValueError/clamped(value:range:)`` when the lenient
    ///   ``encode(_:)-(Double)`` would clamp `value` to an end of the range;
    ///   ``SMCValueError/notANumber`` for NaN.
    @inlinable
    public func encodeInRange(_ value: Double) throws -> UInt16 {
        try encode(value).inRange(value, range)
    }

    /// ``encodeInRange(_:)-(Double)`` of a value of any floating-point type,
    /// as its exact value would be encoded.
    @inlinable
    public func encodeInRange<Value: BinaryFloatingPoint>(_ value: Value) throws -> UInt16 {
        try encode(value).inRange(Double(value), range)
    }

    /// ``encodeInRange(_:)-(Double)`` of an integer of any type, as its
    /// exact value would be encoded.
    @inlinable
    public func encodeInRange<Value: BinaryInteger>(_ value: Value) throws -> UInt16 {
        try encode(value).inRange(Double(value), range)
    }

    /// The two bytes, in `order`, that stand for `value`: the raw value of
    /// ``encode(_:)-(Double)``, with the same result.
    ///
    /// - Parameters:
    ///   - value: the value to encode.
    ///   - order: the order the key takes its bytes in; `nil`, the default,
    ///     is the family's, most significant first.
    @inlinable
    public func encodeBytes(_ value: Double, order: SMCByteOrder? = nil) -> SMCEncoding<[UInt8]> {
        SMCValueType(self).encode(value, order: order)
    }

    /// ``encodeBytes(_:order:)-(Double,_)`` of a value of any floating-point
    /// type, as its exact value would be encoded.
    @inlinable
    public func encodeBytes<Value: BinaryFloatingPoint>(
        _ value: Value, order: SMCByteOrder? = nil
    ) -> SMCEncoding<[UInt8]> {
        SMCValueType(self).encode(value, order: order)
    }

    /// ``encodeBytes(_:order:)-(Double,_)`` of an integer of any type, as its
    /// exact value would be encoded.
    @inlinable
    public func encodeBytes<Value: BinaryInteger>(
        _ value: Value, order: SMCByteOrder? = nil
    ) -> SMCEncoding<[UInt8]> {
        SMCValueType(self).encode(value, order: order)
    }
}

extension SMCFixedFormat: CaseIterable {
    /// The 31 formats: `fp1f` to `fpf1`, then `sp0f` to `spf0`.
    public static let allCases: [SMCFixedFormat] = SMCValueType.allCases.compactMap(\.fixedFormat)
}

extension SMCFixedFormat: CustomStringConvertible, LosslessStringConvertible {
    /// The format's code, such as `"sp78"`.
    public var description: String { code }
}
