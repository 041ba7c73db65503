! The generic cosim_settings_set stores numbers as the loader does, and cosim_settings_list
! names the stored kinds. Usage: fortran_number_rule <cases file>, whose lines are
! "path<TAB>literal<TAB>type": "1" is set as an integer, "2.0" as a real, and the member's
! kind must be the loader's type.
program fortran_number_rule
  use cosim_settings
  use, intrinsic :: iso_c_binding, only: c_double, c_int
  implicit none
  character(1024) :: file, line
  character(:), allocatable :: path, literal, expected, directory, leaf
  type(cosim_string), allocatable :: names(:), kinds(:)
  integer :: unit, io, tab, slash, i, cases, failures
  logical :: found

  ! Set before the loop, so that the compiler sees their lengths defined.
  directory = ""
  leaf = ""
  call get_command_argument(1, file)
  open (newunit=unit, file=trim(file), status="old", action="read")
  cases = 0
  failures = 0
  do
    read (unit, '(a)', iostat=io) line
    if (io /= 0) exit
    tab = index(line, achar(9))
    path = line(1:tab - 1)
    literal = line(tab + 1:)
    tab = index(literal, achar(9))
    expected = trim(literal(tab + 1:))
    literal = literal(1:tab - 1)
    call cosim_settings_clear()
    if (literal == "1") then
      call cosim_settings_set(path, 1_c_int)
    else
      call cosim_settings_set(path, 2.0_c_double)
    end if
    slash = index(path, "/", back=.true.)
    directory = path(1:slash - 1)
    leaf = path(slash + 1:)
    call cosim_settings_list(directory, names, kinds)
    found = .false.
    do i = 1, size(names)
      if (names(i)%text == leaf) found = kinds(i)%text == expected
    end do
    if (.not. found) then
      print '(5a)', "FAILED: ", path, " = ", literal, " is not stored as " // expected
      failures = failures + 1
    end if
    cases = cases + 1
  end do
  close (unit)
  ! A main program's allocatables live to its end; freed here, so that the leak check of the
  ! sanitizer builds sees only what the module leaves.
  if (allocated(path)) deallocate (path, literal, expected, directory, leaf)
  if (allocated(names)) deallocate (names, kinds)
  print '(i0, a, i0, a)', cases, " cases, ", failures, " failed"
  if (failures > 0 .or. cases == 0) error stop 1
end program fortran_number_rule
