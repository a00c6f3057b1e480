// SPDX-License-Identifier: MIT
import SMCFormat
import Testing

/// A value with its bytes written out by hand in both orders.
struct OrderedBytes: Sendable, CustomStringConvertible {
    let type: SMCValueType
    let value: Double
    let mostSignificantFirst: [UInt8]
    let leastSignificantFirst: [UInt8]
    let usual: SMCByteOrder

    init(
        _ type: SMCValueType, _ value: Double, msb: [UInt8], lsb: [UInt8], usual: SMCByteOrder
    ) {
        self.type = type
        self.value = value
        self.mostSignificantFirst = msb
        self.leastSignificantFirst = lsb
        self.usual = usual
    }

    var description: String { "\(type) \(value)" }

    func bytes(_ order: SMCByteOrder) -> [UInt8] {
        order == .mostSignificantFirst ? mostSignificantFirst : leastSignificantFirst
    }
}

extension SMCByteOrder {
    static let msb = SMCByteOrder.mostSignificantFirst
    static let lsb = SMCByteOrder.leastSignificantFirst
}

let orderedBytes: [OrderedBytes] = [
    OrderedBytes(
        .ui8, 171,
        msb: [0xAB],
        lsb: [0xAB], usual: .msb),
    OrderedBytes(
        .ui16, 12239,
        msb: [0x2F, 0xCF],
        lsb: [0xCF, 0x2F], usual: .msb),
    OrderedBytes(
        .ui32, 863,
        msb: [0x00, 0x00, 0x03, 0x5F],
        lsb: [0x5F, 0x03, 0x00, 0x00], usual: .msb),
    OrderedBytes(
        .si8, -2,
        msb: [0xFE],
        lsb: [0xFE], usual: .msb),
    OrderedBytes(
        .si16, -2,
        msb: [0xFF, 0xFE],
        lsb: [0xFE, 0xFF], usual: .msb),
    OrderedBytes(
        .si32, -2_147_483_647,
        msb: [0x80, 0x00, 0x00, 0x01],
        lsb: [0x01, 0x00, 0x00, 0x80], usual: .msb),
    OrderedBytes(
        .flag, 1,
        msb: [0x01],
        lsb: [0x01], usual: .msb),
    OrderedBytes(
        .flt, 3000,
        msb: [0x45, 0x3B, 0x80, 0x00],
        lsb: [0x00, 0x80, 0x3B, 0x45], usual: .lsb),
    OrderedBytes(
        .flt, -0x1p-149,
        msb: [0x80, 0x00, 0x00, 0x01],
        lsb: [0x01, 0x00, 0x00, 0x80], usual: .lsb),
    OrderedBytes(
        .ioft, 34,
        msb: [0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00],
        lsb: [0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00], usual: .lsb),
    OrderedBytes(
        .ioft, -0x1p47,
        msb: [0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00],
        lsb: [0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80], usual: .lsb),
    OrderedBytes(
        SMCValueType(.sp78), -10,
        msb: [0xF6, 0x00],
        lsb: [0x00, 0xF6], usual: .msb),
    OrderedBytes(
        SMCValueType(.fpe2), 1500.25,
        msb: [0x17, 0x71],
        lsb: [0x71, 0x17], usual: .msb),
]

@Suite("Byte order")
struct ByteOrderTests {
    /// Each value decodes from its bytes in either order, named, and from
    /// its usual order's bytes with none named; it encodes back to them.
    @Test("each type in both orders", arguments: orderedBytes, SMCByteOrder.allCases)
    func bothOrders(_ example: OrderedBytes, order: SMCByteOrder) throws {
        let type = example.type
        let bytes = example.bytes(order)
        #expect(try type.decode(bytes, order: order) == example.value)
        #expect(type.encode(example.value, order: order) == .exact(bytes))
        #expect(try type.encodeInRange(example.value, order: order) == bytes)
        if let format = type.fixedFormat {
            #expect(try format.decode(bytes: bytes, order: order) == Float(example.value))
            #expect(format.encodeBytes(example.value, order: order) == .exact(bytes))
        }
        if order == example.usual {
            #expect(type.byteOrder == order)
            #expect(try type.decode(bytes) == example.value)
            #expect(type.encode(example.value) == .exact(bytes))
        }
    }

    /// Keys as Macs deliver them: a battery voltage least significant first
    /// (read the other way, it is a different number), a key count most
    /// significant first, a fan target as flt.
    @Test("keys as read on real machines")
    func realKeys() throws {
        #expect(try SMCValueType.ui16.decode([0xCF, 0x2F], order: .leastSignificantFirst) == 12239)
        #expect(try SMCValueType.ui16.decode([0xCF, 0x2F], order: .mostSignificantFirst) == 53039)
        #expect(try SMCValueType.ui16.decode([0xCF, 0x2F]) == 53039)
        #expect(
            try SMCValueType.ui32.decode([0x00, 0x00, 0x03, 0x5F], order: .mostSignificantFirst)
                == 863)
        #expect(try SMCValueType.flt.decode([0x00, 0x80, 0x3B, 0x45]) == 3000)
        #expect(
            try SMCValueType.flt.decode([0x00, 0x80, 0x3B, 0x45], order: .leastSignificantFirst)
                == 3000)
        #expect(
            SMCValueType.ui16.encode(12239, order: .leastSignificantFirst) == .exact([0xCF, 0x2F]))
    }

    /// The order only reorders the bytes: rounding and clamping are the
    /// type's, and the raw value is the same one reversed.
    @Test("a rounded or clamped encoding in the other order is reversed")
    func reversedEncodings() {
        for type in SMCValueType.allCases {
            for value in [0.3, -1e9, 1e9, 1e39] {
                let usual = type.encode(value)
                let other: SMCByteOrder =
                    type.byteOrder == .mostSignificantFirst
                    ? .leastSignificantFirst : .mostSignificantFirst
                let reordered = type.encode(value, order: other)
                let expected: SMCEncoding<[UInt8]> =
                    switch usual {
                    case .exact(let bytes): .exact(bytes.reversed())
                    case .rounded(let bytes): .rounded(bytes.reversed())
                    case .clamped(let bytes): .clamped(bytes.reversed())
                    case .notANumber: .notANumber
                    }
                #expect(reordered == expected, "\(type) \(value)")
            }
        }
    }

    @Test("the wrong number of bytes in either order")
    func wrongSize() {
        for order in SMCByteOrder.allCases {
            #expect(throws: SMCValueError.wrongSize(expected: 2, actual: 3)) {
                try SMCValueType.ui16.decode([0x01, 0x02, 0x03], order: order)
            }
            #expect(throws: SMCValueError.wrongSize(expected: 2, actual: 1)) {
                try SMCFixedFormat.sp78.decode(bytes: [0x19], order: order)
            }
        }
    }
}
