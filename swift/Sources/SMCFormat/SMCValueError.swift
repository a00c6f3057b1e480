/// Why a value's bytes could not be decoded.
public enum SMCValueError: Error, Sendable, Hashable, CustomStringConvertible {
    /// The bytes were not as many as the type takes, as when a key's data
    /// size is not its type's.
    case wrongSize(expected: Int, actual: Int)

    /// What went wrong, such as `expected 4 bytes, got 3`.
    public var description: String {
        switch self {
        case .wrongSize(let expected, let actual): "expected \(expected) bytes, got \(actual)"
        }
    }
}
