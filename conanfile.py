# SPDX-License-Identifier: MIT
"""The Conan 2 recipe of smc_format: the C library (usable from C and C++)
and the programs smc_convert and test_smc_format. `conan create .` builds
and tests it; consumers take it up with CMakeDeps as find_package(smc_format)
and the target smc_format::smc_format, or with PkgConfigDeps as
smc_format."""

import os
import re

from conan import ConanFile
from conan.tools.cmake import CMake, CMakeToolchain, cmake_layout
from conan.tools.files import copy, load, rmdir


class SmcFormatConan(ConanFile):
    name = "smc_format"
    description = "Raw values of a Mac's System Management Controller (SMC) in numbers and back"
    license = "MIT"
    url = "https://github.com/smc-format/smc_format"
    homepage = "https://github.com/smc-format/smc_format"
    topics = ("smc", "mac", "sensors", "fixed-point")
    package_type = "library"
    settings = "os", "arch", "compiler", "build_type"
    options = {"shared": [True, False], "fPIC": [True, False]}
    default_options = {"shared": False, "fPIC": True}
    # What the build reads: the library, the programs, the CMake helpers,
    # the manual page and the licence; not the tests or the other packages.
    exports_sources = (
        "CMakeLists.txt",
        "LICENSE",
        "cmake/*",
        "smc/*",
        "runner/*",
        "convert/*",
        "docs/smc_convert.1",
    )

    def set_version(self):
        # The one version, the header's.
        header = load(self, os.path.join(self.recipe_folder, "smc", "include", "smc_format.h"))
        self.version = re.search(r'^#define SMC_FORMAT_VERSION "([0-9.]+)"$', header, re.MULTILINE).group(1)

    def config_options(self):
        if self.settings.os == "Windows":
            del self.options.fPIC

    def configure(self):
        if self.options.shared:
            self.options.rm_safe("fPIC")
        # The interface is C and the library needs no C++ runtime, so one
        # package serves every C++ standard and standard library; the build
        # compiles it as C++20 whatever the profile says.
        self.settings.rm_safe("compiler.cppstd")
        self.settings.rm_safe("compiler.libcxx")

    def layout(self):
        cmake_layout(self)

    def generate(self):
        toolchain = CMakeToolchain(self)
        toolchain.cache_variables["SMC_FORMAT_BUILD_TESTS"] = False
        toolchain.cache_variables["SMC_FORMAT_INSTALL"] = True
        toolchain.generate()

    def build(self):
        cmake = CMake(self)
        cmake.configure()
        cmake.build()

    def package(self):
        cmake = CMake(self)
        cmake.install()
        copy(self, "LICENSE", self.source_folder, os.path.join(self.package_folder, "licenses"))
        # Consumers get Conan's own CMake and pkg-config files (CMakeDeps,
        # PkgConfigDeps), with the same names and target.
        rmdir(self, os.path.join(self.package_folder, "lib", "cmake"))
        rmdir(self, os.path.join(self.package_folder, "lib", "pkgconfig"))

    def package_info(self):
        self.cpp_info.set_property("cmake_file_name", "smc_format")
        self.cpp_info.set_property("cmake_target_name", "smc_format::smc_format")
        self.cpp_info.set_property("pkg_config_name", "smc_format")
        self.cpp_info.libs = ["smc_format"]
        if self.options.shared:
            self.cpp_info.defines = ["SMC_FORMAT_SHARED"]
