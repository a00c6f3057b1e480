// SPDX-License-Identifier: MIT
// The crate's own surface: finding types, their facts, the errors and what
// they say, the encoded bytes, the batch decode's checks, and known answers
// that do not come from the library.

use smc_format::{ByteOrder, Error, Type};
use std::collections::HashSet;

const CONSTANTS: [(Type, &str); 40] = [
    (Type::FP1F, "fp1f"),
    (Type::FP2E, "fp2e"),
    (Type::FP3D, "fp3d"),
    (Type::FP4C, "fp4c"),
    (Type::FP5B, "fp5b"),
    (Type::FP6A, "fp6a"),
    (Type::FP79, "fp79"),
    (Type::FP88, "fp88"),
    (Type::FP97, "fp97"),
    (Type::FPA6, "fpa6"),
    (Type::FPB5, "fpb5"),
    (Type::FPC4, "fpc4"),
    (Type::FPD3, "fpd3"),
    (Type::FPE2, "fpe2"),
    (Type::FPF1, "fpf1"),
    (Type::SP0F, "sp0f"),
    (Type::SP1E, "sp1e"),
    (Type::SP2D, "sp2d"),
    (Type::SP3C, "sp3c"),
    (Type::SP4B, "sp4b"),
    (Type::SP5A, "sp5a"),
    (Type::SP69, "sp69"),
    (Type::SP78, "sp78"),
    (Type::SP87, "sp87"),
    (Type::SP96, "sp96"),
    (Type::SPA5, "spa5"),
    (Type::SPB4, "spb4"),
    (Type::SPC3, "spc3"),
    (Type::SPD2, "spd2"),
    (Type::SPE1, "spe1"),
    (Type::SPF0, "spf0"),
    (Type::UI8, "ui8 "),
    (Type::UI16, "ui16"),
    (Type::UI32, "ui32"),
    (Type::SI8, "si8 "),
    (Type::SI16, "si16"),
    (Type::SI32, "si32"),
    (Type::FLAG, "flag"),
    (Type::FLT, "flt "),
    (Type::IOFT, "ioft"),
];

#[test]
fn every_type_is_found_by_its_code_its_fourcc_and_its_constant() {
    let all: Vec<Type> = Type::all().collect();
    let constants: Vec<Type> = CONSTANTS.iter().map(|&(t, _)| t).collect();
    assert_eq!(all, constants, "the library's order");
    assert_eq!(all.iter().collect::<HashSet<_>>().len(), 40, "distinct, and hash apart");
    for (value_type, code) in CONSTANTS {
        assert_eq!(value_type.code(), code);
        assert_eq!(value_type.to_string(), code);
        assert_eq!(format!("{:?}", value_type), format!("Type({:?})", code));
        assert_eq!(code.parse(), Ok(value_type));
        assert_eq!(code.trim_end().parse(), Ok(value_type), "without its blanks");
        assert_eq!(Type::from_fourcc(value_type.fourcc()), Ok(value_type));
        assert_eq!(value_type.fourcc().to_be_bytes(), code.as_bytes());
    }
}

#[test]
fn anything_else_is_an_unknown_type() {
    let codes = [
        "",
        " ",
        "sp88",
        "SP78",
        "Flt ",
        "flt  ",
        " flt",
        "fl",
        "f",
        "sp7",
        "sp78 ",
        "spf1",
        "fp0g",
        "fpe2\0",
        "flt\0",
        "ui8\0",
        "\0",
        "ui 8",
        "€",
        "sp7\u{e9}",
    ];
    for code in codes {
        assert_eq!(code.parse::<Type>(), Err(Error::UnknownType), "{:?}", code);
    }
    for fourcc in [0, 0x666C_7400, 0x7569_3800, 0x2020_2020, u32::MAX, 0x5350_3738] {
        assert_eq!(Type::from_fourcc(fourcc), Err(Error::UnknownType), "{:#x}", fourcc);
    }
}

