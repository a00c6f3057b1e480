// swift-tools-version:5.9
// SPDX-License-Identifier: MIT
//
// A package that uses smc_format as a user's does, through its SMCFormat
// product. It depends on this checkout; the swift_client test builds it
// from a copy that names the checkout by its absolute path. The checkout's
// folder may have any name (SwiftPM would name the package after it): the
// dependency's name keeps `package: "smc_format"`, as docs/swift.md says.

import PackageDescription

let package = Package(
    name: "smc_format_client",
    dependencies: [.package(name: "smc_format", path: "../../..")],
    targets: [
        .executableTarget(
            name: "smc_format_client",
            dependencies: [.product(name: "SMCFormat", package: "smc_format")],
            path: "Sources"
        )
    ]
)
