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

// The readers of outside input, for Go's fuzzer (go test -fuzz=FuzzParseType
// and so on); go test runs their seeds alone.

func FuzzParseType(f *testing.F) {
	for _, seed := range []string{"sp78", "flt", "flt ", "ui8\x00", "sp78sp78", "", "\xff\xfe"} {
		f.Add(seed)
	}
	f.Fuzz(func(t *testing.T, code string) {
		got, err := smcformat.ParseType(code)
		want, ok := cref.Parse(code)
		if strings.ContainsRune(code, 0) {
			ok = false
		}
		if ok != (err == nil) || (ok && uint32(got) != want) || (!ok && !errors.Is(err, smcformat.ErrUnknownType)) {
			t.Fatalf("ParseType(%q) = %v, %v; the library: %#x, %v", code, got, err, want, ok)
		}
	})
}

// typeOf picks a type from a byte: one of the library's, or now and then a
// value that is none.
func typeOf(pick uint8, raw uint32) smcformat.Type {
	types := smcformat.Types()
	if int(pick) < len(types) {
		return types[pick]
	}
	return smcformat.Type(raw)
}

func FuzzDecode(f *testing.F) {
	f.Add(uint8(22), uint32(0), uint32(0), []byte{0x1e, 0x80})
	f.Add(uint8(38), uint32(0), uint32(2), []byte{0, 0, 0xf0, 0x41})
	f.Add(uint8(200), uint32(0x178), uint32(1), []byte{1, 2, 3, 4, 5, 6, 7, 8, 9})
	f.Fuzz(func(t *testing.T, pick uint8, raw, order uint32, b []byte) {
		typ, o := typeOf(pick, raw), smcformat.Order(order)
		got, err := typ.DecodeOrder(b, o)
		want, result := cref.Decode(uint32(typ), order, b)
		if (result == cref.DecodeOK) != (err == nil) || math.Float64bits(got) != math.Float64bits(want) {
			t.Fatalf("%v %v % x: %v, %v; the library: %v, result %d", typ, o, b, got, err, want, result)
		}
		many, err := typ.DecodeMany(b)
		if err == nil {
			for i := range many {
				if v, _ := typ.Decode(b[2*i : 2*i+2]); float64(many[i]) != v {
					t.Fatalf("%v % x: value %d is %v in a batch, %v alone", typ, b, i, many[i], v)
				}
			}
		}
		// The bytes as a batch of the type's values in order o: each value
		// as the library decodes it alone, or, where the batch is refused,
		// the error the single values give.
		many64, err := typ.DecodeManyFloat64(b, o)
		many32, err32 := typ.DecodeManyFloat32(b, o)
		size := typ.Size()
		if size == 0 || len(b)%size != 0 || result == cref.DecodeBadOrder {
			if err == nil || err32 == nil {
				t.Fatalf("%v %v % x: a batch of %v, %v", typ, o, b, many64, err)
			}
			return
		}
		each, _ := cref.DecodeEach(uint32(typ), order, b, size)
		if err != nil || len(many64) != len(each) || (typ.FitsFloat32() != (err32 == nil)) {
			t.Fatalf("%v %v % x: %v, %v; float32 %v", typ, o, b, many64, err, err32)
		}
		for i, v := range each {
			if math.Float64bits(many64[i]) != math.Float64bits(v) ||
				(err32 == nil && float64(many32[i]) != v && !math.IsNaN(v)) {
				t.Fatalf("%v %v % x: value %d is %v and %v in a batch, %v alone", typ, o, b, i, many64[i], v, many32[i])
			}
		}
	})
}

func FuzzEncode(f *testing.F) {
	f.Add(uint8(22), uint32(0), uint32(0), 127.998046875)
	f.Add(uint8(38), uint32(0), uint32(1), math.Inf(1))
	f.Add(uint8(39), uint32(0), uint32(2), -140737488355328.5)
	f.Fuzz(func(t *testing.T, pick uint8, raw, order uint32, v float64) {
		typ, o := typeOf(pick, raw), smcformat.Order(order)
		got, err := typ.EncodeClampedOrder(v, o)
		want, results := cref.EncodeEach(uint32(typ), order, []float64{v}, typ.Size())
		stored := results[0] == cref.EncodeExact || results[0] == cref.EncodeRounded || results[0] == cref.EncodeClamped
		if stored != (err == nil) || (stored && string(got) != string(want)) {
			t.Fatalf("%v %v %v: % x, %v; the library: % x, result %d", typ, o, v, got, err, want, results[0])
		}
	})
}

func FuzzEncodeDecimal(f *testing.F) {
	f.Add(uint8(22), uint32(0), uint32(0), "127.998046875")
	f.Add(uint8(39), uint32(0), uint32(2), "-140737488355327.9999923706054687500001")
	f.Add(uint8(38), uint32(0), uint32(1), "1e-46")
	f.Add(uint8(200), uint32(0x178), uint32(3), "1.5e")
	f.Fuzz(func(t *testing.T, pick uint8, raw, order uint32, text string) {
		typ, o := typeOf(pick, raw), smcformat.Order(order)
		got, err := typ.EncodeDecimalClampedOrder(text, o)
		want, result := cref.EncodeDecimal(uint32(typ), order, text, typ.Size())
		stored := result == cref.EncodeExact || result == cref.EncodeRounded || result == cref.EncodeClamped
		if stored != (err == nil) || (stored && string(got) != string(want)) ||
			(result == cref.EncodeBadText) != errors.Is(err, smcformat.ErrSyntax) {
			t.Fatalf("%v %v %q: % x, %v; the library: % x, result %d", typ, o, text, got, err, want, result)
		}
	})
}
