// SPDX-License-Identifier: MIT
// bench CASE COUNT: runs CASE COUNT times and prints a checksum of the
// results, so that none is optimized away. Every case reads its inputs from
// the same small tables, made before the loop, so that a run with COUNT 0
// costs what any other does but the loop: the difference of two runs'
// instructions over COUNT is the case's cost. Each case has a "c-" twin that
// does the same work with the C function called directly.
//
//   cargo build --release --example bench
//   valgrind --tool=callgrind target/release/examples/bench decode 100000

#[path = "../src/ffi.rs"]
mod ffi;

use smc_format::{ByteOrder, Type};

// 4096 entries of each input, indexed by the iteration modulo 4096.
const MASK: usize = 4095;
const MILLION: usize = 1_000_000;

struct Tables {
    // Four bytes a value: flt values of -100 to about 134, whose first two
    // serve as two-byte values.
    bytes: Vec<[u8; 4]>,
    values: Vec<f64>,
    raws: Vec<u16>,
}

fn tables() -> Tables {
    let mut state: u32 = 0x1234_5678;
    let mut next = move || {
        state = state.wrapping_mul(1_103_515_245).wrapping_add(12345);
        state >> 8
    };
    let raws: Vec<u16> = (0..=MASK).map(|_| next() as u16).collect();
    let values: Vec<f64> = (0..=MASK).map(|_| f64::from(next() % 60000) / 256.0 - 100.0).collect();
    let bytes = values.iter().map(|&value| (value as f32).to_le_bytes()).collect();
    Tables { bytes, values, raws }
}

// COUNT runs of `body` with the iteration's index into the tables.
#[inline(always)]
fn run(count: usize, mut body: impl FnMut(usize)) {
    for i in 0..count {
        body(i & MASK);
    }
}

