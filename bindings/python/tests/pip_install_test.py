"""Installs the package with pip into a fresh virtual environment and runs the suite there.

Usage: pip_install_test.py WORK_DIR PROJECT_VERSION [pytest arguments...]
The package folder is copied into WORK_DIR first, so that pip's build leaves the source tree
as it was; the environment sees the system's packages (pytest) but not PYTHONPATH.
"""

import os
import pathlib
import shutil
import subprocess
import sys

PACKAGE_FILES = ["pyproject.toml", "setup.py", "cosim_settings"]


def main():
    work = pathlib.Path(sys.argv[1])
    version = sys.argv[2]
    tests = pathlib.Path(__file__).resolve().parent
    package = tests.parent
    shutil.rmtree(work, ignore_errors=True)
    copy = work / "package"
    copy.mkdir(parents=True)
    for name in PACKAGE_FILES:
        source = package / name
        if source.is_dir():
            shutil.copytree(source, copy / name, ignore=shutil.ignore_patterns("__pycache__"))
        else:
            shutil.copy2(source, copy / name)

    environment = dict(os.environ)
    environment.pop("PYTHONPATH", None)
    environment["VORN_COSIM_SOURCE_DIR"] = str(package.parents[1])
    venv = work / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    python = str(venv / "bin" / "python")
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--no-build-isolation",
                    "--no-deps", "--no-index", str(copy)], check=True, env=environment,
                   cwd=work)

    ask = ("import importlib.metadata, cosim_settings as cs\n"
           f"assert cs.__file__.startswith({str(venv)!r}), cs.__file__\n"
           f"assert importlib.metadata.version('cosim_settings') == {version!r}\n"
           f"assert cs.__version__ == {version!r}\n")
    subprocess.run([python, "-c", ask], check=True, env=environment, cwd=work)
    status = subprocess.run([python, str(tests / "run_pytest.py"), str(tests), *sys.argv[3:]],
                            env=environment, cwd=work, check=False).returncode
    return status


if __name__ == "__main__":
    sys.exit(main())
