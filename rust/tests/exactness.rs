// SPDX-License-Identifier: MIT
// The crate against the C library it wraps, called directly: every raw value
// of every type of one or two bytes, a sample of the wider ones, in every
// order, and encoding at every tie and at the ends of each range. Any
// difference is a fault of the wrapper (a wrong order passed, a result
// misread, bytes lost).

#[path = "../src/ffi.rs"]
mod ffi;

use smc_format::{ByteOrder, Error, Type};
use std::os::raw::c_char;

// None is the type's own order.
const ORDERS: [Option<ByteOrder>; 3] = [None, Some(ByteOrder::MsbFirst), Some(ByteOrder::LsbFirst)];

fn c_order(order: Option<ByteOrder>) -> ffi::ByteOrder {
    match order {
        None => ffi::BYTE_ORDER_OF_TYPE,
        Some(ByteOrder::MsbFirst) => ffi::BYTE_ORDER_MSB_FIRST,
        Some(ByteOrder::LsbFirst) => ffi::BYTE_ORDER_LSB_FIRST,
    }
}

// The library's number for the type, found by the library from its code.
fn c_type(value_type: Type) -> ffi::ValueType {
    let mut code = [0u8; 5];
    code[..4].copy_from_slice(value_type.code().as_bytes());
    let mut found = 0;
    let parsed = unsafe { ffi::smc_value_type_parse(code.as_ptr().cast::<c_char>(), &mut found) };
    assert_eq!(parsed, 1, "the library knows no {:?}", value_type);
    found
}

fn c_decode(
    format: ffi::ValueType,
    order: Option<ByteOrder>,
    bytes: &[u8],
) -> (ffi::DecodeResult, f64) {
    let mut value = f64::from_bits(0x7ff8_dead_beef_0000);
    let result = unsafe {
        ffi::smc_value_decode_ordered(
            format,
            c_order(order),
            bytes.as_ptr(),
            bytes.len(),
            &mut value,
        )
    };
    (result, value)
}

fn rust_decode(value_type: Type, order: Option<ByteOrder>, bytes: &[u8]) -> Result<f64, Error> {
    match order {
        None => value_type.decode(bytes),
        Some(order) => value_type.decode_with_order(bytes, order),
    }
}

fn check_decode(value_type: Type, format: ffi::ValueType, order: Option<ByteOrder>, bytes: &[u8]) {
    let (result, expected) = c_decode(format, order, bytes);
    assert_eq!(result, ffi::DECODE_OK, "{:?} {:?} {:02x?}", value_type, order, bytes);
    let got = rust_decode(value_type, order, bytes);
    // Bit for bit: the sign of zero and a flt NaN's payload count.
    assert_eq!(
        got.map(f64::to_bits),
        Ok(expected.to_bits()),
        "{:?} {:?} {:02x?}",
        value_type,
        order,
        bytes
    );
}

fn types_of_size(size: usize) -> Vec<Type> {
    Type::all().filter(|t| t.size() == size).collect()
}

#[test]
fn every_value_of_one_and_two_bytes_decodes_as_in_c() {
    let one_byte = types_of_size(1);
    let two_bytes = types_of_size(2);
    // The 31 formats, ui16 and si16; ui8, si8 and flag.
    assert_eq!((one_byte.len(), two_bytes.len()), (3, 33));
    for &value_type in &one_byte {
        let format = c_type(value_type);
        for byte in 0..=u8::MAX {
            for order in ORDERS {
                check_decode(value_type, format, order, &[byte]);
            }
        }
    }
    for &value_type in &two_bytes {
        let format = c_type(value_type);
        for raw in 0..=u16::MAX {
            for order in ORDERS {
                check_decode(value_type, format, order, &raw.to_be_bytes());
            }
        }
    }
}

