#pragma once
/* The settings queries and the settings tree for C and every language with a C foreign-function
 * interface. C99; no C++ type or exception crosses it.
 *
 * Every function returns a cosim_status and writes its answer through the out-parameters after
 * its inputs, only on success. Strings come back in a caller's buffer: "size" bytes at "buffer",
 * and "*length" receives the length of the answer without its terminating null. When the
 * answer with its null does not fit, the status is COSIM_BUFFER_TOO_SMALL, "*length" tells how
 * long it is, and the buffer (when "size" is not 0) holds as many whole UTF-8 characters as
 * fit, null-terminated; "buffer" may be null when "size" is 0. Lists of names come back as a
 * cosim_list, read with cosim_list_count and cosim_list_item and released with
 * cosim_list_free.
 *
 * Every other pointer argument must not be null: a null one gives COSIM_INVALID_ARGUMENT. A
 * failure's message is cosim_last_error_message(), the call stack of a store error
 * cosim_last_error_stack().
 *
 * A side or a participant type is passed as an int holding one of the enumerators below, so
 * that any number a caller passes is defined: one that names no side or participant type
 * gives COSIM_NOT_ACCEPTED. Answers come back in the enumeration types.
 *
 * Threads: as the settings store, any number of threads may ask at once while none writes;
 * every write (load, clear, mkdir, set, link, remove) needs the tree to itself. */

#include <stdbool.h>
#include <stddef.h>

#if defined(VORN_COSIM_C_STATIC)
#define VORN_COSIM_C_EXPORT
#elif defined(_WIN32)
#if defined(VORN_COSIM_C_BUILDING)
#define VORN_COSIM_C_EXPORT __declspec(dllexport)
#else
#define VORN_COSIM_C_EXPORT __declspec(dllimport)
#endif
#else
#define VORN_COSIM_C_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status codes and errors ------------------------------------------------------------ */

typedef enum cosim_status {
  COSIM_OK = 0,
  /** A key or directory that names nothing (Database::NotFound). */
  COSIM_NOT_FOUND = 1,
  /** A value of another type than the one asked for, or a refused write (Database::WrongType). */
  COSIM_WRONG_TYPE = 2,
  /** A setting string that the query does not accept, or another refusal of the query's own
   * such as an unsupported side (std::runtime_error). */
  COSIM_NOT_ACCEPTED = 3,
  /** A null pointer, or a list index out of range. */
  COSIM_INVALID_ARGUMENT = 4,
  COSIM_OUT_OF_MEMORY = 5,
  /** Any other failure. */
  COSIM_OTHER = 6,
  /** The answer does not fit the caller's buffer; "*length" tells its length. */
  COSIM_BUFFER_TOO_SMALL = 7,
  /** A settings file that cannot be read or is refused; the tree is left as it was. */
  COSIM_FILE_REFUSED = 8
} cosim_status;

/** The message of the last call on this thread that failed: the store's text, a conversion's
 * message, or what the C interface itself refused; one line for the store's errors, without
 * the call stack. Empty before the first failure. Valid until the next failing call on this
 * thread; never null. */
VORN_COSIM_C_EXPORT const char* cosim_last_error_message(void);

/** The call stack at the throw of the last failure on this thread, one frame a line, as the
 * store writes it after its text: empty for a failure that has none (everything but the
 * store's errors). Valid and never null as cosim_last_error_message(). */
VORN_COSIM_C_EXPORT const char* cosim_last_error_stack(void);

/* ---- Lists of names --------------------------------------------------------------------- */

/** A list of names that a query gave; owned by the caller until cosim_list_free. */
typedef struct cosim_list cosim_list;

/** The number of names in "list". */
VORN_COSIM_C_EXPORT cosim_status cosim_list_count(const cosim_list* list, size_t* count);

/** Name number "index" (from 0) of "list", in a caller's buffer. COSIM_INVALID_ARGUMENT for
 * an index past the end. */
VORN_COSIM_C_EXPORT cosim_status cosim_list_item(const cosim_list* list, size_t index, char* buffer,
                                                 size_t size, size_t* length);

/** Releases "list"; nothing happens for null. */
VORN_COSIM_C_EXPORT void cosim_list_free(cosim_list* list);

/* ---- Enumerations, with the numbers of the C++ ones ------------------------------------- */
/* Each enumeration is described once, in cosim/Enumerations.def, beside this header: its
 * enumerators (COSIM_STABILIZATION_OPTION_QUASI_NEWTON, ...), their numbers and their setting
 * strings. They are expanded here as "typedef enum cosim_stabilization_option { ... }
 * cosim_stabilization_option;", and so on for each enumeration. */

/* NOLINTBEGIN(bugprone-macro-parentheses): the macros write names */
#define COSIM_VALUE(enumerator, number, c_enumerator, text) c_enumerator = number,
#define COSIM_VALUE_WITHOUT_STRING(enumerator, number, c_enumerator) c_enumerator = number,
#define COSIM_ENUMERATION(space, type, c_type, table, values) typedef enum c_type { values } c_type;
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
#undef COSIM_VALUE_WITHOUT_STRING
#undef COSIM_VALUE

/* The setting string of each enumeration's value, one function per enumeration, named after
 * its type: "const char* cosim_stabilization_option_setting(int value)" gives "Quasi-Newton"
 * for COSIM_STABILIZATION_OPTION_QUASI_NEWTON, and so on. A number that names no value, or a
 * value that no string selects (COSIM_FACE_ALIGNMENT_UNRECOGNIZED), gives null. The text is
 * the library's, valid for as long as the library is loaded; the functions cannot fail. */
