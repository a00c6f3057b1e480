// SPDX-License-Identifier: MIT
import CSMCFormat

/// One of the SMC's numeric value types, named by the four-character type
/// code of a key's information, with the byte order the SMC usually uses for
/// it (``byteOrder``).
///
/// | Code | Value | Bytes |
/// |---|---|---|
/// | `ui8 `, `ui16`, `ui32` | unsigned integer | 1, 2, 4, most significant first |
/// | `si8 `, `si16`, `si32` | two's-complement integer | 1, 2, 4, most significant first |
/// | `flag` | 0 or 1 in practice | 1 |
/// | `flt ` | IEEE 754 binary32 | 4, least significant first |
/// | `ioft` | two's-complement 64-bit integer over 2^16 | 8, least significant first |
/// | `fpXY`, `spXY` | each ``SMCFixedFormat`` | 2, most significant first |
///
/// ```swift
/// // A key whose information gives the type code 0x666C_7420 and 4 bytes,
/// // read into a 32-byte buffer that starts 00 00 F0 41:
/// if let type = SMCValueType(fourCharCode: 0x666C_7420) {   // "flt "
///     let celsius = try type.decode(buffer.prefix(4))        // 30.0
/// }
/// // A key whose bytes come in another order than its type's:
/// try SMCValueType.ui16.decode([0xCF, 0x2F], order: .leastSignificantFirst)  // 12239
/// ```
///
/// A value of this type is always one the C library knows: it is made from a
/// static member, from a fixed-point format or by parsing, which refuses
/// anything else.
public struct SMCValueType: Sendable, Hashable {
    /// The type's `smc_value_type`.
    @usableFromInline let rawValue: UInt32

    @usableFromInline
    init(rawValue: UInt32) {
        self.rawValue = rawValue
    }

    /// `ui8 `: an unsigned 8-bit integer.
    @inlinable
    public static var ui8: SMCValueType { SMCValueType(rawValue: UInt32(SMC_TYPE_UI8)) }

    /// `ui16`: an unsigned 16-bit integer, most significant byte first.
    @inlinable
    public static var ui16: SMCValueType { SMCValueType(rawValue: UInt32(SMC_TYPE_UI16)) }

    /// `ui32`: an unsigned 32-bit integer, most significant byte first.
    @inlinable
    public static var ui32: SMCValueType { SMCValueType(rawValue: UInt32(SMC_TYPE_UI32)) }

    /// `si8 `: a two's-complement 8-bit integer.
    @inlinable
    public static var si8: SMCValueType { SMCValueType(rawValue: UInt32(SMC_TYPE_SI8)) }

    /// `si16`: a two's-complement 16-bit integer, most significant byte first.
    @inlinable
    public static var si16: SMCValueType { SMCValueType(rawValue: UInt32(SMC_TYPE_SI16)) }

    /// `si32`: a two's-complement 32-bit integer, most significant byte first.
    @inlinable
    public static var si32: SMCValueType { SMCValueType(rawValue: UInt32(SMC_TYPE_SI32)) }

    /// `flag`: one byte, 0 or 1 in practice.
    @inlinable
    public static var flag: SMCValueType { SMCValueType(rawValue: UInt32(SMC_TYPE_FLAG)) }

    /// `flt `: an IEEE 754 binary32 number, least significant byte first.
    @inlinable
    public static var flt: SMCValueType { SMCValueType(rawValue: UInt32(SMC_TYPE_FLT)) }

    /// `ioft`: a two's-complement 64-bit integer over 2^16, least significant
    /// byte first.
    @inlinable
    public static var ioft: SMCValueType { SMCValueType(rawValue: UInt32(SMC_TYPE_IOFT)) }
}

extension SMCValueType {
    /// The value type of the fixed-point format `format`: two bytes, most
    /// significant first.
    @inlinable
    public init(_ format: SMCFixedFormat) {
        self.init(rawValue: format.rawValue)
    }

    /// The type's fixed-point format; `nil` for the types that are not one
    /// of the family (the integers, `flag`, `flt ` and `ioft`).
    public var fixedFormat: SMCFixedFormat? { SMCFixedFormat(fourCharCode: fourCharCode) }