#[test]
fn every_raw_value_of_the_fixed_point_formats_decodes_as_in_c() {
    let raws: Vec<u16> = (0..=u16::MAX).collect();
    for value_type in Type::all().filter(Type::is_fixed_point) {
        let format = c_type(value_type);
        let many = value_type.decode_many_to_vec(&raws).unwrap();
        for (&raw, &value) in raws.iter().zip(&many) {
            let expected = unsafe { ffi::smc_fixed_decode(format, raw) };
            assert_eq!(value.to_bits(), expected.to_bits(), "{:?} {:#06x}", value_type, raw);
            let single = value_type.decode(&raw.to_be_bytes()).unwrap();
            assert_eq!(single.to_bits(), f64::from(expected).to_bits());
        }
    }
    for raw in raws {
        let celsius = unsafe { ffi::smc_sp78_to_celsius(raw) };
        let rpm = unsafe { ffi::smc_fpe2_to_rpm(raw) };
        assert_eq!(smc_format::sp78_to_celsius(raw).to_bits(), celsius.to_bits());
        assert_eq!(smc_format::fpe2_to_rpm(raw).to_bits(), rpm.to_bits());
    }
}

// A fixed sequence of 64-bit values (xorshift64*), the same on every run.
struct Sample(u64);

impl Iterator for Sample {
    type Item = u64;
    fn next(&mut self) -> Option<u64> {
        self.0 ^= self.0 >> 12;
        self.0 ^= self.0 << 25;
        self.0 ^= self.0 >> 27;
        Some(self.0.wrapping_mul(0x2545_f491_4f6c_dd1d))
    }
}

// Raw values of a type of `size` bytes worth a look, as the type's own
// bytes in either order: the ends, the sign bit and its neighbours, each
// single bit, flt's infinities and NaNs, ioft around 2^37 (where decoding
// starts to round), and a sample of the rest.
fn wide_raw_values(size: usize) -> Vec<u64> {
    let bits = 8 * size as u32;
    let mask = if bits == 64 { u64::MAX } else { (1 << bits) - 1 };
    let top = 1u64 << (bits - 1);
    let mut raws = vec![0, 1, mask, top, top - 1, top + 1, mask - 1];
    raws.extend((0..bits).map(|bit| 1u64 << bit));
    raws.extend([0x7f80_0000, 0xff80_0000, 0x7fc0_0000, 0xffc0_0001, 0x7f7f_ffff, 0x0000_0001]);
    for shift in [52u32, 53, 54] {
        let magnitude = 1u64 << shift;
        raws.extend([
            magnitude - 1,
            magnitude,
            magnitude + 1,
            magnitude + 0x8000,
            magnitude.wrapping_neg(),
        ]);
    }
    raws.extend(Sample(0x9e37_79b9_7f4a_7c15).take(20_000));
    raws.into_iter().map(|raw| raw & mask).collect()
}

#[test]
fn a_sample_of_the_wider_values_decodes_as_in_c() {
    for size in [4, 8] {
        let value_types = types_of_size(size);
        assert!(!value_types.is_empty());
        for raw in wide_raw_values(size) {
            let bytes = &raw.to_le_bytes()[..size];
            for &value_type in &value_types {
                for order in ORDERS {
                    check_decode(value_type, c_type(value_type), order, bytes);
                }
            }
        }
    }
}

