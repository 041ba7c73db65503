! Fills a settings tree and asks a query from Fortran, as a program built against the installed
! package would. Stops with an error on a wrong answer.
program consumer
  use cosim_settings
  implicit none
  integer :: status
  call cosim_settings_set("/Settings/AnalysisType", "Transient")
  if (.not. cosim_is_transient()) error stop "wrong: isTransient"
  if (cosim_is_steady(status) .or. status /= COSIM_OK) error stop "wrong: isSteady"
  if (cosim_analysis_type_setting(cosim_get_analysis_type()) /= "Transient") &
    error stop "wrong: the analysis type's setting string"
  print '(a)', "consumer: all answers right"
end program consumer
