# SPDX-License-Identifier: MIT
# Every package carries the one version, SMC_FORMAT_VERSION in the header:
# each manifest of the list below, and the install lines of the docs, must
# give it (or, for the manifests that read it from the header, read it from
# there). A manifest or page that is missing fails too: a package moved or
# renamed must not leave its version unchecked.
#
#   cmake -DSOURCE=<checkout> -DCMAKE_PROJECT_VERSION_SEEN=<PROJECT_VERSION> -P check_versions.cmake

file(STRINGS "${SOURCE}/smc/include/smc_format.h" line REGEX "^#define SMC_FORMAT_VERSION ")
if(NOT line MATCHES "^#define SMC_FORMAT_VERSION \"([0-9]+\\.[0-9]+\\.[0-9]+)\"$")
  message(FATAL_ERROR "no SMC_FORMAT_VERSION \"MAJOR.MINOR.PATCH\" in smc/include/smc_format.h")
endif()
set(version "${CMAKE_MATCH_1}")
message("the header's version: ${version}")

set(wrong "")
# found(<file> <what> <value>): one version that a file gives.
function(found file what value)
  if(value STREQUAL version)
    message("  ${file}: ${what} ${value}")
  else()
    set(wrong "${wrong}\n  ${file}: ${what} is '${value}', not ${version}" PARENT_SCOPE)
  endif()
endfunction()

# read_checked(<var> <file>): the file's text, or an empty one and the file
# counted as wrong where it does not exist.
function(read_checked var file)
  if(EXISTS "${SOURCE}/${file}")
    file(READ "${SOURCE}/${file}" text)
  else()
    set(wrong "${wrong}\n  ${file}: missing" PARENT_SCOPE)
    set(text "")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# every_match(<file> <what> <regex>): each match's first group is a version;
# at least one must be there.
function(every_match file what regex)
  read_checked(text "${file}")
  if(text STREQUAL "")
    set(wrong "${wrong}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCHALL "${regex}" matches "${text}")
  if(NOT matches)
    set(wrong "${wrong}\n  ${file}: no ${what} found" PARENT_SCOPE)
    return()
  endif()
  foreach(match IN LISTS matches)
    string(REGEX MATCH "${regex}" ignored "${match}")
    found("${file}" "${what}" "${CMAKE_MATCH_1}")
  endforeach()
  set(wrong "${wrong}" PARENT_SCOPE)
endfunction()

# CMake reads the header (the project's version, as configured).
found(CMakeLists.txt "project version" "${CMAKE_PROJECT_VERSION_SEEN}")

# pyproject.toml: a version of its own, or the header's through the regex
# provider.
read_checked(text pyproject.toml)
if(text MATCHES "\n\\[project\\][^[]*\nversion *= *\"([^\"]*)\"")
  found(pyproject.toml "version" "${CMAKE_MATCH_1}")
elseif(text STREQUAL "")
elseif(NOT text MATCHES "dynamic *= *\\[[^]]*\"version\""
       OR NOT text MATCHES "\ninput *= *\"smc/include/smc_format.h\"")
  set(wrong "${wrong}\n  pyproject.toml: neither a version nor the header's")
else()
  message("  pyproject.toml: the header's, through its metadata provider")
endif()

# conanfile.py: a version of its own, or the header's, read by set_version.
read_checked(text conanfile.py)
if(text MATCHES "\n    version *= *\"([^\"]*)\"")
  found(conanfile.py "version" "${CMAKE_MATCH_1}")
elseif(text STREQUAL "")
elseif(NOT text MATCHES "\n    def set_version\\(self\\):(.*)$")
  set(wrong "${wrong}\n  conanfile.py: neither a version nor a set_version")
else()
  # set_version's body, up to the next method, reads the header's line.
  string(REGEX REPLACE "\n    def .*" "" body "${CMAKE_MATCH_1}")
  if(NOT body MATCHES "smc_format\\.h" OR NOT body MATCHES "SMC_FORMAT_VERSION")
    set(wrong "${wrong}\n  conanfile.py: set_version does not read the header's version")
  else()
    message("  conanfile.py: the header's, read by set_version")
  endif()
endif()

# The crate and its lock file.
every_match(rust/Cargo.toml "[package] version" "\\[package\\][^[]*\nversion = \"([^\"]*)\"")
every_match(rust/Cargo.lock "the crate's locked version" "name = \"smc_format\"\nversion = \"([^\"]*)\"")

# The JavaScript package's version.
read_checked(text js/package.json)
if(NOT text STREQUAL "")
  string(JSON value ERROR_VARIABLE error GET "${text}" version)
  if(error)
    set(wrong "${wrong}\n  js/package.json: no version (${error})")
  else()
    found(js/package.json "version" "${value}")
  endif()
endif()

# The Maven project's own version: the first <version> outside <parent>,
# the dependencies and the build.
read_checked(text java/pom.xml)
if(NOT text STREQUAL "")
  string(REGEX REPLACE "<parent>.*</parent>" "" text "${text}")
  foreach(element dependencyManagement dependencies build profiles)
    string(REGEX REPLACE "<${element}>.*</${element}>" "" text "${text}")
  endforeach()
  if(text MATCHES "<version>([^<]*)</version>")
    found(java/pom.xml "project version" "${CMAKE_MATCH_1}")
  else()
    set(wrong "${wrong}\n  java/pom.xml: no project version")
  endif()
endif()

# The install lines of the pages: SwiftPM's from:, go get's @v, Maven's
# coordinates, Conan's reference, and the crate's version requirement.
every_match(README.md "Swift from:" "from: \"([0-9.]+)\"")
every_match(docs/swift.md "Swift from:" "from: \"([0-9.]+)\"")
every_match(README.md "go get version" "go get [^ ]*smc_format/go@v([0-9.]+)")
every_match(docs/go.md "go get version" "go get [^ ]*smc_format/go@v([0-9.]+)")
every_match(docs/releasing.md "go module tag" "go/v([0-9]+\\.[0-9]+\\.[0-9]+)")
every_match(README.md "Maven coordinates" "io\\.github\\.smcformat:smc-format:([0-9.]+)")
every_match(docs/java.md "Maven dependency version"
            "<artifactId>smc-format</artifactId>[ \n]*<version>([0-9.]+)</version>")
every_match(docs/c-library.md "Conan reference" "`smc_format/([0-9.]+)`")

# A crate requirement such as "1.5" must take this version.
read_checked(text README.md)
read_checked(page docs/rust.md)
string(REGEX MATCHALL "smc_format = \"[0-9.]+\"" requirements "${text}\n${page}")
foreach(requirement IN LISTS requirements)
  string(REGEX MATCH "\"([0-9.]+)\"" ignored "${requirement}")
  string(FIND "${version}." "${CMAKE_MATCH_1}." at)
  if(at EQUAL 0)
    message("  README.md, docs/rust.md: crate requirement ${CMAKE_MATCH_1}")
  else()
    set(wrong "${wrong}\n  README.md, docs/rust.md: the crate requirement ${CMAKE_MATCH_1} does not take ${version}")
  endif()
endforeach()

if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "versions that differ from the header's:${wrong}")
endif()
