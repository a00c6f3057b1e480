# SPDX-License-Identifier: MIT
"""Type hints for smc_format's extension module; the docstrings are the module's own."""

import array
import sys
from typing import (
    ClassVar,
    Literal,
    Optional,
    SupportsFloat,
    SupportsIndex,
    Tuple,
    TypeVar,
    Union,
    final,
    overload,
)

if sys.version_info >= (3, 12):
    from collections.abc import Buffer
else:
    from typing_extensions import Buffer

__version__: str

_Order = Optional[Literal["msb", "lsb"]]
_TypeCode = Union["ValueType", str, bytes]
_Out = TypeVar("_Out", bound=Buffer)

@final
class ValueType:
    FP1F: ClassVar[ValueType]
    FP2E: ClassVar[ValueType]
    FP3D: ClassVar[ValueType]
    FP4C: ClassVar[ValueType]
    FP5B: ClassVar[ValueType]
    FP6A: ClassVar[ValueType]
    FP79: ClassVar[ValueType]
    FP88: ClassVar[ValueType]
    FP97: ClassVar[ValueType]
    FPA6: ClassVar[ValueType]
    FPB5: ClassVar[ValueType]
    FPC4: ClassVar[ValueType]
    FPD3: ClassVar[ValueType]
    FPE2: ClassVar[ValueType]
    FPF1: ClassVar[ValueType]
    SP0F: ClassVar[ValueType]
    SP1E: ClassVar[ValueType]
    SP2D: ClassVar[ValueType]
    SP3C: ClassVar[ValueType]
    SP4B: ClassVar[ValueType]
    SP5A: ClassVar[ValueType]
    SP69: ClassVar[ValueType]
    SP78: ClassVar[ValueType]
    SP87: ClassVar[ValueType]
    SP96: ClassVar[ValueType]
    SPA5: ClassVar[ValueType]
    SPB4: ClassVar[ValueType]
    SPC3: ClassVar[ValueType]
    SPD2: ClassVar[ValueType]
    SPE1: ClassVar[ValueType]
    SPF0: ClassVar[ValueType]
    UI8: ClassVar[ValueType]
    UI16: ClassVar[ValueType]
    UI32: ClassVar[ValueType]
    SI8: ClassVar[ValueType]
    SI16: ClassVar[ValueType]
    SI32: ClassVar[ValueType]
    FLAG: ClassVar[ValueType]
    FLT: ClassVar[ValueType]
    IOFT: ClassVar[ValueType]

    def __new__(cls, code: Union[ValueType, str, bytes], /) -> ValueType: ...
    @classmethod
    def from_fourcc(cls, code: SupportsIndex, /) -> ValueType: ...
    @property
    def code(self) -> str: ...
    @property
    def name(self) -> str: ...
    @property
    def fourcc(self) -> int: ...
    @property
    def size(self) -> int: ...
    @property
    def byte_order(self) -> Literal["msb", "lsb"]: ...
    @property
    def is_signed(self) -> bool: ...
    @property
    def is_fixed(self) -> bool: ...
    @property
    def min(self) -> float: ...
    @property
    def max(self) -> float: ...
    @property
    def range(self) -> Tuple[float, float]: ...
    @property
    def resolution(self) -> Optional[float]: ...
    def __lt__(self, other: ValueType, /) -> bool: ...
    def __le__(self, other: ValueType, /) -> bool: ...
    def __gt__(self, other: ValueType, /) -> bool: ...
    def __ge__(self, other: ValueType, /) -> bool: ...
    def __hash__(self) -> int: ...

VALUE_TYPES: Tuple[ValueType, ...]

def decode(type: _TypeCode, data: Buffer, /, order: _Order = None) -> float: ...
def encode(
    type: _TypeCode, value: Union[SupportsFloat, SupportsIndex], /, order: _Order = None, clamp: bool = False
) -> bytes: ...
@overload
def decode_many(type: _TypeCode, data: Buffer, /, order: _Order = None, out: None = None) -> array.array[float]: ...
@overload
def decode_many(type: _TypeCode, data: Buffer, /, order: _Order = None, *, out: _Out) -> _Out: ...
@overload
def decode_many(type: _TypeCode, data: Buffer, /, order: _Order, out: _Out) -> _Out: ...
def sp78_to_celsius(raw: SupportsIndex, /) -> float: ...
def fpe2_to_rpm(raw: SupportsIndex, /) -> float: ...
