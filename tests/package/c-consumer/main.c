/* Fills a settings tree and asks a query from C, as a program built against the installed
 * package would. Exits non-zero on a wrong answer. */

#include <cosim/CosimulationSettingsC.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  double end_time = 0.0;
  bool transient = false;
  int failures = 0;
  if (cosim_settings_set_string("/Settings/AnalysisType", "Transient") != COSIM_OK ||
      cosim_settings_set_double("/Settings/EndTime", 2.5) != COSIM_OK ||
      cosim_is_transient(&transient) != COSIM_OK || !transient ||
      cosim_get_end_time(&end_time) != COSIM_OK || end_time != 2.5) {
    fprintf(stderr, "wrong: the analysis answers\n");
    ++failures;
  }
  if (cosim_get_number_of_steps(&(unsigned int){0}) != COSIM_NOT_FOUND ||
      strncmp(cosim_last_error_message(), "Exception: NotFound: find: NumberOfSteps", 40) != 0) {
    fprintf(stderr, "wrong: the missing key: %s\n", cosim_last_error_message());
    ++failures;
  }
  const char* setting = cosim_analysis_type_setting(COSIM_ANALYSIS_TYPE_TRANSIENT);
  if (setting == NULL || strcmp(setting, "Transient") != 0) {
    fprintf(stderr, "wrong: the analysis type's setting string\n");
    ++failures;
  }
  if (failures == 0) printf("consumer: all answers right\n");
  return failures == 0 ? 0 : 1;
}
