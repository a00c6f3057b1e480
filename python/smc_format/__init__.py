# SPDX-License-Identifier: MIT
"""Raw values of a Mac's System Management Controller in numbers and back.

The SMC holds temperatures, fan speeds, voltages and more as raw bytes of a
numeric type named by a four-character code (sp78, fpe2, flt, ui16, ...).
This package decodes them into floats and encodes floats back, exactly as
the smc_format C library does, since it is that library.

>>> import smc_format
>>> smc_format.decode(smc_format.ValueType.SP78, b"\\x1e\\x80")
30.5
>>> smc_format.encode("fpe2", 2000).hex()
'1f40'
"""

from ._smc_format import (
    VALUE_TYPES,
    ValueType,
    __version__,
    decode,
    decode_many,
    encode,
    fpe2_to_rpm,
    sp78_to_celsius,
)

__all__ = [
    "VALUE_TYPES",
    "ValueType",
    "__version__",
    "decode",
    "decode_many",
    "encode",
    "fpe2_to_rpm",
    "sp78_to_celsius",
]
