// SPDX-License-Identifier: MIT
import CSMCFormat
@testable import SMCFormat
import Testing

#if canImport(FoundationEssentials)
    import FoundationEssentials
#elseif canImport(Foundation)
    import Foundation
#endif

/// The checkout's table of decimal encodings, which every layer runs: each
/// line a type, an order, a text, the library's result and the bytes
/// stored. The package's own decimal texts go through the same call.
@Suite("Decimal encoding")
struct DecimalTests {
    struct Case: CustomStringConvertible {
        let line: Int
        let type: SMCValueType
        let order: SMCByteOrder?
        let text: String
        let expected: SMCEncoding<[UInt8]>?  // nil for text that is no decimal

        var description: String { "line \(line): \(type) \(text.debugDescription)" }
    }

    /// The table's cases; none where the tests stand outside a checkout.
    static let cases: [Case] = {
        // swift/Tests/SMCFormatTests/ to tests/.
        let path = String(#filePath).split(separator: "/", omittingEmptySubsequences: false)
            .dropLast(4).joined(separator: "/") + "/tests/encode_decimal_cases.txt"
        guard let table = try? String(contentsOfFile: path, encoding: .utf8) else { return [] }
        var cases: [Case] = []
        for (index, line) in table.split(separator: "\n", omittingEmptySubsequences: false)
            .enumerated()
        where !line.isEmpty && !line.hasPrefix("#") {
            let fields = line.split(separator: "\t", omittingEmptySubsequences: false).map(String.init)
            precondition(fields.count == 5, "line \(index + 1): \(line)")
            guard let type = SMCValueType(fields[0]) else {
                preconditionFailure("line \(index + 1): no type \(fields[0])")
            }
            let orders: [String: SMCByteOrder?] = [
                "type": nil, "msb": .mostSignificantFirst, "lsb": .leastSignificantFirst,
            ]
            guard let order = orders[fields[1]] else {
                preconditionFailure("line \(index + 1): no order \(fields[1])")
            }
            var bytes: [UInt8] = []
            var digits = Substring(fields[4])
            while digits.count >= 2 {
                bytes.append(UInt8(digits.prefix(2), radix: 16)!)
                digits = digits.dropFirst(2)
            }
            let expected: SMCEncoding<[UInt8]>? =
                switch fields[3] {
                case "EXACT": .exact(bytes)
                case "ROUNDED": .rounded(bytes)
                case "CLAMPED": .clamped(bytes)
                case "NOT_A_NUMBER": .notANumber
                case "BAD_TEXT": nil
                default: preconditionFailure("line \(index + 1): result \(fields[3])")
                }
            cases.append(
                Case(line: index + 1, type: type, order: order, text: fields[2], expected: expected))
        }
        return cases
    }()

    @Test("the shared table of cases", .enabled(if: !cases.isEmpty, "no checkout's table"))
    func sharedTable() {
        for item in Self.cases {
            // Text that is no decimal the package never writes: the
            // encoding would refuse it as a failed precondition.
            guard let expected = item.expected else {
                let (result, _) = item.type.encodeDecimal(item.text, order: item.order)
                #expect(result == SMC_ENCODE_BAD_TEXT, "\(item)")
                continue
            }
            #expect(item.type.encode(decimal: item.text, order: item.order) == expected, "\(item)")
        }
    }

    #if canImport(FoundationEssentials) || canImport(Foundation)
        @Test(
            "a Decimal rounds once, from its exact value",
            arguments: [
                // sp78's tie above its end is beyond it; a hair below rounds to it.
                (SMCValueType(.sp78), "127.998046875", .clamped([0x7F, 0xFF])),
                (SMCValueType(.sp78), "127.9980468749999999999999999999", .rounded([0x7F, 0xFF])),
                // The tie at -0.5/256 goes to even, zero.
                (SMCValueType(.sp78), "-0.001953125", .rounded([0x00, 0x00])),
                (SMCValueType(.sp78), "-0.0019531250000000000000000000001", .rounded([0xFF, 0xFF])),
                // Half of ioft's step above 2^37 and a hair more, which a Double
                // rounds to 2^37.
                (.ioft, "137438953472.0000076293945312500001", .rounded([1, 0, 0, 0, 0, 0, 0x20, 0])),
                (.ioft, "137438953472.00000762939453125", .rounded([0, 0, 0, 0, 0, 0, 0x20, 0])),
                (.flt, "16777217", .rounded([0x00, 0x00, 0x80, 0x4B])),
                (.flt, "16777217.000000000000000000000001", .rounded([0x01, 0x00, 0x80, 0x4B])),
                (.ui16, "4660", .exact([0x12, 0x34])),
                (.ui8, "-1", .clamped([0x00])),
            ] as [(SMCValueType, String, SMCEncoding<[UInt8]>)])
        func decimal(type: SMCValueType, text: String, expected: SMCEncoding<[UInt8]>) throws {
            let value = try #require(Decimal(string: text))
            #expect(value.description == text || text.hasPrefix("-0.00"), "Decimal kept \(text)")
            #expect(type.encode(value) == expected, "\(type) \(text)")
            if let format = type.fixedFormat {
                let raw = expected.raw.map { UInt16($0[0]) << 8 | UInt16($0[1]) }
                #expect(format.encode(value).raw == raw, "\(format) \(text)")
                #expect(format.encodeBytes(value, order: .leastSignificantFirst).raw == expected.raw?.reversed())
            }
        }

        @Test("a Decimal's strict encode, NaN and the orders")
        func decimalStrict() throws {
            let rpm = try #require(Decimal(string: "1500.25"))
            #expect(try SMCFixedFormat.fpe2.encodeInRange(rpm) == 0x1771)
            #expect(try SMCValueType.ui16.encodeInRange(4660 as Decimal, order: .leastSignificantFirst) == [0x34, 0x12])
            #expect(throws: SMCValueError.clamped(value: 20000, range: 0...16383.75)) {
                try SMCFixedFormat.fpe2.encodeInRange(Decimal(20000))
            }
            #expect(throws: SMCValueError.notANumber) { try SMCValueType.flt.encodeInRange(Decimal.nan) }
            #expect(SMCFixedFormat.sp78.encode(Decimal.nan) == .notANumber)
            // A literal and .nan are the Double calls they were.
            #expect(SMCFixedFormat.sp78.encode(.nan) == .notANumber)
            #expect(SMCValueType.flt.encode(0.1) == SMCValueType.flt.encode(Double(0.1)))
        }
    #endif

