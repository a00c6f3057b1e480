// SPDX-License-Identifier: MIT

package smcformat_test

import (
	"encoding/binary"
	"errors"
	"math"
	"math/rand"
	"sort"
	"testing"

	"github.com/smc-format/smc_format/go"
	"github.com/smc-format/smc_format/go/internal/cref"
)

var orders = []smcformat.Order{smcformat.UsualOrder, smcformat.MSBFirst, smcformat.LSBFirst}

// bytesOf lays raw out in size bytes in order o, as the SMC would deliver it.
func bytesOf(typ smcformat.Type, o smcformat.Order, raw uint64) []byte {
	var b [8]byte
	if o == smcformat.UsualOrder {
		o = typ.Order()
	}
	size := typ.Size()
	if o == smcformat.LSBFirst {
		binary.LittleEndian.PutUint64(b[:], raw)
		return b[:size]
	}
	binary.BigEndian.PutUint64(b[:], raw<<(64-8*size))
	return b[:size]
}

// checkDecode decodes each value of size bytes in b with the package and
// with the library, which must agree bit for bit.
func checkDecode(t *testing.T, typ smcformat.Type, o smcformat.Order, b []byte) {
	t.Helper()
	size := typ.Size()
	want, results := cref.DecodeEach(uint32(typ), uint32(o), b, size)
	for i := range want {
		value := b[i*size : (i+1)*size]
		got, err := typ.DecodeOrder(value, o)
		if err != nil || results[i] != cref.DecodeOK || math.Float64bits(got) != math.Float64bits(want[i]) {
			t.Fatalf("%v %v: % x decodes to %v, %v; the library's %v (result %d)", typ, o, value, got, err,
				want[i], results[i])
		}
	}
}

// checkEncode encodes each value with the package, both ways, and with the
// library, which must agree: the same bytes, and an error exactly where the
// library reports what the package refuses.
func checkEncode(t *testing.T, typ smcformat.Type, o smcformat.Order, values []float64) {
	t.Helper()
	size := typ.Size()
	want, results := cref.EncodeEach(uint32(typ), uint32(o), values, size)
	for i, v := range values {
		wantBytes := want[i*size : (i+1)*size]
		got, err := typ.EncodeOrder(v, o)
		clamped, clampErr := typ.EncodeClampedOrder(v, o)
		ok := false
		switch results[i] {
		case cref.EncodeExact, cref.EncodeRounded:
			ok = err == nil && string(got) == string(wantBytes) && clampErr == nil &&
				string(clamped) == string(wantBytes)
		case cref.EncodeClamped:
			ok = errors.Is(err, smcformat.ErrRange) && got == nil && clampErr == nil &&
				string(clamped) == string(wantBytes)
		case cref.EncodeNotANumber:
			ok = errors.Is(err, smcformat.ErrNaN) && errors.Is(clampErr, smcformat.ErrNaN)
		}
		if !ok {
			t.Fatalf("%v %v: %v encodes to % x, %v (clamped % x, %v); the library's % x, result %d", typ, o, v,
				got, err, clamped, clampErr, wantBytes, results[i])
		}
	}
}

// encodeCases returns values, the values halfway between neighbours (the
// ties), and the range's ends with what lies just beyond them.
func encodeCases(typ smcformat.Type, values []float64) []float64 {
	sorted := make([]float64, 0, len(values))
	for _, v := range values {
		if !math.IsNaN(v) && !math.IsInf(v, 0) {
			sorted = append(sorted, v)
		}
	}
	sort.Float64s(sorted)
	cases := append([]float64(nil), values...)
	for i := 1; i < len(sorted); i++ {
		if sorted[i] != sorted[i-1] {
			cases = append(cases, sorted[i-1]/2+sorted[i]/2)
		}
	}
	lowest, highest := typ.Range()
	step := typ.Resolution()
	if step == 0 { // flt: a unit in the last place at the ends
		step = highest - math.Nextafter(highest, 0)
	}
	for _, end := range []float64{lowest, highest} {
		for _, k := range []float64{-1, -0.5, -0.25, 0, 0.25, 0.5, 1} {
			cases = append(cases, end+k*step)
		}
	}
	return append(cases, math.Inf(1), math.Inf(-1), math.NaN(), math.Copysign(0, -1),
		math.SmallestNonzeroFloat64, math.MaxFloat64, -math.MaxFloat64)
}

