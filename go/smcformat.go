// SPDX-License-Identifier: MIT

package smcformat

/*
#cgo CPPFLAGS: -I${SRCDIR}/smc/include
#cgo CXXFLAGS: -std=c++20 -O3
#include "bridge.h"
*/
import "C"

// The library is compiled at -O3, as its Release build is, whatever
// CGO_CXXFLAGS says: its batch decoder is written for the vectorizer that
// -O3 turns on, and a single value costs a fifth less too.

import (
	"encoding/binary"
	"errors"
	"fmt"
	"strconv"
	"strings"
	"sync"
	"unsafe"
)

// Type is one of the SMC's numeric types. Its value is the library's
// smc_value_type; the zero Type is no type, which every method refuses.
type Type uint32

// The types, named by their codes in capitals.
const (
	FP1F Type = C.SMC_FIXED_FP1F
	FP2E Type = C.SMC_FIXED_FP2E
	FP3D Type = C.SMC_FIXED_FP3D
	FP4C Type = C.SMC_FIXED_FP4C
	FP5B Type = C.SMC_FIXED_FP5B
	FP6A Type = C.SMC_FIXED_FP6A
	FP79 Type = C.SMC_FIXED_FP79
	FP88 Type = C.SMC_FIXED_FP88
	FP97 Type = C.SMC_FIXED_FP97
	FPA6 Type = C.SMC_FIXED_FPA6
	FPB5 Type = C.SMC_FIXED_FPB5
	FPC4 Type = C.SMC_FIXED_FPC4
	FPD3 Type = C.SMC_FIXED_FPD3
	FPE2 Type = C.SMC_FIXED_FPE2 // fan speeds, RPM
	FPF1 Type = C.SMC_FIXED_FPF1
	SP0F Type = C.SMC_FIXED_SP0F
	SP1E Type = C.SMC_FIXED_SP1E
	SP2D Type = C.SMC_FIXED_SP2D
	SP3C Type = C.SMC_FIXED_SP3C
	SP4B Type = C.SMC_FIXED_SP4B
	SP5A Type = C.SMC_FIXED_SP5A
	SP69 Type = C.SMC_FIXED_SP69
	SP78 Type = C.SMC_FIXED_SP78 // temperatures, degrees Celsius
	SP87 Type = C.SMC_FIXED_SP87
	SP96 Type = C.SMC_FIXED_SP96
	SPA5 Type = C.SMC_FIXED_SPA5
	SPB4 Type = C.SMC_FIXED_SPB4
	SPC3 Type = C.SMC_FIXED_SPC3
	SPD2 Type = C.SMC_FIXED_SPD2
	SPE1 Type = C.SMC_FIXED_SPE1
	SPF0 Type = C.SMC_FIXED_SPF0
	UI8  Type = C.SMC_TYPE_UI8
	UI16 Type = C.SMC_TYPE_UI16
	UI32 Type = C.SMC_TYPE_UI32
	SI8  Type = C.SMC_TYPE_SI8
	SI16 Type = C.SMC_TYPE_SI16
	SI32 Type = C.SMC_TYPE_SI32
	FLAG Type = C.SMC_TYPE_FLAG
	FLT  Type = C.SMC_TYPE_FLT
	IOFT Type = C.SMC_TYPE_IOFT
)

// MaxSize is the largest number of bytes any type takes (ioft's eight).
const MaxSize = C.SMC_VALUE_MAX_SIZE

// Order is the order in which a value's bytes arrive. Each type has a usual
// one (Type.Order), but on Macs with Apple silicon some integer keys come
// least significant first, so a caller may name the order of each key.
type Order uint32

const (
	// UsualOrder is the type's own order, whatever it is: what Decode and
	// Encode use.
	UsualOrder Order = C.SMC_BYTE_ORDER_OF_TYPE
	// MSBFirst is the most significant byte first.
	MSBFirst Order = C.SMC_BYTE_ORDER_MSB_FIRST
	// LSBFirst is the least significant byte first.
	LSBFirst Order = C.SMC_BYTE_ORDER_LSB_FIRST
)

