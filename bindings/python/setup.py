"""Builds the cosim_settings package for the interpreter that runs pip.

The extension and the two shared libraries it needs (the query library and the settings
store, which holds the process-wide tree) are built with the project's own CMake build and
put beside the package's Python files, where the extension finds them through its run path.
The project is taken from two folders up, or from VORN_COSIM_SOURCE_DIR where this folder was
copied elsewhere.
"""

import os
import pathlib
import re
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.build_py import build_py

HERE = pathlib.Path(__file__).resolve().parent
SOURCE_DIR = pathlib.Path(os.environ.get("VORN_COSIM_SOURCE_DIR", HERE.parents[1]))


def project_version():
    """The version of the project(), so that the package and the libraries agree."""
    text = (SOURCE_DIR / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(VornCosimulationSettings VERSION ([0-9.]+)", text)
    if not found:
        sys.exit(f"no project version in {SOURCE_DIR / 'CMakeLists.txt'}")
    return found.group(1)


class CMakeBuild(build_ext):
    """Configures the project for this interpreter and builds only the Python module."""

    def build_extension(self, ext):
        package_dir = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(SOURCE_DIR), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython3_EXECUTABLE={sys.executable}",
            f"-DVORN_COSIM_PYTHON_BUNDLE_DIR={package_dir}",
            "-DVORN_COSIM_BUILD_TESTS=OFF", "-DVORN_COSIM_BUILD_FORTRAN=OFF",
            "-DVORN_COSIM_INSTALL=OFF",
        ]
        if subprocess.run(["ninja", "--version"], capture_output=True, check=False).returncode == 0:
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "cosim_settings_bundle",
                        "--parallel", str(os.cpu_count() or 2)], check=True)


class PackageFiles(build_py):
    """The package's Python files but the MPI submodule's, which the CMake build puts beside
    its extension where MPI is found, so that it is never there without it."""

    def find_package_modules(self, package, package_dir):
        return [module for module in super().find_package_modules(package, package_dir)
                if module[1] != "mpi"]


setup(
    version=project_version(),
    packages=["cosim_settings"],
    package_data={"cosim_settings": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("cosim_settings._native", sources=[])],
    cmdclass={"build_ext": CMakeBuild, "build_py": PackageFiles},
    zip_safe=False,
)
