// SPDX-License-Identifier: MIT

// A program of a module of its own that takes the package from the checkout,
// as docs/go.md says: a temperature and a fan speed read, a fan target
// written.
package main

import (
	"fmt"
	"os"

	"github.com/smc-format/smc_format/go"
)

func main() {
	sp78, err := smcformat.ParseType("sp78")
	if err != nil {
		fmt.Fprintln(os.Stderr, err)
		os.Exit(1)
	}
	celsius, _ := sp78.Decode([]byte{0x1e, 0x80})
	rpm, _ := smcformat.FPE2.Decode([]byte{0x1f, 0x40})
	target, _ := smcformat.FLT.Encode(3000)
	fmt.Printf("%v °C, %v RPM, target % x\n", celsius, rpm, target)
}
