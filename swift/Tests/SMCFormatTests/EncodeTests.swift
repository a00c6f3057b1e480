// SPDX-License-Identifier: MIT
import CSMCFormat
import SMCFormat
import Testing

#if canImport(Foundation)
    import Foundation
#endif

@Suite("Encoding")
struct EncodeTests {
    /// Every value a type has comes back from decode in its natural number
    /// type, which the encoders take as it is.
    @Test("encode(decode(raw)) is the raw value, for every format and input", arguments: family)
    func roundTrip(_ member: FamilyMember) {
        let format = member.format
        var mismatches: [UInt16] = []
        for raw in UInt16.min...UInt16.max where format.encode(format.decode(raw)) != .exact(raw) {
            mismatches.append(raw)
        }
        #expect(mismatches.isEmpty, "\(member.code): \(mismatches.prefix(8).map(hex))")
    }

    @Test("integers and floats of any width")
    func anyNumberType() {
        #expect(SMCFixedFormat.fpe2.encode(2500 as Int) == .exact(0x2710))
        #expect(SMCFixedFormat.fpe2.encode(UInt8(255)) == .exact(0x03FC))
        #expect(SMCFixedFormat.sp78.encode(Int8(-128)) == .exact(0x8000))
        #expect(SMCFixedFormat.sp78.encode(Float(25.5)) == .exact(0x1980))
        #expect(SMCFixedFormat.sp78.encode(Float.nan) == .notANumber)
        #expect(SMCFixedFormat.sp78.encode(-Float.infinity) == .clamped(0x8000))
        #expect(SMCValueType.flt.encode(Float(30)) == .exact([0x00, 0x00, 0xF0, 0x41]))
        #expect(
            SMCValueType.flt.encode(Float.greatestFiniteMagnitude)
                == .exact([0xFF, 0xFF, 0x7F, 0x7F]))
        #expect(
            SMCValueType.ui16.encode(UInt16(12239), order: .leastSignificantFirst)
                == .exact([0xCF, 0x2F]))
        #expect(SMCValueType.ui32.encode(UInt32.max) == .exact([0xFF, 0xFF, 0xFF, 0xFF]))
        #expect(SMCValueType.si32.encode(Int32.min) == .exact([0x80, 0x00, 0x00, 0x00]))
        #expect(SMCValueType.flag.encode(true ? 1 : 0) == .exact([0x01]))
        #expect(SMCFixedFormat.fpe2.encodeBytes(Float(1500.25)) == .exact([0x17, 0x71]))
    }

    /// Beyond 2^53 a Double does not hold every integer. Every type's range
    /// ends below that, but flt's: there the integer must round to the Float
    /// nearest to it, not to the one nearest to the nearest Double.
    @Test(
        "integers beyond 2^53",
        arguments: [
            // 2^60 + 2^36 + 1 lies just above the midpoint of two Floats; its
            // nearest Double, 2^60 + 2^36, is the midpoint and goes to even.
            (.flt, 1 << 60 + 1 << 36 + 1, .rounded([0x01, 0x00, 0x80, 0x5D])),
            (.flt, 1 << 60 + 1 << 36, .rounded([0x00, 0x00, 0x80, 0x5D])),
            (.flt, Int64.max, .rounded([0x00, 0x00, 0x00, 0x5F])),
            (.flt, Int64.min, .exact([0x00, 0x00, 0x00, 0xDF])),
            (.ui32, 1 << 53 + 1, .clamped([0xFF, 0xFF, 0xFF, 0xFF])),
            (.si32, -(1 << 53) - 1, .clamped([0x80, 0x00, 0x00, 0x00])),
            (.ioft, Int64.max, .clamped([0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F])),
            (.ioft, Int64.min, .clamped([0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80])),
            (SMCValueType(.sp78), 1 << 53 + 1, .clamped([0x7F, 0xFF])),
        ] as [(SMCValueType, Int64, SMCEncoding<[UInt8]>)])
    func largeIntegers(type: SMCValueType, value: Int64, expected: SMCEncoding<[UInt8]>) {
        #expect(type.encode(value) == expected, "\(type) \(value)")
    }

    @Test("UInt64.max as flt is 2^64, rounded")
    func largestUnsigned() {
        #expect(SMCValueType.flt.encode(UInt64.max) == .rounded([0x00, 0x00, 0x80, 0x5F]))
    }

    #if !(os(Windows) || os(Android)) && (arch(i386) || arch(x86_64))
        /// A Float80 just above a midpoint whose nearest Double is the
        /// midpoint itself.
        @Test("a Float80 rounds as its exact value does")
        func float80() {
            let aboveTie = Float80(0.5) / 256 + 0x1p-70
            #expect(SMCFixedFormat.sp78.encode(aboveTie) == .rounded(0x0001))
            #expect(SMCFixedFormat.sp78.encode(-aboveTie) == .rounded(0xFFFF))
            #expect(SMCFixedFormat.sp78.encode(Float80(0.5) / 256) == .rounded(0x0000))
            #expect(
                SMCValueType.flt.encode(Float80.greatestFiniteMagnitude)
                    == .clamped([0xFF, 0xFF, 0x7F, 0x7F]))
            #expect(
                SMCValueType.flt.encode(Float80(1) + 0x1p-24 + 0x1p-60)
                    == .rounded([0x01, 0x00, 0x80, 0x3F]))
        }
    #endif

    /// The calls of the 1.2.0 API compile as they did and give what they
    /// gave.
    @Test("1.2.0 calls")
    func earlierCalls() throws {
        #expect(SMCFixedFormat.sp78.encode(.nan) == .notANumber)
        #expect(SMCFixedFormat.sp78.encode(25.5) == .exact(0x1980))
        #expect(SMCFixedFormat.sp78.encode(-10) == .exact(0xF600))
        #expect(SMCFixedFormat.fpe2.encode(.infinity) == .clamped(0xFFFF))
        #expect(try SMCValueType.ui16.decode([0x19, 0x00]) == 6400)
        #expect(try SMCValueType(.sp78).decode([0x19, 0x00]) == 25)
        #expect(SMCValueType.flt.encode(-10) == .exact([0x00, 0x00, 0x20, 0xC1]))
        #expect(SMCValueType.flt.encode(.nan) == .notANumber)
        let celsius: Double = 25.5
        switch SMCFixedFormat.sp78.encode(celsius) {
        case .exact(let raw): #expect(raw == 0x1980)
        case .rounded, .clamped, .notANumber: Issue.record("25.5 is an sp78 value")
        }
        #expect(SMCFixedFormat.fpe2.encode(1e9).raw == 0xFFFF)
    }
}

