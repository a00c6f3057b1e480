# SPDX-License-Identifier: MIT
"""The package as users meet it: the conversions of assembled raw values,
the examples in its docstrings, its type hints and its version."""

import ast
import doctest
import importlib.metadata
import pathlib
import re
from fractions import Fraction

import pytest

import smc_format
from oracle import fixed_value
from smc_format import ValueType, fpe2_to_rpm, sp78_to_celsius

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.mark.parametrize("function, code", [(sp78_to_celsius, "sp78"), (fpe2_to_rpm, "fpe2")])
def test_named_conversions_of_every_raw_value(function, code):
    expected = [fixed_value(code, raw) for raw in range(1 << 16)]
    values = [function(raw) for raw in range(1 << 16)]
    assert [v.as_integer_ratio() for v in values] == [(f.numerator, f.denominator) for f in expected]


@pytest.mark.parametrize("raw", [-1, 65536, 2**64, -(2**70)])
def test_named_conversions_refuse_more_than_16_bits(raw):
    for function in (sp78_to_celsius, fpe2_to_rpm):
        with pytest.raises(OverflowError, match=rf"^raw value {raw} is not 16 bits \(0 to 65535\)$"):
            function(raw)


@pytest.mark.parametrize("raw", [1.0, "0x1E80", None, Fraction(1)])
def test_named_conversions_take_integers_only(raw):
    for function in (sp78_to_celsius, fpe2_to_rpm):
        with pytest.raises(TypeError):
            function(raw)


def test_named_conversions_take_numpy_integers():
    numpy = pytest.importorskip("numpy")
    assert sp78_to_celsius(numpy.uint16(0x1E80)) == 30.5
    assert fpe2_to_rpm(numpy.int64(0x1F40)) == 2000.0


def documented_objects():
    yield smc_format
    yield ValueType
    for name in ("decode", "encode", "decode_many", "sp78_to_celsius", "fpe2_to_rpm"):
        yield getattr(smc_format, name)
    for name, member in vars(ValueType).items():
        if not name.startswith("_") and not name.isupper():
            yield member


def test_every_public_name_has_a_docstring_with_an_example_that_holds():
    finder = doctest.DocTestFinder(recurse=False)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    names = {name: getattr(smc_format, name) for name in smc_format.__all__}
    examples = 0
    for item in documented_objects():
        doc = getattr(item, "__doc__", None) or ""
        assert ">>> " in doc, f"{item!r} has no example"
        for test in finder.find(doc, name=repr(item), globs=dict(names)):
            examples += len(test.examples)
            runner.run(test)
    assert runner.failures == 0
    assert examples > 0


def stub_names():
    tree = ast.parse((pathlib.Path(smc_format.__file__).parent / "_smc_format.pyi").read_text())
    functions, constants, members = set(), set(), set()
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            functions.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            constants.add(node.target.id)
        elif isinstance(node, ast.ClassDef) and node.name == "ValueType":
            for item in node.body:
                if isinstance(item, ast.AnnAssign):
                    constants.add("ValueType." + item.target.id)
                elif isinstance(item, ast.FunctionDef) and not item.name.startswith("__"):
                    members.add(item.name)
    return functions, constants, members


def test_the_type_hints_name_what_the_module_has():
    package = pathlib.Path(smc_format.__file__).parent
    assert (package / "py.typed").exists()
    functions, constants, members = stub_names()
    assert functions == {"decode", "encode", "decode_many", "sp78_to_celsius", "fpe2_to_rpm"}
    runtime_constants = {"ValueType." + t.name for t in smc_format.VALUE_TYPES}
    assert constants == runtime_constants | {"__version__", "VALUE_TYPES"}
    runtime_members = {name for name in vars(ValueType) if not name.startswith("_") and not name.isupper()}
    assert members == runtime_members


def test_the_version_is_the_library_version():
    header = (ROOT / "smc/include/smc_format.h").read_text()
    version = re.search(r'^#define SMC_FORMAT_VERSION "([0-9.]+)"$', header, re.MULTILINE).group(1)
    assert smc_format.__version__ == version
    try:
        installed = importlib.metadata.version("smc-format")
    except importlib.metadata.PackageNotFoundError:
        pytest.skip("not installed as a distribution (the build tree's package)")
    assert installed == version


def test_the_examples_of_the_python_page_hold():
    page = (ROOT / "docs/python.md").read_text()
    blocks = [block for block in re.findall(r"```python\n(.*?)```", page, re.DOTALL) if ">>> " in block]
    assert blocks
    # One session for the whole page, as a reader would type it.
    test = doctest.DocTestParser().get_doctest("\n".join(blocks), {}, "docs/python.md", None, 0)
    runner = doctest.DocTestRunner()
    runner.run(test)
    assert runner.failures == 0


def test_the_stub_agrees_with_the_module_as_mypy_checks_it():
    pytest.importorskip("mypy")
    import subprocess
    import sys

    result = subprocess.run([sys.executable, "-m", "mypy.stubtest", "smc_format"], capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr
