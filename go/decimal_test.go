// SPDX-License-Identifier: MIT

package smcformat_test

import (
	"bufio"
	"encoding/hex"
	"errors"
	"os"
	"path/filepath"
	"strings"
	"testing"

	smcformat "github.com/smc-format/smc_format/go"
)

// The checkout's table of decimal encodings, which every layer runs: each
// line a type, an order, a text, the library's result and the bytes stored.
func TestEncodeDecimalCases(t *testing.T) {
	path := filepath.Join("..", "tests", "encode_decimal_cases.txt")
	file, err := os.Open(path)
	if errors.Is(err, os.ErrNotExist) {
		t.Skipf("skipped: no %s beside the package (not a checkout)", path)
	}
	if err != nil {
		t.Fatal(err)
	}
	defer file.Close()
	orders := map[string]smcformat.Order{"type": smcformat.UsualOrder, "msb": smcformat.MSBFirst,
		"lsb": smcformat.LSBFirst}
	lines := bufio.NewScanner(file)
	lines.Buffer(nil, 1<<20)
	checked := 0
	for number := 1; lines.Scan(); number++ {
		line := lines.Text()
		if line == "" || strings.HasPrefix(line, "#") {
			continue
		}
		fields := strings.Split(line, "\t")
		if len(fields) != 5 {
			t.Fatalf("line %d: %d fields, not 5", number, len(fields))
		}
		typ, err := smcformat.ParseType(fields[0])
		o, known := orders[fields[1]]
		if err != nil || !known {
			t.Fatalf("line %d: type %q or order %q unknown", number, fields[0], fields[1])
		}
		text, result := fields[2], fields[3]
		want, err := hex.DecodeString(strings.Replace(fields[4], "-", "", 1))
		if err != nil {
			t.Fatalf("line %d: bytes %q", number, fields[4])
		}
		got, err := typ.EncodeDecimalOrder(text, o)
		clamped, clampErr := typ.EncodeDecimalClampedOrder(text, o)
		var ok bool
		switch result {
		case "EXACT", "ROUNDED":
			ok = err == nil && string(got) == string(want) && clampErr == nil && string(clamped) == string(want)
		case "CLAMPED":
			ok = errors.Is(err, smcformat.ErrRange) && got == nil && clampErr == nil &&
				string(clamped) == string(want)
		case "NOT_A_NUMBER":
			ok = errors.Is(err, smcformat.ErrNaN) && errors.Is(clampErr, smcformat.ErrNaN)
		case "BAD_TEXT":
			ok = errors.Is(err, smcformat.ErrSyntax) && errors.Is(clampErr, smcformat.ErrSyntax)
		default:
			t.Fatalf("line %d: result %q", number, result)
		}
		if !ok {
			t.Errorf("line %d: %v %v %q: % x, %v (clamped % x, %v); the table: %s % x", number, typ, o, text,
				got, err, clamped, clampErr, result, want)
		}
		if o == smcformat.UsualOrder {
			plain, plainErr := typ.EncodeDecimal(text)
			loose, looseErr := typ.EncodeDecimalClamped(text)
			if string(plain) != string(got) || (plainErr == nil) != (err == nil) || string(loose) != string(clamped) ||
				(looseErr == nil) != (clampErr == nil) {
				t.Errorf("line %d: the type's own order differs from UsualOrder", number)
			}
		}
		checked++
	}
	if err := lines.Err(); err != nil {
		t.Fatal(err)
	}
	if checked == 0 {
		t.Fatalf("%s has no cases", path)
	}
}
