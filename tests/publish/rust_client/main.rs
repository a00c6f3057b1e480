// SPDX-License-Identifier: MIT
// A crate of its own that depends on smc_format by version, as a registry
// serves it: a temperature and a fan speed read, a fan target written.

use smc_format::Type;

fn main() -> Result<(), smc_format::Error> {
    let sp78: Type = "sp78".parse()?;
    let celsius = sp78.decode(&[0x1e, 0x80])?;
    let rpm = Type::FPE2.decode(&[0x1f, 0x40])?;
    let target = Type::FLT.encode(3000.0)?;
    let bytes: Vec<String> = target.as_ref().iter().map(|byte| format!("{:02x}", byte)).collect();
    println!("{} °C, {} RPM, target {}", celsius, rpm, bytes.join(" "));
    Ok(())
}
