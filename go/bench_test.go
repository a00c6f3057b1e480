// SPDX-License-Identifier: MIT

package smcformat_test

import (
	"encoding/binary"
	"testing"

	"github.com/smc-format/smc_format/go"
	"github.com/smc-format/smc_format/go/internal/cref"
)

// The package against plain C loops over the same library functions and
// values (go test -bench . -benchtime 10000000x): BenchmarkCgoCall is what a
// call into C costs, BenchmarkCgoCallSameShape one with a decode's arguments
// and results, the C... benchmarks what the C function costs a value.

// benchValues are 1,024 distinct values of typ as the SMC delivers them.
func benchValues(typ smcformat.Type) []byte {
	b := make([]byte, 0, 1024*typ.Size())
	for i := uint64(0); i < 1024; i++ {
		b = append(b, bytesOf(typ, smcformat.UsualOrder, i*40503)...)
	}
	return b
}

var sink float64

func benchDecode(b *testing.B, typ smcformat.Type) {
	values, size := benchValues(typ), typ.Size()
	b.ResetTimer()
	for i := 0; i < b.N; i++ {
		at := (i & 1023) * size
		v, _ := typ.Decode(values[at : at+size])
		sink += v
	}
}

func benchCDecode(b *testing.B, typ smcformat.Type) {
	values := benchValues(typ)
	b.ResetTimer()
	sink += cref.DecodeLoop(uint32(typ), uint32(smcformat.UsualOrder), values, typ.Size(), b.N)
}

func BenchmarkCgoCall(b *testing.B) {
	for i := 0; i < b.N; i++ {
		cref.Nothing()
	}
}

// A call that does nothing with the arguments and results of a decode.
func BenchmarkCgoCallSameShape(b *testing.B) {
	for i := 0; i < b.N; i++ {
		v, _ := cref.SameShape(uint32(smcformat.SP78), 0, uint64(i), 2)
		sink += v
	}
}

func BenchmarkDecodeSP78(b *testing.B)  { benchDecode(b, smcformat.SP78) }
func BenchmarkCDecodeSP78(b *testing.B) { benchCDecode(b, smcformat.SP78) }
func BenchmarkDecodeFLT(b *testing.B)   { benchDecode(b, smcformat.FLT) }
func BenchmarkCDecodeFLT(b *testing.B)  { benchCDecode(b, smcformat.FLT) }
func BenchmarkDecodeIOFT(b *testing.B)  { benchDecode(b, smcformat.IOFT) }
func BenchmarkCDecodeIOFT(b *testing.B) { benchCDecode(b, smcformat.IOFT) }

func BenchmarkEncodeSP78(b *testing.B) {
	for i := 0; i < b.N; i++ {
		v, _ := smcformat.SP78.Encode(float64(i&1023) * 0.1)
		sink += float64(v[0])
	}
}

func BenchmarkSP78ToCelsius(b *testing.B) {
	for i := 0; i < b.N; i++ {
		sink += float64(smcformat.SP78ToCelsius(uint16(i * 40503)))
	}
}

func BenchmarkCSP78ToCelsius(b *testing.B) {
	raw := make([]uint16, 1024)
	for i := range raw {
		raw[i] = uint16(i * 40503)
	}
	b.ResetTimer()
	sink += cref.SP78Loop(raw, b.N)
}

// The batch decoders over 4,096 values a call; an op is one value.
const batch = 4096

func batchBytes() []byte {
	b := make([]byte, 0, 2*batch)
	for i := 0; i < batch; i++ {
		b = binary.BigEndian.AppendUint16(b, uint16(i*40503))
	}
	return b
}

func BenchmarkDecodeMany(b *testing.B) {
	in, out := batchBytes(), make([]float32, 0, batch)
	b.ResetTimer()
	for done := 0; done < b.N; done += batch {
		out, _ = smcformat.SP78.AppendDecodeMany(out[:0], in)
	}
}

// The library's fixed-point batch decoder called from C on the same bytes,
// put together into raw values a block at a time.
func BenchmarkCDecodeMany(b *testing.B) {
	in, out := batchBytes(), make([]float32, batch)
	b.ResetTimer()
	for done := 0; done < b.N; done += batch {
		cref.FixedMany(uint32(smcformat.SP78), in, out)
	}
}

// A plain C loop: smc_fixed_decode of smc_raw_from_bytes, a value at a time.
func BenchmarkCDecodeLoop(b *testing.B) {
	in, out := batchBytes(), make([]float32, batch)
	b.ResetTimer()
	for done := 0; done < b.N; done += batch {
		cref.FixedLoop(uint32(smcformat.SP78), in, out)
	}
}

// The batch decoders over bytes in the type's order: float32 flt values and
// float64 ioft ones, each beside the same library call straight from cref.
func benchMany[F float32 | float64](b *testing.B, typ smcformat.Type,
	decode func(dst []F, in []byte) ([]F, error)) {
	in, out := benchValues(typ), make([]F, 0, 1024)
	b.ResetTimer()
	for done := 0; done < b.N; done += 1024 {
		out, _ = decode(out[:0], in)
	}
}

func BenchmarkDecodeManyFloat32FLT(b *testing.B) {
	benchMany(b, smcformat.FLT, func(dst []float32, in []byte) ([]float32, error) {
		return smcformat.FLT.AppendDecodeManyFloat32(dst, in, smcformat.UsualOrder)
	})
}

func BenchmarkCDecodeManyFloat32FLT(b *testing.B) {
	benchMany(b, smcformat.FLT, func(dst []float32, in []byte) ([]float32, error) {
		cref.ManyFloat(uint32(smcformat.FLT), uint32(smcformat.UsualOrder), in, dst[:1024])
		return dst, nil
	})
}

func BenchmarkDecodeManyFloat64IOFT(b *testing.B) {
	benchMany(b, smcformat.IOFT, func(dst []float64, in []byte) ([]float64, error) {
		return smcformat.IOFT.AppendDecodeManyFloat64(dst, in, smcformat.UsualOrder)
	})
}

func BenchmarkCDecodeManyFloat64IOFT(b *testing.B) {
	benchMany(b, smcformat.IOFT, func(dst []float64, in []byte) ([]float64, error) {
		cref.ManyDouble(uint32(smcformat.IOFT), uint32(smcformat.UsualOrder), in, dst[:1024])
		return dst, nil
	})
}
