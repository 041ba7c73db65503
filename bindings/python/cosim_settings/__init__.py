"""Typed questions about the set-up of a coupled analysis.

The set-up lives in one process-wide settings tree under "/Settings". Fill it with load(),
loads() or load_dict(), or key by key with set(), mkdir() and link(); then ask it with the
query functions (get_participant_names(), get_stabilization_option(), ...), each of which
calls the C++ query that its docstring names.
"""

try:
    from ._native import *  # noqa: F401,F403
    from ._native import __version__  # noqa: F401
except ImportError as error:
    import pathlib as _pathlib
    import sys as _sys
    import sysconfig as _sysconfig

    _built = sorted(path.name for path in _pathlib.Path(__file__).parent.glob("_native.*"))
    _wanted = "_native" + str(_sysconfig.get_config_var("EXT_SUFFIX"))
    if _built and _wanted not in _built:
        raise ImportError(
            f"cosim_settings was built for another Python ({', '.join(_built)}), while this is "
            f"Python {_sys.version_info.major}.{_sys.version_info.minor}, which loads {_wanted}: "
            "build it for this interpreter with 'python3 -m pip install ./bindings/python', "
            f"or with CMake and -DPython3_EXECUTABLE={_sys.executable}"
        ) from error
    raise

# set() is meant as cosim_settings.set; a star import must not hide the built-in set.
__all__ = [name for name in dir() if not name.startswith("_") and name != "set"]
