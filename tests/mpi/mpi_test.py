"""The collective load from Python on four ranks, run by mpirun: every rank holds the root's
tree, only the root reads, and a refused file raises the same SettingsFileError everywhere and
leaves every tree as it was."""

import os
import pathlib

from mpi4py import MPI

import cosim_settings as cs
from cosim_settings.mpi import load_on_all_ranks

COMM = MPI.COMM_WORLD
RANK = COMM.Get_rank()
SOURCE = pathlib.Path(os.environ["VORN_TEST_SOURCE_DIR"])
SETUP = SOURCE / "examples" / "fluid-structure.json"
MISSING = SOURCE / "tests" / "mpi" / "data" / "no-such-file.json"
SYNTAX_ERROR = SOURCE / "tests" / "mpi" / "data" / "syntax-error.json"


def fill_rank_tree():
    cs.clear()
    cs.set("/Settings/LoadedBy", RANK)


def same_on_every_rank(value, root=0):
    return all(COMM.allgather(COMM.bcast(value, root=root) == value))


def test_only_the_root_reads_and_every_rank_holds_its_tree():
    for root in (0, COMM.Get_size() - 1):
        fill_rank_tree()
        load_on_all_ranks(SETUP if RANK == root else MISSING, COMM, root=root)
        assert same_on_every_rank(cs.dumps(), root), root
        assert cs.get_participant_names() == ["Fluid", "Structure"]


def test_a_refused_file_raises_the_same_error_everywhere():
    for path in (MISSING, SYNTAX_ERROR):
        fill_rank_tree()
        before = cs.dumps()
        try:
            load_on_all_ranks(path, COMM)
            raise AssertionError(f"{path}: loaded")
        except cs.SettingsFileError as error:
            raised = (str(error), error.file, error.line, error.column, error.reason)
        assert same_on_every_rank(raised), raised
        assert cs.dumps() == before
        if RANK == 0:
            try:
                cs.load(path)
            except cs.SettingsFileError as error:
                assert str(error) == raised[0]


if __name__ == "__main__":
    test_only_the_root_reads_and_every_rank_holds_its_tree()
    test_a_refused_file_raises_the_same_error_everywhere()
    if RANK == 0:
        print("all passed")
