"""Runs pytest for CTest: a run that collects no test (pytest's exit 5) fails, never passes."""

import sys

import pytest

NO_TESTS_COLLECTED = 5

if __name__ == "__main__":
    status = pytest.main(sys.argv[1:])
    if status == NO_TESTS_COLLECTED:
        print("pytest collected no test: the suite is missing or was deselected")
        status = 1
    sys.exit(int(status))
