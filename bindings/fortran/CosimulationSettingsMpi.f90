!> Loading one settings file into every process of an MPI job: one rank reads it, the others
!> receive its bytes. The communicator is the integer handle of "use mpi" or the
!> type(MPI_Comm) of "use mpi_f08".
module cosim_settings_mpi
  use, intrinsic :: iso_c_binding, only: c_char, c_int, c_null_char
  use, intrinsic :: iso_fortran_env, only: error_unit
  use mpi_f08, only: MPI_Comm
  use cosim_settings, only: cosim_last_error_message
  implicit none
  private

  !> As cosim_settings_load_file, on every rank of "comm" at once: a collective call that
  !> every rank makes with the same "root" (0 when absent). Only rank "root" reads "path";
  !> when it cannot, or any rank cannot load the file, every rank fails with the same status
  !> and message and keeps its tree.
  interface cosim_settings_load_file_on_all_ranks
    module procedure load_with_handle, load_with_comm
  end interface cosim_settings_load_file_on_all_ranks

  public :: cosim_settings_load_file_on_all_ranks

  interface
    function c_load_file_on_all_ranks(path, comm, root) &
        bind(c, name="cosim_settings_load_file_on_all_ranks_f") result(code)
      import :: c_char, c_int
      character(kind=c_char), intent(in) :: path(*)
      integer(c_int), value :: comm, root
      integer(c_int) :: code
    end function c_load_file_on_all_ranks
  end interface

contains

  subroutine load_with_handle(path, comm, root, status)
    character(*), intent(in) :: path
    integer, intent(in) :: comm
    integer, intent(in), optional :: root
    integer, intent(out), optional :: status
    integer(c_int) :: code, root_rank
    root_rank = 0
    if (present(root)) root_rank = int(root, c_int)
    code = c_load_file_on_all_ranks(path // c_null_char, int(comm, c_int), root_rank)
    ! As the plain load: the status goes back where asked for, else a failure stops the rank.
    if (present(status)) then
      status = code
    else if (code /= 0) then
      write (error_unit, '(a)') cosim_last_error_message()
      error stop
    end if
  end subroutine load_with_handle

  subroutine load_with_comm(path, comm, root, status)
    character(*), intent(in) :: path
    type(MPI_Comm), intent(in) :: comm
    integer, intent(in), optional :: root
    integer, intent(out), optional :: status
    call load_with_handle(path, comm%MPI_VAL, root, status)
  end subroutine load_with_comm

end module cosim_settings_mpi
