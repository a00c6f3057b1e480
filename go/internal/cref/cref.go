// SPDX-License-Identifier: MIT

// Package cref calls the smc_format C library directly, each function with
// the library's own arguments and no bridge between, so that the tests can
// hold the package's answers against the library's and the benchmarks can
// time plain C loops, compiled at -O3 as the library is. It compiles none of
// the library: the smcformat package, which every program using this one
// links too, brings it.
package cref

/*
#cgo CPPFLAGS: -I${SRCDIR}/../../smc/include
#cgo CFLAGS: -O3
#include <stdlib.h>
#include "loops.h"
*/
import "C"

import "unsafe"

// Parse is smc_value_type_parse over code as a C string (up to its first
// NUL).
func Parse(code string) (uint32, bool) {
	text := C.CString(code)
	defer C.free(unsafe.Pointer(text))
	var t C.smc_value_type
	ok := C.smc_value_type_parse(text, &t) != 0
	return uint32(t), ok
}

// FromFourCC is smc_value_type_from_fourcc.
func FromFourCC(code uint32) (uint32, bool) {
	var t C.smc_value_type
	ok := C.smc_value_type_from_fourcc(C.uint32_t(code), &t) != 0
	return uint32(t), ok
}

// TypeCount is SMC_VALUE_TYPE_COUNT.
const TypeCount = C.SMC_VALUE_TYPE_COUNT

// Facts are what the library says of one type.
type Facts struct {
	Type                        uint32
	Code                        string
	Size                        int
	Signed, FixedPoint          bool
	RangeOK                     bool
	Lowest, Highest, Resolution float64
	Order                       uint32
}

// TypeAt returns the facts of smc_value_type_at(index).
func TypeAt(index int) Facts {
	t := C.smc_value_type_at(C.size_t(index))
	f := Facts{Type: uint32(t), Size: int(C.smc_value_type_size(t)),
		Signed:     C.smc_value_type_is_signed(t) != 0,
		Resolution: float64(C.smc_value_type_resolution(t)),
		Order:      uint32(C.smc_value_type_byte_order(t))}
	if code := C.smc_value_type_code(t); code != nil {
		f.Code = C.GoString(code)
	}
	var parsed C.smc_fixed_format
	f.FixedPoint = f.Code != "" && C.smc_fixed_format_parse(C.smc_value_type_code(t), &parsed) != 0
	var lowest, highest C.double
	f.RangeOK = C.smc_value_type_range(t, &lowest, &highest) != 0
	f.Lowest, f.Highest = float64(lowest), float64(highest)
	return f
}

// The library's result codes.
const (
	DecodeOK         = C.SMC_DECODE_OK
	DecodeBadType    = C.SMC_DECODE_BAD_TYPE
	DecodeBadSize    = C.SMC_DECODE_BAD_SIZE
	DecodeBadOrder   = C.SMC_DECODE_BAD_ORDER
	EncodeExact      = C.SMC_ENCODE_EXACT
	EncodeRounded    = C.SMC_ENCODE_ROUNDED
	EncodeClamped    = C.SMC_ENCODE_CLAMPED
	EncodeNotANumber = C.SMC_ENCODE_NOT_A_NUMBER
	EncodeBadFormat  = C.SMC_ENCODE_BAD_FORMAT
	EncodeBadSize    = C.SMC_ENCODE_BAD_SIZE
	EncodeBadOrder   = C.SMC_ENCODE_BAD_ORDER
)

// Decode is smc_value_decode_ordered over b.
func Decode(t, order uint32, b []byte) (float64, int) {
	var value C.double
	var p *C.uint8_t
	if len(b) > 0 {
		p = (*C.uint8_t)(unsafe.Pointer(&b[0]))
	}
	r := C.smc_value_decode_ordered(C.smc_value_type(t), C.smc_byte_order(order), p, C.size_t(len(b)), &value)
	return float64(value), int(r)
}

// DecodeEach decodes the len(b)/size values of size bytes each in b, in one
// call, giving each value and result.
func DecodeEach(t, order uint32, b []byte, size int) ([]float64, []int32) {
	n := len(b) / size
	values := make([]float64, n)
	results := make([]int32, n)
	if n > 0 {
		C.cref_decode_each(C.smc_value_type(t), C.smc_byte_order(order), (*C.uint8_t)(unsafe.Pointer(&b[0])),
			C.size_t(size), C.size_t(n), (*C.double)(unsafe.Pointer(&values[0])), (*C.int)(unsafe.Pointer(&results[0])))
	}
	return values, results
}

