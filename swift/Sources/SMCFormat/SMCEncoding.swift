// SPDX-License-Identifier: MIT
import CSMCFormat

/// What encoding a value gave: the raw value that stands for it and how it
/// was reached, or nothing for NaN.
///
/// `Raw` is `UInt16` for a fixed-point format (``SMCFixedFormat``) and the
/// bytes in the order the SMC takes them, `[UInt8]`, for a value type
/// (``SMCValueType``).
///
/// ```swift
/// switch SMCFixedFormat.fpe2.encode(targetRPM) {
/// case .exact(let raw), .rounded(let raw):
///     write(raw)
/// case .clamped, .notANumber:
///     reject(targetRPM)
/// }
/// ```
///
/// To write a value only when it lies within the type's range, the strict
/// encodes (``SMCFixedFormat/encodeInRange(_:)-(Double)`` and
/// ``SMCValueType/encodeInRange(_:order:)-(Double,_)``) say the same in one
/// call, throwing ``SMCValueError`` for a clamped value or NaN.
public enum SMCEncoding<Raw> {
    /// The value is one of the type's: `raw` stands for it exactly.
    case exact(Raw)
    /// The value lay between two of the type's: `raw` stands for the nearest,
    /// ties to even.
    case rounded(Raw)
    /// The value lay outside the type's range, as the infinities do in every
    /// type but `flt`: `raw` stands for the nearest end.
    case clamped(Raw)
    /// The value is NaN, which no raw value stands for.
    case notANumber

    /// The raw value, or `nil` for ``notANumber``.
    @inlinable
    public var raw: Raw? {
        switch self {
        case .exact(let raw), .rounded(let raw), .clamped(let raw): raw
        case .notANumber: nil
        }
    }

    /// The encoding that the C library reported as `result`, with what it
    /// stored in `raw`, for a value of the type whose code is `typeCode`.
    @inlinable
    init(_ result: smc_encode_result, _ raw: Raw, of typeCode: @autoclosure () -> String) {
        switch result {
        case SMC_ENCODE_EXACT: self = .exact(raw)
        case SMC_ENCODE_ROUNDED: self = .rounded(raw)
        case SMC_ENCODE_CLAMPED: self = .clamped(raw)
        case SMC_ENCODE_NOT_A_NUMBER: self = .notANumber
        // Every SMCFixedFormat and SMCValueType is one the library knows,
        // and the encoders pass the type's own size, a valid order and
        // decimals the package wrote.
        case SMC_ENCODE_BAD_FORMAT, SMC_ENCODE_BAD_SIZE, SMC_ENCODE_BAD_ORDER, SMC_ENCODE_BAD_TEXT:
            preconditionFailure("smc_format refused to encode a \(typeCode()) value")
        default:
            preconditionFailure("smc_format gave unknown encode result \(result.rawValue)")
        }
    }
}

extension SMCEncoding: Equatable where Raw: Equatable {}

extension SMCEncoding: Hashable where Raw: Hashable {}

extension SMCEncoding: Sendable where Raw: Sendable {}

extension SMCEncoding: CustomStringConvertible {
    /// How it reads: `exact 0x1980`, `rounded 0x0002`, `clamped FF FF 7F 7F`
    /// (bytes in the order the SMC takes them), `not a number`.
    public var description: String {
        switch self {
        case .exact(let raw): "exact \(Self.describe(raw))"
        case .rounded(let raw): "rounded \(Self.describe(raw))"
        case .clamped(let raw): "clamped \(Self.describe(raw))"
        case .notANumber: "not a number"
        }
    }

    private static func describe(_ raw: Raw) -> String {
        switch raw {
        case let raw as UInt16: "0x" + hexadecimal(raw, digits: 4)
        case let bytes as [UInt8]: bytes.map { hexadecimal($0, digits: 2) }.joined(separator: " ")
        default: String(describing: raw)
        }
    }
}

/// `value` in uppercase hexadecimal, at least `digits` digits long.
func hexadecimal(_ value: some BinaryInteger, digits: Int) -> String {
    let text = String(value, radix: 16, uppercase: true)
    return String(repeating: "0", count: max(0, digits - text.count)) + text
}

extension SMCEncoding {
    /// The raw value of an exact or rounded encoding of `value`; a clamped
    /// one throws with the type's `range`, NaN throws too. Both are taken
    /// only on the way to an error.
    @inlinable
    func inRange(
        _ value: @autoclosure () -> Double, _ range: @autoclosure () -> ClosedRange<Double>
    ) throws -> Raw {
        switch self {
        case .exact(let raw), .rounded(let raw): return raw
        case .clamped: throw SMCValueError.clamped(value: value(), range: range())
        case .notANumber: throw SMCValueError.notANumber
        }
    }
}