// Every type's values as one batch of bytes in each order, decoded by the
// batch decoders over bytes, to f64 and (where it holds them) f32, against
// the library's values one at a time: all raw values of the short types, the
// sample of the wider ones. The f32 of a flt NaN keeps the bytes' bits.
#[test]
fn the_batch_decoders_over_bytes_decode_as_in_c() {
    for value_type in Type::all() {
        let size = value_type.size();
        let raws: Vec<u64> =
            if size <= 2 { (0..1u64 << (8 * size)).collect() } else { wide_raw_values(size) };
        let bytes: Vec<u8> =
            raws.iter().flat_map(|raw| raw.to_le_bytes()[..size].to_vec()).collect();
        let format = c_type(value_type);
        for order in ORDERS {
            let expected: Vec<f64> = bytes
                .chunks(size)
                .map(|value| match c_decode(format, order, value) {
                    (ffi::DECODE_OK, decoded) => decoded,
                    (result, _) => {
                        panic!("{:?} {:?} {:02x?}: result {}", value_type, order, value, result)
                    }
                })
                .collect();
            let wide: Vec<f64> = match order {
                None => value_type.decode_many_from_bytes_to_vec(&bytes),
                Some(order) => value_type.decode_many_from_bytes_with_order_to_vec(&bytes, order),
            }
            .unwrap();
            let mut narrow = vec![f32::from_bits(0x7fc0_dead); raws.len()];
            let narrowed = match order {
                None => value_type.decode_many_from_bytes(&bytes, &mut narrow),
                Some(order) => {
                    value_type.decode_many_from_bytes_with_order(&bytes, order, &mut narrow)
                }
            };
            assert_eq!(
                narrowed.is_ok(),
                value_type.fits_f32(),
                "{:?} {:?}: {:?}",
                value_type,
                order,
                narrowed
            );
            for (i, value) in bytes.chunks(size).enumerate() {
                let context = (value_type, order, value);
                assert_eq!(wide[i].to_bits(), expected[i].to_bits(), "{:02x?}", context);
                if narrowed.is_err() {
                    assert_eq!(narrow[i].to_bits(), 0x7fc0_dead, "{:02x?}: written", context);
                } else if expected[i].is_nan() {
                    let in_order = order.unwrap_or_else(|| value_type.byte_order());
                    let mut raw = [0u8; 4];
                    raw.copy_from_slice(value);
                    let bits = match in_order {
                        ByteOrder::MsbFirst => u32::from_be_bytes(raw),
                        ByteOrder::LsbFirst => u32::from_le_bytes(raw),
                    };
                    assert_eq!(narrow[i].to_bits(), bits, "{:02x?}", context);
                } else {
                    assert_eq!(
                        f64::from(narrow[i]).to_bits(),
                        expected[i].to_bits(),
                        "{:02x?}",
                        context
                    );
                }
            }
        }
    }
}

fn c_encode(
    format: ffi::ValueType,
    size: usize,
    order: Option<ByteOrder>,
    value: f64,
) -> (ffi::EncodeResult, [u8; 8]) {
    let mut bytes = [0u8; 8];
    let result = unsafe {
        ffi::smc_value_encode_ordered(format, c_order(order), value, bytes.as_mut_ptr(), size)
    };
    (result, bytes)
}

// The crate's encode and its clamping form give what the C library's result
// says: its bytes, OutOfRange for a clamped value (the bytes of the nearest
// end when clamping), NotANumber for NaN.
fn check_encode(value_type: Type, format: ffi::ValueType, order: Option<ByteOrder>, value: f64) {
    let size = value_type.size();
    let (result, bytes) = c_encode(format, size, order, value);
    let bytes = &bytes[..size];
    let (plain, clamped) = match order {
        None => (value_type.encode(value), value_type.encode_clamped(value)),
        Some(order) => (
            value_type.encode_with_order(value, order),
            value_type.encode_clamped_with_order(value, order),
        ),
    };
    let plain = plain.as_ref().map(AsRef::as_ref);
    let clamped = clamped.as_ref().map(AsRef::as_ref);
    let out_of_range = Error::OutOfRange { value_type };
    let expected = match result {
        ffi::ENCODE_EXACT | ffi::ENCODE_ROUNDED => (Ok(bytes), Ok(bytes)),
        ffi::ENCODE_CLAMPED => (Err(&out_of_range), Ok(bytes)),
        ffi::ENCODE_NOT_A_NUMBER => (Err(&Error::NotANumber), Err(&Error::NotANumber)),
        other => panic!("{:?} {:?} {:e}: the library says {}", value_type, order, value, other),
    };
    assert!(
        (plain, clamped) == expected,
        "{:?} {:?} {:e} ({:#x}): {:?}, {:?} (clamped), the library {:?}",
        value_type,
        order,
        value,
        value.to_bits(),
        plain,
        clamped,
        expected
    );
}