// String returns the order's Go name.
func (o Order) String() string {
	switch o {
	case UsualOrder:
		return "UsualOrder"
	case MSBFirst:
		return "MSBFirst"
	case LSBFirst:
		return "LSBFirst"
	}
	return "Order(" + strconv.FormatUint(uint64(o), 10) + ")"
}

// The errors the package returns wrap one of these; match them with
// errors.Is.
var (
	// ErrUnknownType: a code or Type that is none of the library's types.
	ErrUnknownType = errors.New("smcformat: unknown type")
	// ErrSize: not the type's number of bytes.
	ErrSize = errors.New("smcformat: wrong number of bytes")
	// ErrRange: a value whose nearest value of the type lies beyond its range.
	ErrRange = errors.New("smcformat: value out of range")
	// ErrNaN: NaN, which no type but flt holds and which is never encoded.
	ErrNaN = errors.New("smcformat: NaN has no value")
	// ErrOrder: an Order that is none of UsualOrder, MSBFirst and LSBFirst.
	ErrOrder = errors.New("smcformat: unknown byte order")
	// ErrNotFixedPoint: a type outside the fixed-point family given to
	// DecodeMany.
	ErrNotFixedPoint = errors.New("smcformat: not a fixed-point format")
	// ErrSyntax: text given to EncodeDecimal that is no decimal number.
	ErrSyntax = errors.New("smcformat: invalid decimal syntax")
	// ErrNeedsFloat64: a type with values that float32 does not hold (ui32,
	// si32, ioft) given to DecodeManyFloat32.
	ErrNeedsFloat64 = errors.New("smcformat: values need float64")
)

// valueError says what was wrong with one call and wraps the sentinel of
// its kind.
type valueError struct {
	text string
	kind error
}

func (e *valueError) Error() string { return "smcformat: " + e.text }
func (e *valueError) Unwrap() error { return e.kind }

func fail(kind error, format string, args ...any) error {
	return &valueError{fmt.Sprintf(format, args...), kind}
}

// The facts of each type, asked of the library once, on first use.
type typeFacts struct {
	code                        string
	size                        int
	signed, fixedPoint          bool
	fitsFloat32                 bool
	lowest, highest, resolution float64
	order                       Order
}

var (
	factsOnce sync.Once
	allTypes  []Type
	factsOf   map[Type]*typeFacts
)

func facts(t Type) *typeFacts {
	factsOnce.Do(func() {
		allTypes = make([]Type, C.SMC_VALUE_TYPE_COUNT)
		factsOf = make(map[Type]*typeFacts, len(allTypes))
		for i := range allTypes {
			ct := C.smc_value_type_at(C.size_t(i))
			f := &typeFacts{
				code:        C.GoString(C.smc_value_type_code(ct)),
				size:        int(C.smc_value_type_size(ct)),
				signed:      C.smc_value_type_is_signed(ct) != 0,
				fixedPoint:  C.smc_value_type_is_fixed_point(ct) != 0,
				fitsFloat32: C.smc_value_decode_many_float(ct, C.SMC_BYTE_ORDER_OF_TYPE, nil, 0, nil) != 0,
				resolution:  float64(C.smc_value_type_resolution(ct)),
				order:       Order(C.smc_value_type_byte_order(ct)),
			}
			var lowest, highest C.double
			C.smc_value_type_range(ct, &lowest, &highest)
			f.lowest, f.highest = float64(lowest), float64(highest)
			allTypes[i] = Type(ct)
			factsOf[Type(ct)] = f
		}
	})
	return factsOf[t]
}

// Types returns every type, in the library's order: fp1f to fpf1, sp0f to
// spf0, then ui8, ui16, ui32, si8, si16, si32, flag, flt and ioft.
func Types() []Type {
	facts(0)
	return append([]Type(nil), allTypes...)
}