    #if !(os(Windows) || os(Android)) && (arch(i386) || arch(x86_64))
        /// Float80 values no Double holds: ioft's grid beyond 2^35 is finer than
        /// a Double's, and flt's smallest values lie far below.
        @Test(
            "a Float80 is encoded from its exact decimal",
            arguments: [
                (.ioft, 0x1p40 + 0x1p-16, .exact([1, 0, 0, 0, 0, 0, 0, 1])),
                (.ioft, 0x1p40 + 0x1p-17, .rounded([0, 0, 0, 0, 0, 0, 0, 1])),
                (.ioft, 0x1p40 + 0x1p-17 + 0x1p-23, .rounded([1, 0, 0, 0, 0, 0, 0, 1])),
                (.ioft, -(0x1p40 + 0x1p-16), .exact([0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE])),
                (.flt, 0x1p-150, .rounded([0, 0, 0, 0])),
                (.flt, 0x1p-150 + 0x1p-200, .rounded([1, 0, 0, 0])),
                (.flt, -Float80.leastNonzeroMagnitude, .rounded([0, 0, 0, 0x80])),
                (.flt, 0x1p128 - 0x1p103, .clamped([0xFF, 0xFF, 0x7F, 0x7F])),
                (.flt, 0x1p128 - 0x1p103 - 0x1p64, .rounded([0xFF, 0xFF, 0x7F, 0x7F])),
                (.ui32, 4_294_967_295.5 + 0x1p-40, .clamped([0xFF, 0xFF, 0xFF, 0xFF])),
                (.flt, Float80.greatestFiniteMagnitude, .clamped([0xFF, 0xFF, 0x7F, 0x7F])),
            ] as [(SMCValueType, Float80, SMCEncoding<[UInt8]>)])
        func float80(type: SMCValueType, value: Float80, expected: SMCEncoding<[UInt8]>) {
            #expect(type.encode(value) == expected, "\(type) \(value)")
        }

        @Test("a Float80's exact decimal")
        func float80Text() {
            // (2^63 + 1) 2^-63 is (10^63 + 5^63) e-63.
            #expect(
                exactDecimalText(Float80(1) + 0x1p-63)
                    == "1000000000000000000108420217248550443400745280086994171142578125e-63")
            #expect(exactDecimalText(-Float80(0x1p70)) == "-1180591620717411303424")
            #expect(exactDecimalText(Float80.leastNonzeroMagnitude).hasSuffix("e-16445"))
        }
    #endif
}
