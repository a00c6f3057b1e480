// SPDX-License-Identifier: MIT

// Package smcformat turns the raw values of a Mac's System Management
// Controller (SMC) into numbers and numbers back into raw values, exactly,
// for every numeric type the SMC uses: the 16-bit fixed-point formats
// (sp78 for temperatures, fpe2 for fan speeds, and the rest of the fpXY and
// spXY family), the integers ui8 to si32, flag, flt and ioft.
//
// The package is the smc_format C library, compiled into it with cgo: every
// conversion is the library's, so Go programs get the same answers as C,
// Swift, Python and Rust ones. Building needs a C and a C++20 compiler and
// nothing installed.
//
// A type is found by its code, as the SMC's key information gives it:
//
//	t, err := smcformat.ParseType("sp78") // or smcformat.TypeFromFourCC(info.DataType)
//	celsius, err := t.Decode(bytes)       // bytes as the SMC delivers them
//
// Errors are matched with errors.Is against ErrUnknownType, ErrSize,
// ErrRange, ErrNaN, ErrOrder, ErrSyntax, ErrNotFixedPoint and
// ErrNeedsFloat64.
package smcformat