// ParseType returns the type whose code is code, as the SMC writes it
// ("flt ", "sp78") or without its trailing blanks ("flt"). Case matters;
// anything else is an error wrapping ErrUnknownType.
func ParseType(code string) (Type, error) {
	if len(code) <= MaxSize {
		// The code travels in an integer, so that no Go memory is handed to C.
		var packed uint64
		for i := 0; i < len(code); i++ {
			packed |= uint64(code[i]) << (8 * i)
		}
		if t := C.smcgo_parse_type(C.uint64_t(packed), C.size_t(len(code))); t != 0 {
			return Type(t), nil
		}
	}
	return 0, fail(ErrUnknownType, "unknown type code %q", code)
}

// TypeFromFourCC returns the type of a 32-bit type code from the SMC's key
// information, the first character in the most significant byte. All four
// characters count: 'flt\x00' is no type.
func TypeFromFourCC(code uint32) (Type, error) {
	var t C.smc_value_type
	if C.smc_value_type_from_fourcc(C.uint32_t(code), &t) == 0 {
		return 0, fail(ErrUnknownType, "unknown type code 0x%08X", code)
	}
	return Type(t), nil
}

// Code returns the type's code, four characters with its blanks ("flt ",
// "sp78"); "" for no type.
func (t Type) Code() string {
	if f := facts(t); f != nil {
		return f.code
	}
	return ""
}

// String returns the type's code, or Type(0x...) for no type.
func (t Type) String() string {
	if f := facts(t); f != nil {
		return f.code
	}
	return fmt.Sprintf("Type(0x%08X)", uint32(t))
}

// name is the code without its blanks, for messages.
func (t Type) name() string {
	if f := facts(t); f != nil {
		return strings.TrimRight(f.code, " ")
	}
	return t.String()
}

// Size returns the number of bytes a value of the type takes; 0 for no type.
func (t Type) Size() int {
	if f := facts(t); f != nil {
		return f.size
	}
	return 0
}

// Signed tells whether the type has negative values (the spXY formats,
// si8, si16, si32, flt and ioft).
func (t Type) Signed() bool {
	f := facts(t)
	return f != nil && f.signed
}

// FixedPoint tells whether the type is one of the 16-bit fixed-point
// formats fpXY and spXY, which DecodeMany takes.
func (t Type) FixedPoint() bool {
	f := facts(t)
	return f != nil && f.fixedPoint
}

// Range returns the type's lowest and highest finite values, exactly but for
// ioft's highest, 2^47 - 2^-16, which is no float64: it returns the largest
// float64 below it, 2^47 - 2^-6. Both are 0 for no type.
func (t Type) Range() (lowest, highest float64) {
	if f := facts(t); f != nil {
		return f.lowest, f.highest
	}
	return 0, 0
}

// Resolution returns the step between neighbouring values: 2^-Y for fpXY
// and spXY, 1 for the integers and flag, 2^-16 for ioft; 0 for flt, whose
// values are not evenly spaced, and for no type.
func (t Type) Resolution() float64 {
	if f := facts(t); f != nil {
		return f.resolution
	}
	return 0
}

// Order returns the order the SMC uses for the type: LSBFirst for flt and
// ioft, MSBFirst for the others (one-byte types too); UsualOrder for no
// type.
func (t Type) Order() Order {
	if f := facts(t); f != nil {
		return f.order
	}
	return UsualOrder
}

// Decode returns the value that b, the bytes as the SMC delivers them in the
// type's usual order, stands for. It is exact for every type but for ioft
// values of magnitude 2^37 or more, which give the nearest float64, ties to
// even. A flt NaN or infinity decodes to itself.
func (t Type) Decode(b []byte) (float64, error) {
	return t.DecodeOrder(b, UsualOrder)
}

// DecodeOrder is Decode with the bytes in order o.
func (t Type) DecodeOrder(b []byte, o Order) (float64, error) {
	// The bytes travel in an integer, so that no Go memory is handed to C
	// and nothing escapes to the heap. More than MaxSize bytes are too many
	// for every type, which the library says with size 0.
	packed, size := pack(b)
	d := C.smcgo_decode(C.smc_value_type(t), C.smc_byte_order(o), C.uint64_t(packed), C.size_t(size))
	if d.result != C.SMC_DECODE_OK {
		return 0, t.decodeError(d.result, o, len(b))
	}
	return float64(d.value), nil
}

