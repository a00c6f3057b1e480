// SPDX-License-Identifier: MIT
// libFuzzer target for the crate's readers of outside input: type codes as
// text and as the 32-bit codes of key information, the bytes of a value in
// every type and order, raw values for the batch decode, and bytes for the
// batch decoders over bytes, and text for the decimal encoder. Besides
// crashes it checks what must hold for any input: a code found reads back
// as itself, the wrong number of bytes is BadSize, a value decoded encodes
// back to its bytes wherever the type holds it exactly (from an f64 and
// from its decimal text), and the batch decoders give what decode gives.

#![no_main]

use smc_format::{ByteOrder, Error, Type};

const ORDERS: [ByteOrder; 2] = [ByteOrder::MsbFirst, ByteOrder::LsbFirst];

fn check(holds: bool, what: &str, data: &[u8]) {
    if !holds {
        eprintln!("fuzz_rust_readers: {} for {:02x?}", what, data);
        std::process::abort();
    }
}

fn check_code(data: &[u8]) {
    if let Ok(text) = std::str::from_utf8(data) {
        if let Ok(value_type) = text.parse::<Type>() {
            check(value_type.code().trim_end() == text.trim_end(), "a code reads back", data);
            check(text.len() <= 4, "a code is four characters at most", data);
        }
    }
    if data.len() >= 4 {
        let fourcc = u32::from_be_bytes([data[0], data[1], data[2], data[3]]);
        if let Ok(value_type) = Type::from_fourcc(fourcc) {
            check(value_type.fourcc() == fourcc, "a fourcc reads back", data);
        }
    }
}

// Whether `value`, decoded from bytes of `value_type`, must encode back to
// the same bytes: not a flt NaN, not a flag beyond 0 and 1 (which encode
// within 0..1), not an ioft that decoding rounded (2^37 and beyond).
fn round_trips(value_type: Type, value: f64) -> bool {
    if value_type == Type::FLAG {
        return value <= 1.0;
    }
    if value_type == Type::IOFT {
        return value.abs() < 137_438_953_472.0;
    }
    !value.is_nan()
}

fn check_bytes(value_type: Type, data: &[u8]) {
    for order in ORDERS {
        let decoded = value_type.decode_with_order(data, order);
        if data.len() != value_type.size() {
            let bad_size = Error::BadSize { expected: value_type.size(), actual: data.len() };
            check(decoded == Err(bad_size), "a wrong size is BadSize", data);
            continue;
        }
        let value = match decoded {
            Ok(value) => value,
            Err(_) => return check(false, "the right size decodes", data),
        };
        if order == value_type.byte_order() {
            let plain = value_type.decode(data).map(f64::to_bits);
            check(plain == Ok(value.to_bits()), "the type's own order is its order", data);
        }
        if round_trips(value_type, value) {
            let encoded = value_type.encode_with_order(value, order);
            check(encoded.as_deref() == Ok(data), "a decoded value encodes back", data);
            // The shortest text that reads back as the f64 lies within half
            // its last place, far nearer than any of the type's ties.
            let text = value.to_string();
            let encoded = value_type.encode_decimal_with_order(&text, order);
            check(encoded.as_deref() == Ok(data), "a decoded value's text encodes back", data);
        }
    }
}

fn check_many(value_type: Type, data: &[u8]) {
    let raw: Vec<u16> = data.chunks_exact(2).map(|b| u16::from_be_bytes([b[0], b[1]])).collect();
    let many = value_type.decode_many_to_vec(&raw);
    if !value_type.is_fixed_point() {
        return check(many == Err(Error::NotFixedPoint { value_type }), "NotFixedPoint", data);
    }
    let many = many.unwrap_or_default();
    check(many.len() == raw.len(), "one value a raw value", data);
    for (value, raw) in many.iter().zip(&raw) {
        let single = value_type.decode(&raw.to_be_bytes()).map(f64::to_bits);
        check(single == Ok(f64::from(*value).to_bits()), "the batch decode decodes", data);
    }
}

fn check_many_bytes(value_type: Type, data: &[u8]) {
    let size = value_type.size();
    let whole = data.len() - data.len() % size;
    for order in ORDERS {
        let wide = value_type.decode_many_from_bytes_with_order_to_vec::<f64>(data, order);
        let narrow = value_type.decode_many_from_bytes_with_order_to_vec::<f32>(data, order);
        if whole != data.len() {
            let bad_size = Err(Error::BadSize { expected: whole, actual: data.len() });
            check(wide == bad_size, "a partial value is BadSize", data);
            continue;
        }
        let wide = wide.unwrap_or_default();
        check(wide.len() * size == data.len(), "one value a type's bytes", data);
        check(narrow.is_ok() == value_type.fits_f32(), "f32 where it holds the type", data);
        let narrow = narrow.unwrap_or_default();
        for (i, value) in data.chunks_exact(size).enumerate() {
            let single = value_type.decode_with_order(value, order).map(f64::to_bits);
            check(single == Ok(wide[i].to_bits()), "the f64 batch decodes", data);
            if let Some(&narrowed) = narrow.get(i) {
                let same =
                    f64::from(narrowed) == wide[i] || (narrowed.is_nan() && wide[i].is_nan());
                check(same, "the f32 batch decodes", data);
            }
        }
    }
}

fn check_decimal(value_type: Type, data: &[u8]) {
    if let Ok(text) = std::str::from_utf8(data) {
        let encoded = value_type.encode_decimal_clamped(text);
        let stored = encoded.map(|bytes| bytes.len() == value_type.size());
        let refused = matches!(encoded, Err(Error::NotADecimal) | Err(Error::NotANumber));
        check(stored == Ok(true) || refused, "a decimal stores the type's bytes", data);
    }
}

/// # Safety
/// libFuzzer passes `size` readable bytes at `data` (or a null `data` with
/// no bytes).
#[no_mangle]
pub unsafe extern "C" fn LLVMFuzzerTestOneInput(data: *const u8, size: usize) -> i32 {
    let data = if size == 0 { &[][..] } else { std::slice::from_raw_parts(data, size) };
    check_code(data);
    // The first byte picks a type for the rest.
    if let Some((&pick, rest)) = data.split_first() {
        let value_type = Type::all().nth(usize::from(pick) % 40).unwrap_or(Type::SP78);
        check_bytes(value_type, rest);
        check_many(value_type, rest);
        check_many_bytes(value_type, rest);
        check_decimal(value_type, rest);
    }
    0
}
