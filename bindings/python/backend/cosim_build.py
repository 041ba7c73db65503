"""pip's build of the cosim_settings package (a PEP 517 backend with no build requirements).

The extension and the two shared libraries it loads (the query library and the settings
store, which holds the process-wide tree) are built by the project's own CMake build for the
interpreter that runs this backend, and put beside the package's Python files, where the
extension finds them through its run path. The wheel is a zip of that folder with its
dist-info (METADATA, WHEEL, RECORD), written here, so that neither setuptools nor wheel is
needed: pip installs it in any virtual environment, with build isolation and no network.

The project is taken from two folders up, or from VORN_COSIM_SOURCE_DIR where this folder
was copied elsewhere. CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs (default: every core).
"""

import base64
import hashlib
import io
import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile

HERE = pathlib.Path(__file__).resolve().parent.parent
NAME = "cosim_settings"
SUMMARY = "Typed queries on the set-up of a coupled analysis (a co-simulation)"
DESCRIPTION = ("Python binding of Vorn.CosimulationSettings: fill the process-wide settings "
               "tree from a settings file or key by key, and ask every query.")
REQUIRES_PYTHON = ">=3.8"
CLASSIFIERS = [
    "License :: OSI Approved :: MIT License",
    "Programming Language :: C++",
    "Programming Language :: Python :: 3",
    "Topic :: Scientific/Engineering",
]
# The package's own files; the CMake build adds the extension, the libraries and, where MPI
# is found, the MPI submodule's files.
PACKAGE_FILES = ["__init__.py", "__init__.pyi", "py.typed"]
# What an sdist carries: this folder, which builds where VORN_COSIM_SOURCE_DIR names the
# project.
SDIST_FILES = ["pyproject.toml", "backend", NAME]


def source_dir():
    return pathlib.Path(os.environ.get("VORN_COSIM_SOURCE_DIR", HERE.parents[1]))


def project_version():
    """The version of the project(), so that the package and the libraries agree."""
    cmake_lists = source_dir() / "CMakeLists.txt"
    try:
        text = cmake_lists.read_text(encoding="utf-8")
    except OSError as error:
        raise SystemExit(f"cosim_settings: cannot read the project's {cmake_lists} ({error}); "
                         "set VORN_COSIM_SOURCE_DIR to the project's folder") from error
    found = re.search(r"project\(VornCosimulationSettings VERSION ([0-9.]+)", text)
    if not found:
        raise SystemExit(f"cosim_settings: no project version in {cmake_lists}")
    return found.group(1)


def wheel_tag():
    """python-abi-platform of the interpreter running this build, as pip accepts it."""
    version = f"{sys.version_info.major}{sys.version_info.minor}"
    platform = re.sub(r"[-.]", "_", sysconfig.get_platform())
    if sys.implementation.name == "cpython":
        return f"cp{version}-cp{version}{getattr(sys, 'abiflags', '')}-{platform}"
    soabi = re.sub(r"[-.]", "_", str(sysconfig.get_config_var("SOABI") or "none"))
    return f"{sys.implementation.name[:2]}{version}-{soabi}-{platform}"


def dist_info_name():
    return f"{NAME}-{project_version()}.dist-info"


def metadata_text():
    lines = ["Metadata-Version: 2.1", f"Name: {NAME}", f"Version: {project_version()}",
             f"Summary: {SUMMARY}", "License: MIT", f"Requires-Python: {REQUIRES_PYTHON}"]
    lines += [f"Classifier: {classifier}" for classifier in CLASSIFIERS]
    lines += ["Description-Content-Type: text/plain", "", DESCRIPTION, ""]
    return "\n".join(lines)


def wheel_text():
    return ("Wheel-Version: 1.0\nGenerator: cosim_build\nRoot-Is-Purelib: false\n"
            f"Tag: {wheel_tag()}\n")


