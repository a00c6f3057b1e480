// SPDX-License-Identifier: MIT
import SMCFormat

/// One format of the fixed-point family, written out by hand from its code:
/// `fpXY` unsigned with X integer and Y fraction bits, `spXY` two's
/// complement with a sign bit besides. Everything the tests expect of the
/// format is computed from these numbers, never by the library.
struct FamilyMember: Sendable, CustomStringConvertible {
    let code: String
    let format: SMCFixedFormat
    let isSigned: Bool
    let integerBits: Int
    let fractionBits: Int

    init(_ code: String, _ format: SMCFixedFormat, signed: Bool, x: Int, y: Int) {
        self.code = code
        self.format = format
        self.isSigned = signed
        self.integerBits = x
        self.fractionBits = y
    }

    var description: String { code }

    /// The raw value of the smallest value: 0x8000 (-2^X) for sp, 0x0000 for fp.
    var smallestRaw: UInt16 { isSigned ? 0x8000 : 0x0000 }
    var smallest: Double { isSigned ? -Double(1 << integerBits) : 0 }
    var largestRaw: UInt16 { isSigned ? 0x7FFF : 0xFFFF }
    var largest: Double { smallest + 65535 * resolution }
    /// 2^-Y.
    var resolution: Double { 1 / Double(1 << fractionBits) }
}

let family: [FamilyMember] = [
    FamilyMember("fp1f", .fp1f, signed: false, x: 1, y: 15),
    FamilyMember("fp2e", .fp2e, signed: false, x: 2, y: 14),
    FamilyMember("fp3d", .fp3d, signed: false, x: 3, y: 13),
    FamilyMember("fp4c", .fp4c, signed: false, x: 4, y: 12),
    FamilyMember("fp5b", .fp5b, signed: false, x: 5, y: 11),
    FamilyMember("fp6a", .fp6a, signed: false, x: 6, y: 10),
    FamilyMember("fp79", .fp79, signed: false, x: 7, y: 9),
    FamilyMember("fp88", .fp88, signed: false, x: 8, y: 8),
    FamilyMember("fp97", .fp97, signed: false, x: 9, y: 7),
    FamilyMember("fpa6", .fpa6, signed: false, x: 10, y: 6),
    FamilyMember("fpb5", .fpb5, signed: false, x: 11, y: 5),
    FamilyMember("fpc4", .fpc4, signed: false, x: 12, y: 4),
    FamilyMember("fpd3", .fpd3, signed: false, x: 13, y: 3),
    FamilyMember("fpe2", .fpe2, signed: false, x: 14, y: 2),
    FamilyMember("fpf1", .fpf1, signed: false, x: 15, y: 1),
    FamilyMember("sp0f", .sp0f, signed: true, x: 0, y: 15),
    FamilyMember("sp1e", .sp1e, signed: true, x: 1, y: 14),
    FamilyMember("sp2d", .sp2d, signed: true, x: 2, y: 13),
    FamilyMember("sp3c", .sp3c, signed: true, x: 3, y: 12),
    FamilyMember("sp4b", .sp4b, signed: true, x: 4, y: 11),
    FamilyMember("sp5a", .sp5a, signed: true, x: 5, y: 10),
    FamilyMember("sp69", .sp69, signed: true, x: 6, y: 9),
    FamilyMember("sp78", .sp78, signed: true, x: 7, y: 8),
    FamilyMember("sp87", .sp87, signed: true, x: 8, y: 7),
    FamilyMember("sp96", .sp96, signed: true, x: 9, y: 6),
    FamilyMember("spa5", .spa5, signed: true, x: 10, y: 5),
    FamilyMember("spb4", .spb4, signed: true, x: 11, y: 4),
    FamilyMember("spc3", .spc3, signed: true, x: 12, y: 3),
    FamilyMember("spd2", .spd2, signed: true, x: 13, y: 2),
    FamilyMember("spe1", .spe1, signed: true, x: 14, y: 1),
    FamilyMember("spf0", .spf0, signed: true, x: 15, y: 0),
]

/// The 32-bit type code of a key's information for `code`: its four
/// characters, the first in the most significant byte.
func fourCharCode(_ code: String) -> UInt32 {
    code.utf8.reduce(0) { $0 << 8 | UInt32($1) }
}

/// `raw` as the SMC delivers a fixed-point value: most significant byte first.
func bigEndianBytes(_ raw: UInt16) -> [UInt8] {
    [UInt8(raw >> 8), UInt8(raw & 0xFF)]
}

func hex(_ raw: UInt16) -> String {
    let digits = String(raw, radix: 16, uppercase: true)
    return "0x" + String(repeating: "0", count: 4 - digits.count) + digits
}
