// SPDX-License-Identifier: MIT

package smcformat_test

import (
	"errors"
	"fmt"
	"math"

	"github.com/smc-format/smc_format/go"
)

func Example() {
	// A key's information gives its type code; the read gives its bytes.
	t, err := smcformat.ParseType("sp78")
	if err != nil {
		panic(err)
	}
	celsius, err := t.Decode([]byte{0x1e, 0x80})
	fmt.Println(celsius, err)
	// Output: 30.5 <nil>
}

func ExampleParseType() {
	flt, _ := smcformat.ParseType("flt") // or "flt ", as the SMC writes it
	fmt.Printf("%q %d %v\n", flt.Code(), flt.Size(), flt == smcformat.FLT)
	_, err := smcformat.ParseType("sp88")
	fmt.Println(err, errors.Is(err, smcformat.ErrUnknownType))
	// Output:
	// "flt " 4 true
	// smcformat: unknown type code "sp88" true
}

func ExampleTypeFromFourCC() {
	t, _ := smcformat.TypeFromFourCC(0x66706532) // 'fpe2'
	fmt.Println(t)
	// Output: fpe2
}

func ExampleType_Decode() {
	rpm, _ := smcformat.FPE2.Decode([]byte{0x1f, 0x40})
	volts, _ := smcformat.FLT.Decode([]byte{0x00, 0x00, 0xf0, 0x41}) // flt comes least significant first
	fmt.Println(rpm, volts)
	_, err := smcformat.SP78.Decode([]byte{0x1e})
	fmt.Println(err, errors.Is(err, smcformat.ErrSize))
	// Output:
	// 2000 30
	// smcformat: sp78 takes 2 bytes, got 1 true
}

func ExampleType_DecodeOrder() {
	// On Macs with Apple silicon some integer keys come least significant
	// first: name the order of those, the others take their type's.
	orders := map[string]smcformat.Order{"B0AV": smcformat.LSBFirst, "B0RM": smcformat.LSBFirst}
	mv, _ := smcformat.UI16.DecodeOrder([]byte{0xcf, 0x2f}, orders["B0AV"])
	keys, _ := smcformat.UI32.DecodeOrder([]byte{0x00, 0x00, 0x03, 0x5f}, orders["#KEY"])
	fmt.Println(mv, keys)
	// Output: 12239 863
}

func ExampleErrRange() {
	_, err := smcformat.SP78.Encode(200)
	if errors.Is(err, smcformat.ErrRange) {
		fmt.Println("refused:", err)
	}
	// Output: refused: smcformat: 200 is outside the range of sp78, -128 to 127.99609375
}

func ExampleType_Encode() {
	b, _ := smcformat.FPE2.Encode(1500.25)
	fmt.Printf("% x\n", b)
	b, _ = smcformat.SP78.Encode(25.001) // the nearest value, 25
	fmt.Printf("% x\n", b)
	_, err := smcformat.SP78.Encode(200)
	fmt.Println(err, errors.Is(err, smcformat.ErrRange))
	// Output:
	// 17 71
	// 19 00
	// smcformat: 200 is outside the range of sp78, -128 to 127.99609375 true
}

func ExampleType_EncodeClamped() {
	b, _ := smcformat.SP78.EncodeClamped(200)
	fmt.Printf("% x\n", b)
	// Output: 7f ff
}

func ExampleType_EncodeOrder() {
	b, _ := smcformat.UI16.EncodeOrder(4660, smcformat.LSBFirst)
	fmt.Printf("% x\n", b)
	// Output: 34 12
}

func ExampleType_Range() {
	lowest, highest := smcformat.SP78.Range()
	fmt.Println(lowest, highest, smcformat.SP78.Resolution(), smcformat.SP78.Signed(), smcformat.SP78.Order())
	lowest, highest = smcformat.FLT.Range()
	fmt.Println(lowest, highest, smcformat.FLT.Resolution(), smcformat.FLT.Order())
	lowest, highest = smcformat.IOFT.Range()
	fmt.Println(lowest == -math.Ldexp(1, 47), highest == math.Ldexp(1, 47)-math.Ldexp(1, -6),
		smcformat.IOFT.Resolution() == math.Ldexp(1, -16))
	// Output:
	// -128 127.99609375 0.00390625 true MSBFirst
	// -3.4028234663852886e+38 3.4028234663852886e+38 0 LSBFirst
	// true true true
}

func ExampleType_EncodeDecimal() {
	b, _ := smcformat.SP78.EncodeDecimal("25.5")
	fmt.Printf("% x\n", b)
	// Half a step of 2^-16 above 2^37, and a hair more: rounded once, up.
	// As a float64 it would be 2^37 already.
	b, _ = smcformat.IOFT.EncodeDecimal("137438953472.0000076293945312500001")
	fmt.Printf("% x\n", b)
	_, err := smcformat.SP78.EncodeDecimal("25,5")
	fmt.Println(err, errors.Is(err, smcformat.ErrSyntax))
	b, _ = smcformat.UI16.EncodeDecimalClampedOrder("1e9", smcformat.LSBFirst)
	fmt.Printf("% x\n", b)
	// Output:
	// 19 80
	// 01 00 00 00 00 00 20 00
	// smcformat: "25,5" is no decimal number true
	// ff ff
}

func ExampleType_DecodeMany() {
	// Four temperatures as the SMC delivers them, two bytes each.
	values, _ := smcformat.SP78.DecodeMany([]byte{0x1e, 0x80, 0xff, 0x80, 0x19, 0x00, 0xf6, 0x00})
	fmt.Println(values)
	// Output: [30.5 -0.5 25 -10]
}

func ExampleType_DecodeManyFloat64() {
	// Two battery voltages in millivolts, ui16 least significant first, as
	// an M2 laptop gives them; ui16 fits float32, so either decoder takes it.
	millivolts, _ := smcformat.UI16.DecodeManyFloat32([]byte{0xcf, 0x2f, 0xd0, 0x2f}, smcformat.LSBFirst)
	fmt.Println(millivolts, smcformat.UI16.FitsFloat32())
	// ioft needs float64.
	b := []byte{0x00, 0x80, 0x01, 0, 0, 0, 0, 0, 0x00, 0x00, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff}
	values, _ := smcformat.IOFT.DecodeManyFloat64(b, smcformat.UsualOrder)
	fmt.Println(values, smcformat.IOFT.FitsFloat32())
	// Output:
	// [12239 12240] true
	// [1.5 -2] false
}

func ExampleSP78ToCelsius() {
	fmt.Println(smcformat.SP78ToCelsius(0x1900), smcformat.FPE2ToRPM(0x1f40))
	// Output: 25 2000
}

func ExampleTypes() {
	for _, t := range smcformat.Types() {
		if !t.FixedPoint() {
			fmt.Printf("%q ", t.Code())
		}
	}
	fmt.Println()
	// Output: "ui8 " "ui16" "ui32" "si8 " "si16" "si32" "flag" "flt " "ioft"
}
