# SPDX-License-Identifier: MIT
"""What a user of the installed package sees: run from outside any checkout,
it prints the package's version, a temperature, a fan speed and a fan
target, and fails unless the package is the environment's own."""

import importlib.metadata
import pathlib
import sys
import sysconfig

import smc_format

installed = pathlib.Path(sysconfig.get_paths()["purelib"]).resolve()
module = pathlib.Path(smc_format.__file__).resolve()
if installed not in module.parents:
    sys.exit(f"smc_format comes from {module}, not from the environment ({installed})")
if importlib.metadata.version("smc-format") != smc_format.__version__:
    sys.exit("the distribution's version is not the module's")
celsius = smc_format.decode(smc_format.ValueType.SP78, b"\x1e\x80")
rpm = smc_format.decode(smc_format.ValueType.FPE2, b"\x1f\x40")
target = smc_format.encode(smc_format.ValueType.FLT, 3000)
print(f"{smc_format.__version__}: {celsius} °C, {rpm} RPM, target {target.hex(' ')}")
