// SPDX-License-Identifier: MIT
// The encoders of the C library take a Double. A value of another number
// type goes in as the Double that leads every encoder to the result its
// exact value would: itself when a Double holds it exactly, else the Double
// "rounded to odd" (the nearest one towards zero, with its last bit set).
// That Double lies strictly between the same two Doubles as the value, so
// it falls on the same side of every tie and every range end that a Double
// can hold, and rounding it once more (to a Float, or to a grid of 2^-Y at
// least two bits coarser than a Double's at that magnitude) gives what the
// value itself would. A value beyond the largest Double goes in as the
// largest Double of its sign, which every type clamps, as it would the
// value.
//
// For every integer type that is exact: an integer beyond 2^53 is out of
// every range but flt's, and a Float has 24 bits. For a floating-point type
// wider than Double (Float80) it is exact but for ioft values of magnitude
// 2^35 or more, where ioft's grid is finer than a Double's.

/// The Double that the encoders take for `value`.
@inlinable @inline(__always)
func encoderInput<Value: BinaryFloatingPoint>(_ value: Value) -> Double {
    // A Double holds every value of a type no wider than itself.
    if Value.significandBitCount <= Double.significandBitCount
        && Value.exponentBitCount <= Double.exponentBitCount
    {
        return Double(value)
    }
    return wideEncoderInput(value)
}

@inlinable
func wideEncoderInput<Value: BinaryFloatingPoint>(_ value: Value) -> Double {
    if let exact = Double(exactly: value) {
        return exact
    }
    if value.isNaN {
        return .nan
    }
    let nearest = Double(value)
    if nearest.isInfinite {
        return nearest < 0 ? -.greatestFiniteMagnitude : .greatestFiniteMagnitude
    }
    let beyond = Value(nearest).magnitude > value.magnitude
    return roundedToOdd(nearest, beyondValue: beyond)
}

/// The Double that the encoders take for `value`.
@inlinable @inline(__always)
func encoderInput<Value: BinaryInteger>(_ value: Value) -> Double {
    // Up to 2^53 every integer is a Double.
    if value.bitWidth <= 53 || value.magnitude >> 53 == 0 {
        return Double(value)
    }
    return wideEncoderInput(value)
}

@inlinable
func wideEncoderInput<Value: BinaryInteger>(_ value: Value) -> Double {
    if let exact = Double(exactly: value) {
        return exact
    }
    let nearest = Double(value)
    if nearest.isInfinite {
        return nearest < 0 ? -.greatestFiniteMagnitude : .greatestFiniteMagnitude
    }
    // The nearest Double of a value beyond 2^53 is an integer; one that
    // does not fit in Value lies beyond it.
    let beyond = Value(exactly: nearest).map { $0.magnitude > value.magnitude } ?? true
    return roundedToOdd(nearest, beyondValue: beyond)
}

/// The value that `nearest` is the nearest Double of, rounded to odd:
/// `beyondValue` tells whether `nearest` lies farther from zero than it.
@inlinable
func roundedToOdd(_ nearest: Double, beyondValue: Bool) -> Double {
    let towardZero = beyondValue ? (nearest < 0 ? nearest.nextUp : nearest.nextDown) : nearest
    return Double(bitPattern: towardZero.bitPattern | 1)
}