#[test]
fn type_facts() {
    struct Facts {
        value_type: Type,
        size: usize,
        signed: bool,
        fixed_point: bool,
        range: (f64, f64),
        resolution: Option<f64>,
        order: ByteOrder,
    }
    use ByteOrder::*;
    let largest_float = f64::from(f32::MAX);
    #[rustfmt::skip]
    let table = [
        Facts { value_type: Type::SP78, size: 2, signed: true, fixed_point: true, range: (-128.0, 127.99609375), resolution: Some(1.0 / 256.0), order: MsbFirst },
        Facts { value_type: Type::FPE2, size: 2, signed: false, fixed_point: true, range: (0.0, 16383.75), resolution: Some(0.25), order: MsbFirst },
        Facts { value_type: Type::SP0F, size: 2, signed: true, fixed_point: true, range: (-1.0, 1.0 - 1.0 / 32768.0), resolution: Some(1.0 / 32768.0), order: MsbFirst },
        Facts { value_type: Type::FLAG, size: 1, signed: false, fixed_point: false, range: (0.0, 1.0), resolution: Some(1.0), order: MsbFirst },
        Facts { value_type: Type::SI8, size: 1, signed: true, fixed_point: false, range: (-128.0, 127.0), resolution: Some(1.0), order: MsbFirst },
        Facts { value_type: Type::UI32, size: 4, signed: false, fixed_point: false, range: (0.0, 4294967295.0), resolution: Some(1.0), order: MsbFirst },
        Facts { value_type: Type::FLT, size: 4, signed: true, fixed_point: false, range: (-largest_float, largest_float), resolution: None, order: LsbFirst },
        Facts { value_type: Type::IOFT, size: 8, signed: true, fixed_point: false, range: (-140737488355328.0, 140737488355328.0 - 1.0 / 64.0), resolution: Some(1.0 / 65536.0), order: LsbFirst },
    ];
    for facts in table {
        let t = facts.value_type;
        assert_eq!(t.size(), facts.size, "{}", t);
        assert_eq!(t.is_signed(), facts.signed, "{}", t);
        assert_eq!(t.is_fixed_point(), facts.fixed_point, "{}", t);
        assert_eq!(t.range(), facts.range, "{}", t);
        assert_eq!(t.resolution(), facts.resolution, "{}", t);
        assert_eq!(t.byte_order(), facts.order, "{}", t);
    }
    assert_eq!(Type::all().filter(Type::is_fixed_point).count(), 31);
    assert_eq!(Type::all().filter(Type::is_signed).count(), 16 + 3 + 2);
}

