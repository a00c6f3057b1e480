// SPDX-License-Identifier: MIT

package smcformat_test

import (
	"errors"
	"math"
	"strings"
	"testing"

	"github.com/smc-format/smc_format/go"
	"github.com/smc-format/smc_format/go/internal/cref"
)

// Every constant names the type of its code.
var constants = map[string]smcformat.Type{
	"fp1f": smcformat.FP1F, "fp2e": smcformat.FP2E, "fp3d": smcformat.FP3D, "fp4c": smcformat.FP4C,
	"fp5b": smcformat.FP5B, "fp6a": smcformat.FP6A, "fp79": smcformat.FP79, "fp88": smcformat.FP88,
	"fp97": smcformat.FP97, "fpa6": smcformat.FPA6, "fpb5": smcformat.FPB5, "fpc4": smcformat.FPC4,
	"fpd3": smcformat.FPD3, "fpe2": smcformat.FPE2, "fpf1": smcformat.FPF1,
	"sp0f": smcformat.SP0F, "sp1e": smcformat.SP1E, "sp2d": smcformat.SP2D, "sp3c": smcformat.SP3C,
	"sp4b": smcformat.SP4B, "sp5a": smcformat.SP5A, "sp69": smcformat.SP69, "sp78": smcformat.SP78,
	"sp87": smcformat.SP87, "sp96": smcformat.SP96, "spa5": smcformat.SPA5, "spb4": smcformat.SPB4,
	"spc3": smcformat.SPC3, "spd2": smcformat.SPD2, "spe1": smcformat.SPE1, "spf0": smcformat.SPF0,
	"ui8 ": smcformat.UI8, "ui16": smcformat.UI16, "ui32": smcformat.UI32,
	"si8 ": smcformat.SI8, "si16": smcformat.SI16, "si32": smcformat.SI32,
	"flag": smcformat.FLAG, "flt ": smcformat.FLT, "ioft": smcformat.IOFT,
}

func TestTypesAndTheirFacts(t *testing.T) {
	types := smcformat.Types()
	if len(types) != cref.TypeCount || len(types) != len(constants) {
		t.Fatalf("Types() has %d types, the library %d, the constants %d", len(types), cref.TypeCount, len(constants))
	}
	for i, typ := range types {
		want := cref.TypeAt(i)
		if uint32(typ) != want.Type || !want.RangeOK {
			t.Fatalf("Types()[%d] = %#x, the library's is %#x", i, uint32(typ), want.Type)
		}
		if constants[want.Code] != typ {
			t.Errorf("the constant for %q is %v, not %v", want.Code, constants[want.Code], typ)
		}
		lowest, highest := typ.Range()
		got := cref.Facts{Type: uint32(typ), Code: typ.Code(), Size: typ.Size(), Signed: typ.Signed(),
			FixedPoint: typ.FixedPoint(), RangeOK: true, Lowest: lowest, Highest: highest,
			Resolution: typ.Resolution(), Order: uint32(typ.Order())}
		if got != want {
			t.Errorf("%q: facts %+v, the library's %+v", want.Code, got, want)
		}
		if typ.String() != want.Code {
			t.Errorf("%q prints as %q", want.Code, typ.String())
		}
	}
	if types[0] = 0; smcformat.Types()[0] != smcformat.FP1F {
		t.Error("Types() hands out its own slice")
	}
}

func TestNoTypeHasNoFacts(t *testing.T) {
	for _, typ := range []smcformat.Type{0, 0x178 | 0x200, smcformat.Type(math.MaxUint32)} {
		lowest, highest := typ.Range()
		if typ.Code() != "" || typ.Size() != 0 || typ.Signed() || typ.FixedPoint() || lowest != 0 ||
			highest != 0 || typ.Resolution() != 0 || typ.Order() != smcformat.UsualOrder {
			t.Errorf("%v has facts", typ)
		}
		if !strings.HasPrefix(typ.String(), "Type(0x") {
			t.Errorf("%#x prints as %q", uint32(typ), typ.String())
		}
	}
}

