// SPDX-License-Identifier: MIT
//! Raw values of a Mac's System Management Controller (SMC) in numbers and
//! back, exactly, for every numeric type the SMC uses.
//!
//! The crate wraps the `smc_format` C library, compiled into it by its build
//! script: every conversion is the library's own, so Rust code gets the
//! same answers as C, Swift and Python.
//!
//! ```
//! use smc_format::{ByteOrder, Type};
//!
//! # fn main() -> Result<(), smc_format::Error> {
//! // A key's information gives its type code, the read its bytes.
//! let sp78: Type = "sp78".parse()?;
//! assert_eq!(sp78.decode(&[0x1e, 0x80])?, 30.5);
//! assert_eq!(Type::FPE2.encode(2000.0)?.as_ref(), &[0x1f, 0x40]);
//! // Some integer keys of Macs with Apple silicon come least significant first.
//! assert_eq!(Type::UI16.decode_with_order(&[0x34, 0x12], ByteOrder::LsbFirst)?, 4660.0);
//! # Ok(())
//! # }
//! ```

#![warn(missing_docs)]

use std::ffi::CStr;
use std::fmt;
use std::os::raw::c_char;
use std::str::FromStr;

mod ffi;

/// The library's version, `MAJOR.MINOR.PATCH`, which is the crate's too.
///
/// ```
/// assert_eq!(smc_format::VERSION.split('.').count(), 3);
/// ```
pub const VERSION: &str = env!("CARGO_PKG_VERSION");

/// One of the SMC's numeric types: the 16-bit fixed-point formats `fp1f` to
/// `fpf1` and `sp0f` to `spf0`, and `ui8 `, `ui16`, `ui32`, `si8 `, `si16`,
/// `si32`, `flag`, `flt ` and `ioft`.
///
/// A type is found by its code, as the SMC writes it or without its
/// trailing blanks (codes are case sensitive), by the 32-bit code of the
/// SMC's key information, or as one of the constants. It displays as its
/// four-character code.
///
/// ```
/// use smc_format::Type;
///
/// let flt: Type = "flt".parse().unwrap();
/// assert_eq!(flt, "flt ".parse().unwrap());
/// assert_eq!(flt, Type::FLT);
/// assert_eq!(flt.to_string(), "flt ");
/// assert!("FLT".parse::<Type>().is_err());
/// ```
#[derive(Clone, Copy, PartialEq, Eq, Hash)]
pub struct Type(ffi::ValueType);

/// The order in which a value's bytes come.
///
/// Each type has a usual one ([`Type::byte_order`]): most significant first
/// for the fixed-point formats and the integers, least significant first
/// for `flt ` and `ioft`. On Macs with Apple silicon some integer keys come
/// least significant first, depending on the key and the firmware.
///
/// ```
/// use smc_format::{ByteOrder, Type};
///
/// assert_eq!(Type::UI32.byte_order(), ByteOrder::MsbFirst);
/// assert_eq!(Type::FLT.byte_order(), ByteOrder::LsbFirst);
/// ```
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub enum ByteOrder {
    /// Most significant byte first.
    MsbFirst,
    /// Least significant byte first.
    LsbFirst,
}

impl ByteOrder {
    fn to_c(self) -> ffi::ByteOrder {
        match self {
            ByteOrder::MsbFirst => ffi::BYTE_ORDER_MSB_FIRST,
            ByteOrder::LsbFirst => ffi::BYTE_ORDER_LSB_FIRST,
        }
    }
}

/// What went wrong.
///
/// ```
/// use smc_format::{Error, Type};
///
/// assert_eq!("sp88".parse::<Type>(), Err(Error::UnknownType));
/// assert_eq!(Type::SP78.decode(&[0x1e]), Err(Error::BadSize { expected: 2, actual: 1 }));
/// let error = Type::SP78.encode(200.0).unwrap_err();
/// assert_eq!(error, Error::OutOfRange { value_type: Type::SP78 });
/// assert_eq!(error.to_string(), "value outside the range of sp78, -128.0 to 127.99609375");
/// ```
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
#[non_exhaustive]
pub enum Error {
    /// The code names no type the library knows.
    UnknownType,
    /// The bytes are not as many as the type takes (for the batch decoders
    /// over bytes, as many as the values given take, or a whole number of
    /// values; for [`Type::decode_many`], the values not as many as the raw
    /// values).
    BadSize {
        /// The number the type or call takes.
        expected: usize,
        /// The number given.
        actual: usize,
    },
    /// The value nearest to the one given lies outside the type's range
    /// (the clamping forms store the nearest end instead).
    OutOfRange {
        /// The type encoded to.
        value_type: Type,
    },
    /// The value to encode is NaN, which no type but `flt ` holds.
    NotANumber,
    /// The text given to [`Type::encode_decimal`] is no decimal number.
    NotADecimal,
    /// The batch decode takes the fixed-point formats only.
    NotFixedPoint {
        /// The type given.
        value_type: Type,
    },
    /// The batch decoders over bytes give `f32` values only of the types
    /// whose every value `f32` holds ([`Type::fits_f32`]): `ui32`, `si32`
    /// and `ioft` need `f64`.
    NeedsF64 {
        /// The type given.
        value_type: Type,
    },
}

impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match *self {
            Error::UnknownType => f.write_str("unknown type code"),
            Error::BadSize { expected, actual } => {
                write!(f, "wrong size: {} expected, got {}", expected, actual)
            }
            Error::OutOfRange { value_type } => {
                let (lowest, highest) = value_type.range();
                write!(
                    f,
                    "value outside the range of {}, {:?} to {:?}",
                    value_type.code().trim_end(),
                    lowest,
                    highest
                )
            }
            Error::NotANumber => f.write_str("NaN has no value in this type"),
            Error::NotADecimal => f.write_str("the text is no decimal number"),
            Error::NotFixedPoint { value_type } => {
                write!(f, "{} is no fixed-point format", value_type.code().trim_end())
            }
            Error::NeedsF64 { value_type } => {
                write!(
                    f,
                    "{} values need f64: f32 does not hold them all",
                    value_type.code().trim_end()
                )
            }
        }
    }
}

impl std::error::Error for Error {}

/// The floats the batch decoders over bytes write, `f32` or `f64`: `f64`
/// holds every value of every type, `f32` those of the types
/// [`Type::fits_f32`] reports. Nothing else implements it.
pub trait BatchFloat: Copy + Default + sealed::Sealed {}

impl BatchFloat for f32 {}
impl BatchFloat for f64 {}

mod sealed {
    use crate::ffi;
    use std::os::raw::c_int;

    pub trait Sealed {
        /// The library's batch decoder for this float.
        ///
        /// # Safety
        ///
        /// `bytes` holds `count` values of the type, `values` room for
        /// `count` floats, and the two do not overlap.
        unsafe fn decode_many(
            value_type: ffi::ValueType,
            order: ffi::ByteOrder,
            bytes: *const u8,
            count: usize,
            values: *mut Self,
        ) -> c_int;
    }

    impl Sealed for f32 {
        #[inline]
        unsafe fn decode_many(
            value_type: ffi::ValueType,
            order: ffi::ByteOrder,
            bytes: *const u8,
            count: usize,
            values: *mut f32,
        ) -> c_int {
            ffi::smc_value_decode_many_float(value_type, order, bytes, count, values)
        }
    }

    impl Sealed for f64 {
        #[inline]
        unsafe fn decode_many(
            value_type: ffi::ValueType,
            order: ffi::ByteOrder,
            bytes: *const u8,
            count: usize,
            values: *mut f64,
        ) -> c_int {
            ffi::smc_value_decode_many_double(value_type, order, bytes, count, values)
        }
    }
}

/// The bytes of an encoded value, as many as its type takes (at most
/// eight), held in place: no allocation. Use it as a `&[u8]`.
///
/// ```
/// use smc_format::Type;
///
/// let bytes = Type::FLT.encode(30.0).unwrap();
/// assert_eq!(bytes.as_ref(), &[0x00, 0x00, 0xf0, 0x41]);
/// assert_eq!(bytes.len(), 4);
/// let owned: Vec<u8> = bytes.to_vec();
/// assert_eq!(owned, [0x00, 0x00, 0xf0, 0x41]);
/// ```
#[derive(Clone, Copy, PartialEq, Eq, Hash)]
pub struct Encoded {
    // Bytes past `len` stay zero, so that the derived comparisons hold.
    bytes: [u8; ffi::VALUE_MAX_SIZE],
    len: u8,
}

impl AsRef<[u8]> for Encoded {
    #[inline]
    fn as_ref(&self) -> &[u8] {
        &self.bytes[..usize::from(self.len)]
    }
}

impl std::ops::Deref for Encoded {
    type Target = [u8];
    #[inline]
    fn deref(&self) -> &[u8] {
        self.as_ref()
    }
}

impl fmt::Debug for Encoded {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_tuple("Encoded").field(&self.as_ref()).finish()
    }
}

// The constants' values are the library's: a format's spells its code in
// hexadecimal (0x178 for sp78), another type's is its code's four bytes.
macro_rules! type_constants {
    ($($name:ident = $value:expr, $code:literal;)*) => {
        impl Type {
            $(
                #[doc = concat!(
                    "`", $code, "`\n\n```\nuse smc_format::Type;\n\n",
                    "assert_eq!(Type::", stringify!($name), ".code(), \"", $code, "\");\n",
                    "assert_eq!(\"", $code, "\".parse(), Ok(Type::", stringify!($name), "));\n```"
                )]
                pub const $name: Type = Type($value);
            )*
        }
    };
}

const fn named(code: &[u8; 4]) -> ffi::ValueType {
    u32::from_be_bytes(*code)
}

