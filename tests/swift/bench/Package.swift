// swift-tools-version:5.9
// SPDX-License-Identifier: MIT
//
// The instructions each SMCFormat call costs, against the C function it
// wraps called from Swift: a program that runs one case a given number of
// times, for speed.cmake to count under callgrind. It depends on this
// checkout as the client package does.

import PackageDescription

let package = Package(
    name: "smc_format_bench",
    dependencies: [.package(name: "smc_format", path: "../../..")],
    targets: [
        .executableTarget(
            name: "smc_format_bench",
            dependencies: [.product(name: "SMCFormat", package: "smc_format")],
            path: "Sources"
        )
    ]
)
