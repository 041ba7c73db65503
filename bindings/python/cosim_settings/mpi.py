"""Loading one settings file into every process of an MPI job.

One rank reads the file and sends its bytes to the others, so that a job of thousands of
processes opens it once and every process ends up with the same tree. The communicator is an
mpi4py one (Debian: python3-mpi4py); importing mpi4py.MPI initialises MPI.
"""

import os
from typing import Any, Union

from ._mpi import load_file_on_all_ranks as _load_file_on_all_ranks


def load_on_all_ranks(
    path: Union[str, "os.PathLike[str]"], comm: Any, root: int = 0
) -> None:
    """As load(), on every rank of the mpi4py communicator 'comm' at once.

    A collective call that every rank makes with the same 'root'. Only rank 'root' reads
    'path' (the others' 'path' is not used); every rank loads its bytes. All or nothing:
    when the root cannot read the file or any rank cannot load it, every rank raises the
    same error (SettingsFileError for a refused file) and keeps its tree.

    C++: vorn::loadSettingsFileOnAllRanks
    """
    _load_file_on_all_ranks(os.fspath(path), comm.py2f(), root)
