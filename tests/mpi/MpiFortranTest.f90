! The collective load from Fortran on four ranks: with the type(MPI_Comm) of mpi_f08 and with
! the integer handle, only the root given the file, any root; a refused file gives every rank
! the same status and message and leaves every tree as it was.
program mpi_fortran_test
  use mpi_f08
  use cosim_settings
  use cosim_settings_mpi
  use, intrinsic :: iso_c_binding, only: c_double
  implicit none
  integer :: failures = 0, any_failed, rank, ranks, status, root, i
  character(1024) :: source_dir
  character(:), allocatable :: setup, missing, syntax_error, path, message
  character(4096) :: root_message

  call MPI_Init()
  call MPI_Comm_rank(MPI_COMM_WORLD, rank)
  call MPI_Comm_size(MPI_COMM_WORLD, ranks)
  call get_environment_variable("VORN_TEST_SOURCE_DIR", source_dir)
  setup = trim(source_dir) // "/examples/fluid-structure.json"
  missing = trim(source_dir) // "/tests/mpi/data/no-such-file.json"
  syntax_error = trim(source_dir) // "/tests/mpi/data/syntax-error.json"

  ! Only the root is given the file: root 0 through type(MPI_Comm), the last rank through the
  ! integer handle.
  call fill_rank_tree()
  path = missing
  if (rank == 0) path = setup
  call cosim_settings_load_file_on_all_ranks(path, MPI_COMM_WORLD)
  call check(cosim_get_end_time() == 0.5_c_double, "loaded from root 0")
  call fill_rank_tree()
  root = ranks - 1
  path = missing
  if (rank == root) path = setup
  call cosim_settings_load_file_on_all_ranks(path, MPI_COMM_WORLD%MPI_VAL, root, status)
  call check(status == COSIM_OK, "loaded from the last rank")
  call check(cosim_get_end_time() == 0.5_c_double, "the root's tree")

  ! A missing file and a syntax error.
  do i = 1, 2
    path = missing
    if (i == 2) path = syntax_error
    call fill_rank_tree()
    call cosim_settings_load_file_on_all_ranks(path, MPI_COMM_WORLD, 0, status)
    call check(status == COSIM_FILE_REFUSED, "file refused")
    message = cosim_last_error_message()
    root_message = message
    call MPI_Bcast(root_message, len(root_message), MPI_CHARACTER, 0, MPI_COMM_WORLD)
    call check(trim(root_message) == message, "the same message on every rank")
    call check(cosim_get_end_time() == real(rank, c_double), "tree left as it was")
  end do

  deallocate(setup, missing, syntax_error, path, message)
  call MPI_Allreduce(failures, any_failed, 1, MPI_INTEGER, MPI_MAX, MPI_COMM_WORLD)
  if (rank == 0 .and. any_failed == 0) print '(a)', "all passed"
  call MPI_Finalize()
  if (any_failed /= 0) error stop "FAILED"

contains

  subroutine check(condition, what)
    logical, intent(in) :: condition
    character(*), intent(in) :: what
    if (.not. condition) then
      print '(a, i0, 2a)', "rank ", rank, ": failed: ", what
      failures = failures + 1
    end if
  end subroutine check

  ! A tree of this rank's own: EndTime is the rank's number.
  subroutine fill_rank_tree()
    call cosim_settings_clear()
    call cosim_settings_set("/Settings/EndTime", real(rank, c_double))
  end subroutine fill_rank_tree

end program mpi_fortran_test