// Answers worked out by hand, so that the crate and the library cannot agree
// on a wrong one: the two named conversions, both orders of an integer,
// rounding ties to even, a value that rounds onto an end (in range) or just
// past it (out), and flt's infinities.
#[test]
fn known_answers() {
    assert_eq!(smc_format::sp78_to_celsius(0x8000), -128.0);
    assert_eq!(smc_format::sp78_to_celsius(0x7fff), 127.996_09);
    assert_eq!(smc_format::fpe2_to_rpm(0x8000), 8192.0);

    let decoded = [
        (Type::SP78, ByteOrder::MsbFirst, &[0x1e, 0x80][..], 30.5),
        (Type::SP78, ByteOrder::LsbFirst, &[0x80, 0x1e][..], 30.5),
        (Type::SI16, ByteOrder::MsbFirst, &[0xff, 0xfe][..], -2.0),
        (Type::UI32, ByteOrder::LsbFirst, &[0x78, 0x56, 0x34, 0x12][..], 305419896.0),
        (Type::FLT, ByteOrder::MsbFirst, &[0x41, 0xf0, 0x00, 0x00][..], 30.0),
        (Type::IOFT, ByteOrder::LsbFirst, &[0, 0x80, 1, 0, 0, 0, 0, 0][..], 1.5),
        (Type::IOFT, ByteOrder::MsbFirst, &[0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0][..], -1.0),
    ];
    for (t, order, bytes, value) in decoded {
        assert_eq!(
            t.decode_with_order(bytes, order),
            Ok(value),
            "{} {:?} {:02x?}",
            t,
            order,
            bytes
        );
    }

    let step = 1.0 / 256.0;
    type Encoding = (Type, f64, Result<&'static [u8], Error>);
    let encoded: [Encoding; 12] = [
        (Type::SP78, 0.5 * step, Ok(&[0x00, 0x00])),
        (Type::SP78, 1.5 * step, Ok(&[0x00, 0x02])),
        (Type::SP78, -0.5 * step, Ok(&[0x00, 0x00])),
        (Type::SP78, 127.0 + 255.4 * step, Ok(&[0x7f, 0xff])),
        (Type::SP78, 127.0 + 255.5 * step, Err(Error::OutOfRange { value_type: Type::SP78 })),
        (Type::SP78, -128.0 - 0.5 * step, Ok(&[0x80, 0x00])),
        (Type::SP78, -128.0 - 0.6 * step, Err(Error::OutOfRange { value_type: Type::SP78 })),
        (Type::FPE2, -0.125, Ok(&[0x00, 0x00])),
        (Type::FPE2, f64::INFINITY, Err(Error::OutOfRange { value_type: Type::FPE2 })),
        (Type::FLAG, 2.0, Err(Error::OutOfRange { value_type: Type::FLAG })),
        (Type::FLT, f64::INFINITY, Ok(&[0x00, 0x00, 0x80, 0x7f])),
        (Type::UI8, f64::NAN, Err(Error::NotANumber)),
    ];
    for (t, value, expected) in encoded {
        let got = t.encode(value);
        assert_eq!(got.as_ref().map(AsRef::as_ref).map_err(|e| *e), expected, "{} {}", t, value);
    }
    assert_eq!(Type::SP78.encode_clamped(f64::NEG_INFINITY).unwrap().as_ref(), &[0x80, 0x00]);
    assert_eq!(Type::FLAG.encode_clamped(2.0).unwrap().as_ref(), &[0x01]);
    assert_eq!(Type::FLT.encode_clamped(f64::NAN), Err(Error::NotANumber));
}

#[test]
fn a_wrong_number_of_bytes_is_a_bad_size() {
    let bytes = [0u8; 9];
    for t in Type::all() {
        for length in (0..=bytes.len()).filter(|&n| n != t.size()) {
            let expected = Err(Error::BadSize { expected: t.size(), actual: length });
            assert_eq!(t.decode(&bytes[..length]), expected, "{} {}", t, length);
            for order in [ByteOrder::MsbFirst, ByteOrder::LsbFirst] {
                assert_eq!(t.decode_with_order(&bytes[..length], order), expected);
            }
        }
    }
}

#[test]
fn encoded_bytes_are_as_many_as_the_type_takes() {
    for t in Type::all() {
        let value = if t.range().1 >= 1.0 { 1.0 } else { 0.5 };
        let encoded = t.encode(value).unwrap();
        assert_eq!(encoded.len(), t.size(), "{}", t);
        assert_eq!(t.decode(&encoded), Ok(value), "{}", t);
        let copy = encoded;
        assert_eq!(copy, encoded);
    }
    assert_eq!(format!("{:?}", Type::FPE2.encode(2000.0).unwrap()), "Encoded([31, 64])");
    assert_ne!(Type::UI16.encode(1.0), Type::UI8.encode(1.0), "the length counts");
}

#[test]
fn the_batch_decode_checks_its_arguments() {
    let mut values = [7.0f32; 3];
    assert_eq!(
        Type::SP78.decode_many(&[0, 0], &mut values),
        Err(Error::BadSize { expected: 2, actual: 3 })
    );
    for t in Type::all().filter(|t| !t.is_fixed_point()) {
        assert_eq!(
            t.decode_many(&[1, 2, 3], &mut values),
            Err(Error::NotFixedPoint { value_type: t })
        );
        assert_eq!(t.decode_many_to_vec(&[]), Err(Error::NotFixedPoint { value_type: t }));
    }
    assert_eq!(values, [7.0; 3], "nothing written");
    assert_eq!(Type::SP78.decode_many(&[], &mut []), Ok(()));
    assert_eq!(Type::SP78.decode_many_to_vec(&[]), Ok(vec![]));
}

#[test]
fn the_batch_decoders_over_bytes_check_their_arguments() {
    let wide: Vec<Type> = Type::all().filter(|t| !t.fits_f32()).collect();
    assert_eq!(wide, [Type::UI32, Type::SI32, Type::IOFT]);
    fn needs_f64<T>(value_type: Type) -> Result<T, Error> {
        Err(Error::NeedsF64 { value_type })
    }
    fn bad_size<T>(expected: usize, actual: usize) -> Result<T, Error> {
        Err(Error::BadSize { expected, actual })
    }
    let mut narrow = [7.0f32; 2];
    let mut wide_values = [7.0f64; 2];
    // The float before the size, as the library checks them.
    for t in [Type::UI32, Type::IOFT] {
        assert_eq!(t.decode_many_from_bytes(&[0; 16], &mut narrow), needs_f64(t));
        assert_eq!(t.decode_many_from_bytes(&[0; 3], &mut narrow), needs_f64(t));
        assert_eq!(t.decode_many_from_bytes_to_vec::<f32>(&[]), needs_f64(t));
        assert_eq!(
            t.decode_many_from_bytes_with_order_to_vec::<f32>(&[0; 5], ByteOrder::LsbFirst),
            needs_f64(t)
        );
    }
    let cases: [(Type, usize, usize); 5] = [
        (Type::SP78, 3, 4),
        (Type::SP78, 6, 4),
        (Type::FLT, 4, 8),
        (Type::UI8, 0, 2),
        (Type::FLAG, 3, 2),
    ];
    for (t, given, expected) in cases {
        let bytes = vec![0u8; given];
        assert_eq!(t.decode_many_from_bytes(&bytes, &mut narrow), bad_size(expected, given));
        assert_eq!(
            t.decode_many_from_bytes_with_order(&bytes, ByteOrder::MsbFirst, &mut wide_values),
            bad_size(expected, given)
        );
    }
    assert_eq!((narrow, wide_values), ([7.0; 2], [7.0; 2]), "nothing written");
    // A partial value expects the bytes of the whole ones before it.
    assert_eq!(Type::IOFT.decode_many_from_bytes_to_vec::<f64>(&[0; 17]), bad_size(16, 17));
    assert_eq!(Type::FLT.decode_many_from_bytes_to_vec::<f32>(&[0; 3]), bad_size(0, 3));
    assert_eq!(Type::IOFT.decode_many_from_bytes_to_vec::<f64>(&[]), Ok(vec![]));
    assert_eq!(Type::UI32.decode_many_from_bytes(&[], &mut [0.0f64; 0]), Ok(()));
}

#[test]
fn errors_say_what_went_wrong() {
    let messages = [
        (Error::UnknownType, "unknown type code"),
        (Error::BadSize { expected: 4, actual: 2 }, "wrong size: 4 expected, got 2"),
        (
            Error::OutOfRange { value_type: Type::FPE2 },
            "value outside the range of fpe2, 0.0 to 16383.75",
        ),
        (
            Error::OutOfRange { value_type: Type::FLT },
            "value outside the range of flt, -3.4028234663852886e38 to 3.4028234663852886e38",
        ),
        (Error::NotANumber, "NaN has no value in this type"),
        (Error::NotADecimal, "the text is no decimal number"),
        (Error::NotFixedPoint { value_type: Type::UI8 }, "ui8 is no fixed-point format"),
        (
            Error::NeedsF64 { value_type: Type::IOFT },
            "ioft values need f64: f32 does not hold them all",
        ),
    ];
    for (error, message) in messages {
        assert_eq!(error.to_string(), message);
    }
    // An Error goes wherever a std::error::Error does.
    fn parse(code: &str) -> Result<Type, Box<dyn std::error::Error + Send + Sync>> {
        Ok(code.parse::<Type>()?)
    }
    assert_eq!(parse("sp88").unwrap_err().to_string(), "unknown type code");
}

#[test]
fn the_version_is_the_librarys() {
    let header = include_str!("../../smc/include/smc_format.h");
    let line = header
        .lines()
        .find(|line| line.starts_with("#define SMC_FORMAT_VERSION "))
        .expect("the header defines its version");
    assert_eq!(line, format!("#define SMC_FORMAT_VERSION \"{}\"", smc_format::VERSION));
}