type_constants! {
    FP1F = 0x01F, "fp1f"; FP2E = 0x02E, "fp2e"; FP3D = 0x03D, "fp3d"; FP4C = 0x04C, "fp4c";
    FP5B = 0x05B, "fp5b"; FP6A = 0x06A, "fp6a"; FP79 = 0x079, "fp79"; FP88 = 0x088, "fp88";
    FP97 = 0x097, "fp97"; FPA6 = 0x0A6, "fpa6"; FPB5 = 0x0B5, "fpb5"; FPC4 = 0x0C4, "fpc4";
    FPD3 = 0x0D3, "fpd3"; FPE2 = 0x0E2, "fpe2"; FPF1 = 0x0F1, "fpf1";
    SP0F = 0x10F, "sp0f"; SP1E = 0x11E, "sp1e"; SP2D = 0x12D, "sp2d"; SP3C = 0x13C, "sp3c";
    SP4B = 0x14B, "sp4b"; SP5A = 0x15A, "sp5a"; SP69 = 0x169, "sp69"; SP78 = 0x178, "sp78";
    SP87 = 0x187, "sp87"; SP96 = 0x196, "sp96"; SPA5 = 0x1A5, "spa5"; SPB4 = 0x1B4, "spb4";
    SPC3 = 0x1C3, "spc3"; SPD2 = 0x1D2, "spd2"; SPE1 = 0x1E1, "spe1"; SPF0 = 0x1F0, "spf0";
    UI8 = named(b"ui8 "), "ui8 "; UI16 = named(b"ui16"), "ui16"; UI32 = named(b"ui32"), "ui32";
    SI8 = named(b"si8 "), "si8 "; SI16 = named(b"si16"), "si16"; SI32 = named(b"si32"), "si32";
    FLAG = named(b"flag"), "flag"; FLT = named(b"flt "), "flt "; IOFT = named(b"ioft"), "ioft";
}

impl Type {
    /// Every type, in the library's order: `fp1f` to `fpf1`, `sp0f` to
    /// `spf0`, then `ui8 `, `ui16`, `ui32`, `si8 `, `si16`, `si32`, `flag`,
    /// `flt ` and `ioft`.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert_eq!(Type::all().count(), 40);
    /// assert_eq!(Type::all().next(), Some(Type::FP1F));
    /// assert_eq!(Type::all().last(), Some(Type::IOFT));
    /// ```
    pub fn all() -> impl Iterator<Item = Type> + Clone {
        // SAFETY: smc_value_type_at takes every index; it gives 0, no type,
        // past the last one.
        (0..)
            .map(|index| unsafe { ffi::smc_value_type_at(index) })
            .take_while(|&value_type| value_type != 0)
            .map(Type)
    }

    /// The type whose code is the 32-bit code of the SMC's key information,
    /// the first character in the most significant byte. All four
    /// characters count: `'flt\0'` is no type.
    ///
    /// ```
    /// use smc_format::{Error, Type};
    ///
    /// assert_eq!(Type::from_fourcc(0x666C7420), Ok(Type::FLT));
    /// assert_eq!(Type::from_fourcc(0x666C7400), Err(Error::UnknownType));
    /// ```
    pub fn from_fourcc(code: u32) -> Result<Type, Error> {
        let mut value_type = 0;
        // SAFETY: the pointer is to a live local.
        if unsafe { ffi::smc_value_type_from_fourcc(code, &mut value_type) } == 1 {
            Ok(Type(value_type))
        } else {
            Err(Error::UnknownType)
        }
    }