def write_dist_info(directory):
    dist_info = pathlib.Path(directory) / dist_info_name()
    dist_info.mkdir(parents=True, exist_ok=True)
    (dist_info / "METADATA").write_text(metadata_text(), encoding="utf-8")
    (dist_info / "WHEEL").write_text(wheel_text(), encoding="utf-8")
    licence = source_dir() / "LICENSE"
    if licence.is_file():
        shutil.copyfile(licence, dist_info / "LICENSE")
    return dist_info


def run(command):
    print("cosim_settings:", " ".join(command), file=sys.stderr, flush=True)
    subprocess.run(command, check=True)


def build_package(package_dir, build_dir):
    """Configures the project for this interpreter and builds only the Python module."""
    configure = [
        "cmake", "-S", str(source_dir()), "-B", str(build_dir),
        "-DCMAKE_BUILD_TYPE=Release",
        f"-DPython3_EXECUTABLE={sys.executable}",
        f"-DVORN_COSIM_PYTHON_BUNDLE_DIR={package_dir}",
        "-DVORN_COSIM_BUILD_TESTS=OFF", "-DVORN_COSIM_BUILD_FORTRAN=OFF",
        "-DVORN_COSIM_INSTALL=OFF",
    ]
    if shutil.which("ninja"):
        configure += ["-G", "Ninja"]
    if shutil.which("cmake") is None:
        raise SystemExit("cosim_settings: the build needs CMake 3.25 or later on PATH "
                         "(Debian: cmake), a C++17 compiler and this Python's headers")
    run(configure)
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 2)
    run(["cmake", "--build", str(build_dir), "--target", "cosim_settings_bundle",
         "--parallel", jobs])
    for name in PACKAGE_FILES:
        shutil.copyfile(HERE / NAME / name, package_dir / name)


def record_line(path, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{path},sha256={digest},{len(data)}"


def zip_wheel(wheel_path, root):
    """The files under root, dist-info last with its RECORD, as the wheel format asks."""
    dist_info = dist_info_name()
    files = sorted(path for path in root.rglob("*") if path.is_file())
    files.sort(key=lambda path: path.relative_to(root).parts[0] == dist_info)
    records = []
    with zipfile.ZipFile(wheel_path, "w", zipfile.ZIP_DEFLATED) as wheel:
        for path in files:
            name = path.relative_to(root).as_posix()
            data = path.read_bytes()
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = (path.stat().st_mode & 0o777 | 0o100000) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(info, data)
            records.append(record_line(name, data))
        records.append(f"{dist_info}/RECORD,,")
        info = zipfile.ZipInfo(f"{dist_info}/RECORD", date_time=(1980, 1, 1, 0, 0, 0))
        info.external_attr = 0o100644 << 16
        wheel.writestr(info, "\n".join(records) + "\n", zipfile.ZIP_DEFLATED)


# The PEP 517 hooks.

def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    return write_dist_info(metadata_directory).name


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    name = f"{NAME}-{project_version()}-{wheel_tag()}.whl"
    with tempfile.TemporaryDirectory(prefix="cosim-settings-wheel-") as work:
        root = pathlib.Path(work) / "wheel"
        package_dir = root / NAME
        package_dir.mkdir(parents=True)
        build_package(package_dir, pathlib.Path(work) / "cmake")
        write_dist_info(root)
        wheel_path = pathlib.Path(wheel_directory) / name
        zip_wheel(wheel_path, root)
    return name


def build_sdist(sdist_directory, config_settings=None):
    base = f"{NAME}-{project_version()}"
    name = f"{base}.tar.gz"
    with tarfile.open(pathlib.Path(sdist_directory) / name, "w:gz") as sdist:
        for entry in SDIST_FILES:
            sdist.add(HERE / entry, arcname=f"{base}/{entry}",
                      filter=lambda info: None if "__pycache__" in info.name else info)
        data = metadata_text().encode("utf-8")
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        info.size = len(data)
        sdist.addfile(info, io.BytesIO(data))
    return name
