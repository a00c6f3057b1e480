import CSMCFormat

/// One of the SMC's numeric value types, named by the four-character type
/// code of a key's information, with the byte order the SMC uses for it.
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
/// ```
///
/// A value of this type is always one the C library knows: it is made from a
/// static member, from a fixed-point format or by parsing, which refuses
/// anything else.
public struct SMCValueType: Sendable, Hashable {
    /// The type's `smc_value_type`.
    private let rawValue: smc_value_type

    /// `ui8 `: an unsigned 8-bit integer.
    public static var ui8: SMCValueType { SMCValueType(rawValue: smc_value_type(SMC_TYPE_UI8)) }

    /// `ui16`: an unsigned 16-bit integer, most significant byte first.
    public static var ui16: SMCValueType { SMCValueType(rawValue: smc_value_type(SMC_TYPE_UI16)) }

    /// `ui32`: an unsigned 32-bit integer, most significant byte first.
    public static var ui32: SMCValueType { SMCValueType(rawValue: smc_value_type(SMC_TYPE_UI32)) }

    /// `si8 `: a two's-complement 8-bit integer.
    public static var si8: SMCValueType { SMCValueType(rawValue: smc_value_type(SMC_TYPE_SI8)) }

    /// `si16`: a two's-complement 16-bit integer, most significant byte first.
    public static var si16: SMCValueType { SMCValueType(rawValue: smc_value_type(SMC_TYPE_SI16)) }

    /// `si32`: a two's-complement 32-bit integer, most significant byte first.
    public static var si32: SMCValueType { SMCValueType(rawValue: smc_value_type(SMC_TYPE_SI32)) }

    /// `flag`: one byte, 0 or 1 in practice.
    public static var flag: SMCValueType { SMCValueType(rawValue: smc_value_type(SMC_TYPE_FLAG)) }

    /// `flt `: an IEEE 754 binary32 number, least significant byte first.
    public static var flt: SMCValueType { SMCValueType(rawValue: smc_value_type(SMC_TYPE_FLT)) }

    /// `ioft`: a two's-complement 64-bit integer over 2^16, least significant
    /// byte first.
    public static var ioft: SMCValueType { SMCValueType(rawValue: smc_value_type(SMC_TYPE_IOFT)) }
}

extension SMCValueType {
    /// The value type of the fixed-point format `format`: two bytes, most
    /// significant first.
    public init(_ format: SMCFixedFormat) {
        self.init(rawValue: format.rawValue)
    }

    /// The type whose code is `code`, as the SMC writes it (`"flt "`,
    /// `"ui8 "`, `"sp78"`) or without its trailing blanks (`"flt"`,
    /// `"ui8"`); `nil` for anything else. Case matters.
    public init?(_ code: String) {
        // The C parser stops at a NUL, so a code holding one would be read
        // short; it is no type.
        guard !code.utf8.contains(0) else { return nil }
        var type: smc_value_type = 0
        guard code.withCString({ smc_value_type_parse($0, &type) }) != 0 else { return nil }
        self.init(rawValue: type)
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
    /// `"ui8 "`, `"sp78"`.
    public var code: String {
        guard let code = smc_value_type_code(rawValue) else {
            preconditionFailure("no code for type 0x\(hexadecimal(rawValue, digits: 8))")
        }
        return String(cString: code)
    }

    /// The number of bytes a value of the type takes: 1 to 8.
    public var size: Int { smc_value_type_size(rawValue) }

    /// The value that `bytes`, as the SMC delivers them, stand for.
    ///
    /// Exact for every type, but for `ioft` values of magnitude 2^37 or more,
    /// which give the nearest `Double`, ties to even. A `flt` NaN or
    /// infinity decodes to itself.
    ///
    /// - Parameter bytes: exactly ``size`` bytes, such as an `Array`, or an
    ///   `ArraySlice` of a larger read buffer.
    /// - Throws: ``SMCValueError/wrongSize(expected:actual:)`` when `bytes`
    ///   does not hold ``size`` bytes.
    public func decode(_ bytes: some Collection<UInt8>) throws -> Double {
        if let value = try bytes.withContiguousStorageIfAvailable({ try decode(contiguous: $0) }) {
            return value
        }
        return try Array(bytes).withUnsafeBufferPointer { try decode(contiguous: $0) }
    }

    private func decode(contiguous bytes: UnsafeBufferPointer<UInt8>) throws -> Double {
        var value = 0.0
        switch smc_value_decode(rawValue, bytes.baseAddress, bytes.count, &value) {
        case SMC_DECODE_OK:
            return value
        case SMC_DECODE_BAD_SIZE:
            throw SMCValueError.wrongSize(expected: size, actual: bytes.count)
        case SMC_DECODE_BAD_TYPE:
            preconditionFailure("smc_value_decode knows no type \(code)")
        case let result:
            preconditionFailure("smc_value_decode gave unknown result \(result.rawValue)")
        }
    }

    /// The bytes, in the order the SMC takes them, that stand for `value`.
    ///
    /// The fixed-point formats, the integers and `ioft` round `value` times
    /// 2^Y (Y is 0 for the integers, 16 for `ioft`) to the nearest integer,
    /// ties to even, and clamp it to the type's range; `flag` is `ui8 `
    /// within 0 and 1; `flt` rounds to the nearest `Float`, ties to even,
    /// clamping finite values beyond the largest `Float` (plus half a unit in
    /// its last place) to it, and holds the infinities.
    ///
    /// ```swift
    /// SMCValueType.flt.encode(30)    // .exact([0x00, 0x00, 0xF0, 0x41])
    /// SMCValueType.flt.encode(1e39)  // .clamped([0xFF, 0xFF, 0x7F, 0x7F])
    /// ```
    public func encode(_ value: Double) -> SMCEncoding<[UInt8]> {
        var bytes = [UInt8](repeating: 0, count: size)
        let result = bytes.withUnsafeMutableBufferPointer {
            smc_value_encode(rawValue, value, $0.baseAddress, $0.count)
        }
        return SMCEncoding(result, bytes, of: code)
    }
}

extension SMCValueType: CustomStringConvertible, LosslessStringConvertible {
    /// The type's code as the SMC writes it, trailing blanks included:
    /// `"flt "`, `"sp78"`.
    public var description: String { code }
}
