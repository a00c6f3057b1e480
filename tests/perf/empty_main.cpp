// SPDX-License-Identifier: MIT
// The baseline of the instruction budget: a program that does nothing, built
// and linked the way test_smc_format is.
int main() { return 0; }
