// SPDX-License-Identifier: MIT
/// Why a value could not be decoded or encoded, or a code not parsed.
///
/// Its ``description`` is a sentence for a log or a user, and wherever
/// Foundation is imported `localizedDescription` gives the same text.
///
/// ```swift
/// do {
///     let raw = try SMCFixedFormat.fpe2.encodeInRange(targetRPM)
///     write(raw)
/// } catch {
///     print(error)  // 20000.0 is outside the range 0.0 to 16383.75.
/// }
/// ```
public enum SMCValueError: Error, Sendable, Hashable, CustomStringConvertible {
    /// The bytes were not as many as the type takes, as when a key's data
    /// size is not its type's.
    case wrongSize(expected: Int, actual: Int)

    /// No numeric type has the code: ``SMCValueType/init(parsing:)``.
    case unknownType(code: String)

    /// The code is no fixed-point format of the family:
    /// ``SMCFixedFormat/init(parsing:)``.
    case notFixedPoint(code: String)

    /// A strict encode's value lay outside the type's range, whose nearest
    /// end the lenient encode would have given (as
    /// ``SMCEncoding/clamped(_:)``). `value` is the value as a `Double`.
    case clamped(value: Double, range: ClosedRange<Double>)

    /// A strict encode's value was NaN, which no raw value stands for.
    case notANumber

    /// What went wrong, as a sentence:
    ///
    /// - `The type takes 4 bytes, not 3.`
    /// - `"ui64" is not the code of a numeric type.`
    /// - `"flt " is not the code of a fixed-point format (fpXY or spXY).`
    /// - `20000.0 is outside the range 0.0 to 16383.75.`
    /// - `The value is NaN, which no raw value stands for.`
    public var description: String {
        switch self {
        case .wrongSize(let expected, let actual):
            "The type takes \(expected) \(expected == 1 ? "byte" : "bytes"), not \(actual)."
        case .unknownType(let code):
            "\(code.debugDescription) is not the code of a numeric type."
        case .notFixedPoint(let code):
            "\(code.debugDescription) is not the code of a fixed-point format (fpXY or spXY)."
        case .clamped(let value, let range):
            "\(value) is outside the range \(range.lowerBound) to \(range.upperBound)."
        case .notANumber:
            "The value is NaN, which no raw value stands for."
        }
    }
}

// Foundation's errors take their text from LocalizedError, which the newer
// toolchains keep in FoundationEssentials; the package imports the smallest
// module that has it, and nothing where neither exists.
#if canImport(FoundationEssentials)
    import FoundationEssentials
#elseif canImport(Foundation)
    import Foundation
#endif

#if canImport(FoundationEssentials) || canImport(Foundation)
    extension SMCValueError: LocalizedError {
        /// The same text as ``description``.
        public var errorDescription: String? { description }
    }
#endif
