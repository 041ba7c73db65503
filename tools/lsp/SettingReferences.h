#pragma once
// The members of a settings file whose value names something the file declares: a side's
// participant, regions, reference frame and instancing, a transfer's variables, a region's
// input variables.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace cosim::lsp {

struct ReferenceTarget {
  /// "participant", "region", "variable", "reference frame", "instancing".
  std::string kind;
  /// The tree key of the object whose members are the names that may be given.
  std::string collectionKey;
};

/// What member "member" of the object at "objectPath" refers to in "document", or nothing
/// when it is no reference (or the document does not say whose names it takes).
std::optional<ReferenceTarget> referenceOf(const nlohmann::ordered_json& document,
                                           const std::vector<std::string>& objectPath,
                                           const std::string& member);

/// The member names of the object at tree key "key" of "document", in file order; empty
/// when there is none.
std::vector<std::string> declaredNames(const nlohmann::ordered_json& document,
                                       const std::string& key);

}  // namespace cosim::lsp
