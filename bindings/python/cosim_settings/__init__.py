"""Typed questions about the set-up of a coupled analysis.

The set-up lives in one process-wide settings tree under "/Settings". Fill it with load(),
loads() or load_dict(), or key by key with set(), mkdir() and link(); then ask it with the
query functions (get_participant_names(), get_stabilization_option(), ...), each of which
calls the C++ query that its docstring names.
"""

from ._native import *  # noqa: F401,F403
from ._native import __version__  # noqa: F401

# set() is meant as cosim_settings.set; a star import must not hide the built-in set.
__all__ = [name for name in dir() if not name.startswith("_") and name != "set"]