// pack returns b's bytes in an integer, byte i in bits 8i to 8i + 7, and
// their number; more than MaxSize bytes are too many for every type, which
// the library says for size 0.
func pack(b []byte) (packed uint64, size int) {
	switch len(b) {
	case 1:
		return uint64(b[0]), 1
	case 2:
		return uint64(binary.LittleEndian.Uint16(b)), 2
	case 4:
		return uint64(binary.LittleEndian.Uint32(b)), 4
	case 8:
		return binary.LittleEndian.Uint64(b), 8
	}
	if len(b) > MaxSize {
		return 0, 0
	}
	for i, c := range b {
		packed |= uint64(c) << (8 * i)
	}
	return packed, len(b)
}

func (t Type) decodeError(result C.smc_decode_result, o Order, got int) error {
	switch result {
	case C.SMC_DECODE_BAD_TYPE:
		return fail(ErrUnknownType, "unknown type %v", t)
	case C.SMC_DECODE_BAD_ORDER:
		return fail(ErrOrder, "unknown byte order %v", o)
	}
	unit := "bytes"
	if t.Size() == 1 {
		unit = "byte"
	}
	return fail(ErrSize, "%s takes %d %s, got %d", t.name(), t.Size(), unit, got)
}

// Encode returns the bytes, in the type's usual order, of the value of the
// type nearest to v, ties to even, as the SMC takes them. A v whose nearest
// value lies outside the type's range is an error wrapping ErrRange (flt
// stores the infinities as themselves); NaN wraps ErrNaN.
func (t Type) Encode(v float64) ([]byte, error) {
	return t.encode(v, UsualOrder, false)
}

// EncodeOrder is Encode with the bytes in order o.
func (t Type) EncodeOrder(v float64, o Order) ([]byte, error) {
	return t.encode(v, o, false)
}

// EncodeClamped is Encode, but a value outside the range stores the nearest
// end of the range instead of an error.
func (t Type) EncodeClamped(v float64) ([]byte, error) {
	return t.encode(v, UsualOrder, true)
}

// EncodeClampedOrder is EncodeClamped with the bytes in order o.
func (t Type) EncodeClampedOrder(v float64, o Order) ([]byte, error) {
	return t.encode(v, o, true)
}

func (t Type) encode(v float64, o Order, clamp bool) ([]byte, error) {
	e := C.smcgo_encode(C.smc_value_type(t), C.smc_byte_order(o), C.double(v))
	return t.encoded(e, o, clamp, func() string { return formatFloat(v) })
}

// EncodeDecimal returns the bytes, in the type's usual order, of the value
// of the type nearest to the exact value of the decimal number s, ties to
// even: s is rounded once, never first to a float64, so that a tie or an end
// of the range written in full is met exactly. s is an optional sign and
// digits with at most one point among them, optionally followed by an
// exponent (e or E, an optional sign, digits), or nan, inf or infinity in
// any case; no blanks, of any length, whatever the locale. Anything else is
// an error wrapping ErrSyntax; a value whose nearest lies outside the range
// one wrapping ErrRange, and NaN one wrapping ErrNaN, as for Encode.
func (t Type) EncodeDecimal(s string) ([]byte, error) {
	return t.encodeDecimal(s, UsualOrder, false)
}

// EncodeDecimalOrder is EncodeDecimal with the bytes in order o.
func (t Type) EncodeDecimalOrder(s string, o Order) ([]byte, error) {
	return t.encodeDecimal(s, o, false)
}

// EncodeDecimalClamped is EncodeDecimal, but a value outside the range
// stores the nearest end of the range instead of an error.
func (t Type) EncodeDecimalClamped(s string) ([]byte, error) {
	return t.encodeDecimal(s, UsualOrder, true)
}

// EncodeDecimalClampedOrder is EncodeDecimalClamped with the bytes in order
// o.
func (t Type) EncodeDecimalClampedOrder(s string, o Order) ([]byte, error) {
	return t.encodeDecimal(s, o, true)
}

