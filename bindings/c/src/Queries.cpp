// The settings queries as C functions, each expanded from its row of cosim/Queries.def.

#include "Answers.h"
#include "Boundary.h"
#include "cosim/CosimulationSettings.h"
#include "cosim/CosimulationSettingsC.h"

// The C parameters before the answer, each followed by a comma.
#define COSIM_C_PARAMETERS_NONE
#define COSIM_C_PARAMETERS_NAME(a) const char *a,
#define COSIM_C_PARAMETERS_NAMES(a, b) const char *a, const char *b,
#define COSIM_C_PARAMETERS_NAME_SIDE(a) const char *a, int side,
#define COSIM_C_PARAMETERS_NAMES_SIDE(a, b) const char *a, const char *b, int side,
#define COSIM_C_PARAMETERS_PARTICIPANT_TYPE int participant_type,

// The same, as the arguments of the C++ query.
#define COSIM_C_ARGUMENTS_NONE
#define COSIM_C_ARGUMENTS_NAME(a) cosim::c::nameArgument(a, #a)
#define COSIM_C_ARGUMENTS_NAMES(a, b) cosim::c::nameArgument(a, #a), cosim::c::nameArgument(b, #b)
#define COSIM_C_ARGUMENTS_NAME_SIDE(a) cosim::c::nameArgument(a, #a), cosim::c::sideArgument(side)
#define COSIM_C_ARGUMENTS_NAMES_SIDE(a, b) \
  COSIM_C_ARGUMENTS_NAMES(a, b), cosim::c::sideArgument(side)
#define COSIM_C_ARGUMENTS_PARTICIPANT_TYPE cosim::c::participantTypeArgument(participant_type)

// The answer's out-parameters, and the object that checks and fills them.
#define COSIM_C_ANSWER_PARAMETERS_VALUE(type) type* answer
#define COSIM_C_ANSWER_PARAMETERS_STRING char *buffer, size_t size, size_t *length
#define COSIM_C_ANSWER_PARAMETERS_LIST cosim_list** list
#define COSIM_C_ANSWER_VALUE(type) cosim::c::ValueAnswer<type>(answer)
#define COSIM_C_ANSWER_STRING cosim::c::StringAnswer(buffer, size, length)
#define COSIM_C_ANSWER_LIST cosim::c::ListAnswer(list)

// The answer's pointers are checked before the query runs; the names as it converts them.
#define COSIM_QUERY(family, function, query, arguments, answer)            \
  extern "C" cosim_status function(                                        \
      COSIM_C_PARAMETERS_##arguments COSIM_C_ANSWER_PARAMETERS_##answer) { \
    return cosim::c::guard(#function, [&] {                                \
      const auto out = COSIM_C_ANSWER_##answer;                            \
      out.deliver(cosim::query(COSIM_C_ARGUMENTS_##arguments));            \
    });                                                                    \
  }

#include "cosim/Queries.def"