    /// The type whose code is `code`, as the SMC writes it (`"flt "`,
    /// `"ui8 "`, `"sp78"`) or without its trailing blanks (`"flt"`,
    /// `"ui8"`); `nil` for anything else. Case matters. ``init(parsing:)``
    /// says why.
    public init?(_ code: String) {
        // The C parser stops at a NUL, so a code holding one would be read
        // short; it is no type.
        guard !code.utf8.contains(0) else { return nil }
        var type: smc_value_type = 0
        guard code.withCString({ smc_value_type_parse($0, &type) }) != 0 else { return nil }
        self.init(rawValue: type)
    }

    /// The type whose code is `code`, as ``init(_:)-(String)`` takes it.
    ///
    /// - Throws: ``SMCValueError/unknownType(code:)`` for any other code.
    public init(parsing code: String) throws {
        guard let type = SMCValueType(code) else {
            throw SMCValueError.unknownType(code: code)
        }
        self = type
    }

    /// The type whose 32-bit type code, as the SMC's key information gives it
    /// (the first character in the most significant byte), is
    /// `fourCharCode`; `nil` when it names no type. All four characters
    /// count: `0x666C_7420` (`"flt "`) is ``flt``, `0x666C_7400` is no type.
    public init?(fourCharCode: UInt32) {
        var type: smc_value_type = 0
        guard smc_value_type_from_fourcc(fourCharCode, &type) != 0 else { return nil }
        self.init(rawValue: type)
    }

    /// The type's code, four characters as the SMC writes them: `"flt "`,
    /// `"ui8 "`, `"sp78"`. ``description`` leaves out the trailing blanks.
    public var code: String { String(cString: cCode) }

    /// The type's code in the library's static storage.
    private var cCode: UnsafePointer<CChar> {
        guard let code = smc_value_type_code(rawValue) else {
            preconditionFailure("no code for type 0x\(hexadecimal(rawValue, digits: 8))")
        }
        return code
    }

    /// The type's 32-bit type code, as the SMC's key information gives it:
    /// the first character in the most significant byte (`0x666C_7420` for
    /// `flt `).
    public var fourCharCode: UInt32 {
        let code = UnsafeRawPointer(cCode).assumingMemoryBound(to: UInt8.self)
        return (0..<4).reduce(0) { $0 << 8 | UInt32(code[$1]) }
    }

    /// The number of bytes a value of the type takes: 1 to 8.
    @inlinable
    public var size: Int { smc_value_type_size(rawValue) }

    /// The order in which the SMC usually delivers and takes the type's
    /// bytes: least significant first for `flt ` and `ioft`, most significant
    /// first for the others (a one-byte type reads the same either way).
    ///
    /// It is the order that decode and encode use when given none. On Macs
    /// with Apple silicon some integer keys come least significant first;
    /// see ``SMCByteOrder``.
    public var byteOrder: SMCByteOrder {
        guard let order = SMCByteOrder(smc_value_type_byte_order(rawValue)) else {
            preconditionFailure("no byte order for type \(code)")
        }
        return order
    }

    /// Whether the type has negative values: the `spXY` formats, the `si`
    /// integers, `flt ` and `ioft`.
    public var isSigned: Bool { smc_value_type_is_signed(rawValue) != 0 }

    /// The type's smallest and largest values, exactly: `0.0...255.0` for
    /// `ui8 `, `-128.0...127.99609375` for `sp78`, `0.0...1.0` for `flag` (as
    /// it encodes), ±`Float.greatestFiniteMagnitude` for `flt `.
    ///
    /// `ioft`'s largest value, 2^47 - 2^-16, is no `Double`; its upper bound
    /// is the largest `Double` below it, 2^47 - 2^-6, so that for every type
    /// `range.contains(x)` tells exactly whether a `Double` lies between the
    /// smallest and the largest value.
    public var range: ClosedRange<Double> {
        var lowest = 0.0
        var highest = 0.0
        guard smc_value_type_range(rawValue, &lowest, &highest) != 0 else {
            preconditionFailure("no range for type \(code)")
        }
        return lowest...highest
    }

