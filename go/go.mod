// SPDX-License-Identifier: MIT
// The Go package over the smc_format library, with the library's own sources
// in smc/ (a copy of the repository's smc/, written by
// tools/go_library.cmake), so that the module builds from what a proxy
// serves. Its versions are the repository's tags go/vMAJOR.MINOR.PATCH.
module github.com/smc-format/smc_format/go

go 1.19