#define COSIM_ENUMERATION(space, type, c_type, table, values) \
  VORN_COSIM_C_EXPORT const char* c_type##_setting(int value);
#include "cosim/Enumerations.def"
#undef COSIM_ENUMERATION
/* NOLINTEND(bugprone-macro-parentheses) */

/* ---- Filling the settings tree ---------------------------------------------------------- */
/* Keys are absolute ("/Settings/EndTime") or relative to the root. */

/** Replaces the tree with the settings file at "path". COSIM_FILE_REFUSED, with the tree left
 * as it was, for a file that cannot be read or is refused; the message gives file, line,
 * column and JSON pointer. */
VORN_COSIM_C_EXPORT cosim_status cosim_settings_load_file(const char* path);

/** As cosim_settings_load_file, from the text of a settings file; "source_name" names it in
 * messages. */
VORN_COSIM_C_EXPORT cosim_status cosim_settings_load_text(const char* text,
                                                          const char* source_name);

/** Empties the tree; afterwards only the root exists. */
VORN_COSIM_C_EXPORT cosim_status cosim_settings_clear(void);

/** Creates the directory "key" and its missing parents. */
VORN_COSIM_C_EXPORT cosim_status cosim_settings_mkdir(const char* key);

/* Each stores a value at "key", creating missing parents and replacing a value or link there.
 * The arrays take "count" items; "values" may be null when "count" is 0. A number follows the
 * settings file's number rule: at a key that the settings catalogue holds as a real,
 * cosim_settings_set_int stores a double; at an integer key, cosim_settings_set_double stores
 * an int when the value has no fraction and fits 32 bits. */
VORN_COSIM_C_EXPORT cosim_status cosim_settings_set_int(const char* key, int value);
VORN_COSIM_C_EXPORT cosim_status cosim_settings_set_double(const char* key, double value);
VORN_COSIM_C_EXPORT cosim_status cosim_settings_set_string(const char* key, const char* value);
VORN_COSIM_C_EXPORT cosim_status cosim_settings_set_bool(const char* key, bool value);
VORN_COSIM_C_EXPORT cosim_status cosim_settings_set_strings(const char* key,
                                                            const char* const* values,
                                                            size_t count);
VORN_COSIM_C_EXPORT cosim_status cosim_settings_set_ints(const char* key, const int* values,
                                                         size_t count);
VORN_COSIM_C_EXPORT cosim_status cosim_settings_set_doubles(const char* key, const double* values,
                                                            size_t count);

/** Stores at "key" a link to the absolute key "target", which need not exist yet. */
VORN_COSIM_C_EXPORT cosim_status cosim_settings_link(const char* key, const char* target);

/** Removes the value, link or whole directory at "key"; nothing happens where it is absent. */
VORN_COSIM_C_EXPORT cosim_status cosim_settings_remove(const char* key);

/** The members directly under the directory "path" (a link to one is followed), in ascending
 * byte order: their names in "*names" and, item by item, their kinds in "*kinds": the stored
 * type ("int", "double", "string", "bool", "vector<string>", "vector<int>", "vector<double>"),
 * "Directory" (for a link that leads to one too) or "link". COSIM_NOT_FOUND when "path" names
 * no directory. */
VORN_COSIM_C_EXPORT cosim_status cosim_settings_list(const char* path, cosim_list** names,
                                                     cosim_list** kinds);

/* ---- The queries ----------------------------------------------------------------------- */
/* Each query is described once, in cosim/Queries.def, beside this header, and declared here
 * from its row. It answers as the C++ query of the same name in namespace cosim, with its
 * defaults and failures (the C++ family headers say what they are). Its parameters are the
 * names it takes (participant_name, interface_name, ...), then the side or participant type
 * as an int, then where the answer goes: a value through "answer", a string in the caller's
 * buffer ("buffer", "size", "length"), a list of names as a cosim_list ("list"). So
 *   cosim_status cosim_get_end_time(double* answer);
 *   cosim_status cosim_get_variable_name(const char* interface_name, const char* transfer_name,
 *                                        int side, char* buffer, size_t size, size_t* length);
 *   cosim_status cosim_get_participant_names(cosim_list** list); */
#define COSIM_C_INPUTS_NONE
#define COSIM_C_INPUTS_NAME(a) const char *a,
#define COSIM_C_INPUTS_NAMES(a, b) const char *a, const char *b,
#define COSIM_C_INPUTS_NAME_SIDE(a) const char *a, int side,
#define COSIM_C_INPUTS_NAMES_SIDE(a, b) const char *a, const char *b, int side,
#define COSIM_C_INPUTS_PARTICIPANT_TYPE int participant_type,
#define COSIM_C_ANSWER_VALUE(type) type* answer
#define COSIM_C_ANSWER_STRING char *buffer, size_t size, size_t *length
#define COSIM_C_ANSWER_LIST cosim_list** list
#define COSIM_QUERY(family, function, query, arguments, answer) \
  VORN_COSIM_C_EXPORT cosim_status function(COSIM_C_INPUTS_##arguments COSIM_C_ANSWER_##answer);
#include "cosim/Queries.def"
#undef COSIM_QUERY
#undef COSIM_C_ANSWER_LIST
#undef COSIM_C_ANSWER_STRING
#undef COSIM_C_ANSWER_VALUE
#undef COSIM_C_INPUTS_PARTICIPANT_TYPE
#undef COSIM_C_INPUTS_NAMES_SIDE
#undef COSIM_C_INPUTS_NAME_SIDE
#undef COSIM_C_INPUTS_NAMES
#undef COSIM_C_INPUTS_NAME
#undef COSIM_C_INPUTS_NONE

#ifdef __cplusplus
}
#endif
