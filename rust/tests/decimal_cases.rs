// SPDX-License-Identifier: MIT
// The checkout's table of decimal encodings, which every layer runs: each
// line a type, an order, a text, the library's result and the bytes stored,
// which the crate's decimal encoders must give byte for byte.

use smc_format::{ByteOrder, Error, Type};
use std::path::Path;

fn hex_bytes(text: &str) -> Vec<u8> {
    assert!(text.len() % 2 == 0, "bytes {:?}", text);
    (0..text.len())
        .step_by(2)
        .map(|at| u8::from_str_radix(&text[at..at + 2], 16).expect("hexadecimal bytes"))
        .collect()
}

#[test]
fn the_shared_decimal_cases_encode_as_the_table_says() {
    let path = Path::new(env!("CARGO_MANIFEST_DIR")).join("../tests/encode_decimal_cases.txt");
    let table = match std::fs::read_to_string(&path) {
        Ok(table) => table,
        Err(error) if error.kind() == std::io::ErrorKind::NotFound => {
            eprintln!("skipped: no {} (the crate stands outside a checkout)", path.display());
            return;
        }
        Err(error) => panic!("{}: {}", path.display(), error),
    };
    let mut checked = 0;
    for (index, line) in table.lines().enumerate() {
        if line.is_empty() || line.starts_with('#') {
            continue;
        }
        let fields: Vec<&str> = line.split('\t').collect();
        let number = index + 1;
        assert_eq!(fields.len(), 5, "line {}: {:?}", number, line);
        let value_type: Type = fields[0].parse().expect("a type");
        let order = match fields[1] {
            "type" => None,
            "msb" => Some(ByteOrder::MsbFirst),
            "lsb" => Some(ByteOrder::LsbFirst),
            other => panic!("line {}: order {:?}", number, other),
        };
        let (text, result) = (fields[2], fields[3]);
        let (plain, clamped) = match order {
            None => (value_type.encode_decimal(text), value_type.encode_decimal_clamped(text)),
            Some(order) => (
                value_type.encode_decimal_with_order(text, order),
                value_type.encode_decimal_clamped_with_order(text, order),
            ),
        };
        let got = (plain.map(|bytes| bytes.to_vec()), clamped.map(|bytes| bytes.to_vec()));
        let expected: (Result<Vec<u8>, Error>, Result<Vec<u8>, Error>) = match result {
            "EXACT" | "ROUNDED" => (Ok(hex_bytes(fields[4])), Ok(hex_bytes(fields[4]))),
            "CLAMPED" => (Err(Error::OutOfRange { value_type }), Ok(hex_bytes(fields[4]))),
            "NOT_A_NUMBER" => (Err(Error::NotANumber), Err(Error::NotANumber)),
            "BAD_TEXT" => (Err(Error::NotADecimal), Err(Error::NotADecimal)),
            other => panic!("line {}: result {:?}", number, other),
        };
        assert!(
            got == expected,
            "line {}: {:?} {:?} {:?}: {:02x?}, {:02x?} (clamped); the table says {} {}",
            number,
            value_type,
            order,
            text,
            got.0,
            got.1,
            result,
            fields[4]
        );
        checked += 1;
    }
    assert!(checked > 0, "{} has no cases", path.display());
}