fn main() {
    let arguments: Vec<String> = std::env::args().collect();
    let count = match (arguments.len(), arguments.get(2).map(|count| count.parse::<usize>())) {
        (3, Some(Ok(count))) => count,
        _ => {
            eprintln!("usage: bench CASE COUNT");
            std::process::exit(2);
        }
    };
    let name = arguments[1].as_str();
    let tables = tables();
    let (bytes, values, raws) = (&tables.bytes, &tables.values, &tables.raws);
    let mut sum = 0.0f64;
    let mut folded = 0u64;
    let mut fold = |encoded: &[u8]| {
        for &byte in encoded {
            folded = folded.wrapping_mul(31).wrapping_add(u64::from(byte));
        }
    };
    let c_decode = |value_type: u32, order: u32, bytes: &[u8]| {
        let mut value = 0.0;
        let (pointer, size) = (bytes.as_ptr(), bytes.len());
        // The function the crate calls for each: with an order, or without.
        let result = unsafe {
            if order == ffi::BYTE_ORDER_OF_TYPE {
                ffi::smc_value_decode(value_type, pointer, size, &mut value)
            } else {
                ffi::smc_value_decode_ordered(value_type, order, pointer, size, &mut value)
            }
        };
        if result == ffi::DECODE_OK {
            value
        } else {
            0.0
        }
    };
    let (sp78, flt, ui16) = (Type::SP78, Type::FLT, Type::UI16);
    let (c_sp78, c_flt, c_ui16) =
        (0x178, u32::from_be_bytes(*b"flt "), u32::from_be_bytes(*b"ui16"));
    match name {
        "decode" => run(count, |i| sum += sp78.decode(&bytes[i][..2]).unwrap_or(0.0)),
        "c-decode" => {
            run(count, |i| sum += c_decode(c_sp78, ffi::BYTE_ORDER_OF_TYPE, &bytes[i][..2]))
        }
        "decode-flt" => run(count, |i| sum += flt.decode(&bytes[i]).unwrap_or(0.0)),
        "c-decode-flt" => {
            run(count, |i| sum += c_decode(c_flt, ffi::BYTE_ORDER_OF_TYPE, &bytes[i]))
        }
        "decode-lsb" => run(count, |i| {
            sum += ui16.decode_with_order(&bytes[i][..2], ByteOrder::LsbFirst).unwrap_or(0.0)
        }),
        "c-decode-lsb" => {
            run(count, |i| sum += c_decode(c_ui16, ffi::BYTE_ORDER_LSB_FIRST, &bytes[i][..2]))
        }
        "sp78" => run(count, |i| sum += f64::from(smc_format::sp78_to_celsius(raws[i]))),
        "c-sp78" => run(count, |i| sum += f64::from(unsafe { ffi::smc_sp78_to_celsius(raws[i]) })),
        "encode" | "encode-flt" => {
            let value_type = if name == "encode" { sp78 } else { flt };
            run(count, |i| {
                if let Ok(encoded) = value_type.encode(values[i]) {
                    fold(&encoded);
                }
            })
        }
        "c-encode" | "c-encode-flt" => {
            let (value_type, size) = if name == "c-encode" { (c_sp78, 2) } else { (c_flt, 4) };
            run(count, |i| {
                let mut encoded = [0u8; 4];
                let result = unsafe {
                    ffi::smc_value_encode(value_type, values[i], encoded.as_mut_ptr(), size)
                };
                if result == ffi::ENCODE_EXACT || result == ffi::ENCODE_ROUNDED {
                    fold(&encoded[..size]);
                }
            })
        }
        // The batch decoder: COUNT times a million values.
        "decode-many" | "c-decode-many" => {
            let many_raws: Vec<u16> = (0..MILLION).map(|i| i as u16).collect();
            let mut many_values = vec![0.0f32; MILLION];
            for _ in 0..count {
                if name == "decode-many" {
                    sp78.decode_many(&many_raws, &mut many_values).unwrap();
                } else {
                    unsafe {
                        ffi::smc_fixed_decode_many(
                            c_sp78,
                            many_raws.as_ptr(),
                            many_values.as_mut_ptr(),
                            MILLION,
                        )
                    };
                }
                sum += f64::from(many_values[count]);
            }
        }
        // The batch decoders over bytes: COUNT times a million sp78 values
        // to f32, or a million ioft values to f64.
        "decode-many-bytes" | "c-decode-many-bytes" => {
            let many_bytes: Vec<u8> = (0..MILLION).flat_map(|i| (i as u16).to_be_bytes()).collect();
            let mut many_values = vec![0.0f32; MILLION];
            for _ in 0..count {
                if name == "decode-many-bytes" {
                    sp78.decode_many_from_bytes(&many_bytes, &mut many_values).unwrap();
                } else {
                    unsafe {
                        ffi::smc_value_decode_many_float(
                            c_sp78,
                            ffi::BYTE_ORDER_OF_TYPE,
                            many_bytes.as_ptr(),
                            MILLION,
                            many_values.as_mut_ptr(),
                        )
                    };
                }
                sum += f64::from(many_values[count]);
            }
        }
        "decode-many-ioft" | "c-decode-many-ioft" => {
            let many_bytes: Vec<u8> =
                (0..MILLION).flat_map(|i| ((i as i64 - 500_000) * 40503).to_le_bytes()).collect();
            let mut many_values = vec![0.0f64; MILLION];
            let c_ioft = u32::from_be_bytes(*b"ioft");
            for _ in 0..count {
                if name == "decode-many-ioft" {
                    Type::IOFT.decode_many_from_bytes(&many_bytes, &mut many_values).unwrap();
                } else {
                    unsafe {
                        ffi::smc_value_decode_many_double(
                            c_ioft,
                            ffi::BYTE_ORDER_OF_TYPE,
                            many_bytes.as_ptr(),
                            MILLION,
                            many_values.as_mut_ptr(),
                        )
                    };
                }
                sum += many_values[count];
            }
        }
        _ => {
            eprintln!("bench: no case {}", name);
            std::process::exit(2);
        }
    }
    println!("{} {}", sum, folded);
}
