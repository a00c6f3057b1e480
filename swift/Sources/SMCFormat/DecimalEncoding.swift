// SPDX-License-Identifier: MIT
// Foundation's Decimal, where Foundation is: FoundationEssentials on the
// newer toolchains, Foundation on the others.
#if canImport(FoundationEssentials)
    import FoundationEssentials
#elseif canImport(Foundation)
    import Foundation
#endif

// The overloads are disfavoured, so that a call with a literal or with
// .nan, which Decimal would take too, stays the Double one it was.
#if canImport(FoundationEssentials) || canImport(Foundation)
    extension SMCValueType {
        /// ``encode(_:order:)-(Double,_)`` of a `Decimal`, as its exact
        /// value would be encoded: the C library rounds the decimal once,
        /// never first to a `Double`, so a tie or an end of the range
        /// written in full is met exactly.
        ///
        /// ```swift
        /// SMCValueType.ioft.encode(Decimal(string: "137438953472.0000076293945312500001")!)
        /// // .rounded([0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00]), 2^37 + 2^-16
        /// ```
        @_disfavoredOverload
        public func encode(_ value: Decimal, order: SMCByteOrder? = nil) -> SMCEncoding<[UInt8]> {
            // Its description is the exact decimal, or NaN.
            encode(decimal: value.description, order: order)
        }

        /// ``encodeInRange(_:order:)-(Double,_)`` of a `Decimal`, as its
        /// exact value would be encoded.
        @_disfavoredOverload
        public func encodeInRange(_ value: Decimal, order: SMCByteOrder? = nil) throws -> [UInt8] {
            try encode(value, order: order).inRange(Double(value.description) ?? .nan, range)
        }
    }

    extension SMCFixedFormat {
        /// ``encode(_:)-(Double)`` of a `Decimal`, as its exact value would
        /// be encoded: `SMCFixedFormat.sp78.encode(Decimal(string: "25.5")!)`
        /// is `.exact(0x1980)`.
        @_disfavoredOverload
        public func encode(_ value: Decimal) -> SMCEncoding<UInt16> {
            encode(decimal: value.description)
        }

        /// ``encodeInRange(_:)-(Double)`` of a `Decimal`, as its exact value
        /// would be encoded.
        @_disfavoredOverload
        public func encodeInRange(_ value: Decimal) throws -> UInt16 {
            try encode(value).inRange(Double(value.description) ?? .nan, range)
        }

        /// ``encodeBytes(_:order:)-(Double,_)`` of a `Decimal`, as its exact
        /// value would be encoded.
        @_disfavoredOverload
        public func encodeBytes(_ value: Decimal, order: SMCByteOrder? = nil) -> SMCEncoding<[UInt8]> {
            SMCValueType(self).encode(value, order: order)
        }
    }
#endif
