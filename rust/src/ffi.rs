// SPDX-License-Identifier: MIT
// The C library's functions the crate calls, as smc_format.h declares them.
// Its enumerations are 32 bits wide under every compiler option. The crate
// calls some of them; its tests call the rest, as the oracle they compare
// the crate with.
#![allow(dead_code)]

use std::os::raw::{c_char, c_int};

pub type ValueType = u32;
pub type FixedFormat = u32;
pub type ByteOrder = u32;
pub type DecodeResult = c_int;
pub type EncodeResult = c_int;

pub const BYTE_ORDER_OF_TYPE: ByteOrder = 0;
pub const BYTE_ORDER_MSB_FIRST: ByteOrder = 1;
pub const BYTE_ORDER_LSB_FIRST: ByteOrder = 2;

pub const DECODE_OK: DecodeResult = 0;
pub const DECODE_BAD_TYPE: DecodeResult = 1;
pub const DECODE_BAD_SIZE: DecodeResult = 2;
pub const DECODE_BAD_ORDER: DecodeResult = 3;

pub const ENCODE_EXACT: EncodeResult = 0;
pub const ENCODE_ROUNDED: EncodeResult = 1;
pub const ENCODE_CLAMPED: EncodeResult = 2;
pub const ENCODE_NOT_A_NUMBER: EncodeResult = 3;
pub const ENCODE_BAD_FORMAT: EncodeResult = 4;
pub const ENCODE_BAD_SIZE: EncodeResult = 5;
pub const ENCODE_BAD_ORDER: EncodeResult = 6;
pub const ENCODE_BAD_TEXT: EncodeResult = 7;

pub const VALUE_MAX_SIZE: usize = 8;

extern "C" {
    pub fn smc_sp78_to_celsius(raw: u16) -> f32;
    pub fn smc_fpe2_to_rpm(raw: u16) -> f32;
    pub fn smc_fixed_format_parse(code: *const c_char, format: *mut FixedFormat) -> c_int;
    pub fn smc_fixed_decode(format: FixedFormat, raw: u16) -> f32;
    pub fn smc_fixed_encode(format: FixedFormat, value: f64, raw: *mut u16) -> EncodeResult;
    pub fn smc_fixed_decode_many(
        format: FixedFormat,
        raw: *const u16,
        values: *mut f32,
        count: usize,
    ) -> c_int;

    pub fn smc_value_type_parse(code: *const c_char, value_type: *mut ValueType) -> c_int;
    pub fn smc_value_type_from_fourcc(code: u32, value_type: *mut ValueType) -> c_int;
    pub fn smc_value_type_size(value_type: ValueType) -> usize;
    pub fn smc_value_type_code(value_type: ValueType) -> *const c_char;
    pub fn smc_value_type_at(index: usize) -> ValueType;
    pub fn smc_value_type_is_signed(value_type: ValueType) -> c_int;
    pub fn smc_value_type_range(
        value_type: ValueType,
        lowest: *mut f64,
        highest: *mut f64,
    ) -> c_int;
    pub fn smc_value_type_resolution(value_type: ValueType) -> f64;
    pub fn smc_value_type_byte_order(value_type: ValueType) -> ByteOrder;
    pub fn smc_value_type_fraction_bits(value_type: ValueType) -> std::os::raw::c_uint;
    pub fn smc_value_type_is_fixed_point(value_type: ValueType) -> c_int;

    pub fn smc_value_decode(
        value_type: ValueType,
        bytes: *const u8,
        size: usize,
        value: *mut f64,
    ) -> DecodeResult;
    pub fn smc_value_decode_ordered(
        value_type: ValueType,
        order: ByteOrder,
        bytes: *const u8,
        size: usize,
        value: *mut f64,
    ) -> DecodeResult;
    pub fn smc_value_encode(
        value_type: ValueType,
        value: f64,
        bytes: *mut u8,
        size: usize,
    ) -> EncodeResult;
    pub fn smc_value_encode_ordered(
        value_type: ValueType,
        order: ByteOrder,
        value: f64,
        bytes: *mut u8,
        size: usize,
    ) -> EncodeResult;
    pub fn smc_value_decode_many_float(
        value_type: ValueType,
        order: ByteOrder,
        bytes: *const u8,
        count: usize,
        values: *mut f32,
    ) -> c_int;
    pub fn smc_value_decode_many_double(
        value_type: ValueType,
        order: ByteOrder,
        bytes: *const u8,
        count: usize,
        values: *mut f64,
    ) -> c_int;
    pub fn smc_value_encode_decimal(
        value_type: ValueType,
        order: ByteOrder,
        text: *const c_char,
        length: usize,
        bytes: *mut u8,
        size: usize,
    ) -> EncodeResult;
}