@Suite("Strict encode")
struct StrictEncodeTests {
    @Test("values in range, exact or rounded, give the raw value")
    func inRange() throws {
        #expect(try SMCFixedFormat.fpe2.encodeInRange(2500) == 0x2710)
        #expect(try SMCFixedFormat.fpe2.encodeInRange(16383.75) == 0xFFFF)
        #expect(try SMCFixedFormat.fpe2.encodeInRange(0) == 0x0000)
        #expect(try SMCFixedFormat.sp78.encodeInRange(1.5 / 256) == 0x0002)
        #expect(try SMCFixedFormat.sp78.encodeInRange(Float(-128)) == 0x8000)
        #expect(try SMCValueType.flt.encodeInRange(3000) == [0x00, 0x80, 0x3B, 0x45])
        #expect(try SMCValueType.flt.encodeInRange(0.1) == [0xCD, 0xCC, 0xCC, 0x3D])
        #expect(
            try SMCValueType.ui16.encodeInRange(12239, order: .leastSignificantFirst) == [
                0xCF, 0x2F,
            ])
        #expect(
            try SMCValueType.ioft.encodeInRange(0x1p47 - 0x1p-6) == [
                0x00, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F,
            ])
    }

    @Test(
        "values beyond the range, and NaN, throw",
        arguments: [
            (SMCValueType(.fpe2), 20000, .clamped(value: 20000, range: 0...16383.75)),
            (SMCValueType(.fpe2), -1, .clamped(value: -1, range: 0...16383.75)),
            (SMCValueType(.fpe2), .infinity, .clamped(value: .infinity, range: 0...16383.75)),
            // Half a step above the largest value goes to the even raw value
            // beyond it.
            (
                SMCValueType(.sp78), 127.99609375 + 0.5 / 256,
                .clamped(value: 127.99609375 + 0.5 / 256, range: -128...127.99609375)
            ),
            (SMCValueType(.sp78), .nan, .notANumber),
            (.ui8, 256, .clamped(value: 256, range: 0...255)),
            (.flag, 2, .clamped(value: 2, range: 0...1)),
            (.flt, 1e39, .clamped(value: 1e39, range: -0x1.FFFFFEp127...0x1.FFFFFEp127)),
            (.flt, .nan, .notANumber),
            (.ioft, 0x1p47, .clamped(value: 0x1p47, range: -0x1p47...(0x1p47 - 0x1p-6))),
        ] as [(SMCValueType, Double, SMCValueError)])
    func beyondRange(type: SMCValueType, value: Double, error: SMCValueError) {
        #expect(throws: error, "\(type) \(value)") { try type.encodeInRange(value) }
        #expect(throws: error, "\(type) \(value), other order") {
            try type.encodeInRange(value, order: .leastSignificantFirst)
        }
        if let format = type.fixedFormat {
            #expect(throws: error, "\(format) \(value)") { try format.encodeInRange(value) }
        }
    }

    @Test("integers and floats beyond the range throw with their value")
    func genericBeyondRange() {
        #expect(throws: SMCValueError.clamped(value: 20000, range: 0...16383.75)) {
            try SMCFixedFormat.fpe2.encodeInRange(20000 as Int)
        }
        #expect(throws: SMCValueError.clamped(value: 0x1p60, range: 0...4_294_967_295)) {
            try SMCValueType.ui32.encodeInRange(Int64(1) << 60)
        }
        #expect(throws: SMCValueError.notANumber) {
            try SMCFixedFormat.sp78.encodeInRange(Float.nan)
        }
    }

    /// Against the lenient encode, on every type, at and around both ends:
    /// the strict one gives the raw value of an exact or rounded encoding and
    /// throws for a clamped one or NaN, never handing out a clamped value.
    @Test("strict is lenient without the clamped values", arguments: SMCValueType.allCases)
    func againstLenient(_ type: SMCValueType) {
        let range = type.range
        let step = type.resolution ?? 0x1p104
        let values = [
            range.lowerBound, range.upperBound, range.lowerBound - step, range.upperBound + step,
            range.lowerBound - step / 2, range.upperBound + step / 2, range.lowerBound.nextDown,
            range.upperBound.nextUp, -.infinity, .infinity, .nan, 0,
        ]
        for value in values {
            let strict = Result { try type.encodeInRange(value) }
            switch type.encode(value) {
            case .exact(let bytes), .rounded(let bytes):
                #expect((try? strict.get()) == bytes, "\(type) \(value)")
            case .clamped:
                #expect(
                    throws: SMCValueError.clamped(value: value, range: range), "\(type) \(value)"
                ) {
                    try strict.get()
                }
            case .notANumber:
                #expect(throws: SMCValueError.notANumber) { try strict.get() }
            }
        }
    }
}

