/* The C interface as a C program uses it: the answers of every query family on the
 * fluid-structure example, then every status with its message, on a tree filled from C.
 * Usage: c_api_test <examples directory>. Exits non-zero after the first report of each
 * wrong answer. */

#include <stdbool.h>
#include <stdio.h>
#include <string.h>

#include "cosim/CosimulationSettingsC.h"

/* Counts wrong answers over the whole run. The checks only add to it and go on, and main turns it
   into the exit status. */
static int failures = 0;

/* Evaluates the condition once, so it may hold a call with effects. The do-while wrapper makes the
   macro a single statement that is usable after an if without braces. */
#define CHECK(condition)                                                     \
  do {                                                                       \
    if (!(condition)) {                                                      \
      fprintf(stderr, "%s:%d: wrong: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                            \
    }                                                                        \
  } while (0)

/* A call that must succeed; the message tells why when it does not. */
#define OK(call)                                                                     \
  do {                                                                               \
    int status_ = (call);                                                            \
    if (status_ != COSIM_OK) {                                                       \
      fprintf(stderr, "%s:%d: %s gave %d: %s\n", __FILE__, __LINE__, #call, status_, \
              cosim_last_error_message());                                           \
      ++failures;                                                                    \
    }                                                                                \
  } while (0)

/* True when the last error's message is "expected", without a call stack in it. */
static bool last_error_is(const char* expected) {
  /* The whole message is compared, so a call stack appended to it would count as a difference. */
  const char* message = cosim_last_error_message();
  if (strcmp(message, expected) == 0) return true;
  fprintf(stderr, "last error: \"%s\"\n  expected: \"%s\"\n", message, expected);
  return false;
}

/* A call that must fail with "status" and the message "expected". */
#define FAILS(call, status, expected) \
  do {                                \
    CHECK((call) == (status));        \
    CHECK(last_error_is(expected));   \
  } while (0)

/* True when "list" holds exactly the "count" names of "expected". */
static bool list_is(const cosim_list* list, const char* const* expected, size_t count) {
  size_t actual = 0;
  /* The count is compared first, which keeps the loop from reading past the end of "expected".
     With a count of 0, "expected" may be NULL because the loop never runs. */
  if (cosim_list_count(list, &actual) != COSIM_OK || actual != count) return false;
  for (size_t i = 0; i < count; ++i) {
    /* A name of 64 characters or more does not fit with its null, so it makes the list count as
       different. */
    char name[64];
    size_t length = 0;
    if (cosim_list_item(list, i, name, sizeof name, &length) != COSIM_OK) return false;
    /* The reported length has to agree with the text as well: it counts the characters without the
       terminating null. */
    if (strcmp(name, expected[i]) != 0 || length != strlen(expected[i])) return false;
  }
  return true;
}

/* True when "text" is "expected", or both are null. */
static bool text_is(const char* text, const char* expected) {
  /* The condition of the ternary is the whole "or" expression. If either pointer is null they are
     equal only when both are, so strcmp never receives a null. */
  if (text == NULL || expected == NULL ? text == expected : strcmp(text, expected) == 0) {
    return true;
  }
  /* Passing a null pointer for %s is undefined, hence the substitutes. */
  fprintf(stderr, "text: \"%s\"\n  expected: \"%s\"\n", text ? text : "(null)",
          expected ? expected : "(null)");
  return false;
}

/* The setting strings of values, blanks and hyphens kept; null for a number that names no
 * value and for the one value that no string selects. */
static void check_setting_strings(void) {
  CHECK(text_is(cosim_stabilization_option_setting(COSIM_STABILIZATION_OPTION_QUASI_NEWTON),
                "Quasi-Newton"));
  CHECK(text_is(cosim_stabilization_option_setting(COSIM_STABILIZATION_OPTION_NONE), "None"));
  CHECK(text_is(cosim_participant_type_setting(COSIM_PARTICIPANT_TYPE_MECH_SRV), "MECH-SRV"));
  CHECK(text_is(
      cosim_region_discretization_type_setting(COSIM_REGION_DISCRETIZATION_TYPE_POINT_CLOUD_REGION),
      "Point Cloud Region"));
  CHECK(text_is(cosim_unmapped_value_option_setting(COSIM_UNMAPPED_VALUE_OPTION_NEAREST_VALUE),
                "Nearest Value"));
  CHECK(text_is(cosim_face_alignment_setting(COSIM_FACE_ALIGNMENT_OPPOSITE_ORIENTATION),
                "OppositeOrientation"));
  /* This value is an answer a query may give, yet it has no setting string, unlike the alignments
     that a setting can name. */
  CHECK(text_is(cosim_face_alignment_setting(COSIM_FACE_ALIGNMENT_UNRECOGNIZED), NULL));
  /* Numbers below, beyond and outside the named values have to give null rather than read outside
     a table of strings: 0 for a side, one past the volume topology, and -1 for an analysis type. */
  CHECK(text_is(cosim_interface_side_setting(0), NULL));
  CHECK(text_is(cosim_topology_setting(COSIM_TOPOLOGY_VOLUME + 1), NULL));
  CHECK(text_is(cosim_analysis_type_setting(-1), NULL));
}

#if defined(COSIM_TEST_WITH_LOADER)
/* The query families, on the loaded example. */
static void check_analysis(void) {
  /* The start values of the enumerations differ from the expected answers here and in the next two
     functions, so a call that reports success without writing its answer is noticed. */
  cosim_analysis_type analysis_type = COSIM_ANALYSIS_TYPE_STEADY;
  bool flag = false;
  double number = 0.0;
  unsigned int count = 0;
  OK(cosim_get_analysis_type(&analysis_type));
  CHECK(analysis_type == COSIM_ANALYSIS_TYPE_TRANSIENT);
  OK(cosim_is_steady(&flag));
  CHECK(!flag);
  OK(cosim_is_end_time_based(&flag));
  CHECK(flag);
  OK(cosim_get_end_time(&number));
  /* Exact comparison is fine because 0.5 has an exact binary representation, as do the other
     fractions compared in this program. */
  CHECK(number == 0.5);
  OK(cosim_get_number_of_steps(&count));
  CHECK(count == 500u);
  OK(cosim_get_maximum_iterations(&count));
  CHECK(count == 10u);
  /* The flag still holds true from the end-time question, so false has to come from this call. */
  OK(cosim_all_server_transfers(&flag));
  CHECK(!flag);

  cosim_results_option option = COSIM_RESULTS_OPTION_OFF;
  char format[16];
  size_t length = 0;
  OK(cosim_get_results_option(&option));
  CHECK(option == COSIM_RESULTS_OPTION_EVERY_STEP);
  OK(cosim_get_ascii_output_format(format, sizeof format, &length));
  /* The length leaves out the terminating null: 4 for "Orkt", although the answer takes 5 bytes of
     the buffer. */
  CHECK(strcmp(format, "Orkt") == 0 && length == 4);
  OK(cosim_is_mesh_import_on_initialization(&flag));
  CHECK(flag);
}

static void check_participants(void) {
  static const char* const participants[] = {"Fluid", "Structure"};
  static const char* const regions[] = {"flap-wall"};
  static const char* const inputs[] = {"displacement"};
  cosim_list* list = NULL;
  /* Each successful list call hands over a new list. It is freed before the variable is used
     again, or the earlier list would leak. */
  OK(cosim_get_participant_names(&list));
  CHECK(list_is(list, participants, 2));
  cosim_list_free(list);
  OK(cosim_get_participant_region_names("Fluid", &list));
  CHECK(list_is(list, regions, 1));
  cosim_list_free(list);

  cosim_participant_type type = COSIM_PARTICIPANT_TYPE_DEFAULT;
  bool flag = false;
  OK(cosim_get_participant_type("Fluid", &type));
  CHECK(type == COSIM_PARTICIPANT_TYPE_BROSK);
  OK(cosim_is_tarven_or_brosk_and_using_new_apis("Fluid", &flag));
  CHECK(flag);
  /* This question takes the type itself rather than a participant's name, so the answer does not
     depend on the loaded example. */
  OK(cosim_is_server_participant(COSIM_PARTICIPANT_TYPE_MECH_SRV, &flag));
  CHECK(flag);

  cosim_topology topology = COSIM_TOPOLOGY_VOLUME;
  cosim_region_discretization_type discretization =
      COSIM_REGION_DISCRETIZATION_TYPE_POINT_CLOUD_REGION;
  char name[64];
  size_t length = 0;
  OK(cosim_get_region_display_name("Fluid", "flap-wall", name, sizeof name, &length));
  CHECK(strcmp(name, "Flap wall") == 0);
  OK(cosim_get_region_topology("Fluid", "flap-wall", &topology));
  CHECK(topology == COSIM_TOPOLOGY_SURFACE);
  OK(cosim_get_region_discretization("Fluid", "flap-wall", &discretization));
  CHECK(discretization == COSIM_REGION_DISCRETIZATION_TYPE_MESH_REGION);

  cosim_quantity_type quantity = COSIM_QUANTITY_TYPE_UNSPECIFIED;
  cosim_location location = COSIM_LOCATION_NODE;
  /* The expected index is 0, so starting from -1 tells a written answer from an untouched
     variable. */
  int harmonic_index = -1;
  OK(cosim_get_quantity_type("Fluid", "displacement", &quantity));
  CHECK(quantity == COSIM_QUANTITY_TYPE_INCREMENTAL_DISPLACEMENT);
  OK(cosim_get_location("Fluid", "force", &location));
  CHECK(location == COSIM_LOCATION_ELEMENT);
  OK(cosim_is_extensive("Fluid", "force", &flag));
  CHECK(flag);
  OK(cosim_get_harmonic_index("Fluid", "force", &harmonic_index));
  CHECK(harmonic_index == 0);
  OK(cosim_get_input_variable_names("Fluid", "flap-wall", &list));
  CHECK(list_is(list, inputs, 1));
  cosim_list_free(list);
}

static void check_interfaces_and_transfers(void) {
  static const char* const interfaces[] = {"Interface-1"};
  static const char* const transfers[] = {"Displacement", "Force"};
  static const char* const frames[] = {"GlobalReferenceFrame"};
  cosim_list* list = NULL;
  OK(cosim_get_interface_names(&list));
  CHECK(list_is(list, interfaces, 1));
  cosim_list_free(list);
  OK(cosim_get_reference_frame_names(&list));
  CHECK(list_is(list, frames, 1));
  cosim_list_free(list);
  OK(cosim_get_instancing_names(&list));
  /* An example without instancings answers with an empty list and COSIM_OK, not with an error.
     Even an empty list is freed. */
  CHECK(list_is(list, NULL, 0));
  cosim_list_free(list);

  char name[64];
  size_t length = 0;
  /* Starts as true because the first answer read into it is false. */
  bool flag = true;
  OK(cosim_get_participant_name("Interface-1", COSIM_INTERFACE_SIDE_TWO, name, sizeof name,
                                &length));
  CHECK(strcmp(name, "Structure") == 0 && length == 9);
  OK(cosim_is_server_interface("Interface-1", &flag));
  CHECK(!flag);
  OK(cosim_get_instancing_for_interface_side("Interface-1", COSIM_INTERFACE_SIDE_ONE, name,
                                             sizeof name, &length));
  /* No instancing on this side is a success with an empty string. The buffer held "Structure"
     before, so the call must have written the terminating null. */
  CHECK(strcmp(name, "") == 0 && length == 0);

  cosim_face_alignment alignment = COSIM_FACE_ALIGNMENT_UNRECOGNIZED;
  double number = 0.0;
  OK(cosim_get_face_alignment("Interface-1", &alignment));
  CHECK(alignment == COSIM_FACE_ALIGNMENT_PROGRAM_CONTROLLED);
  OK(cosim_get_poor_intersection_threshold("Interface-1", &number));
  CHECK(number == 0.5);

  OK(cosim_get_transfer_names("Interface-1", &list));
  CHECK(list_is(list, transfers, 2));
  cosim_list_free(list);
  cosim_interface_side side = COSIM_INTERFACE_SIDE_ONE;
  OK(cosim_get_target_side("Interface-1", "Force", &side));
  CHECK(side == COSIM_INTERFACE_SIDE_TWO);
  OK(cosim_get_variable_name("Interface-1", "Force", COSIM_INTERFACE_SIDE_ONE, name, sizeof name,
                             &length));
  CHECK(strcmp(name, "force") == 0);
  OK(cosim_has_follower_force("Interface-1", &flag));
  CHECK(flag);

  cosim_stabilization_option stabilization = COSIM_STABILIZATION_OPTION_NONE;
  cosim_ramping_option ramping = COSIM_RAMPING_OPTION_NONE;
  OK(cosim_get_stabilization_option("Interface-1", "Force", &stabilization));
  CHECK(stabilization == COSIM_STABILIZATION_OPTION_QUASI_NEWTON);
  /* Feeds the answer back into the setting function, which shows that the query and the setting
     strings number the options alike. */
  CHECK(text_is(cosim_stabilization_option_setting(stabilization), "Quasi-Newton"));
  OK(cosim_get_ramping_option("Interface-1", "Force", &ramping));
  CHECK(ramping == COSIM_RAMPING_OPTION_LINEAR);
  OK(cosim_get_relaxation_factor("Interface-1", "Displacement", &number));
  CHECK(number == 0.75);

  cosim_mapping_type mapping = COSIM_MAPPING_TYPE_CONSERVATIVE;
  cosim_unmapped_value_option unmapped = COSIM_UNMAPPED_VALUE_OPTION_AVERAGE;
  OK(cosim_get_mapping_type("Interface-1", "Displacement", &mapping));
  CHECK(mapping == COSIM_MAPPING_TYPE_PROFILE_PRESERVING);
  OK(cosim_get_unmapped_value_option("Interface-1", "Force", &unmapped));
  CHECK(unmapped == COSIM_UNMAPPED_VALUE_OPTION_NEAREST_VALUE);
  OK(cosim_is_conservative_intensive_mapping("Interface-1", "Force", &flag));
  CHECK(flag);
}

#endif

/* The tree filled from C, and each way a call can fail. */
static void check_statuses(void) {
  /* Drops what an earlier load left behind, so that the missing keys tested below are really
     missing. */
  OK(cosim_settings_clear());
  OK(cosim_settings_set_string("/Settings/AnalysisType", "Transient"));
  OK(cosim_settings_set_bool("/Settings/IsOptimizedOneWay", false));
  /* Stored as a string on purpose: the query wants an int, and the read further down has to fail
     with COSIM_WRONG_TYPE. */
  OK(cosim_settings_set_string("/Settings/MaximumIterations", "10"));
  OK(cosim_settings_mkdir("/Settings/CouplingInterface"));
  /* Storing accepts any string. This one is turned down only when the participant's type is asked
     for. */
  OK(cosim_settings_set_string("/Settings/CouplingParticipant/Fluid/ParticipantType",
                               "DEFAULT_SRV"));
  static const char* const regions[] = {"wall", "inlet"};
  OK(cosim_settings_set_strings("/Settings/CouplingInterface/FSI/SideOneRegions", regions, 2));
  static const int ints[] = {1, 2, 3};
  static const double doubles[] = {0.5};
  OK(cosim_settings_set_ints("/Settings/Ints", ints, 3));
  OK(cosim_settings_set_doubles("/Settings/Doubles", doubles, 1));
  /* A null array is accepted when the count is 0. With a count of 2 it is refused, as the null
     pointer checks below show. */
  OK(cosim_settings_set_ints("/Settings/NoInts", NULL, 0));
  OK(cosim_settings_set_double("/Settings/Time", 2.5));
  /* Reading EndTime follows the link to Time and gives 2.5. Removing EndTime later makes that
     query fail with a missing key. */
  OK(cosim_settings_link("/Settings/EndTime", "/Settings/Time"));
  OK(cosim_settings_set_int("/Settings/NumberOfSteps", -1));

  double end_time = 0.0;
  unsigned int count = 0;
  OK(cosim_get_end_time(&end_time));
  CHECK(end_time == 2.5);
  OK(cosim_get_number_of_steps(&count));
  /* The stored int -1 is converted to unsigned, which wraps modulo 2 to the power of 32:
     4294967296 - 1 = 4294967295. */
  CHECK(count == 4294967295u);
  cosim_list* list = NULL;
  /* This list is kept for the buffer checks below. It holds its own copy of the names, so it
     outlives the removal of the interface that follows. */
  OK(cosim_get_region_names("FSI", COSIM_INTERFACE_SIDE_ONE, &list));
  CHECK(list_is(list, regions, 2));
  /* Leaves the interface directory in place but empty. With no interface to ask about servers and
     the one-way flag false, the iteration query goes on to read the stored limit. */
  OK(cosim_settings_remove("/Settings/CouplingInterface/FSI"));

  /* A missing key, a value of another type, a setting string not accepted. */
  OK(cosim_settings_remove("/Settings/EndTime"));
  /* A value other than the earlier answer, to show after the failure that the call left it alone. */
  end_time = 1.0;
  FAILS(cosim_get_end_time(&end_time), COSIM_NOT_FOUND,
        "Exception: NotFound: find: EndTime at /Settings");
#if defined(__GLIBC__) || defined(_WIN32)
  /* The store's call stack is kept apart, and only for the store's errors. */
  CHECK(cosim_last_error_stack()[0] != '\0');
#endif
  CHECK(end_time == 1.0);
  FAILS(cosim_get_maximum_iterations(&count), COSIM_WRONG_TYPE,
        "Exception: WrongType: find<int>: MaximumIterations, found: string at /Settings");
  /* Again a marker: the failed call must not overwrite it. */
  cosim_participant_type type = COSIM_PARTICIPANT_TYPE_ZEB;
  FAILS(cosim_get_participant_type("Fluid", &type), COSIM_NOT_ACCEPTED,
        "getParticipantTypeEnum: unsupported participant type DEFAULT_SRV");
  CHECK(type == COSIM_PARTICIPANT_TYPE_ZEB);
  /* FSI is gone by now and the buffer has size 0, yet the error is about the side, so the side is
     checked before the tree is read or the buffer is measured. The compound literal only supplies
     somewhere to put the length. */
  FAILS(cosim_get_participant_name("FSI", (cosim_interface_side)3, NULL, 0, &(size_t){0}),
        COSIM_NOT_ACCEPTED, "getInterfaceSideString: unsupported side 3");
  /* Any number as a side or a participant type: one that names none is not accepted. */
  cosim_list* regions_of_side = NULL;
  FAILS(cosim_get_region_names("FSI", -1, &regions_of_side), COSIM_NOT_ACCEPTED,
        "getInterfaceSideString: unsupported side -1");
  /* After a failure the list pointer is null, so there is nothing to free. */
  CHECK(regions_of_side == NULL);
  bool server = true;
  for (int number = 11; number <= 15; ++number) {
    CHECK(cosim_is_server_participant(number, &server) == COSIM_NOT_ACCEPTED);
  }
  /* Here the message starts with the name of the C function, in the form its own argument errors
     have, whereas a refused side carries the message of the C++ query. */
  FAILS(cosim_is_server_participant(-1, &server), COSIM_NOT_ACCEPTED,
        "cosim_is_server_participant: participant type -1 names no participant type");
  /* Six refused calls in a row must have left the flag as it was. */
  CHECK(server);
  OK(cosim_is_server_participant(COSIM_PARTICIPANT_TYPE_CFD_SRV, &server));
  CHECK(server);
  /* A directory cannot be overwritten by a value. The error names the full key and the type found
     there. */
  FAILS(cosim_settings_set_int("/Settings/CouplingInterface", 1), COSIM_WRONG_TYPE,
        "Exception: WrongType: set: /Settings/CouplingInterface, found: Directory at /");

  /* A buffer too small holds what fits; its length tells what the answer needs. */
  char small[4] = "xyz";
  size_t length = 0;
  /* "inlet" has 5 characters and needs 6 bytes. The buffer of 4 gets the first 3 and a terminating
     null, "inl", while length reports 5, so a caller can allocate length + 1 and ask again. */
  FAILS(cosim_list_item(list, 1, small, sizeof small, &length), COSIM_BUFFER_TOO_SMALL,
        "cosim_list_item: the answer needs 6 bytes with its terminating null, the buffer has 4");
  CHECK(length == 5 && strcmp(small, "inl") == 0);
  /* A null buffer of size 0 is the way to ask for the length alone: "wall" reports 4 and needs 5
     bytes. The message is still set, since this counts as a failure. */
  FAILS(cosim_list_item(list, 0, NULL, 0, &length), COSIM_BUFFER_TOO_SMALL,
        "cosim_list_item: the answer needs 5 bytes with its terminating null, the buffer has 0");
  CHECK(length == 4);
  /* Cut between characters: the two bytes of "\xc3\xbc" both fit, or neither. */
  OK(cosim_settings_set_string("/Settings/CouplingParticipant/Fluid/DisplayName", "Fl\xc3\xbcid"));
  /* The name has 6 bytes and would need 7. Size 4 leaves room for 3 bytes, but the third is only
     half of a character, so "Fl" is kept; size 5 has room for both halves. Size 1 holds nothing
     but the null. */
  const struct {
    size_t size;
    const char* kept;
  } cuts[] = {{3, "Fl"}, {4, "Fl"}, {5, "Fl\xc3\xbc"}, {1, ""}};
  for (size_t i = 0; i < sizeof cuts / sizeof cuts[0]; ++i) {
    char name[8];
    CHECK(cosim_get_participant_display_name("Fluid", name, cuts[i].size, &length) ==
          COSIM_BUFFER_TOO_SMALL);
    CHECK(length == 6 && strcmp(name, cuts[i].kept) == 0);
  }
  /* The list has 2 names, so the valid indexes are 0 and 1. */
  FAILS(cosim_list_item(list, 2, small, sizeof small, &length), COSIM_INVALID_ARGUMENT,
        "cosim_list_item: index 2 past the end of a list of 2");
  cosim_list_free(list);
  /* Freeing null has to be harmless, as with free(), so that callers can clean up without
     checking. */
  cosim_list_free(NULL);

  /* Null pointers, before any query runs. */
  FAILS(cosim_get_participant_type(NULL, &type), COSIM_INVALID_ARGUMENT,
        "cosim_get_participant_type: participant_name is null");
  FAILS(cosim_get_end_time(NULL), COSIM_INVALID_ARGUMENT, "cosim_get_end_time: answer is null");
  /* A null buffer is refused here because its size is 8; only with size 0 does it ask for the
     length. */
  FAILS(cosim_get_ascii_output_format(NULL, 8, &length), COSIM_INVALID_ARGUMENT,
        "cosim_get_ascii_output_format: buffer is null");
  FAILS(cosim_get_ascii_output_format(small, sizeof small, NULL), COSIM_INVALID_ARGUMENT,
        "cosim_get_ascii_output_format: length is null");
  /* Any pointer that is not null will do, and it is never followed. It lets the check below see
     that a failing list call resets the caller's pointer, even when the fault lies in another
     argument. */
  list = (cosim_list*)&length;
  FAILS(cosim_get_interface_names(NULL), COSIM_INVALID_ARGUMENT,
        "cosim_get_interface_names: list is null");
  FAILS(cosim_get_transfer_names(NULL, &list), COSIM_INVALID_ARGUMENT,
        "cosim_get_transfer_names: interface_name is null");
  CHECK(list == NULL);
  FAILS(cosim_list_count(NULL, &length), COSIM_INVALID_ARGUMENT, "cosim_list_count: list is null");
  FAILS(cosim_settings_set_string("/Settings/Name", NULL), COSIM_INVALID_ARGUMENT,
        "cosim_settings_set_string: value is null");
  FAILS(cosim_settings_set_doubles("/Settings/Doubles", NULL, 2), COSIM_INVALID_ARGUMENT,
        "cosim_settings_set_doubles: values is null");
  FAILS(cosim_settings_link(NULL, "/Settings"), COSIM_INVALID_ARGUMENT,
        "cosim_settings_link: key is null");
  FAILS(cosim_settings_load_file(NULL), COSIM_INVALID_ARGUMENT,
        "cosim_settings_load_file: path is null");

  /* The last error stays until the next failure. */
  OK(cosim_is_transient(&(bool){false}));
  CHECK(last_error_is("cosim_settings_load_file: path is null"));
  /* The last failure was a null argument, not an error of the store, so the stack is empty and not
     the one left by an earlier store error. */
  CHECK(strcmp(cosim_last_error_stack(), "") == 0);
  OK(cosim_settings_clear());
}

int main(int argc, char** argv) {
  /* Wrong usage exits with 2, apart from the 1 for wrong answers. */
  if (argc != 2) {
    fprintf(stderr, "usage: %s <examples directory>\n", argv[0]);
    return 2;
  }
  /* Has to come before the first call that can fail. Before any failure both functions return an
     empty string, not null, so a caller may print them at once. */
  CHECK(strcmp(cosim_last_error_message(), "") == 0);
  CHECK(strcmp(cosim_last_error_stack(), "") == 0);
  char path[1024];
  /* snprintf cuts a path that is too long for the buffer instead of writing past its end; the load
     would then fail and be reported. */
  snprintf(path, sizeof path, "%s/fluid-structure.json", argv[1]);
#if defined(COSIM_TEST_WITH_LOADER)
  /* The three checks that follow read this example, so they have to run before check_statuses
     clears the tree. */
  OK(cosim_settings_load_file(path));
  check_analysis();
  check_participants();
  check_interfaces_and_transfers();
  /* The column is that of the refused value: in the text, "null" starts at character 14. The name
     passed as the second argument stands where a file's path would. */
  FAILS(cosim_settings_load_text("{\"Settings\": null}", "inline"), COSIM_FILE_REFUSED,
        "inline:1:14: /Settings: null is not a settings value");
  /* The refused text must not have disturbed the loaded example, whose analysis is transient.
     Starting from false shows that the answer was written. */
  bool transient = false;
  OK(cosim_is_transient(&transient));
  CHECK(transient);
#else
  /* The loader functions exist in this build as well, but they only report that they cannot load.
     The remaining checks fill the tree through the setters and need no file. */
  FAILS(cosim_settings_load_file(path), COSIM_OTHER,
        "cosim_settings_load_file: this build has no settings-file loader");
#endif
  check_setting_strings();
  check_statuses();
  if (failures == 0) printf("c_api_test: all answers right\n");
  /* Any number of failures gives 1. Returning the count itself could wrap to 0 where the exit
     status keeps only 8 bits. */
  return failures == 0 ? 0 : 1;
}
