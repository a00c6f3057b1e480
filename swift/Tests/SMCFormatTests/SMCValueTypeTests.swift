// SPDX-License-Identifier: MIT
import SMCFormat
import Testing

@Suite("SMCValueType")
struct SMCValueTypeTests {
    @Test(
        "each type's code, size and names",
        arguments: [
            (.ui8, "ui8 ", 1), (.ui16, "ui16", 2), (.ui32, "ui32", 4),
            (.si8, "si8 ", 1), (.si16, "si16", 2), (.si32, "si32", 4), (.flag, "flag", 1),
            (.flt, "flt ", 4), (.ioft, "ioft", 8),
        ] as [(SMCValueType, String, Int)])
    func member(type: SMCValueType, code: String, size: Int) {
        #expect(type.code == code)
        // Without its trailing blank, as people write it.
        #expect(type.description == String(code.filter { $0 != " " }))
        #expect(type.size == size, "\(code)")
        #expect(SMCValueType(code) == type, "\(code)")
        #expect(SMCValueType(fourCharCode: fourCharCode(code)) == type, "\(code)")
        // Without its trailing blank, as people write it.
        if code.hasSuffix(" ") {
            #expect(SMCValueType(String(code.dropLast())) == type, "\(code)")
        }
    }

    @Test(
        "codes that are no type",
        arguments: [
            "", "f", "flt  ", " flt", "FLT ", "Flt", "fl t", "ui64", "ui8  ", "si4 ", "sp88",
            "fla", "flags", "iof",
        ])
    func refusedCodes(_ code: String) {
        #expect(SMCValueType(code) == nil, "\(code.debugDescription)")
    }

    /// The C parsers read up to a NUL; a code that holds one must not pass
    /// for the code before it.
    @Test("codes holding a NUL are no code")
    func codesWithNUL() {
        for code in ["sp78\u{0}", "sp78\u{0}x", "sp\u{0}78", "\u{0}sp78"] {
            #expect(SMCFixedFormat(code) == nil, "\(code.debugDescription)")
            #expect(SMCValueType(code) == nil, "\(code.debugDescription)")
        }
        for code in ["flt\u{0}", "flt \u{0}", "ui8\u{0}", "ui8\u{0} "] {
            #expect(SMCValueType(code) == nil, "\(code.debugDescription)")
        }
    }

    @Test(
        "type codes that are no type: all four characters count",
        arguments: [0x666C_7400, 0x666C_7409, 0x0066_6C74, 0x464C_5420, 0x7569_3800, 0]
            as [UInt32])
    func refusedFourCharCodes(_ code: UInt32) {
        #expect(SMCValueType(fourCharCode: code) == nil, "0x\(String(code, radix: 16))")
    }

    /// Values with their bytes as the SMC delivers and takes them, worked out
    /// by hand; each decodes to its value and encodes back exactly.
    @Test(
        "values and their bytes, both ways",
        arguments: [
            (.flt, [0x00, 0x00, 0xF0, 0x41], 30.0),
            (.flt, [0x00, 0x00, 0x80, 0xBF], -1.0),
            (.flt, [0x00, 0x00, 0x00, 0x00], 0.0),
            (.flt, [0x01, 0x00, 0x00, 0x00], 0x1p-149),
            (.flt, [0x00, 0x00, 0x80, 0x7F], .infinity),
            (.ioft, [0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00], 34.0),
            (.ioft, [0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00], 0.5),
            (.ioft, [0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF], -1.0 / 65536),
            (.ioft, [0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80], -0x1p47),
            (.ui8, [0xFF], 255),
            (.ui16, [0x12, 0x34], 4660),
            (.ui32, [0x00, 0x00, 0x03, 0x5F], 863),
            (.ui32, [0xFF, 0xFF, 0xFF, 0xFF], 4_294_967_295),
            (.si8, [0xFF], -1),
            (.si8, [0x80], -128),
            (.si16, [0xFF, 0xFE], -2),
            (.si32, [0x80, 0x00, 0x00, 0x00], -2_147_483_648),
            (.flag, [0x01], 1),
            (SMCValueType(.sp78), [0xF6, 0x00], -10),
            (SMCValueType(.fpe2), [0x17, 0x71], 1500.25),
        ] as [(SMCValueType, [UInt8], Double)])
    func bothWays(type: SMCValueType, bytes: [UInt8], value: Double) throws {
        #expect(try type.decode(bytes) == value, "\(type) \(bytes)")
        #expect(type.encode(value) == .exact(bytes), "\(type) \(value)")
    }