    /// The type's code, four characters as the SMC writes them (`"flt "`,
    /// `"sp78"`).
    ///
    /// ```
    /// assert_eq!(smc_format::Type::UI8.code(), "ui8 ");
    /// ```
    pub fn code(&self) -> &'static str {
        // SAFETY: pure function of a number. Every Type is one the library
        // knows, whose code is a static, NUL-terminated string of four ASCII
        // characters; NULL, for no type, is never read.
        let code = unsafe { ffi::smc_value_type_code(self.0) };
        if code.is_null() {
            return "";
        }
        // SAFETY: as above.
        unsafe { CStr::from_ptr(code) }.to_str().unwrap_or("")
    }

    /// The 32-bit code of the SMC's key information for this type, the
    /// inverse of [`Type::from_fourcc`].
    ///
    /// ```
    /// assert_eq!(smc_format::Type::FLT.fourcc(), 0x666C7420);
    /// ```
    pub fn fourcc(&self) -> u32 {
        let mut code = [0; 4];
        for (slot, byte) in code.iter_mut().zip(self.code().bytes()) {
            *slot = byte;
        }
        u32::from_be_bytes(code)
    }

    /// The number of bytes a value of the type takes.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert_eq!(Type::SP78.size(), 2);
    /// assert_eq!(Type::IOFT.size(), 8);
    /// ```
    #[inline]
    pub fn size(&self) -> usize {
        // SAFETY: pure function of a number.
        unsafe { ffi::smc_value_type_size(self.0) }
    }

    /// Whether the type has negative values: the `spXY` formats, `si8 `,
    /// `si16`, `si32`, `flt ` and `ioft`.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert!(Type::SP78.is_signed());
    /// assert!(!Type::FPE2.is_signed());
    /// ```
    pub fn is_signed(&self) -> bool {
        // SAFETY: pure function of a number.
        unsafe { ffi::smc_value_type_is_signed(self.0) == 1 }
    }

    /// Whether the type is one of the 16-bit fixed-point formats, `fpXY` and
    /// `spXY`, which [`Type::decode_many`] takes.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert!(Type::FPE2.is_fixed_point());
    /// assert!(!Type::UI16.is_fixed_point());
    /// ```
    pub fn is_fixed_point(&self) -> bool {
        // SAFETY: pure function of a number.
        unsafe { ffi::smc_value_type_is_fixed_point(self.0) == 1 }
    }

    /// The type's lowest and highest finite values. They are exact, but for
    /// `ioft`'s highest, 2^47 − 2^−16, which is no `f64`: the largest `f64`
    /// below it, 2^47 − 2^−6.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert_eq!(Type::SP78.range(), (-128.0, 127.99609375));
    /// assert_eq!(Type::UI8.range(), (0.0, 255.0));
    /// ```
    pub fn range(&self) -> (f64, f64) {
        let (mut lowest, mut highest) = (0.0, 0.0);
        // SAFETY: the pointers are to live locals.
        unsafe { ffi::smc_value_type_range(self.0, &mut lowest, &mut highest) };
        (lowest, highest)
    }

    /// The step between neighbouring values: 2^−Y for `fpXY` and `spXY`, 1
    /// for the integers and `flag`, 2^−16 for `ioft`; `None` for `flt `,
    /// whose values are not evenly spaced.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert_eq!(Type::FPE2.resolution(), Some(0.25));
    /// assert_eq!(Type::FLT.resolution(), None);
    /// ```
    pub fn resolution(&self) -> Option<f64> {
        // SAFETY: pure function of a number.
        let resolution = unsafe { ffi::smc_value_type_resolution(self.0) };
        if resolution > 0.0 {
            Some(resolution)
        } else {
            None
        }
    }

    /// The order in which the SMC usually delivers the type's bytes
    /// (one-byte types say most significant first).
    ///
    /// ```
    /// use smc_format::{ByteOrder, Type};
    ///
    /// assert_eq!(Type::IOFT.byte_order(), ByteOrder::LsbFirst);
    /// assert_eq!(Type::FLAG.byte_order(), ByteOrder::MsbFirst);
    /// ```
    pub fn byte_order(&self) -> ByteOrder {
        // SAFETY: pure function of a number.
        match unsafe { ffi::smc_value_type_byte_order(self.0) } {
            ffi::BYTE_ORDER_LSB_FIRST => ByteOrder::LsbFirst,
            _ => ByteOrder::MsbFirst,
        }
    }

    /// Decodes a value's bytes as the SMC delivers them, in the type's own
    /// order. Exact, but for `ioft` values of magnitude 2^37 or more, which
    /// give the nearest `f64`, ties to even; a `flt ` NaN or infinity
    /// decodes to itself.
    ///
    /// ```
    /// use smc_format::{Error, Type};
    ///
    /// assert_eq!(Type::SP78.decode(&[0xf6, 0x00]), Ok(-10.0));
    /// assert_eq!(Type::FLT.decode(&[0x00, 0x00, 0xf0, 0x41]), Ok(30.0));
    /// assert_eq!(Type::FLT.decode(&[0; 2]), Err(Error::BadSize { expected: 4, actual: 2 }));
    /// ```
    #[inline]
    pub fn decode(&self, bytes: &[u8]) -> Result<f64, Error> {
        let mut value = 0.0;
        // SAFETY: the library reads `bytes.len()` bytes at most, and only
        // when that is the type's size.
        let result =
            unsafe { ffi::smc_value_decode(self.0, bytes.as_ptr(), bytes.len(), &mut value) };
        self.decoded(result, value, bytes.len())
    }

    /// Decodes a value's bytes in the order given, whatever the type's own.
    ///
    /// ```
    /// use smc_format::{ByteOrder, Type};
    ///
    /// assert_eq!(Type::UI16.decode_with_order(&[0x12, 0x34], ByteOrder::MsbFirst), Ok(4660.0));
    /// assert_eq!(Type::UI16.decode_with_order(&[0x34, 0x12], ByteOrder::LsbFirst), Ok(4660.0));
    /// ```
    #[inline]
    pub fn decode_with_order(&self, bytes: &[u8], order: ByteOrder) -> Result<f64, Error> {
        let mut value = 0.0;
        // SAFETY: as in decode.
        let result = unsafe {
            ffi::smc_value_decode_ordered(
                self.0,
                order.to_c(),
                bytes.as_ptr(),
                bytes.len(),
                &mut value,
            )
        };
        self.decoded(result, value, bytes.len())
    }

    #[inline]
    fn decoded(&self, result: ffi::DecodeResult, value: f64, size: usize) -> Result<f64, Error> {
        match result {
            ffi::DECODE_OK => Ok(value),
            ffi::DECODE_BAD_SIZE => Err(Error::BadSize { expected: self.size(), actual: size }),
            // A Type and a ByteOrder are always the library's.
            _ => Err(Error::UnknownType),
        }
    }

    /// Encodes a value into the bytes the SMC takes, in the type's own
    /// order: the nearest value of the type, ties to even, as the C
    /// library rounds. A value whose nearest lies outside the type's range
    /// is [`Error::OutOfRange`], NaN is [`Error::NotANumber`]. `flt ` stores
    /// the infinities as themselves.
    ///
    /// ```
    /// use smc_format::{Error, Type};
    ///
    /// assert_eq!(Type::FPE2.encode(1500.25)?.as_ref(), &[0x17, 0x71]);
    /// assert_eq!(Type::SP78.encode(127.997)?.as_ref(), &[0x7f, 0xff]); // rounds to the end
    /// assert_eq!(Type::SP78.encode(f64::NAN), Err(Error::NotANumber));
    /// # Ok::<(), Error>(())
    /// ```
    #[inline]
    pub fn encode(&self, value: f64) -> Result<Encoded, Error> {
        self.encoded(value, None, false)
    }

    /// Encodes a value as [`Type::encode`] does, with the bytes in the
    /// order given.
    ///
    /// ```
    /// use smc_format::{ByteOrder, Type};
    ///
    /// let bytes = Type::UI16.encode_with_order(4660.0, ByteOrder::LsbFirst)?;
    /// assert_eq!(bytes.as_ref(), &[0x34, 0x12]);
    /// # Ok::<(), smc_format::Error>(())
    /// ```
    #[inline]
    pub fn encode_with_order(&self, value: f64, order: ByteOrder) -> Result<Encoded, Error> {
        self.encoded(value, Some(order), false)
    }

    /// Encodes a value as [`Type::encode`] does, but a value outside the
    /// range stores the nearest end (the infinities too, but in `flt `).
    /// NaN is still [`Error::NotANumber`].
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert_eq!(Type::SP78.encode_clamped(200.0)?.as_ref(), &[0x7f, 0xff]);
    /// assert_eq!(Type::FPE2.encode_clamped(-5.0)?.as_ref(), &[0x00, 0x00]);
    /// # Ok::<(), smc_format::Error>(())
    /// ```
    #[inline]
    pub fn encode_clamped(&self, value: f64) -> Result<Encoded, Error> {
        self.encoded(value, None, true)
    }

    /// Encodes a value as [`Type::encode_clamped`] does, with the bytes in
    /// the order given.
    ///
    /// ```
    /// use smc_format::{ByteOrder, Type};
    ///
    /// let bytes = Type::UI16.encode_clamped_with_order(1e9, ByteOrder::LsbFirst)?;
    /// assert_eq!(bytes.as_ref(), &[0xff, 0xff]);
    /// # Ok::<(), smc_format::Error>(())
    /// ```
    #[inline]
    pub fn encode_clamped_with_order(
        &self,
        value: f64,
        order: ByteOrder,
    ) -> Result<Encoded, Error> {
        self.encoded(value, Some(order), true)
    }

    #[inline]
    fn encoded(&self, value: f64, order: Option<ByteOrder>, clamp: bool) -> Result<Encoded, Error> {
        let mut encoded = Encoded { bytes: [0; ffi::VALUE_MAX_SIZE], len: 0 };
        let size = self.size();
        let bytes = encoded.bytes.as_mut_ptr();
        // SAFETY: the buffer holds the largest size of any type, and the
        // library writes `size` bytes at most. The type's own order takes
        // the function without one, which costs less.
        let result = unsafe {
            match order {
                None => ffi::smc_value_encode(self.0, value, bytes, size),
                Some(order) => {
                    ffi::smc_value_encode_ordered(self.0, order.to_c(), value, bytes, size)
                }
            }
        };
        self.stored(encoded, result, size, clamp)
    }

    /// Encodes a decimal number written as text, as a user or a
    /// configuration file gives it, into the bytes the SMC takes, in the
    /// type's own order: the type's value nearest to the text's exact value,
    /// ties to even, rounded once (never first to an `f64`, so that a tie or
    /// an end of the range written in full is met exactly). The text is an
    /// optional sign, digits with at most one point among them and an
    /// optional exponent (`e` or `E`, an optional sign, digits), or `nan`,
    /// `inf` or `infinity` in any case; no blanks, of any length, whatever
    /// the locale. Anything else is [`Error::NotADecimal`]; out of range and
    /// NaN are as for [`Type::encode`].
    ///
    /// ```
    /// use smc_format::{Error, Type};
    ///
    /// assert_eq!(Type::SP78.encode_decimal("25.5")?.as_ref(), &[0x19, 0x80]);
    /// // Half of ioft's step above 2^37 and a hair more, which an f64 would
    /// // already have rounded to 2^37.
    /// let bytes = Type::IOFT.encode_decimal("137438953472.0000076293945312500001")?;
    /// assert_eq!(bytes.as_ref(), &[0x01, 0, 0, 0, 0, 0, 0x20, 0]);
    /// assert_eq!(Type::SP78.encode_decimal("25,5"), Err(Error::NotADecimal));
    /// assert_eq!(
    ///     Type::SP78.encode_decimal("127.998046875"),
    ///     Err(Error::OutOfRange { value_type: Type::SP78 })
    /// );
    /// # Ok::<(), Error>(())
    /// ```
    #[inline]
    pub fn encode_decimal(&self, text: &str) -> Result<Encoded, Error> {
        self.encoded_decimal(text, ffi::BYTE_ORDER_OF_TYPE, false)
    }

    /// Encodes a decimal as [`Type::encode_decimal`] does, with the bytes in
    /// the order given.
    ///
    /// ```
    /// use smc_format::{ByteOrder, Type};
    ///
    /// let bytes = Type::UI16.encode_decimal_with_order("4660", ByteOrder::LsbFirst)?;
    /// assert_eq!(bytes.as_ref(), &[0x34, 0x12]);
    /// # Ok::<(), smc_format::Error>(())
    /// ```
    #[inline]
    pub fn encode_decimal_with_order(
        &self,
        text: &str,
        order: ByteOrder,
    ) -> Result<Encoded, Error> {
        self.encoded_decimal(text, order.to_c(), false)
    }

    /// Encodes a decimal as [`Type::encode_decimal`] does, but a value
    /// outside the range stores the nearest end.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert_eq!(Type::SP78.encode_decimal_clamped("1e400")?.as_ref(), &[0x7f, 0xff]);
    /// # Ok::<(), smc_format::Error>(())
    /// ```
    #[inline]
    pub fn encode_decimal_clamped(&self, text: &str) -> Result<Encoded, Error> {
        self.encoded_decimal(text, ffi::BYTE_ORDER_OF_TYPE, true)
    }

    /// Encodes a decimal as [`Type::encode_decimal_clamped`] does, with the
    /// bytes in the order given.
    ///
    /// ```
    /// use smc_format::{ByteOrder, Type};
    ///
    /// let bytes = Type::UI16.encode_decimal_clamped_with_order("-3", ByteOrder::LsbFirst)?;
    /// assert_eq!(bytes.as_ref(), &[0x00, 0x00]);
    /// # Ok::<(), smc_format::Error>(())
    /// ```
    #[inline]
    pub fn encode_decimal_clamped_with_order(
        &self,
        text: &str,
        order: ByteOrder,
    ) -> Result<Encoded, Error> {
        self.encoded_decimal(text, order.to_c(), true)
    }

    fn encoded_decimal(
        &self,
        text: &str,
        order: ffi::ByteOrder,
        clamp: bool,
    ) -> Result<Encoded, Error> {
        let mut encoded = Encoded { bytes: [0; ffi::VALUE_MAX_SIZE], len: 0 };
        let size = self.size();
        // SAFETY: the library reads `text.len()` bytes of the text, which
        // need no NUL, and writes `size` bytes at most into a buffer that
        // holds the largest size of any type.
        let result = unsafe {
            ffi::smc_value_encode_decimal(
                self.0,
                order,
                text.as_ptr().cast::<c_char>(),
                text.len(),
                encoded.bytes.as_mut_ptr(),
                size,
            )
        };
        self.stored(encoded, result, size, clamp)
    }

    #[inline]
    fn stored(
        &self,
        mut encoded: Encoded,
        result: ffi::EncodeResult,
        size: usize,
        clamp: bool,
    ) -> Result<Encoded, Error> {
        match result {
            ffi::ENCODE_EXACT | ffi::ENCODE_ROUNDED => {}
            ffi::ENCODE_CLAMPED if clamp => {}
            ffi::ENCODE_CLAMPED => return Err(Error::OutOfRange { value_type: *self }),
            ffi::ENCODE_NOT_A_NUMBER => return Err(Error::NotANumber),
            ffi::ENCODE_BAD_TEXT => return Err(Error::NotADecimal),
            // A Type, its size and a ByteOrder are always the library's.
            _ => return Err(Error::UnknownType),
        }
        // At most eight.
        encoded.len = size as u8;
        Ok(encoded)
    }

    /// Decodes many raw values of one fixed-point format at once, each as
    /// [`Type::decode`] gives it from its two bytes, into `values`, which
    /// must be as long as `raw`. The raw values are numbers, not bytes: the
    /// two bytes of one, as the SMC delivers them, are
    /// `u16::from_be_bytes([first, second])`.
    ///
    /// ```
    /// use smc_format::{Error, Type};
    ///
    /// let mut celsius = [0.0; 2];
    /// Type::SP78.decode_many(&[0x1e80, 0xff80], &mut celsius)?;
    /// assert_eq!(celsius, [30.5, -0.5]);
    /// assert_eq!(
    ///     Type::UI16.decode_many(&[1], &mut [0.0]),
    ///     Err(Error::NotFixedPoint { value_type: Type::UI16 })
    /// );
    /// # Ok::<(), Error>(())
    /// ```
    pub fn decode_many(&self, raw: &[u16], values: &mut [f32]) -> Result<(), Error> {
        if raw.len() != values.len() {
            return Err(Error::BadSize { expected: raw.len(), actual: values.len() });
        }
        // SAFETY: both slices hold `raw.len()` items; the library writes
        // nothing for a type that is no format.
        let done = unsafe {
            ffi::smc_fixed_decode_many(self.0, raw.as_ptr(), values.as_mut_ptr(), raw.len())
        };
        if done == 1 {
            Ok(())
        } else {
            Err(Error::NotFixedPoint { value_type: *self })
        }
    }

    /// Decodes many raw values of one fixed-point format into a new vector,
    /// as [`Type::decode_many`] does.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert_eq!(Type::FPE2.decode_many_to_vec(&[0x1f40, 0x0001])?, [2000.0, 0.25]);
    /// # Ok::<(), smc_format::Error>(())
    /// ```
    pub fn decode_many_to_vec(&self, raw: &[u16]) -> Result<Vec<f32>, Error> {
        let mut values = vec![0.0; raw.len()];
        self.decode_many(raw, &mut values)?;
        Ok(values)
    }

    /// Whether `f32` holds every value of the type, so that the batch
    /// decoders over bytes give `f32` values of it: the types of at most 16
    /// bits (the fixed-point formats, `ui8 `, `ui16`, `si8 `, `si16`, `flag`)
    /// and `flt `; not `ui32`, `si32` and `ioft`, which need `f64`.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert!(Type::SP78.fits_f32() && Type::FLT.fits_f32());
    /// assert!(!Type::UI32.fits_f32() && !Type::IOFT.fits_f32());
    /// ```
    pub fn fits_f32(&self) -> bool {
        // SAFETY: with no values the library only tells whether it takes
        // the type, reading and writing nothing.
        unsafe {
            ffi::smc_value_decode_many_float(
                self.0,
                ffi::BYTE_ORDER_OF_TYPE,
                std::ptr::null(),
                0,
                std::ptr::null_mut(),
            ) == 1
        }
    }

    /// Decodes many values of the type at once from their bytes as the SMC
    /// delivers them, one value after another, each in the type's own
    /// order, into `values`, in one call of the library's batch decoder:
    /// `bytes` holds `values.len()` values. Each value is exactly what
    /// [`Type::decode`] gives. `F` is `f64` for every type, or `f32` for the
    /// types [`Type::fits_f32`] reports (others are [`Error::NeedsF64`]); a
    /// `flt ` NaN keeps its bits in an `f32`.
    ///
    /// ```
    /// use smc_format::{Error, Type};
    ///
    /// let mut celsius = [0.0f32; 2];
    /// Type::SP78.decode_many_from_bytes(&[0x1e, 0x80, 0xff, 0x80], &mut celsius)?;
    /// assert_eq!(celsius, [30.5, -0.5]);
    /// let mut counts = [0.0f64; 1];
    /// Type::UI32.decode_many_from_bytes(&[0x00, 0x00, 0x03, 0x5f], &mut counts)?;
    /// assert_eq!(counts, [863.0]);
    /// assert_eq!(
    ///     Type::UI32.decode_many_from_bytes(&[0; 4], &mut [0.0f32]),
    ///     Err(Error::NeedsF64 { value_type: Type::UI32 })
    /// );
    /// # Ok::<(), Error>(())
    /// ```
    pub fn decode_many_from_bytes<F: BatchFloat>(
        &self,
        bytes: &[u8],
        values: &mut [F],
    ) -> Result<(), Error> {
        self.decode_many_in(bytes, ffi::BYTE_ORDER_OF_TYPE, values)
    }

    /// Decodes many values as [`Type::decode_many_from_bytes`] does, each
    /// value's bytes in the order given.
    ///
    /// ```
    /// use smc_format::{ByteOrder, Type};
    ///
    /// let mut millivolts = [0.0f32; 2];
    /// Type::UI16.decode_many_from_bytes_with_order(
    ///     &[0xcf, 0x2f, 0xd0, 0x2f],
    ///     ByteOrder::LsbFirst,
    ///     &mut millivolts,
    /// )?;
    /// assert_eq!(millivolts, [12239.0, 12240.0]);
    /// # Ok::<(), smc_format::Error>(())
    /// ```
    pub fn decode_many_from_bytes_with_order<F: BatchFloat>(
        &self,
        bytes: &[u8],
        order: ByteOrder,
        values: &mut [F],
    ) -> Result<(), Error> {
        self.decode_many_in(bytes, order.to_c(), values)
    }

    /// Decodes the values in `bytes`, each in the type's own order, into a
    /// new vector, as [`Type::decode_many_from_bytes`] does; bytes that are
    /// no whole number of values are [`Error::BadSize`], which expects the
    /// bytes of the whole values among them.
    ///
    /// ```
    /// use smc_format::{Error, Type};
    ///
    /// let bytes = [0x00, 0x80, 0x01, 0, 0, 0, 0, 0];
    /// assert_eq!(Type::IOFT.decode_many_from_bytes_to_vec::<f64>(&bytes)?, [1.5]);
    /// assert_eq!(
    ///     Type::IOFT.decode_many_from_bytes_to_vec::<f64>(&bytes[..7]),
    ///     Err(Error::BadSize { expected: 0, actual: 7 })
    /// );
    /// # Ok::<(), Error>(())
    /// ```
    pub fn decode_many_from_bytes_to_vec<F: BatchFloat>(
        &self,
        bytes: &[u8],
    ) -> Result<Vec<F>, Error> {
        self.decode_many_to_vec_in(bytes, ffi::BYTE_ORDER_OF_TYPE)
    }

    /// Decodes the values in `bytes`, each in the order given, into a new
    /// vector, as [`Type::decode_many_from_bytes_to_vec`] does.
    ///
    /// ```
    /// use smc_format::{ByteOrder, Type};
    ///
    /// let values = Type::SI16.decode_many_from_bytes_with_order_to_vec::<f32>(
    ///     &[0xfe, 0xff, 0x02, 0x00],
    ///     ByteOrder::LsbFirst,
    /// )?;
    /// assert_eq!(values, [-2.0, 2.0]);
    /// # Ok::<(), smc_format::Error>(())
    /// ```
    pub fn decode_many_from_bytes_with_order_to_vec<F: BatchFloat>(
        &self,
        bytes: &[u8],
        order: ByteOrder,
    ) -> Result<Vec<F>, Error> {
        self.decode_many_to_vec_in(bytes, order.to_c())
    }

    fn decode_many_to_vec_in<F: BatchFloat>(
        &self,
        bytes: &[u8],
        order: ffi::ByteOrder,
    ) -> Result<Vec<F>, Error> {
        // Every Type has a size.
        let count = bytes.len() / self.size();
        let mut values = vec![F::default(); count];
        self.decode_many_in(bytes, order, &mut values)?;
        Ok(values)
    }

    #[inline]
    fn decode_many_in<F: BatchFloat>(
        &self,
        bytes: &[u8],
        order: ffi::ByteOrder,
        values: &mut [F],
    ) -> Result<(), Error> {
        let size = self.size();
        let expected = values.len().saturating_mul(size);
        let done = if bytes.len() == expected {
            // SAFETY: `bytes` holds `values.len()` values of the type, and
            // the library writes that many floats at most (none for a type
            // the float does not hold); a shared and a mutable borrow never
            // overlap.
            unsafe {
                F::decode_many(self.0, order, bytes.as_ptr(), values.len(), values.as_mut_ptr())
            }
        } else {
            // SAFETY: with no values the library only tells whether it
            // takes the type, reading and writing nothing.
            match unsafe { F::decode_many(self.0, order, bytes.as_ptr(), 0, values.as_mut_ptr()) } {
                1 => return Err(Error::BadSize { expected, actual: bytes.len() }),
                done => done,
            }
        };
        if done == 1 {
            Ok(())
        } else {
            // A Type and a ByteOrder are always the library's, so the float
            // is what it refuses.
            Err(Error::NeedsF64 { value_type: *self })
        }
    }
}