    /// The difference between two neighbouring values: 2^-Y for the
    /// fixed-point formats, 1 for the integers and `flag`, 2^-16 for `ioft`;
    /// `nil` for `flt `, whose values are not evenly spaced.
    public var resolution: Double? {
        let resolution = smc_value_type_resolution(rawValue)
        return resolution != 0 ? resolution : nil
    }

    /// The value that `bytes`, as the SMC delivers them, stand for.
    ///
    /// Exact for every type, but for `ioft` values of magnitude 2^37 or more,
    /// which give the nearest `Double`, ties to even. A `flt` NaN or
    /// infinity decodes to itself.
    ///
    /// ```swift
    /// try SMCValueType.flt.decode([0x00, 0x00, 0xF0, 0x41])    // 30.0
    /// try SMCValueType.ui32.decode([0x00, 0x00, 0x03, 0x5F])   // 863
    /// try SMCValueType.ui16.decode([0xCF, 0x2F], order: .leastSignificantFirst)  // 12239
    /// ```
    ///
    /// - Parameters:
    ///   - bytes: exactly ``size`` bytes, such as an `Array`, or an
    ///     `ArraySlice` of a larger read buffer.
    ///   - order: the order the bytes come in; `nil`, the default, is the
    ///     type's usual order, ``byteOrder``.
    /// - Throws: ``SMCValueError/wrongSize(expected:actual:)`` when `bytes`
    ///   does not hold ``size`` bytes.
    @inlinable
    public func decode(_ bytes: some Collection<UInt8>, order: SMCByteOrder? = nil) throws -> Double
    {
        if let value = try bytes.withContiguousStorageIfAvailable({
            try decode(contiguous: $0, order: order)
        }) {
            return value
        }
        return try Array(bytes).withUnsafeBufferPointer { try decode(contiguous: $0, order: order) }
    }

    @inlinable
    func decode(contiguous bytes: UnsafeBufferPointer<UInt8>, order: SMCByteOrder?) throws -> Double
    {
        var value = 0.0
        let result = smc_value_decode_ordered(
            rawValue, cByteOrder(order), bytes.baseAddress, bytes.count, &value)
        guard result == SMC_DECODE_OK else {
            throw decodeError(result, count: bytes.count)
        }
        return value
    }

    /// The error of a decode of `count` bytes that the library refused with
    /// `result`.
    @usableFromInline
    func decodeError(_ result: smc_decode_result, count: Int) -> SMCValueError {
        switch result {
        case SMC_DECODE_BAD_SIZE:
            return SMCValueError.wrongSize(expected: size, actual: count)
        case SMC_DECODE_BAD_TYPE, SMC_DECODE_BAD_ORDER:
            preconditionFailure("smc_value_decode_ordered refused type \(code)")
        default:
            preconditionFailure("smc_value_decode_ordered gave unknown result \(result.rawValue)")
        }
    }

    /// The bytes, in `order`, that stand for `value`.
    ///
    /// The fixed-point formats, the integers and `ioft` round `value` times
    /// 2^Y (Y is 0 for the integers, 16 for `ioft`) to the nearest integer,
    /// ties to even, and clamp it to the type's range; `flag` is `ui8 `
    /// within 0 and 1; `flt` rounds to the nearest `Float`, ties to even,
    /// clamping finite values beyond the largest `Float` (plus half a unit in
    /// its last place) to it, and holds the infinities.
    ///
    /// To write a target, ``encodeInRange(_:order:)-(Double,_)`` is the
    /// safer call: it gives the bytes only when `value` lay within the range.
    ///
    /// ```swift
    /// SMCValueType.flt.encode(30)    // .exact([0x00, 0x00, 0xF0, 0x41])
    /// SMCValueType.flt.encode(1e39)  // .clamped([0xFF, 0xFF, 0x7F, 0x7F])
    /// SMCValueType.ui16.encode(12239, order: .leastSignificantFirst)  // .exact([0xCF, 0x2F])
    /// ```
    ///
    /// - Parameters:
    ///   - value: the value to encode.
    ///   - order: the order the key takes its bytes in; `nil`, the default,
    ///     is the type's usual order, ``byteOrder``.
    @inlinable
    public func encode(_ value: Double, order: SMCByteOrder? = nil) -> SMCEncoding<[UInt8]> {
        var bytes = [UInt8](repeating: 0, count: size)
        let result = bytes.withUnsafeMutableBufferPointer {
            smc_value_encode_ordered(rawValue, cByteOrder(order), value, $0.baseAddress, $0.count)
        }
        return SMCEncoding(result, bytes, of: code)
    }

