// swift-tools-version:5.9
// SPDX-License-Identifier: MIT
//
// smc_format as a Swift package: the C library compiled from smc/ where it
// is, SMCFormat (a Swift layer over it), and the two programs, all from the
// same sources as the CMake build.

import PackageDescription

let package = Package(
    name: "smc_format",
    products: [
        .library(name: "SMCFormat", targets: ["SMCFormat"]),
        // The programs link the library's objects through their products,
        // not through a target dependency; see below.
        .executable(name: "smc_convert", targets: ["smc_convert", "CSMCFormat"]),
        .executable(name: "test_smc_format", targets: ["test_smc_format", "CSMCFormat"]),
    ],
    targets: [
        // The C library: smc_format.h is its public header, and its module
        // map (made by SwiftPM) lets Swift import it. SMCFormat's inlinable
        // code calls it, and SwiftPM lets every package that depends on
        // SMCFormat import it too, but it is no part of the Swift API.
        .target(
            name: "CSMCFormat",
            path: "smc",
            exclude: ["CMakeLists.txt"],
            sources: ["smc_format.cpp"],
            publicHeadersPath: "include"
        ),
        .target(
            name: "SMCFormat",
            dependencies: ["CSMCFormat"],
            path: "swift/Sources/SMCFormat"
        ),
        .testTarget(
            name: "SMCFormatTests",
            // CSMCFormat for the C library's own version, to compare.
            dependencies: ["SMCFormat", "CSMCFormat"],
            path: "swift/Tests/SMCFormatTests"
        ),
        // The C++ programs find smc_format.h on their header search path
        // instead of depending on CSMCFormat. A dependency would hand them
        // CSMCFormat's module map, and clang, compiling C++20, turns an
        // #include of a header in a module map into an import of the module,
        // which SwiftPM builds for no C++ target on Linux ("module
        // 'CSMCFormat' is needed but has not been provided").
        .executableTarget(
            name: "smc_convert",
            path: "convert",
            exclude: ["CMakeLists.txt"],
            cxxSettings: [.headerSearchPath("../smc/include")]
        ),
        .executableTarget(
            name: "test_smc_format",
            path: "runner",
            exclude: ["CMakeLists.txt"],
            cxxSettings: [.headerSearchPath("../smc/include")]
        ),
    ],
    cxxLanguageStandard: .cxx20
)
