// SPDX-License-Identifier: MIT
import SMCFormat
import Testing

@Suite("SMCFixedFormat")
struct SMCFixedFormatTests {
    @Test("each member's code, sign, fraction bits and names", arguments: family)
    func member(_ member: FamilyMember) {
        let format = member.format
        #expect(format.code == member.code)
        #expect(format.description == member.code)
        #expect(format.isSigned == member.isSigned)
        #expect(format.fractionBits == member.fractionBits)
        #expect(SMCFixedFormat(member.code) == format)
        #expect(SMCFixedFormat(fourCharCode: fourCharCode(member.code)) == format)

        let type = SMCValueType(format)
        #expect(type.code == member.code)
        #expect(type.size == 2)
        #expect(SMCValueType(member.code) == type)
        #expect(SMCValueType(fourCharCode: fourCharCode(member.code)) == type)
    }

    @Test("allCases: fp1f to fpf1, then sp0f to spf0, all different")
    func allCasesInOrder() {
        #expect(SMCFixedFormat.allCases.map(\.code) == family.map(\.code))
        #expect(Set(SMCFixedFormat.allCases).count == family.count)
    }

    /// Walks every raw value from the smallest value up by the resolution:
    /// each decodes to the walk's value, which encodes back to it exactly,
    /// through the format and through its value type's two bytes; the point
    /// half-way to the next value is a tie, which goes to the even raw value.
    @Test("every input both ways, and every tie", arguments: family)
    func everyInput(_ member: FamilyMember) {
        let format = member.format
        let type = SMCValueType(format)
        var mismatches: [String] = []
        var raw = member.smallestRaw
        var value = member.smallest
        for step in 0...0xFFFF {
            let decoded = format.decode(raw)
            if Double(decoded) != value {
                mismatches.append("decode(\(hex(raw))) = \(decoded), expected \(value)")
            }
            let encoded = format.encode(value)
            if encoded != .exact(raw) {
                mismatches.append("encode(\(value)) = \(encoded), expected \(hex(raw))")
            }
            let bytes = bigEndianBytes(raw)
            let decodedBytes = try? type.decode(bytes)
            if decodedBytes != value {
                mismatches.append("bytes \(bytes) = \(decodedBytes.map { "\($0)" } ?? "error")")
            }
            let encodedBytes = type.encode(value)
            if encodedBytes != .exact(bytes) {
                mismatches.append("bytes of \(value) = \(encodedBytes), expected \(bytes)")
            }
            if step < 0xFFFF {
                let tie = value + member.resolution / 2
                let even = raw & 1 == 0 ? raw : raw &+ 1
                let rounded = format.encode(tie)
                if rounded != .rounded(even) {
                    mismatches.append("encode(\(tie)) = \(rounded), expected \(hex(even))")
                }
            }
            if mismatches.count >= 8 { break }
            raw &+= 1
            value += member.resolution
        }
        #expect(mismatches.isEmpty, "\(member.code): \(mismatches.joined(separator: "; "))")
    }

    /// Past either end every value, the infinities too, stores the nearest
    /// end. Half a step below the smallest value is a tie that rounds to it,
    /// its raw value being even; half a step above the largest goes to the
    /// even raw value beyond it, and so is clamped.
    @Test("the range's ends and beyond, and NaN", arguments: family)
    func ends(_ member: FamilyMember) {
        let format = member.format
        let (smallest, largest) = (member.smallest, member.largest)
        let (smallestRaw, largestRaw) = (member.smallestRaw, member.largestRaw)
        let step = member.resolution
        let cases: [(value: Double, expected: SMCEncoding<UInt16>)] = [
            (smallest, .exact(smallestRaw)),
            (largest, .exact(largestRaw)),
            (smallest - step / 2, .rounded(smallestRaw)),
            (smallest - step, .clamped(smallestRaw)),
            (-.infinity, .clamped(smallestRaw)),
            (-.greatestFiniteMagnitude, .clamped(smallestRaw)),
            (largest + step / 2, .clamped(largestRaw)),
            (largest + step, .clamped(largestRaw)),
            (.infinity, .clamped(largestRaw)),
            (.greatestFiniteMagnitude, .clamped(largestRaw)),
            (.nan, .notANumber),
            (-.nan, .notANumber),
        ]
        for (value, expected) in cases {
            #expect(format.encode(value) == expected, "\(member.code) encode(\(value))")
        }
    }

    /// The batch decoder over every input, from an array (in place), a slice
    /// of it, a range (copied first) and nothing, against one by one.
    @Test("decoding a collection is decoding each element", arguments: family)
    func collections(_ member: FamilyMember) {
        let format = member.format
        let every: ClosedRange<UInt16> = 0...0xFFFF
        let one = every.map { format.decode($0) }
        let array = Array(every)

        #expect(format.decode(array) == one, "\(member.code) array")
        #expect(format.decode(every) == one, "\(member.code) range")
        #expect(
            format.decode(array[0x1234..<0x1240]) == Array(one[0x1234..<0x1240]),
            "\(member.code) slice")
        #expect(format.decode([UInt16]()) == [], "\(member.code) empty")
    }

    @Test(
        "encoding rounds ties to even and clamps",
        arguments: [
            (.sp78, 25.5, .exact(0x1980)),
            (.sp78, -10, .exact(0xF600)),
            (.sp78, 0.5 / 256, .rounded(0x0000)),
            (.sp78, 1.5 / 256, .rounded(0x0002)),
            (.sp78, -0.5 / 256, .rounded(0x0000)),
            (.sp78, -1.5 / 256, .rounded(0xFFFE)),
            (.sp78, 0.6 / 256, .rounded(0x0001)),
            (.sp78, 200, .clamped(0x7FFF)),
            (.sp78, -200, .clamped(0x8000)),
            (.sp78, .nan, .notANumber),
            (.fpe2, 1500.25, .exact(0x1771)),
            (.fpe2, 1500.3, .rounded(0x1771)),
            (.fpe2, -1, .clamped(0x0000)),
            (.fpe2, 20000, .clamped(0xFFFF)),
        ] as [(SMCFixedFormat, Double, SMCEncoding<UInt16>)])
    func encodeExamples(format: SMCFixedFormat, value: Double, expected: SMCEncoding<UInt16>) {
        #expect(format.encode(value) == expected, "\(format) encode(\(value))")
    }

    @Test(
        "codes that are no format of the family",
        arguments: [
            "", "sp7", "sp780", "sp78 ", " sp78", "SP78", "Sp78", "sp88", "fp0f", "fpf0", "spf1",
            "fp1g", "flt ", "flt", "ui16", "fp", "fpe2fpe2",
        ])
    func refusedCodes(_ code: String) {
        #expect(SMCFixedFormat(code) == nil, "\(code.debugDescription)")
    }

    @Test(
        "type codes that are no format of the family",
        arguments: [
            0x0000_0000, 0x7370_3700, 0x0073_7037, 0x5350_3738, 0x7370_3838, 0x6670_3066,
            0x666C_7420,
        ] as [UInt32])
    func refusedFourCharCodes(_ code: UInt32) {
        #expect(SMCFixedFormat(fourCharCode: code) == nil, "0x\(String(code, radix: 16))")
    }
}
