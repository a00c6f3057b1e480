# SPDX-License-Identifier: MIT
"""The Python fuzz target's starting inputs, replayed through its checks
(atheris is only needed to fuzz)."""

import pathlib
import sys

import pytest

FUZZ = pathlib.Path(__file__).resolve().parents[1] / "fuzz"
sys.path.insert(0, str(FUZZ))
import fuzz_python  # noqa: E402

CORPUS = sorted((FUZZ / "corpus/fuzz_python").iterdir())


@pytest.mark.parametrize("path", CORPUS, ids=lambda path: path.name)
def test_corpus_input(path):
    fuzz_python.check(path.read_bytes())