// The doubles on either side of `value` (the smallest steps a double takes).
fn neighbours(value: f64) -> [f64; 2] {
    if value == 0.0 {
        return [-f64::from_bits(1), f64::from_bits(1)];
    }
    let below = f64::from_bits(value.to_bits() - 1);
    let above = f64::from_bits(value.to_bits() + 1);
    if value > 0.0 {
        [below, above]
    } else {
        [above, below]
    }
}

// Values to encode around `value` of a type whose step there is `step`: the
// value, the ties on either side, and the doubles just off each tie.
fn around(value: f64, step: f64, values: &mut Vec<f64>) {
    values.push(value);
    for tie in [value - step / 2.0, value + step / 2.0] {
        values.push(tie);
        values.extend(neighbours(tie));
    }
}

// What every type is encoded from, whatever its range: zeros, the
// infinities, NaN, the largest finite doubles and the ends of flt's range.
fn common_values() -> Vec<f64> {
    let largest_float = f64::from(f32::MAX);
    let half_unit = largest_float - f64::from(f32::from_bits(f32::MAX.to_bits() - 1));
    let mut values = vec![0.0, -0.0, f64::INFINITY, f64::NEG_INFINITY, f64::NAN, -f64::NAN];
    values.extend([f64::MAX, f64::MIN, f64::MIN_POSITIVE, -f64::MIN_POSITIVE]);
    for sign in [1.0, -1.0] {
        around(sign * largest_float, sign * half_unit, &mut values);
        around(sign * (largest_float + half_unit / 2.0), 0.0, &mut values);
    }
    values
}

#[test]
fn encoding_agrees_with_c_at_every_tie_of_the_two_byte_types() {
    for value_type in types_of_size(2).into_iter().chain(types_of_size(1)) {
        let step = value_type.resolution().unwrap();
        let mut values = common_values();
        let raws: Vec<u16> =
            if value_type.size() == 1 { (0..=0xff).collect() } else { (0..=u16::MAX).collect() };
        for raw in raws {
            let bytes =
                if value_type.size() == 1 { vec![raw as u8] } else { raw.to_be_bytes().to_vec() };
            around(value_type.decode(&bytes).unwrap(), step, &mut values);
        }
        let (lowest, highest) = value_type.range();
        around(lowest - step, step, &mut values);
        around(highest + step, step, &mut values);
        let format = c_type(value_type);
        for value in values {
            for order in ORDERS {
                check_encode(value_type, format, order, value);
            }
        }
    }
}

#[test]
fn encoding_agrees_with_c_over_a_sample_of_the_wider_types() {
    for size in [4, 8] {
        for value_type in types_of_size(size) {
            let (lowest, highest) = value_type.range();
            let mut values = common_values();
            for raw in wide_raw_values(size) {
                let value = value_type.decode(&raw.to_le_bytes()[..size]).unwrap();
                if !value.is_finite() {
                    continue;
                }
                // flt's step is that of its float there: a unit in its last
                // place. The others step evenly.
                let step = match value_type.resolution() {
                    Some(step) => step,
                    None => {
                        let float = value as f32;
                        let next = f32::from_bits(float.to_bits() + 1);
                        f64::from(next) - value
                    }
                };
                around(value, step, &mut values);
            }
            for end in [lowest, highest] {
                let step = value_type.resolution().unwrap_or(0.0);
                around(end, step, &mut values);
                around(end, 2.0 * step, &mut values);
            }
            let format = c_type(value_type);
            for value in values {
                for order in ORDERS {
                    check_encode(value_type, format, order, value);
                }
            }
        }
    }
}
