// SPDX-License-Identifier: MIT
import SMCFormat
import Testing

/// What a type is, written out by hand: its code, sign, range and
/// resolution.
struct TypeFacts: Sendable, CustomStringConvertible {
    let code: String
    let isSigned: Bool
    let range: ClosedRange<Double>
    let resolution: Double?

    var description: String { code }
}

/// The 40 types in the order `smc_convert formats` lists them: the family's
/// facts from Family.swift, then the others'.
let typeFacts: [TypeFacts] =
    family.map {
        TypeFacts(
            code: $0.code, isSigned: $0.isSigned, range: $0.smallest...$0.largest,
            resolution: $0.resolution)
    } + [
        TypeFacts(code: "ui8 ", isSigned: false, range: 0...255, resolution: 1),
        TypeFacts(code: "ui16", isSigned: false, range: 0...65535, resolution: 1),
        TypeFacts(code: "ui32", isSigned: false, range: 0...4_294_967_295, resolution: 1),
        TypeFacts(code: "si8 ", isSigned: true, range: -128...127, resolution: 1),
        TypeFacts(code: "si16", isSigned: true, range: -32768...32767, resolution: 1),
        TypeFacts(
            code: "si32", isSigned: true, range: -2_147_483_648...2_147_483_647, resolution: 1),
        TypeFacts(code: "flag", isSigned: false, range: 0...1, resolution: 1),
        TypeFacts(
            code: "flt ", isSigned: true,
            range: -0x1.FFFFFEp127...0x1.FFFFFEp127, resolution: nil),
        // 2^47 - 2^-16 is no Double: the largest below it.
        TypeFacts(
            code: "ioft", isSigned: true, range: -0x1p47...(0x1p47 - 0x1p-6),
            resolution: 0x1p-16),
    ]

@Suite("What each type is")
struct PropertiesTests {
    @Test("allCases: the family, then the others, in the formats listing's order")
    func allCases() {
        #expect(SMCValueType.allCases.map(\.code) == typeFacts.map(\.code))
        #expect(Set(SMCValueType.allCases).count == 40)
    }

    @Test("sign, range and resolution", arguments: typeFacts)
    func facts(_ facts: TypeFacts) throws {
        let type = try SMCValueType(parsing: facts.code)
        #expect(type.isSigned == facts.isSigned)
        #expect(type.range == facts.range)
        #expect(type.resolution == facts.resolution)
        if let format = type.fixedFormat {
            #expect(format.isSigned == facts.isSigned)
            #expect(format.range == facts.range)
            #expect(format.resolution == facts.resolution)
        }
    }

    /// Each type converts to its format and back, and only the family's
    /// have one; both give the same 32-bit code.
    @Test("the two types convert both ways", arguments: SMCValueType.allCases)
    func conversions(_ type: SMCValueType) {
        let isFamily = family.contains { $0.code == type.code }
        #expect((type.fixedFormat != nil) == isFamily, "\(type.code)")
        #expect(SMCFixedFormat(type) == type.fixedFormat, "\(type.code)")
        #expect(type.fourCharCode == fourCharCode(type.code), "\(type.code)")
        #expect(SMCValueType(fourCharCode: type.fourCharCode) == type, "\(type.code)")
        if let format = type.fixedFormat {
            #expect(SMCValueType(format) == type)
            #expect(format.code == type.code)
            #expect(format.fourCharCode == type.fourCharCode)
            #expect(SMCFixedFormat.allCases.contains(format))
        }
    }

    @Test("32-bit codes, and no format for the types outside the family")
    func fourCharCodes() {
        #expect(SMCFixedFormat.sp78.fourCharCode == 0x7370_3738)
        #expect(SMCFixedFormat.fpe2.fourCharCode == 0x6670_6532)
        #expect(SMCValueType.flt.fourCharCode == 0x666C_7420)
        #expect(SMCValueType.ui8.fourCharCode == 0x7569_3820)
        for type in [SMCValueType.flt, .ioft, .ui16, .si16, .flag] {
            #expect(type.fixedFormat == nil, "\(type.code)")
        }
    }

    @Test("descriptions leave out the trailing blanks, codes keep them")
    func descriptions() {
        #expect("\(SMCValueType.flt)" == "flt")
        #expect(SMCValueType.flt.code == "flt ")
        #expect("\(SMCValueType.ui8)" == "ui8")
        #expect("\(SMCValueType(.sp78))" == "sp78")
        #expect("\(SMCFixedFormat.fpe2)" == "fpe2")
        for type in SMCValueType.allCases {
            #expect(SMCValueType(type.description) == type, "\(type.code)")
        }
    }
}