    @Test(
        "encoding rounds ties to even, clamps, and stores nothing for NaN",
        arguments: [
            (SMCValueType(.sp78), 0.5 / 256, .rounded([0x00, 0x00])),
            (SMCValueType(.sp78), 1.5 / 256, .rounded([0x00, 0x02])),
            (SMCValueType(.sp78), 200, .clamped([0x7F, 0xFF])),
            (.flt, 0.1, .rounded([0xCD, 0xCC, 0xCC, 0x3D])),
            (.flt, 1e39, .clamped([0xFF, 0xFF, 0x7F, 0x7F])),
            (.flt, -1e39, .clamped([0xFF, 0xFF, 0x7F, 0xFF])),
            (.flt, .nan, .notANumber),
            (.ui8, 2.5, .rounded([0x02])),
            (.ui8, 3.5, .rounded([0x04])),
            (.ui8, 256, .clamped([0xFF])),
            (.ui8, -1, .clamped([0x00])),
            (.si8, -129, .clamped([0x80])),
            (.si16, .infinity, .clamped([0x7F, 0xFF])),
            (.ui32, .nan, .notANumber),
            (.flag, 2, .clamped([0x01])),
            (.flag, 0.5, .rounded([0x00])),
            (.ioft, 0x1p-17, .rounded([0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00])),
            (.ioft, 3 * 0x1p-17, .rounded([0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00])),
            (.ioft, -.infinity, .clamped([0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80])),
        ] as [(SMCValueType, Double, SMCEncoding<[UInt8]>)])
    func encodeExamples(type: SMCValueType, value: Double, expected: SMCEncoding<[UInt8]>) {
        #expect(type.encode(value) == expected, "\(type) encode(\(value))")
    }

    @Test(
        "bytes that are not as many as the type takes",
        arguments: [
            (.flt, 3), (.flt, 5), (.flt, 0), (.ioft, 4), (.ui8, 2), (.ui16, 1),
            (.si32, 8), (.flag, 0), (SMCValueType(.sp78), 1), (SMCValueType(.fpe2), 32),
        ] as [(SMCValueType, Int)])
    func wrongSize(type: SMCValueType, count: Int) {
        let bytes = [UInt8](repeating: 0x41, count: count)
        let error = SMCValueError.wrongSize(expected: type.size, actual: count)
        #expect(throws: error, "\(type) with \(count) bytes") { try type.decode(bytes) }
        #expect(throws: error, "\(type) with \(count) bytes, copied") {
            try type.decode(bytes.lazy.map { $0 })
        }
    }

    /// A read fills a buffer of 32 bytes, of which the key's data size count.
    @Test("any collection of bytes decodes as its array does")
    func collections() throws {
        let flt: [UInt8] = [0x00, 0x00, 0xF0, 0x41]
        let buffer = flt + [UInt8](repeating: 0xEE, count: 28)
        #expect(try SMCValueType.flt.decode(buffer[0..<4]) == 30)
        #expect(try SMCValueType.flt.decode(buffer.prefix(4)) == 30)
        #expect(try SMCValueType.flt.decode(flt.lazy.map { $0 }) == 30)
        #expect(try SMCValueType.flt.decode(flt.reversed().reversed()) == 30)
        #expect(try SMCValueType.ui32.decode(buffer[1..<5]) == 0x00F0_41EE)
        #expect(throws: SMCValueError.wrongSize(expected: 4, actual: 32)) {
            try SMCValueType.flt.decode(buffer)
        }
    }

    @Test("descriptions")
    func descriptions() {
        #expect(SMCFixedFormat.sp78.encode(25.5).description == "exact 0x1980")
        #expect(SMCFixedFormat.sp78.encode(1.5 / 256).description == "rounded 0x0002")
        #expect(SMCValueType.flt.encode(1e39).description == "clamped FF FF 7F 7F")
        #expect(SMCValueType.flt.encode(.nan).description == "not a number")
        #expect(SMCFixedFormat.sp78.encode(25.5).raw == 0x1980)
        #expect(SMCValueType.flt.encode(.nan).raw == nil)
    }
}