impl FromStr for Type {
    type Err = Error;

    /// Finds a type by its code, as the SMC writes it (`"flt "`, `"sp78"`) or
    /// without its trailing blanks (`"flt"`). Case matters.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert_eq!("ui8".parse(), Ok(Type::UI8));
    /// assert!("".parse::<Type>().is_err());
    /// ```
    fn from_str(code: &str) -> Result<Type, Error> {
        // The library reads a C string of at most four characters; a NUL
        // inside would end it early, so such a code is refused here.
        const CODE_LENGTH: usize = 4;
        let bytes = code.as_bytes();
        if bytes.len() > CODE_LENGTH || bytes.contains(&0) {
            return Err(Error::UnknownType);
        }
        let mut terminated = [0u8; CODE_LENGTH + 1];
        terminated[..bytes.len()].copy_from_slice(bytes);
        let mut value_type = 0;
        // SAFETY: the code is NUL-terminated; the pointer is to a live local.
        let found = unsafe {
            ffi::smc_value_type_parse(terminated.as_ptr().cast::<c_char>(), &mut value_type)
        };
        if found == 1 {
            Ok(Type(value_type))
        } else {
            Err(Error::UnknownType)
        }
    }
}

impl fmt::Display for Type {
    /// Writes the type's four-character code; width and alignment apply.
    ///
    /// ```
    /// use smc_format::Type;
    ///
    /// assert_eq!(Type::SP78.to_string(), "sp78");
    /// assert_eq!(format!("[{:>6}]", Type::FPE2), "[  fpe2]");
    /// ```
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.pad(self.code())
    }
}