// EncodeEach encodes each value into size bytes, in one call, giving the
// bytes (size a value, untouched where nothing was stored) and the results.
func EncodeEach(t, order uint32, values []float64, size int) ([]byte, []int32) {
	b := make([]byte, len(values)*size)
	results := make([]int32, len(values))
	if len(values) > 0 {
		var p *C.uint8_t
		if size > 0 {
			p = (*C.uint8_t)(unsafe.Pointer(&b[0]))
		}
		C.cref_encode_each(C.smc_value_type(t), C.smc_byte_order(order), (*C.double)(unsafe.Pointer(&values[0])),
			C.size_t(len(values)), p, C.size_t(size), (*C.int)(unsafe.Pointer(&results[0])))
	}
	return b, results
}

// SP78ToCelsius and FPE2ToRPM are the library's named conversions.
func SP78ToCelsius(raw uint16) float32 { return float32(C.smc_sp78_to_celsius(C.uint16_t(raw))) }
func FPE2ToRPM(raw uint16) float32     { return float32(C.smc_fpe2_to_rpm(C.uint16_t(raw))) }

// Nothing is a call into C that does nothing: what a cgo call costs.
func Nothing() { C.cref_nothing() }

// SameShape is a call into C of the shape of the package's decode, four
// arguments and a result of two values, that does nothing.
func SameShape(t, order uint32, packed uint64, size int) (float64, int) {
	p := C.cref_same_shape(C.uint32_t(t), C.uint32_t(order), C.uint64_t(packed), C.size_t(size))
	return float64(p.value), int(p.result)
}

// DecodeLoop decodes the values of size bytes in b in turn, count values in
// all, in a plain C loop calling smc_value_decode_ordered; it returns their
// sum, so that no call is left out.
func DecodeLoop(t, order uint32, b []byte, size, count int) float64 {
	return float64(C.cref_decode_loop(C.smc_value_type(t), C.smc_byte_order(order),
		(*C.uint8_t)(unsafe.Pointer(&b[0])), C.size_t(size), C.size_t(len(b)/size), C.size_t(count)))
}

// SP78Loop calls smc_sp78_to_celsius count times over raw in turn, in C.
func SP78Loop(raw []uint16, count int) float64 {
	return float64(C.cref_sp78_loop((*C.uint16_t)(unsafe.Pointer(&raw[0])), C.size_t(len(raw)), C.size_t(count)))
}

// FixedLoop decodes the len(b)/2 values of b into values in a plain C loop:
// smc_fixed_decode of smc_raw_from_bytes, one value at a time.
func FixedLoop(t uint32, b []byte, values []float32) {
	C.cref_fixed_loop(C.smc_fixed_format(t), (*C.uint8_t)(unsafe.Pointer(&b[0])),
		(*C.float)(unsafe.Pointer(&values[0])), C.size_t(len(b)/2))
}

// FixedMany decodes the len(b)/2 values of b into values in C with the
// library's batch decoder over raw values put together by
// smc_raw_from_bytes, a block at a time.
func FixedMany(t uint32, b []byte, values []float32) {
	C.cref_fixed_many(C.smc_fixed_format(t), (*C.uint8_t)(unsafe.Pointer(&b[0])),
		(*C.float)(unsafe.Pointer(&values[0])), C.size_t(len(b)/2))
}

// ManyFloat is smc_value_decode_many_float over the len(values) values of
// b; it reports what the library returned.
func ManyFloat(t, order uint32, b []byte, values []float32) bool {
	var in *C.uint8_t
	var out *C.float
	if len(values) > 0 {
		in, out = (*C.uint8_t)(unsafe.Pointer(&b[0])), (*C.float)(unsafe.Pointer(&values[0]))
	}
	return C.smc_value_decode_many_float(C.smc_value_type(t), C.smc_byte_order(order), in, C.size_t(len(values)), out) != 0
}

// ManyDouble is smc_value_decode_many_double, as ManyFloat.
func ManyDouble(t, order uint32, b []byte, values []float64) bool {
	var in *C.uint8_t
	var out *C.double
	if len(values) > 0 {
		in, out = (*C.uint8_t)(unsafe.Pointer(&b[0])), (*C.double)(unsafe.Pointer(&values[0]))
	}
	return C.smc_value_decode_many_double(C.smc_value_type(t), C.smc_byte_order(order), in, C.size_t(len(values)), out) != 0
}

// EncodeBadText is SMC_ENCODE_BAD_TEXT.
const EncodeBadText = C.SMC_ENCODE_BAD_TEXT

// EncodeDecimal is smc_value_encode_decimal of text into size bytes.
func EncodeDecimal(t, order uint32, text string, size int) ([]byte, int) {
	c := C.CString(text) // the length goes with it: a NUL within counts
	defer C.free(unsafe.Pointer(c))
	b := make([]byte, 8)
	r := C.smc_value_encode_decimal(C.smc_value_type(t), C.smc_byte_order(order), c, C.size_t(len(text)),
		(*C.uint8_t)(unsafe.Pointer(&b[0])), C.size_t(size))
	if size > len(b) {
		size = len(b)
	}
	return b[:size], int(r)
}
