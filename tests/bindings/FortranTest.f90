! The Fortran module as a Fortran program uses it: a few queries of each family on the
! fluid-structure example, the statuses and messages of failures, and a tree filled from
! Fortran. Usage: fortran_test <examples directory> [stop]; with "stop", a failing query
! without a status argument stops the program with its message.
program fortran_test
  use cosim_settings
  use, intrinsic :: iso_c_binding, only: c_double
  implicit none
  integer :: failures = 0
  integer :: status
  character(1024) :: examples, mode
  type(cosim_string), allocatable :: names(:)
  character(:), allocatable :: display_name
  real(c_double) :: end_time
  integer(cosim_enum_kind) :: analysis_type
  logical :: server

  ! Allocated before the first assignment, so that the compiler sees its bounds defined.
  allocate(names(0))
  call get_command_argument(1, examples)
  call get_command_argument(2, mode)
  call cosim_settings_load_file(trim(examples) // "/fluid-structure.json")

  if (trim(mode) == "stop") then
    print '(a)', cosim_get_participant_display_name("Nobody")
    stop "not reached"
  end if

  ! Analysis, iteration limits, output control and mesh import.
  call check(cosim_get_analysis_type() == COSIM_ANALYSIS_TYPE_TRANSIENT, "analysis type")
  call check(cosim_is_transient(), "transient")
  call check(.not. cosim_is_steady(), "not steady")
  call check(cosim_get_end_time() == 0.5_c_double, "end time")
  call check(cosim_get_number_of_steps() == 500, "number of steps")
  call check(cosim_get_maximum_iterations() == 10, "maximum iterations")
  call check(cosim_get_results_option() == COSIM_RESULTS_OPTION_EVERY_STEP, "results option")
  call check(cosim_get_ascii_output_format() == "Orkt", "ASCII output format")
  call check(cosim_is_mesh_import_on_initialization(), "mesh import")

  ! Participants, regions and variables.
  names = cosim_get_participant_names()
  call check(size(names) == 2, "two participants")
  call check(names(1)%text == "Fluid" .and. names(2)%text == "Structure", "participant names")
  call check(cosim_get_participant_display_name("Fluid") == "Flow around the flap", &
             "participant display name")
  call check(cosim_get_participant_type("Structure") == COSIM_PARTICIPANT_TYPE_TARVEN, &
             "participant type")
  call check(cosim_is_server_participant(COSIM_PARTICIPANT_TYPE_CFD_SRV), "server type")
  call check(cosim_get_region_topology("Fluid", "flap-wall") == COSIM_TOPOLOGY_SURFACE, "topology")
  call check(cosim_get_quantity_type("Structure", "INCD") == &
             COSIM_QUANTITY_TYPE_INCREMENTAL_DISPLACEMENT, "quantity type")
  call check(cosim_is_variable_on_elements("Fluid", "force"), "on elements")
  names = cosim_get_input_variable_names("Structure", "FSIN_1")
  call check(size(names) == 1 .and. names(1)%text == "FDNS", "input variables")

  ! Interfaces, mapping control and the settings library.
  names = cosim_get_interface_names()
  call check(size(names) == 1 .and. names(1)%text == "Interface-1", "interface names")
  call check(cosim_get_participant_name("Interface-1", COSIM_INTERFACE_SIDE_ONE) == "Fluid", &
             "side participant")
  call check(.not. cosim_is_server_interface("Interface-1"), "server interface")
  call check(cosim_get_face_alignment("Interface-1") == COSIM_FACE_ALIGNMENT_PROGRAM_CONTROLLED, &
             "face alignment")
  call check(cosim_get_instancing_for_interface_side("Interface-1", COSIM_INTERFACE_SIDE_TWO) &
             == "", "no instancing")
  names = cosim_get_instancing_names()
  call check(size(names) == 0, "no instancings")

  ! Transfers: identity, stabilization and mapping.
  names = cosim_get_transfer_names("Interface-1")
  call check(size(names) == 2 .and. names(1)%text == "Displacement", "transfer names")
  call check(cosim_get_source_side("Interface-1", "Force") == COSIM_INTERFACE_SIDE_ONE, "source")
  call check(cosim_get_variable_name("Interface-1", "Force", COSIM_INTERFACE_SIDE_TWO) == "FDNS", &
             "target variable")
  call check(cosim_is_quasi_newton("Interface-1", "Force"), "quasi-Newton")
  call check(cosim_get_relaxation_factor("Interface-1", "Displacement") == 0.75_c_double, &
             "relaxation factor")
  call check(cosim_get_mapping_type("Interface-1", "Force") == COSIM_MAPPING_TYPE_CONSERVATIVE, &
             "mapping type")

  ! The setting strings of values; empty for a number that names none.
  call check(cosim_stabilization_option_setting(cosim_get_stabilization_option("Interface-1", &
             "Force")) == "Quasi-Newton", "stabilization option's setting string")
  call check(cosim_region_discretization_type_setting( &
             COSIM_REGION_DISCRETIZATION_TYPE_POINT_CLOUD_REGION) == "Point Cloud Region", &
             "setting string with blanks")
  call check(len(cosim_participant_type_setting(13_cosim_enum_kind)) == 0, &
             "no setting string for participant type 13")
  call check(len(cosim_face_alignment_setting(COSIM_FACE_ALIGNMENT_UNRECOGNIZED)) == 0, &
             "no setting string for an unrecognized face alignment")

  ! Failures with a status argument: the status, the message, and no answer.
  display_name = cosim_get_participant_display_name("Nobody", status)
  call check(status == COSIM_NOT_FOUND .and. display_name == "", "not found")
  call check(cosim_last_error_message() == &
             "Exception: NotFound: no such directory at /Settings/CouplingParticipant/Nobody", &
             "not found message, without the call stack")
  call check(index(cosim_last_error_stack(), new_line("a")) > 0, "the call stack apart")
  names = cosim_get_transfer_names("Nobody", status)
  call check(status == COSIM_NOT_FOUND, "no transfers")
  call check(size(names) == 0, "no transfer names")
  ! Any integer as a side or a participant type: one that names none is not accepted.
  names = cosim_get_region_names("Interface-1", -1_cosim_enum_kind, status)
  call check(status == COSIM_NOT_ACCEPTED .and. size(names) == 0, "side -1")
  server = cosim_is_server_participant(13_cosim_enum_kind, status)
  call check(status == COSIM_NOT_ACCEPTED, "participant type 13")
  call check(cosim_last_error_message() == &
             "cosim_is_server_participant: participant type 13 names no participant type", &
             "participant type 13 message")
  call cosim_settings_load_text('{"Settings": null}', "inline", status)
  call check(status == COSIM_FILE_REFUSED, "file refused")
  call check(cosim_last_error_message() == "inline:1:14: /Settings: null is not a settings value", &
             "file refused message")
  call check(len(cosim_last_error_stack()) == 0, "no call stack but the store's")

  ! A tree filled from Fortran.
  call cosim_settings_clear()
  call cosim_settings_set("/Settings/AnalysisType", "Steady")
  call cosim_settings_set("/Settings/Steps", -1)
  call cosim_settings_link("/Settings/NumberOfSteps", "/Settings/Steps")
  call cosim_settings_set("/Settings/EndTime", 2.5_c_double)
  call cosim_settings_set("/Settings/IsOptimizedOneWay", .true.)
  call cosim_settings_set("/Settings/CouplingInterface/FSI/SideTwoRegions", ["wall ", "inlet"])
  call cosim_settings_set("/Settings/Origin", [0.0_c_double, 1.0_c_double])
  call cosim_settings_set("/Settings/Counts", [1, 2])
  call cosim_settings_mkdir("/Settings/Library")
  call check(cosim_is_steady(), "steady")
  call check(cosim_is_optimized_one_way(), "one-way")
  call check(cosim_get_number_of_steps() == 4294967295_8, "steps as unsigned, through a link")
  names = cosim_get_region_names("FSI", COSIM_INTERFACE_SIDE_TWO)
  call check(size(names) == 2 .and. names(1)%text == "wall" .and. names(2)%text == "inlet", &
             "regions set from Fortran")
  call cosim_settings_remove("/Settings/EndTime")
  end_time = cosim_get_end_time(status)
  call check(status == COSIM_NOT_FOUND, "removed")
  call cosim_settings_set("/Settings/AnalysisType", "steady")
  analysis_type = cosim_get_analysis_type(status)
  call check(status == COSIM_NOT_ACCEPTED, "not accepted")
  call check(cosim_last_error_message() == &
             "getAnalysisTypeEnum: unsupported analysis type: steady", "not accepted message")
  call cosim_settings_clear()
  ! The main program's variables are never freed on their own: a leak checker would count them.
  deallocate(names, display_name)

  if (failures > 0) error stop "fortran_test: wrong answers"
  print '(a)', "fortran_test: all answers right"

contains

  subroutine check(good, what)
    logical, intent(in) :: good
    character(*), intent(in) :: what
    if (.not. good) then
      print '(a)', "wrong: " // what
      failures = failures + 1
    end if
  end subroutine check

end program fortran_test
