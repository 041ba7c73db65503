"""The collective load of MPI jobs behind cosim_settings.mpi."""

def load_file_on_all_ranks(path: str, comm_handle: int, root: int) -> None:
    """vorn::loadSettingsFileOnAllRanks on the communicator of Fortran handle 'comm_handle'."""