func TestParseTypeAgreesWithTheLibrary(t *testing.T) {
	codes := []string{"", " ", "f", "fl", "flt", "flt ", "flt  ", " flt", "FLT ", "flt\x00", "fl\x00t",
		"ui8", "ui8 ", "ui8  ", "ui8\x00", "sp78", "sp78 ", "SP78", "sp88", "sp7", "fpe2", "fpg1",
		"ioft", "ioftioft", "ioftioft1", "sp78\x00\x00\x00\x00", "si16", "flag", "flagflagflag"}
	for _, typ := range smcformat.Types() {
		codes = append(codes, typ.Code(), strings.TrimRight(typ.Code(), " "))
	}
	for _, code := range codes {
		got, err := smcformat.ParseType(code)
		want, ok := cref.Parse(code)
		if strings.ContainsRune(code, 0) {
			ok = false // C would see the code up to its NUL, a different code
		}
		if !ok {
			if err == nil || !errors.Is(err, smcformat.ErrUnknownType) || got != 0 {
				t.Errorf("ParseType(%q) = %v, %v; want ErrUnknownType", code, got, err)
			}
			continue
		}
		if err != nil || uint32(got) != want {
			t.Errorf("ParseType(%q) = %v, %v; want %#x", code, got, err, want)
		}
	}
}

func TestTypeFromFourCC(t *testing.T) {
	for _, code := range []uint32{0x73703738, 0x666C7420, 0x666C7400, 0x75693820, 0x75693800, 0, 0x53503738} {
		got, err := smcformat.TypeFromFourCC(code)
		want, ok := cref.FromFourCC(code)
		if ok != (err == nil) || uint32(got) != want || (err != nil && !errors.Is(err, smcformat.ErrUnknownType)) {
			t.Errorf("TypeFromFourCC(%#08x) = %v, %v; the library says %#x, %v", code, got, err, want, ok)
		}
	}
}