@Suite("Errors and the version")
struct ErrorTests {
    @Test(
        "error texts",
        arguments: [
            (.wrongSize(expected: 4, actual: 3), "The type takes 4 bytes, not 3."),
            (.wrongSize(expected: 1, actual: 0), "The type takes 1 byte, not 0."),
            (.unknownType(code: "ui64"), #""ui64" is not the code of a numeric type."#),
            (
                .notFixedPoint(code: "flt "),
                #""flt " is not the code of a fixed-point format (fpXY or spXY)."#
            ),
            (
                .clamped(value: 20000, range: 0...16383.75),
                "20000.0 is outside the range 0.0 to 16383.75."
            ),
            (.notANumber, "The value is NaN, which no raw value stands for."),
        ] as [(SMCValueError, String)])
    func texts(error: SMCValueError, text: String) {
        #expect(error.description == text)
        #if canImport(Foundation)
            #expect((error as Error).localizedDescription == text)
        #endif
    }

    @Test("parsing says which code failed")
    func parsing() throws {
        #expect(try SMCValueType(parsing: "flt") == .flt)
        #expect(try SMCValueType(parsing: "sp78") == SMCValueType(.sp78))
        #expect(try SMCFixedFormat(parsing: "fpe2") == .fpe2)
        for code in ["ui64", "FLT ", "", "sp88", "flt\u{0}"] {
            #expect(throws: SMCValueError.unknownType(code: code)) {
                try SMCValueType(parsing: code)
            }
            #expect(throws: SMCValueError.notFixedPoint(code: code)) {
                try SMCFixedFormat(parsing: code)
            }
        }
        #expect(throws: SMCValueError.notFixedPoint(code: "flt ")) {
            try SMCFixedFormat(parsing: "flt ")
        }
        #expect(throws: SMCValueError.notFixedPoint(code: "ui16")) {
            try SMCFixedFormat(parsing: "ui16")
        }
    }

    @Test("the version is the C library's")
    func version() {
        #expect(smcFormatVersion == SMC_FORMAT_VERSION)
        let parts = smcFormatVersion.split(separator: ".", omittingEmptySubsequences: false)
        #expect(parts.count == 3 && parts.allSatisfy { !$0.isEmpty && $0.allSatisfy(\.isNumber) })
    }
}
