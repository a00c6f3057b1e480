// SPDX-License-Identifier: MIT
// Reads and writes a few values through SMCFormat as a monitor would, and
// exits with status 1 when any comes out wrong.

import SMCFormat

#if canImport(Glibc)
    import Glibc
#elseif canImport(Musl)
    import Musl
#elseif canImport(Darwin)
    import Darwin
#endif

var failures = 0

func check<Value: Equatable>(_ what: String, _ actual: Value?, _ expected: Value) {
    let shown = actual.map { "\($0)" } ?? "nothing"
    if actual == expected {
        print("\(what): \(shown)")
    } else {
        print("FAIL: \(what): \(shown), expected \(expected)")
        failures += 1
    }
}

// A temperature and a fan speed, as raw values and as the bytes of a key.
check("sp78 0xF600", SMCFixedFormat.sp78.decode(0xF600), -10)
check("fpe2 0x1771, 0xFFFF", SMCFixedFormat.fpe2.decode([0x1771, 0xFFFF]), [1500.25, 16383.75])
check("fpe2 encode 2500", SMCFixedFormat("fpe2")?.encode(2500), .exact(0x2710))
check("sp78 encode 200", SMCFixedFormat.sp78.encode(200), .clamped(0x7FFF))

let buffer: [UInt8] = [0x00, 0x00, 0xF0, 0x41] + [UInt8](repeating: 0, count: 28)
if let flt = SMCValueType(fourCharCode: 0x666C_7420) {
    check("flt key", try? flt.decode(buffer.prefix(flt.size)), 30)
    check("flt encode 30", flt.encode(30), .exact([0x00, 0x00, 0xF0, 0x41]))
} else {
    check("type code 0x666C7420", SMCValueType(fourCharCode: 0x666C_7420), .flt)
}
let ioft: [UInt8] = [0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00]
check("ioft 00 00 22 00 00 00 00 00", try? SMCValueType("ioft")?.decode(ioft), 34)

do {
    _ = try SMCValueType.ui32.decode([0x00, 0x01])
    check("ui32 of two bytes", "decoded", "an error")
} catch {
    check("ui32 of two bytes", error as? SMCValueError, .wrongSize(expected: 4, actual: 2))
}

// A key whose bytes come least significant first, as B0AV on an M2.
check(
    "ui16 CF 2F lsb", try? SMCValueType.ui16.decode([0xCF, 0x2F], order: .leastSignificantFirst),
    12239)
check("ui16 order", SMCValueType.ui16.byteOrder, .mostSignificantFirst)

// A fan target as a fan controller writes it: only within the range.
check("fpe2 strict 2500", try? SMCFixedFormat.fpe2.encodeInRange(2500), 0x2710)
check(
    "flt strict 3000", try? SMCValueType.flt.encodeInRange(Float(3000)), [0x00, 0x80, 0x3B, 0x45])
do {
    _ = try SMCFixedFormat.fpe2.encodeInRange(20000)
    check("fpe2 strict 20000", "encoded", "an error")
} catch {
    check("fpe2 strict 20000", "\(error)", "20000.0 is outside the range 0.0 to 16383.75.")
}

// The two types, one from the other, and a round trip through Float.
let sp78 = SMCFixedFormat.sp78
check("sp78 round trip", sp78.encode(sp78.decode(0xF600)), .exact(0xF600))
check("flt has no format", SMCValueType.flt.fixedFormat, nil)
check("sp78's format", SMCValueType(sp78).fixedFormat, sp78)
check("\"\\(flt)\"", "\(SMCValueType.flt)", "flt")
check("version", smcFormatVersion.split(separator: ".").count, 3)

exit(failures == 0 ? 0 : 1)