func TestErrors(t *testing.T) {
	decode := func(typ smcformat.Type, b []byte, o smcformat.Order) func() error {
		return func() error { _, err := typ.DecodeOrder(b, o); return err }
	}
	encode := func(typ smcformat.Type, v float64, o smcformat.Order, clamp bool) func() error {
		return func() error {
			var b []byte
			var err error
			if clamp {
				b, err = typ.EncodeClampedOrder(v, o)
			} else {
				b, err = typ.EncodeOrder(v, o)
			}
			if err != nil && b != nil {
				return errors.New("bytes with an error")
			}
			return err
		}
	}
	decimal := func(typ smcformat.Type, text string, o smcformat.Order, clamp bool) func() error {
		return func() error {
			var b []byte
			var err error
			if clamp {
				b, err = typ.EncodeDecimalClampedOrder(text, o)
			} else {
				b, err = typ.EncodeDecimalOrder(text, o)
			}
			if err != nil && b != nil {
				return errors.New("bytes with an error")
			}
			return err
		}
	}
	many := func(typ smcformat.Type, b []byte) func() error {
		return func() error { _, err := typ.DecodeMany(b); return err }
	}
	many32 := func(typ smcformat.Type, b []byte, o smcformat.Order) func() error {
		return func() error {
			dst := []float32{1}
			got, err := typ.AppendDecodeManyFloat32(dst, b, o)
			if len(got) != 1 || &got[0] != &dst[0] {
				return errors.New("not the slice given back")
			}
			return err
		}
	}
	many64 := func(typ smcformat.Type, b []byte, o smcformat.Order) func() error {
		return func() error {
			dst := []float64{1}
			got, err := typ.AppendDecodeManyFloat64(dst, b, o)
			if len(got) != 1 || &got[0] != &dst[0] {
				return errors.New("not the slice given back")
			}
			return err
		}
	}
	cases := []struct {
		name string
		call func() error
		kind error
		text string
	}{
		{"short", decode(smcformat.SP78, []byte{0x1e}, smcformat.UsualOrder), smcformat.ErrSize,
			"smcformat: sp78 takes 2 bytes, got 1"},
		{"long", decode(smcformat.FLT, make([]byte, 5), smcformat.LSBFirst), smcformat.ErrSize,
			"smcformat: flt takes 4 bytes, got 5"},
		{"beyond every type", decode(smcformat.IOFT, make([]byte, 9), smcformat.UsualOrder), smcformat.ErrSize,
			"smcformat: ioft takes 8 bytes, got 9"},
		{"empty", decode(smcformat.UI8, nil, smcformat.MSBFirst), smcformat.ErrSize,
			"smcformat: ui8 takes 1 byte, got 0"},
		{"no type", decode(0, []byte{0, 0}, smcformat.UsualOrder), smcformat.ErrUnknownType,
			"smcformat: unknown type Type(0x00000000)"},
		{"no order", decode(smcformat.SP78, []byte{0, 0}, 3), smcformat.ErrOrder,
			"smcformat: unknown byte order Order(3)"},
		{"too high", encode(smcformat.SP78, 200, smcformat.UsualOrder, false), smcformat.ErrRange,
			"smcformat: 200 is outside the range of sp78, -128 to 127.99609375"},
		{"too low", encode(smcformat.FPE2, -0.125000001, smcformat.UsualOrder, false), smcformat.ErrRange,
			"smcformat: -0.125000001 is outside the range of fpe2, 0 to 16383.75"},
		{"minus infinity", encode(smcformat.UI16, math.Inf(-1), smcformat.LSBFirst, false), smcformat.ErrRange,
			"smcformat: -Inf is outside the range of ui16, 0 to 65535"},
		{"flt beyond its floats", encode(smcformat.FLT, 1e39, smcformat.UsualOrder, false), smcformat.ErrRange,
			"smcformat: 1e+39 is outside the range of flt, -3.4028234663852886e+38 to 3.4028234663852886e+38"},
		{"NaN", encode(smcformat.SP78, math.NaN(), smcformat.UsualOrder, false), smcformat.ErrNaN,
			"smcformat: NaN has no sp78 value"},
		{"NaN clamped", encode(smcformat.FLT, math.NaN(), smcformat.UsualOrder, true), smcformat.ErrNaN,
			"smcformat: NaN has no flt value"},
		{"encode no type", encode(0x1234, 1, smcformat.UsualOrder, true), smcformat.ErrUnknownType,
			"smcformat: unknown type Type(0x00001234)"},
		{"encode no order", encode(smcformat.SP78, 1, 7, false), smcformat.ErrOrder,
			"smcformat: unknown byte order Order(7)"},
		{"decimal too high", decimal(smcformat.SP78, "127.998046875", smcformat.UsualOrder, false),
			smcformat.ErrRange, "smcformat: 127.998046875 is outside the range of sp78, -128 to 127.99609375"},
		{"decimal no decimal", decimal(smcformat.SP78, "25,5", smcformat.UsualOrder, false), smcformat.ErrSyntax,
			`smcformat: "25,5" is no decimal number`},
		{"decimal no decimal clamped", decimal(smcformat.FLT, " 1", smcformat.LSBFirst, true), smcformat.ErrSyntax,
			`smcformat: " 1" is no decimal number`},
		{"decimal empty", decimal(smcformat.UI8, "", smcformat.UsualOrder, true), smcformat.ErrSyntax,
			`smcformat: "" is no decimal number`},
		{"decimal NaN", decimal(smcformat.FPE2, "-NaN", smcformat.UsualOrder, true), smcformat.ErrNaN,
			"smcformat: NaN has no fpe2 value"},
		{"decimal no order", decimal(smcformat.UI16, "1", 5, false), smcformat.ErrOrder,
			"smcformat: unknown byte order Order(5)"},
		{"decimal no type", decimal(0x1234, "1", smcformat.UsualOrder, false), smcformat.ErrUnknownType,
			"smcformat: unknown type Type(0x00001234)"},
		{"batch of no type", many(0, []byte{0, 0}), smcformat.ErrUnknownType,
			"smcformat: unknown type Type(0x00000000)"},
		{"batch of flt", many(smcformat.FLT, make([]byte, 4)), smcformat.ErrNotFixedPoint,
			"smcformat: flt is not a fixed-point format"},
		{"batch of ui16", many(smcformat.UI16, make([]byte, 4)), smcformat.ErrNotFixedPoint,
			"smcformat: ui16 is not a fixed-point format"},
		{"odd batch", many(smcformat.SP78, make([]byte, 3)), smcformat.ErrSize,
			"smcformat: sp78 values take 2 bytes each, got 3 bytes"},
		{"float32 batch of ui32", many32(smcformat.UI32, make([]byte, 8), smcformat.UsualOrder),
			smcformat.ErrNeedsFloat64, "smcformat: float32 does not hold every ui32 value: decode it to float64"},
		{"float32 batch of ioft, no values", many32(smcformat.IOFT, nil, smcformat.LSBFirst),
			smcformat.ErrNeedsFloat64, "smcformat: float32 does not hold every ioft value: decode it to float64"},
		{"float32 batch in no order", many32(smcformat.IOFT, make([]byte, 8), 3), smcformat.ErrOrder,
			"smcformat: unknown byte order Order(3)"},
		{"float32 batch of no type", many32(0x1234, make([]byte, 2), smcformat.UsualOrder),
			smcformat.ErrUnknownType, "smcformat: unknown type Type(0x00001234)"},
		{"float32 batch, a partial value", many32(smcformat.FLT, make([]byte, 6), smcformat.UsualOrder),
			smcformat.ErrSize, "smcformat: flt values take 4 bytes each, got 6 bytes"},
		{"float64 batch, a partial value", many64(smcformat.IOFT, make([]byte, 15), smcformat.MSBFirst),
			smcformat.ErrSize, "smcformat: ioft values take 8 bytes each, got 15 bytes"},
		{"float64 batch in no order, a partial value", many64(smcformat.UI16, make([]byte, 3), 9),
			smcformat.ErrOrder, "smcformat: unknown byte order Order(9)"},
		{"float64 batch of no type", many64(0, nil, smcformat.UsualOrder), smcformat.ErrUnknownType,
			"smcformat: unknown type Type(0x00000000)"},
		{"unknown code", func() error { _, err := smcformat.ParseType("sp88"); return err },
			smcformat.ErrUnknownType, `smcformat: unknown type code "sp88"`},
		{"long code", func() error { _, err := smcformat.ParseType("sp78 sp78"); return err },
			smcformat.ErrUnknownType, `smcformat: unknown type code "sp78 sp78"`},
		{"unknown fourcc", func() error { _, err := smcformat.TypeFromFourCC(0x666C7400); return err },
			smcformat.ErrUnknownType, "smcformat: unknown type code 0x666C7400"},
	}
	sentinels := []error{smcformat.ErrUnknownType, smcformat.ErrSize, smcformat.ErrRange, smcformat.ErrNaN,
		smcformat.ErrOrder, smcformat.ErrNotFixedPoint, smcformat.ErrNeedsFloat64, smcformat.ErrSyntax}
	for _, c := range cases {
		err := c.call()
		if err == nil || err.Error() != c.text {
			t.Errorf("%s: error %v, want %q", c.name, err, c.text)
			continue
		}
		for _, sentinel := range sentinels {
			if errors.Is(err, sentinel) != (sentinel == c.kind) {
				t.Errorf("%s: errors.Is(err, %v) is %v", c.name, sentinel, !(sentinel == c.kind))
			}
		}
	}
}

