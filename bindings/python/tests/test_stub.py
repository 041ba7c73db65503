"""The checked-in stub is what the generator makes of the module, and type checkers accept it."""

import difflib
import importlib.util
import os
import pathlib
import subprocess
import sys

import pytest

import cosim_settings as cs

PACKAGE_SOURCE = pathlib.Path(__file__).resolve().parents[1]
STUB = PACKAGE_SOURCE / "cosim_settings" / "__init__.pyi"
HAS_MYPY = importlib.util.find_spec("mypy") is not None

TYPED_USE = '''
import cosim_settings as cs

cs.load("setup.json")
names: list[str] = cs.get_participant_names()
kind: cs.ParticipantType = cs.get_participant_type(names[0])
setting: str | None = kind.setting
side: cs.InterfaceSide = cs.get_target_side("FSI", "Force")
variable: str = cs.get_variable_name("FSI", "Force", "One") + cs.get_variable_name("FSI", "Force", side)
steps: int = cs.get_number_of_steps()
cs.set("/Settings/EndTime", 2.5)
cs.set("/Settings/Names", ["a", "b"])
try:
    cs.get_end_time()
except cs.NotFoundError as error:
    text: str = error.text
'''


def test_the_stub_is_generated_from_the_module(tmp_path):
    sys.path.insert(0, str(PACKAGE_SOURCE / "tools"))
    try:
        import generate_stub
    finally:
        sys.path.pop(0)
    written, kept = generate_stub.stub(), STUB.read_text(encoding="utf-8")
    if written != kept:
        difference = difflib.unified_diff(kept.splitlines(keepends=True),
                                          written.splitlines(keepends=True), "kept", "written")
        pytest.fail("bindings/python/cosim_settings/__init__.pyi is stale; run: cmake --build "
                    "build/default --target regenerate\n" + "".join(difference), pytrace=False)


def test_the_stub_names_what_the_module_has():
    text = STUB.read_text(encoding="utf-8")
    public = {name for name in dir(cs) if not name.startswith("_")}
    for name in public:
        assert f"def {name}(" in text or f"class {name}(" in text, name


def run_mypy(*arguments):
    environment = dict(os.environ, MYPYPATH=os.environ.get("PYTHONPATH", ""))
    return subprocess.run([sys.executable, "-m", *arguments], capture_output=True, text=True,
                          env=environment, check=False)


@pytest.mark.skipif(not HAS_MYPY, reason="mypy is not installed (Debian: mypy)")
def test_stubtest_finds_the_stub_true_to_the_module():
    result = run_mypy("mypy.stubtest", "cosim_settings")
    assert result.returncode == 0, result.stdout + result.stderr


@pytest.mark.skipif(not HAS_MYPY, reason="mypy is not installed (Debian: mypy)")
def test_mypy_types_a_script_by_the_stub(tmp_path):
    script = tmp_path / "typed_use.py"
    script.write_text(TYPED_USE)
    result = run_mypy("mypy", "--strict", "--no-incremental", "--cache-dir", str(tmp_path / "cache"),
                      str(script))
    assert result.returncode == 0, result.stdout + result.stderr