    /// ``encode(_:order:)-(Double,_)`` of a value of any floating-point type,
    /// as its exact value would be encoded: `SMCValueType.flt.encode(Float(30))`.
    @inlinable
    public func encode<Value: BinaryFloatingPoint>(
        _ value: Value, order: SMCByteOrder? = nil
    ) -> SMCEncoding<[UInt8]> {
        if let double = exactDouble(value) {
            return encode(double, order: order)
        }
        return encode(decimal: exactDecimalText(value), order: order)
    }

    /// ``encode(_:order:)-(Double,_)`` of an integer of any type, as its
    /// exact value would be encoded (one too large for a `Double` is clamped
    /// by every type but `flt `, which rounds it to the nearest `Float`).
    @inlinable
    public func encode<Value: BinaryInteger>(
        _ value: Value, order: SMCByteOrder? = nil
    ) -> SMCEncoding<[UInt8]> {
        if let double = exactDouble(value) {
            return encode(double, order: order)
        }
        return encode(decimal: String(value), order: order)
    }

    /// The bytes, in `order`, that stand for `value`, only when `value` lies
    /// within the type's range: exactly, or rounded to the nearest value as
    /// ``encode(_:order:)-(Double,_)`` rounds. This is the call to write a
    /// target with.
    ///
    /// A value less than half a step beyond an end rounds to that end, and
    /// is given like any other rounded one; `flt ` holds the infinities,
    /// which it gives too.
    ///
    /// ```swift
    /// let bytes = try SMCValueType.flt.encodeInRange(3000)  // [0x00, 0x80, 0x3B, 0x45]
    /// try SMCValueType.ui8.encodeInRange(300)  // throws: outside 0.0 to 255.0
    /// ```
    ///
    /// - Throws: ``SMCValueError/clamped(value:range:)`` when the lenient
    ///   encode would clamp `value` to an end of the ``range``;
    ///   ``SMCValueError/notANumber`` for NaN.
    @inlinable
    public func encodeInRange(_ value: Double, order: SMCByteOrder? = nil) throws -> [UInt8] {
        try encode(value, order: order).inRange(value, range)
    }

    /// ``encodeInRange(_:order:)-(Double,_)`` of a value of any
    /// floating-point type, as its exact value would be encoded.
    @inlinable
    public func encodeInRange<Value: BinaryFloatingPoint>(
        _ value: Value, order: SMCByteOrder? = nil
    ) throws -> [UInt8] {
        try encode(value, order: order).inRange(Double(value), range)
    }

    /// ``encodeInRange(_:order:)-(Double,_)`` of an integer of any type, as
    /// its exact value would be encoded.
    @inlinable
    public func encodeInRange<Value: BinaryInteger>(
        _ value: Value, order: SMCByteOrder? = nil
    ) throws -> [UInt8] {
        try encode(value, order: order).inRange(Double(value), range)
    }
}

extension SMCValueType: CaseIterable {
    /// The 40 types, in the order `smc_convert formats` lists them: the 31
    /// fixed-point formats (``SMCFixedFormat/allCases``), then `ui8 `,
    /// `ui16`, `ui32`, `si8 `, `si16`, `si32`, `flag`, `flt ` and `ioft`.
    public static let allCases: [SMCValueType] = (0..<Int(SMC_VALUE_TYPE_COUNT)).map {
        SMCValueType(rawValue: smc_value_type_at($0))
    }
}

extension SMCValueType: CustomStringConvertible, LosslessStringConvertible {
    /// The type's code without trailing blanks, as people write it: `"flt"`,
    /// `"ui8"`, `"sp78"`. ``code`` keeps them.
    public var description: String {
        var code = code
        while code.last == " " {
            code.removeLast()
        }
        return code
    }
}
