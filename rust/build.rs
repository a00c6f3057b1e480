// SPDX-License-Identifier: MIT
// Compiles the C library's own sources into the crate, so that it needs no
// installed library: every C++ source in smc/. In the repository smc is a
// symbolic link to the library's directory beside the crate, which the
// published crate carries as files; where a checkout has no symbolic links
// (git on Windows without core.symlinks), it is a small file instead and the
// library is taken from ../smc.

use std::path::PathBuf;

fn main() {
    let manifest_dir = PathBuf::from(
        std::env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"),
    );
    let mut library_dir = manifest_dir.join("smc");
    if !library_dir.is_dir() {
        library_dir = manifest_dir.join("..").join("smc");
    }
    // A directory reruns the script when any file in it changes.
    println!("cargo:rerun-if-changed={}", library_dir.display());

    let mut sources: Vec<PathBuf> = std::fs::read_dir(&library_dir)
        .unwrap_or_else(|error| panic!("cannot read {}: {}", library_dir.display(), error))
        .map(|entry| entry.expect("a directory entry").path())
        .filter(|path| path.extension().map_or(false, |extension| extension == "cpp"))
        .collect();
    sources.sort();
    assert!(!sources.is_empty(), "no C++ source in {}", library_dir.display());

    let mut build = cc::Build::new();
    build
        .cpp(true)
        .files(&sources)
        .include(library_dir.join("include"))
        .warnings(true)
        // The library needs no C++ runtime: nothing to link but its own code.
        .cpp_link_stdlib(None);
    if build.get_compiler().is_like_msvc() {
        build.flag("/std:c++20");
    } else {
        build.flag("-std=c++20").flag("-Wpedantic");
    }
    build.compile("smc_format");
}
