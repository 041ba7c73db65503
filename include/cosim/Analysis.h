#pragma once
// The analysis as a whole: steady or transient, its stepping and one-way coupling.

#include "cosim/Enumerations.h"  // IWYU pragma: export
#include "cosim/Export.h"

namespace cosim {

/// The analysis type stored at "/Settings/AnalysisType". Throws Database::NotFound when it is
/// absent and std::runtime_error for a string other than "Steady" or "Transient".
VORN_COSIM_EXPORT vorn::AnalysisType getAnalysisType();

/// True for a steady analysis; fails as getAnalysisType().
VORN_COSIM_EXPORT bool isSteady();

/// True for a transient analysis; fails as getAnalysisType().
VORN_COSIM_EXPORT bool isTransient();

/// For a transient analysis the stored "EndTimeBased"; false for a steady one, which never
/// reads the key.
VORN_COSIM_EXPORT bool isEndTimeBased();

/// The stored "EndTime". Throws Database::NotFound when it is absent.
VORN_COSIM_EXPORT double getEndTime();

/// The stored "NumberOfSteps", its int taken bit for bit as unsigned.
VORN_COSIM_EXPORT unsigned int getNumberOfSteps();

/// The stored "IterationsOnly": only coupling iterations are run.
VORN_COSIM_EXPORT bool isIterationsOnly();

/// The stored "IsOptimizedOneWay". Throws Database::NotFound when it is absent.
VORN_COSIM_EXPORT bool isOptimizedOneWay();

}  // namespace cosim
