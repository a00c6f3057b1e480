// SPDX-License-Identifier: MIT
import CSMCFormat

/// The order in which a key's bytes arrive from the SMC, and in which it
/// takes them.
///
/// Each type has a usual order, its ``SMCValueType/byteOrder``: the
/// fixed-point formats and the integers most significant byte first, `flt `
/// and `ioft` least significant byte first. On Macs with Apple silicon some
/// integer keys come least significant first instead, depending on the key
/// and even on the firmware, so every call that takes or makes bytes lets
/// the caller name the order of the key at hand:
///
/// ```swift
/// // B0AV, the battery voltage, is ui16 least significant first on an M2:
/// try SMCValueType.ui16.decode([0xCF, 0x2F], order: .leastSignificantFirst)  // 12239 mV
/// ```
///
/// A one-byte type reads the same in either order.
public enum SMCByteOrder: Sendable, Hashable, CaseIterable {
    /// The most significant byte first, at the lowest address ("big-endian").
    case mostSignificantFirst
    /// The least significant byte first, at the lowest address
    /// ("little-endian").
    case leastSignificantFirst
}

extension SMCByteOrder: CustomStringConvertible {
    /// How it reads: `most significant first`, `least significant first`.
    public var description: String {
        switch self {
        case .mostSignificantFirst: "most significant first"
        case .leastSignificantFirst: "least significant first"
        }
    }
}

extension SMCByteOrder {
    /// The order that the library reports as `order`; `nil` for
    /// `SMC_BYTE_ORDER_OF_TYPE` or anything that is no order.
    init?(_ order: smc_byte_order) {
        switch order {
        case SMC_BYTE_ORDER_MSB_FIRST: self = .mostSignificantFirst
        case SMC_BYTE_ORDER_LSB_FIRST: self = .leastSignificantFirst
        default: return nil
        }
    }
}

/// The library's name for `order`; `nil` is the type's usual order.
@inlinable
func cByteOrder(_ order: SMCByteOrder?) -> smc_byte_order {
    switch order {
    case nil: SMC_BYTE_ORDER_OF_TYPE
    case .mostSignificantFirst: SMC_BYTE_ORDER_MSB_FIRST
    case .leastSignificantFirst: SMC_BYTE_ORDER_LSB_FIRST
    }
}