func (t Type) encodeDecimal(s string, o Order, clamp bool) ([]byte, error) {
	// The text goes to C as a copy of its bytes: Go 1.19 has no safe way to
	// hand C a string's own memory (unsafe.StringData is Go 1.20's).
	text := []byte(s)
	var p *C.char
	if len(text) > 0 {
		p = (*C.char)(unsafe.Pointer(&text[0]))
	}
	e := C.smcgo_encode_decimal(C.smc_value_type(t), C.smc_byte_order(o), p, C.size_t(len(text)))
	return t.encoded(e, o, clamp, func() string { return s })
}

// encoded returns the bytes of e, or the error its result says; value
// tells what was encoded, for a message.
func (t Type) encoded(e C.smcgo_encoded, o Order, clamp bool, value func() string) ([]byte, error) {
	switch e.result {
	case C.SMC_ENCODE_EXACT, C.SMC_ENCODE_ROUNDED:
	case C.SMC_ENCODE_CLAMPED:
		if !clamp {
			lowest, highest := t.Range()
			return nil, fail(ErrRange, "%s is outside the range of %s, %s to %s", value(),
				t.name(), formatFloat(lowest), formatFloat(highest))
		}
	case C.SMC_ENCODE_NOT_A_NUMBER:
		return nil, fail(ErrNaN, "NaN has no %s value", t.name())
	case C.SMC_ENCODE_BAD_ORDER:
		return nil, fail(ErrOrder, "unknown byte order %v", o)
	case C.SMC_ENCODE_BAD_TEXT:
		return nil, fail(ErrSyntax, "%s is no decimal number", strconv.Quote(value()))
	default: // no type, which has no size either
		return nil, fail(ErrUnknownType, "unknown type %v", t)
	}
	b := make([]byte, e.size)
	for i := range b {
		b[i] = byte(e.bytes >> (8 * i))
	}
	return b, nil
}

func formatFloat(v float64) string { return strconv.FormatFloat(v, 'g', -1, 64) }

// SP78ToCelsius returns the sp78 value raw, its two bytes already put
// together, in degrees Celsius: the library's smc_sp78_to_celsius.
func SP78ToCelsius(raw uint16) float32 {
	return float32(C.smc_sp78_to_celsius(C.uint16_t(raw)))
}

// FPE2ToRPM returns the fpe2 value raw, its two bytes already put together,
// in revolutions per minute; never negative: the library's smc_fpe2_to_rpm.
func FPE2ToRPM(raw uint16) float32 {
	return float32(C.smc_fpe2_to_rpm(C.uint16_t(raw)))
}

// DecodeMany decodes b, values of a fixed-point type as the SMC delivers
// them (two bytes each, most significant first), into a new slice, in one
// call of the library's batch decoder. Each value is exactly what Decode
// gives; float32 holds every one of them. DecodeManyFloat32 and
// DecodeManyFloat64 take the other types and orders too.
func (t Type) DecodeMany(b []byte) ([]float32, error) {
	return t.AppendDecodeMany(nil, b)
}

// AppendDecodeMany is DecodeMany appending the values to dst, so that a
// caller can reuse one slice for every batch. On an error dst is returned
// unchanged.
func (t Type) AppendDecodeMany(dst []float32, b []byte) ([]float32, error) {
	switch {
	case !t.FixedPoint() && t.Size() == 0:
		return dst, fail(ErrUnknownType, "unknown type %v", t)
	case !t.FixedPoint():
		return dst, fail(ErrNotFixedPoint, "%s is not a fixed-point format", t.name())
	}
	return t.AppendDecodeManyFloat32(dst, b, MSBFirst)
}

// FitsFloat32 tells whether float32 holds every value of the type: true for
// the types of at most 16 bits (the fixed-point formats, ui8, ui16, si8,
// si16 and flag) and flt, which DecodeManyFloat32 takes; false for ui32,
// si32 and ioft, which need DecodeManyFloat64, and for no type.
func (t Type) FitsFloat32() bool {
	f := facts(t)
	return f != nil && f.fitsFloat32
}

