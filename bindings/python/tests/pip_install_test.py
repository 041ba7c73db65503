"""Installs the package with pip into a fresh virtual environment and runs the suite there.

Usage: pip_install_test.py WORK_DIR PROJECT_VERSION [--first-on-path] [pytest arguments...]

pip builds with its default build isolation and without a package index, as a user without a
network does. The interpreter is the one running this script: the package folder is copied
into WORK_DIR first and installed from there, so that the build is shown to find the project
through VORN_COSIM_SOURCE_DIR. With --first-on-path the interpreter is the first python3 on
PATH where that is another one (a version manager's, say): `pip wheel` builds a wheel from the
package folder itself, which is checked entry by entry against its RECORD and then installed.
The environment sees the system's packages (pytest) but not PYTHONPATH; the suite runs where
pytest can be imported.
"""

import base64
import hashlib
import os
import pathlib
import shutil
import subprocess
import sys
import zipfile

PACKAGE_FILES = ["pyproject.toml", "backend", "cosim_settings"]
TESTS = pathlib.Path(__file__).resolve().parent
PACKAGE = TESTS.parent


def skip(reason):
    print(f"skipped: {reason}")
    return 0


def describe(python):
    """The interpreter's real path, version and whether its headers are there."""
    ask = ("import sys, sysconfig, os; print(os.path.realpath(sys.executable)); "
           "print(sys.version_info[0], sys.version_info[1]); "
           "print(os.path.exists(os.path.join(sysconfig.get_paths()['include'], 'Python.h')))")
    lines = subprocess.run([python, "-c", ask], capture_output=True, text=True,
                           check=True).stdout.split("\n")
    return lines[0], tuple(int(part) for part in lines[1].split()), lines[2] == "True"


def copy_package(work):
    copy = work / "package"
    copy.mkdir(parents=True)
    for name in PACKAGE_FILES:
        source = PACKAGE / name
        if source.is_dir():
            shutil.copytree(source, copy / name, ignore=shutil.ignore_patterns("__pycache__"))
        else:
            shutil.copy2(source, copy / name)
    return copy


def check_wheel(wheel_path, version):
    """Every entry is in RECORD with its hash and size, and the metadata names this version."""
    with zipfile.ZipFile(wheel_path) as wheel:
        names = wheel.namelist()
        dist_info = f"cosim_settings-{version}.dist-info"
        record = wheel.read(f"{dist_info}/RECORD").decode().splitlines()
        recorded = {}
        for line in record:
            path, digest, size = line.rsplit(",", 2)
            recorded[path] = (digest, size)
        assert sorted(recorded) == sorted(names), (sorted(recorded), sorted(names))
        for name in names:
            if name == f"{dist_info}/RECORD":
                continue
            data = wheel.read(name)
            digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=")
            assert recorded[name] == (f"sha256={digest.decode()}", str(len(data))), name
        metadata = wheel.read(f"{dist_info}/METADATA").decode()
        assert "Name: cosim_settings\n" in metadata and f"Version: {version}\n" in metadata
        assert any(name.startswith("cosim_settings/_native.") for name in names), names


def main():
    work = pathlib.Path(sys.argv[1])
    version = sys.argv[2]
    arguments = sys.argv[3:]
    first_on_path = arguments[:1] == ["--first-on-path"]
    if first_on_path:
        arguments = arguments[1:]
        interpreter = shutil.which("python3")
        if interpreter is None:
            return skip("no python3 on PATH")
        real, found_version, headers = describe(interpreter)
        if real == os.path.realpath(sys.executable):
            return skip(f"the first python3 on PATH is {real}, the interpreter already tested")
        if found_version < (3, 9):
            return skip(f"the first python3 on PATH, {real}, is older than 3.9")
        if not headers:
            return skip(f"the first python3 on PATH, {real}, has no headers (Python.h)")
        print(f"the first python3 on PATH: {real}")
    else:
        interpreter = sys.executable

    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    environment = dict(os.environ)
    environment.pop("PYTHONPATH", None)
    environment.pop("PIP_NO_BUILD_ISOLATION", None)
    venv = work / "venv"
    subprocess.run([interpreter, "-m", "venv", "--system-site-packages", str(venv)], check=True)
    python = str(venv / "bin" / "python")
    pip = [python, "-m", "pip", "--disable-pip-version-check"]
    if first_on_path:
        environment.pop("VORN_COSIM_SOURCE_DIR", None)
        wheels = work / "wheels"
        subprocess.run([*pip, "wheel", "--quiet", "--no-deps", "--no-index", "-w", str(wheels),
                        str(PACKAGE)], check=True, env=environment, cwd=work)
        (wheel,) = wheels.glob("*.whl")
        check_wheel(wheel, version)
        install_from = wheel
    else:
        environment["VORN_COSIM_SOURCE_DIR"] = str(PACKAGE.parents[1])
        install_from = copy_package(work)
    subprocess.run([*pip, "install", "--quiet", "--no-deps", "--no-index", str(install_from)],
                   check=True, env=environment, cwd=work)

    ask = ("import importlib.metadata, cosim_settings as cs\n"
           f"assert cs.__file__.startswith({str(venv)!r}), cs.__file__\n"
           f"assert importlib.metadata.version('cosim_settings') == {version!r}\n"
           f"assert cs.__version__ == {version!r}\n"
           f"cs.load({str(PACKAGE.parents[1] / 'examples' / 'fluid-structure.json')!r})\n"
           "assert cs.get_participant_names() == ['Fluid', 'Structure']\n")
    subprocess.run([python, "-c", ask], check=True, env=environment, cwd=work)
    if subprocess.run([python, "-c", "import pytest"], capture_output=True,
                      check=False).returncode != 0:
        print(f"the suite is not run: no pytest for {interpreter}")
        return 0
    return subprocess.run([python, str(TESTS / "run_pytest.py"), str(TESTS), *arguments],
                          env=environment, cwd=work, check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