impl fmt::Debug for Type {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_tuple("Type").field(&self.code()).finish()
    }
}

/// The `sp78` value `raw` in degrees Celsius: temperatures, −128.0 (0x8000)
/// to 127.99609375 (0x7FFF) in steps of 1/256.
///
/// ```
/// assert_eq!(smc_format::sp78_to_celsius(0x1900), 25.0);
/// assert_eq!(smc_format::sp78_to_celsius(0xf600), -10.0);
/// ```
#[inline]
pub fn sp78_to_celsius(raw: u16) -> f32 {
    // SAFETY: pure function of a number.
    unsafe { ffi::smc_sp78_to_celsius(raw) }
}

/// The `fpe2` value `raw` in revolutions per minute: fan speeds, 0.0
/// (0x0000) to 16383.75 (0xFFFF) in steps of 0.25; never negative.
///
/// ```
/// assert_eq!(smc_format::fpe2_to_rpm(0x1771), 1500.25);
/// assert_eq!(smc_format::fpe2_to_rpm(0xffff), 16383.75);
/// ```
#[inline]
pub fn fpe2_to_rpm(raw: u16) -> f32 {
    // SAFETY: pure function of a number.
    unsafe { ffi::smc_fpe2_to_rpm(raw) }
}

// The examples of the crate's page run with the documentation tests.
#[cfg(doctest)]
#[doc = include_str!("../../docs/rust.md")]
pub struct RustPageExamples;