// DecodeManyFloat32 decodes b, values of a type that float32 holds
// (FitsFloat32) one after another, each value's bytes in order o, into a
// new slice, in one call of the library's batch decoder. Each value is
// exactly what DecodeOrder gives; a flt NaN keeps its bits. A type that
// float32 does not hold is an error wrapping ErrNeedsFloat64; bytes that
// are no whole number of values one wrapping ErrSize.
func (t Type) DecodeManyFloat32(b []byte, o Order) ([]float32, error) {
	return t.AppendDecodeManyFloat32(nil, b, o)
}

// AppendDecodeManyFloat32 is DecodeManyFloat32 appending the values to
// dst. On an error dst is returned unchanged.
func (t Type) AppendDecodeManyFloat32(dst []float32, b []byte, o Order) ([]float32, error) {
	count, err := t.manyCount(b, o, true)
	if err != nil {
		return dst, err
	}
	start := len(dst)
	grown := grow(dst, count)
	var in *C.uint8_t
	var out *C.float
	if count > 0 {
		in, out = (*C.uint8_t)(unsafe.Pointer(&b[0])), (*C.float)(unsafe.Pointer(&grown[start]))
	}
	if C.smc_value_decode_many_float(C.smc_value_type(t), C.smc_byte_order(o), in, C.size_t(count), out) == 0 {
		return dst, t.manyError(b, o, true)
	}
	return grown, nil
}

// DecodeManyFloat64 decodes b, values of any type one after another, each
// value's bytes in order o, into a new slice, in one call of the library's
// batch decoder. Each value is exactly what DecodeOrder gives. Bytes that
// are no whole number of values are an error wrapping ErrSize.
func (t Type) DecodeManyFloat64(b []byte, o Order) ([]float64, error) {
	return t.AppendDecodeManyFloat64(nil, b, o)
}

// AppendDecodeManyFloat64 is DecodeManyFloat64 appending the values to
// dst. On an error dst is returned unchanged.
func (t Type) AppendDecodeManyFloat64(dst []float64, b []byte, o Order) ([]float64, error) {
	count, err := t.manyCount(b, o, false)
	if err != nil {
		return dst, err
	}
	start := len(dst)
	grown := grow(dst, count)
	var in *C.uint8_t
	var out *C.double
	if count > 0 {
		in, out = (*C.uint8_t)(unsafe.Pointer(&b[0])), (*C.double)(unsafe.Pointer(&grown[start]))
	}
	if C.smc_value_decode_many_double(C.smc_value_type(t), C.smc_byte_order(o), in, C.size_t(count), out) == 0 {
		return dst, t.manyError(b, o, false)
	}
	return grown, nil
}

// manyCount returns the number of values in b, or, for no type or bytes
// that are no whole number of values, the error the batch decoders give.
// The library refuses the rest without a call of its own.
func (t Type) manyCount(b []byte, o Order, float32s bool) (int, error) {
	size := t.Size()
	if size == 0 || len(b)%size != 0 {
		return 0, t.manyError(b, o, float32s)
	}
	return len(b) / size, nil
}

// manyError says why the batch decoders refuse b in order o: the type, the
// order, float32 for values it does not hold, or b's size, in that order.
func (t Type) manyError(b []byte, o Order, float32s bool) error {
	size := t.Size()
	switch {
	case size == 0:
		return fail(ErrUnknownType, "unknown type %v", t)
	case C.smc_value_decode_many_double(C.smc_value_type(t), C.smc_byte_order(o), nil, 0, nil) == 0:
		return fail(ErrOrder, "unknown byte order %v", o)
	case float32s && !t.FitsFloat32():
		return fail(ErrNeedsFloat64, "float32 does not hold every %s value: decode it to float64", t.name())
	}
	return fail(ErrSize, "%s values take %d bytes each, got %d bytes", t.name(), size, len(b))
}

// grow returns dst with count more elements, in the room it has where that
// is enough.
func grow[F float32 | float64](dst []F, count int) []F {
	start := len(dst)
	if cap(dst)-start < count {
		grown := make([]F, start, start+count)
		copy(grown, dst)
		dst = grown
	}
	return dst[:start+count]
}
