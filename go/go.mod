// SPDX-License-Identifier: MIT
// The Go package over the smc_format library. The path names no server:
// take the module from a checkout with a replace directive (see docs/go.md).
module smc-format.local/smcformat

go 1.19
