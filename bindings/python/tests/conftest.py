"""Fixtures of the cosim_settings tests: the example set-ups, the command and a clean tree."""

import os
import pathlib
import subprocess

import pytest

import cosim_settings as cs

SOURCE_DIR = pathlib.Path(os.environ.get("VORN_TEST_SOURCE_DIR",
                                         pathlib.Path(__file__).resolve().parents[3]))
EXAMPLES = sorted((SOURCE_DIR / "examples").glob("*.json"))


@pytest.fixture(autouse=True)
def empty_tree():
    """Every test starts and ends with an empty settings tree: the tree is process-wide."""
    cs.clear()
    yield
    cs.clear()


@pytest.fixture(scope="session")
def command():
    """Runs cosim-settings with the given arguments; the path comes from CTest."""
    program = os.environ.get("COSIM_SETTINGS_COMMAND")
    if not program:
        pytest.skip("COSIM_SETTINGS_COMMAND is not set")

    def run(*arguments):
        return subprocess.run([program, *map(str, arguments)], capture_output=True, text=True,
                              check=False)

    return run


def pytest_configure(config):
    config.addinivalue_line("markers", "example: a test over one example set-up")