// Every raw value of every type of one or two bytes, in each order: decoded
// as the library decodes it, encoded back to the same bytes, and the ties
// between neighbours and the range's ends encoded as the library encodes them.
func TestEveryShortValueAsTheLibrary(t *testing.T) {
	for _, typ := range smcformat.Types() {
		size := typ.Size()
		if size > 2 {
			continue
		}
		count := 1 << (8 * size)
		all := make([]byte, 0, count*size)
		for raw := 0; raw < count; raw++ {
			all = append(all, bytesOf(typ, smcformat.MSBFirst, uint64(raw))...)
		}
		for _, o := range orders {
			checkDecode(t, typ, o, all)
			values, _ := cref.DecodeEach(uint32(typ), uint32(o), all, size)
			checkEncode(t, typ, o, encodeCases(typ, values))
			lowest, highest := typ.Range()
			for i, v := range values {
				if v < lowest || v > highest { // flag's bytes 2 to 255
					continue
				}
				if got, _ := typ.EncodeOrder(v, o); string(got) != string(all[i*size:(i+1)*size]) {
					t.Fatalf("%v %v: % x decodes to %v, which encodes to % x", typ, o, all[i*size:(i+1)*size], v, got)
				}
			}
		}
	}
}

// A sample of the wider types' raw values, their neighbours' ties, the
// range's ends and arbitrary doubles, in each order.
func TestWideValuesAsTheLibrary(t *testing.T) {
	random := rand.New(rand.NewSource(1))
	const samples = 20000
	for _, typ := range smcformat.Types() {
		size := typ.Size()
		if size <= 2 {
			continue
		}
		mask := uint64(math.MaxUint64) >> (64 - 8*size)
		sign := uint64(1) << (8*size - 1)
		raws := []uint64{0, 1, mask, mask - 1, sign, sign - 1, sign + 1}
		for i := 0; i < samples; i++ {
			raws = append(raws, random.Uint64()&mask)
		}
		for _, o := range orders {
			var all []byte
			var values []float64
			for _, raw := range raws {
				for _, r := range []uint64{raw, (raw + 1) & mask} {
					b := bytesOf(typ, o, r)
					all = append(all, b...)
					v, _ := typ.DecodeOrder(b, o)
					values = append(values, v)
				}
			}
			checkDecode(t, typ, o, all)
			for i := 0; i < samples; i++ {
				values = append(values, math.Float64frombits(random.Uint64()), random.NormFloat64()*1e6)
			}
			checkEncode(t, typ, o, encodeCases(typ, values))
		}
	}
}

func TestDecodeManyAsDecode(t *testing.T) {
	all := make([]byte, 0, 2<<16)
	for raw := 0; raw < 1<<16; raw++ {
		all = binary.BigEndian.AppendUint16(all, uint16(raw))
	}
	prefix := []float32{-1, 2}
	for _, typ := range smcformat.Types() {
		if !typ.FixedPoint() {
			continue
		}
		want, _ := cref.DecodeEach(uint32(typ), uint32(smcformat.MSBFirst), all, 2)
		got, err := typ.AppendDecodeMany(prefix[:2:2], all)
		if err != nil || len(got) != 2+len(want) || got[0] != -1 || got[1] != 2 {
			t.Fatalf("%v: %d values and the prefix %v, %v", typ, len(got), got[:2], err)
		}
		for i, v := range want {
			if float64(got[2+i]) != v {
				t.Fatalf("%v: % x decodes to %v in a batch, %v alone", typ, all[2*i:2*i+2], got[2+i], v)
			}
		}
		// Fewer values than a block, and a count that ends within one, into
		// room that is already there.
		for _, n := range []int{1, 1500} {
			room := make([]float32, 0, n)
			part, err := typ.AppendDecodeMany(room, all[2*1000:2*(1000+n)])
			if err != nil || len(part) != n || &part[0] != &room[:1][0] {
				t.Fatalf("%v: %d values: %d, %v, or not in the room given", typ, n, len(part), err)
			}
			for i := range part {
				if float64(part[i]) != want[1000+i] {
					t.Fatalf("%v: value %d of %d is %v, not %v", typ, i, n, part[i], want[1000+i])
				}
			}
		}
	}
	if got, err := smcformat.SP78.DecodeMany(nil); err != nil || len(got) != 0 {
		t.Errorf("no bytes: %v, %v", got, err)
	}
	if got, err := smcformat.FLT.AppendDecodeMany(prefix, all[:4]); err == nil || len(got) != len(prefix) {
		t.Errorf("flt: %v, %v; want the slice given back and an error", got, err)
	}
}

// The batch decoders over bytes, every type in each order, against the
// library's values one at a time: every raw value of the short types, a
// sample of the wider ones with their ends. float32 keeps a flt NaN's bits.
func TestDecodeManyOverBytesAsTheLibrary(t *testing.T) {
	random := rand.New(rand.NewSource(2))
	for _, typ := range smcformat.Types() {
		size := typ.Size()
		if fits := cref.ManyFloat(uint32(typ), uint32(smcformat.UsualOrder), nil, nil); typ.FitsFloat32() != fits {
			t.Errorf("%v: FitsFloat32 is %v, the library's batch decoder says %v", typ, typ.FitsFloat32(), fits)
		}
		mask := uint64(math.MaxUint64) >> (64 - 8*size)
		var raws []uint64
		if size <= 2 {
			for raw := uint64(0); raw <= mask; raw++ {
				raws = append(raws, raw)
			}
		} else {
			raws = []uint64{0, 1, mask, mask >> 1, mask>>1 + 1, 0x7f800000, 0x7f800001, 0xffc00000}
			for i := 0; i < 5000; i++ {
				raws = append(raws, random.Uint64()&mask)
			}
		}
		for _, o := range orders {
			inOrder := o // the order the bytes are in, for the raw bits of a NaN
			if o == smcformat.UsualOrder {
				inOrder = typ.Order()
			}
			var b []byte
			for _, raw := range raws {
				b = append(b, bytesOf(typ, o, raw)...)
			}
			want, _ := cref.DecodeEach(uint32(typ), uint32(o), b, size)
			prefix := []float64{-1}
			got64, err := typ.AppendDecodeManyFloat64(prefix, b, o)
			if err != nil || len(got64) != 1+len(want) || got64[0] != -1 {
				t.Fatalf("%v %v: %d values after the prefix, %v", typ, o, len(got64)-1, err)
			}
			for i, v := range want {
				if math.Float64bits(got64[1+i]) != math.Float64bits(v) {
					t.Fatalf("%v %v: % x is %v in a batch, %v alone", typ, o, b[i*size:(i+1)*size], got64[1+i], v)
				}
			}
			got32, err := typ.DecodeManyFloat32(b, o)
			if !typ.FitsFloat32() {
				if !errors.Is(err, smcformat.ErrNeedsFloat64) || got32 != nil {
					t.Fatalf("%v %v: float32 batch %d values, %v; want ErrNeedsFloat64", typ, o, len(got32), err)
				}
				continue
			}
			if err != nil || len(got32) != len(want) {
				t.Fatalf("%v %v: %d float32 values of %d, %v", typ, o, len(got32), len(want), err)
			}
			for i, v := range want {
				value := b[i*size : (i+1)*size]
				if math.IsNaN(v) {
					bits, _ := cref.DecodeEach(uint32(smcformat.UI32), uint32(inOrder), value, size)
					if uint64(math.Float32bits(got32[i])) != uint64(bits[0]) {
						t.Fatalf("%v %v: the NaN % x is %#x in a float32 batch", typ, o, value, math.Float32bits(got32[i]))
					}
				} else if math.Float64bits(float64(got32[i])) != math.Float64bits(v) {
					t.Fatalf("%v %v: % x is %v in a float32 batch, %v alone", typ, o, value, got32[i], v)
				}
			}
		}
	}
}

func TestNamedConversionsAsTheLibrary(t *testing.T) {
	for raw := 0; raw < 1<<16; raw++ {
		r := uint16(raw)
		celsius, err := smcformat.SP78.Decode([]byte{byte(r >> 8), byte(r)})
		if got := smcformat.SP78ToCelsius(r); got != cref.SP78ToCelsius(r) || float64(got) != celsius || err != nil {
			t.Fatalf("SP78ToCelsius(%#04x) = %v; the library's %v, Decode's %v", r, got, cref.SP78ToCelsius(r), celsius)
		}
		rpm, err := smcformat.FPE2.Decode([]byte{byte(r >> 8), byte(r)})
		if got := smcformat.FPE2ToRPM(r); got != cref.FPE2ToRPM(r) || float64(got) != rpm || err != nil {
			t.Fatalf("FPE2ToRPM(%#04x) = %v; the library's %v, Decode's %v", r, got, cref.FPE2ToRPM(r), rpm)
		}
	}
}

// A value decoded or a type looked up costs no allocation, so that a monitor
// polling hundreds of keys a second makes no garbage.
func TestNoAllocations(t *testing.T) {
	b := []byte{0x1e, 0x80}
	cases := map[string]func(){
		"Decode":      func() { _, _ = smcformat.SP78.Decode(b) },
		"DecodeOrder": func() { _, _ = smcformat.UI16.DecodeOrder(b, smcformat.LSBFirst) },
		"ParseType":   func() { _, _ = smcformat.ParseType("flt") },
		"Code":        func() { _ = smcformat.FLT.Code() },
		"Range":       func() { _, _ = smcformat.IOFT.Range() },
	}
	for name, call := range cases {
		if n := testing.AllocsPerRun(100, call); n != 0 {
			t.Errorf("%s allocates %v times", name, n)
		}
	}
	dst := make([]float32, 0, 1)
	dst64 := make([]float64, 0, 1)
	batches := map[string]func(){
		"AppendDecodeMany":        func() { _, _ = smcformat.SP78.AppendDecodeMany(dst, b) },
		"AppendDecodeManyFloat32": func() { _, _ = smcformat.UI16.AppendDecodeManyFloat32(dst, b, smcformat.LSBFirst) },
		"AppendDecodeManyFloat64": func() { _, _ = smcformat.SI16.AppendDecodeManyFloat64(dst64, b, smcformat.UsualOrder) },
	}
	for name, call := range batches {
		if n := testing.AllocsPerRun(100, call); n != 0 {
			t.Errorf("%s into room allocates %v times", name, n)
		}
	}
}