func TestEncodeAtTheEnds(t *testing.T) {
	cases := []struct {
		typ     smcformat.Type
		value   float64
		clamped []byte // nil where Encode itself succeeds with these bytes
		want    []byte
	}{
		{smcformat.SP78, 127.99609375, nil, []byte{0x7f, 0xff}},
		{smcformat.SP78, 127.998046875, []byte{0x7f, 0xff}, nil},  // the tie above the end: even is 128, beyond it
		{smcformat.SP78, 127.9980468, nil, []byte{0x7f, 0xff}},    // nearest the end
		{smcformat.SP78, -128.001953125, nil, []byte{0x80, 0x00}}, // the tie below the end: even is -128
		{smcformat.SP78, math.Inf(1), []byte{0x7f, 0xff}, nil},
		{smcformat.FPE2, -0.125, nil, []byte{0x00, 0x00}}, // ties to even: -0 is 0
		{smcformat.FPE2, 1e300, []byte{0xff, 0xff}, nil},
		{smcformat.SI8, -128.5, nil, []byte{0x80}},
		{smcformat.SI8, -129, []byte{0x80}, nil},
		{smcformat.FLAG, 2, []byte{0x01}, nil},
		{smcformat.FLT, math.Inf(-1), nil, []byte{0x00, 0x00, 0x80, 0xff}},
		{smcformat.FLT, -1e39, []byte{0xff, 0xff, 0x7f, 0xff}, nil},
		{smcformat.IOFT, -math.Ldexp(1, 47), nil, []byte{0, 0, 0, 0, 0, 0, 0, 0x80}},
		{smcformat.IOFT, math.Ldexp(1, 47), []byte{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, nil},
	}
	for _, c := range cases {
		got, err := c.typ.Encode(c.value)
		wantBytes, wantResults := cref.EncodeEach(uint32(c.typ), 0, []float64{c.value}, c.typ.Size())
		if c.clamped != nil {
			if !errors.Is(err, smcformat.ErrRange) {
				t.Errorf("%v.Encode(%v) = % x, %v; want ErrRange", c.typ, c.value, got, err)
			}
			got, err = c.typ.EncodeClamped(c.value)
			c.want = c.clamped
		}
		if err != nil || string(got) != string(c.want) || string(got) != string(wantBytes) {
			t.Errorf("%v %v: % x, %v; want % x (the library: % x, result %d)", c.typ, c.value, got, err, c.want,
				wantBytes, wantResults[0])
		}
	}
}
