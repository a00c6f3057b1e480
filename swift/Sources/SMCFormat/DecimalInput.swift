// SPDX-License-Identifier: MIT
import CSMCFormat

// The C library's encoders take a Double, or a decimal number's text, which
// smc_value_encode_decimal rounds once from its exact value. A value of
// another number type goes in as a Double where a Double holds it exactly,
// which costs nothing, and otherwise as its exact value written in decimal,
// so that the library rounds it as it would the value itself.

/// `value` as a Double, where a Double holds it exactly: NaN and the
/// infinities too.
@inlinable @inline(__always)
func exactDouble<Value: BinaryFloatingPoint>(_ value: Value) -> Double? {
    // A Double holds every value of a type no wider than itself.
    if Value.significandBitCount <= Double.significandBitCount
        && Value.exponentBitCount <= Double.exponentBitCount
    {
        return Double(value)
    }
    if value.isNaN {
        return .nan
    }
    if value.isInfinite {
        return value < 0 ? -.infinity : .infinity
    }
    return Double(exactly: value)
}

/// `value` as a Double, where a Double holds it exactly.
@inlinable @inline(__always)
func exactDouble<Value: BinaryInteger>(_ value: Value) -> Double? {
    // Up to 2^53 every integer is a Double.
    if value.bitWidth <= 53 || value.magnitude >> 53 == 0 {
        return Double(value)
    }
    return Double(exactly: value)
}

/// The exact value of the finite `value`, written in decimal: its integer
/// significand M and exponent E (the value is M times 2^E) give the digits
/// of M times 2^E, or of M times 5^-E followed by e-E.
@usableFromInline
func exactDecimalText<Value: BinaryFloatingPoint>(_ value: Value) -> String {
    precondition(value.isFinite, "\(value) has no decimal digits")
    let bias = (1 << (Value.exponentBitCount - 1)) - 1
    var significand = DecimalDigits(words: value.significandBitPattern.words)
    var exponent: Int
    if value.exponentBitPattern == 0 {  // zero or subnormal: no leading bit
        exponent = 1 - bias - Value.significandBitCount
    } else {
        significand.add(powerOfTwo: Value.significandBitCount)
        exponent = Int(value.exponentBitPattern) - bias - Value.significandBitCount
    }
    var suffix = ""
    if exponent < 0 {
        suffix = "e-\(-exponent)"
        significand.multiply(byPowerOf: 5, count: -exponent)
    } else {
        significand.multiply(byPowerOf: 2, count: exponent)
    }
    return (value.sign == .minus ? "-" : "") + significand.text + suffix
}

/// A natural number in base 10^9, least significant limb first: just what
/// writing a binary significand in decimal takes.
@usableFromInline
struct DecimalDigits {
    private static let base: UInt64 = 1_000_000_000
    private var limbs: [UInt64] = [0]

    /// The number whose binary words, least significant first, are `words`.
    init(words: some Collection<UInt>) {
        for word in words.reversed() {
            multiply(by: 1 << 32, adding: UInt64(word >> 32))
            multiply(by: 1 << 32, adding: UInt64(word & 0xFFFF_FFFF))
        }
    }

    /// self = self * factor + addend, for a factor of at most 2^32.
    private mutating func multiply(by factor: UInt64, adding addend: UInt64) {
        var carry = addend
        for index in limbs.indices {
            let product = limbs[index] * factor + carry
            limbs[index] = product % Self.base
            carry = product / Self.base
        }
        while carry != 0 {
            limbs.append(carry % Self.base)
            carry /= Self.base
        }
    }

    /// self += 2^exponent.
    mutating func add(powerOfTwo exponent: Int) {
        var power = DecimalDigits(words: [1])
        power.multiply(byPowerOf: 2, count: exponent)
        var carry: UInt64 = 0
        for index in power.limbs.indices {
            if index == limbs.count {
                limbs.append(0)
            }
            let sum = limbs[index] + power.limbs[index] + carry
            limbs[index] = sum % Self.base
            carry = sum / Self.base
        }
        var index = power.limbs.count
        while carry != 0 {
            if index == limbs.count {
                limbs.append(0)
            }
            let sum = limbs[index] + carry
            limbs[index] = sum % Self.base
            carry = sum / Self.base
            index += 1
        }
    }

    /// self *= base^count, for a base of 2 or 5, in steps whose factor
    /// stays within 2^32.
    mutating func multiply(byPowerOf base: UInt64, count: Int) {
        let step = base == 2 ? 32 : 13
        var left = count
        while left > 0 {
            let now = min(left, step)
            var factor: UInt64 = 1
            for _ in 0..<now {
                factor *= base
            }
            multiply(by: factor, adding: 0)
            left -= now
        }
    }

    /// The digits, most significant first, with no leading zeros.
    var text: String {
        var text = String(limbs.last ?? 0)
        for limb in limbs.dropLast().reversed() {
            let digits = String(limb)
            text += String(repeating: "0", count: 9 - digits.count) + digits
        }
        return text
    }
}

extension SMCValueType {
    /// The bytes, in `order`, that stand for the decimal number `text`:
    /// smc_value_encode_decimal, which rounds it once from its exact value.
    /// The package writes every text itself, so it is always a decimal.
    @usableFromInline
    func encode(decimal text: String, order: SMCByteOrder?) -> SMCEncoding<[UInt8]> {
        let (result, bytes) = encodeDecimal(text, order: order)
        return SMCEncoding(result, bytes, of: code)
    }

    /// What smc_value_encode_decimal reports for `text`, and the bytes it
    /// stored.
    func encodeDecimal(_ text: String, order: SMCByteOrder?) -> (smc_encode_result, [UInt8]) {
        var bytes = [UInt8](repeating: 0, count: size)
        let length = text.utf8.count
        let result = text.withCString { text in
            bytes.withUnsafeMutableBufferPointer {
                smc_value_encode_decimal(
                    rawValue, cByteOrder(order), text, length, $0.baseAddress, $0.count)
            }
        }
        return (result, bytes)
    }
}

extension SMCFixedFormat {
    /// ``SMCValueType/encode(decimal:order:)`` of the format's raw value.
    @usableFromInline
    func encode(decimal text: String) -> SMCEncoding<UInt16> {
        let encoding = SMCValueType(self).encode(decimal: text, order: .mostSignificantFirst)
        let raw = (encoding.raw ?? [0, 0]).withUnsafeBufferPointer {
            smc_raw_from_bytes($0.baseAddress)
        }
        switch encoding {
        case .exact: return .exact(raw)
        case .rounded: return .rounded(raw)
        case .clamped: return .clamped(raw)
        case .notANumber: return .notANumber
        }
    }
}
