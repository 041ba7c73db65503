"""The package as an interpreter finds it: a module built for another Python version."""

import pathlib
import shutil
import subprocess
import sys
import sysconfig

import cosim_settings


def test_module_of_another_python_version_says_which(tmp_path):
    package = pathlib.Path(cosim_settings.__file__).parent
    copy = tmp_path / "cosim_settings"
    copy.mkdir()
    shutil.copy2(package / "__init__.py", copy / "__init__.py")
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    shutil.copy2(package / f"_native{suffix}", copy / "_native.cpython-39-x86_64-linux-gnu.so")
    run = subprocess.run([sys.executable, "-c", "import cosim_settings"], cwd=tmp_path,
                         capture_output=True, text=True, check=False,
                         env={"PYTHONPATH": str(tmp_path)})
    assert run.returncode != 0
    assert "built for another Python (_native.cpython-39-x86_64-linux-gnu.so)" in run.stderr
    assert f"which loads _native{suffix}" in run.stderr
