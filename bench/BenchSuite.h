#pragma once
// The groups of benchmarks of the suite, registered one set-up size at a time so that the
// store is filled once per size.

#include <cstddef>
#include <string>
#include <vector>

namespace cosim::bench {

void registerLookupBenchmarks(std::size_t keys);
void registerFixedHashBenchmarks();
void registerQueryBenchmarks(std::size_t keys);
void registerIterationBenchmarks(const std::vector<std::size_t>& interfaceCounts);
void registerLoadBenchmarks(std::size_t keys);
void registerMemoryBenchmarks(std::size_t keys);
/// check's output on one-line files of these numbers of mistakes (with the tools).
void registerCheckBenchmarks(const std::vector<std::size_t>& mistakeCounts);
/// The language server's analysis of a document (in the report program, with the tools).
void registerLspBenchmarks(std::size_t keys);
/// The server on minified files of 1,000 to 8,000 errors, and its end after "exit".
void registerLspErrorBenchmarks();
/// check and report as the command runs them, against the load and walk they are made of.
void registerCommandBenchmarks(std::size_t keys);

/// The sizes given as "--<name>=a,b,c" (or "--<name>=none") among the arguments, removed
/// from them; "fallback" when the option is absent.
std::vector<std::size_t> takeSizesOption(int& argc, char** argv, const std::string& name,
                                         const std::vector<std::size_t>& fallback);

}  // namespace cosim::bench
