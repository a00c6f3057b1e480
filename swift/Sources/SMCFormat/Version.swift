// SPDX-License-Identifier: MIT
import CSMCFormat

/// The version of the C library under the package, `MAJOR.MINOR.PATCH`:
/// its `SMC_FORMAT_VERSION`, which is also the package's release tag.
public let smcFormatVersion: String = SMC_FORMAT_VERSION
