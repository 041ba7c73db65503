/*
 * Answers completion, hover and go-to-definition requests for a cursor in a settings document. A
 * request first turns the current text and a byte offset into a cursor context. The settings
 * catalogue then supplies keys, descriptions and accepted words, while the last analysis that
 * loaded supplies the names the document declares and the answers of its run. That analysis may be
 * absent or older than the text, so catalogue results do not depend on it, and offsets taken from
 * it are converted with its own line table. Results are protocol JSON, null where a hover or
 * definition has nothing to show, and no state is kept between calls.
 */
#include "lsp/LanguageFeatures.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cosim/SettingsCatalogue.h"
#include "diagnostics/AnswerCauses.h"
#include "diagnostics/Diagnose.h"
#include "diagnostics/SettingsFacts.h"
#include "lsp/CursorContext.h"
#include "lsp/SettingReferences.h"
#include "lsp/TextPositions.h"
#include "query-table/QueryTable.h"
#include "query-table/SetupWalk.h"

namespace cosim::lsp {

namespace {

// Completion item kinds of the protocol.
constexpr int kPropertyItem = 10;
constexpr int kEnumMemberItem = 20;
constexpr int kReferenceItem = 18;

// A key without a slash comes back whole: rfind then gives npos, and npos + 1 wraps to 0.
std::string lastName(const std::string& key) { return key.substr(key.rfind('/') + 1); }

std::string joined(const std::vector<std::string_view>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Two words `a` and `b` give "`a`, `b`"; an empty list gives an empty string.
    text += (i == 0 ? "`" : ", `") + std::string(words[i]) + "`";
  }
  return text;
}

// "a real number, default 1.0" for a key's detail line.
std::string keyDetail(const std::string& path, const settings::SettingKey& key) {
  // The facts without an example: an example is taken from the settings tree, which only
  // the analysis thread may read.
  std::string detail = diagnostics::catalogueSettingsFacts().describeValue(path).type;
  // A required key shows its requirement in place of a default, so the two never appear together.
  if (key.required) {
    detail += ", " + std::string(settings::requirementName(key));
  } else if (!key.defaultValue.empty()) {
    detail += ", default " + std::string(key.defaultValue);
  }
  return detail;
}

// The catalogue's description of a key as Markdown.
std::string keyMarkdown(const std::string& path, const settings::SettingKey& key) {
  std::string text = "**" + lastName(path) + "** (" + keyDetail(path, key) + ")\n\n" +
                     std::string(key.description);
  // A required key gets no "When absent" sentence, even if the catalogue holds one.
  if (!key.whenAbsent.empty() && !key.required) {
    text += "\n\nWhen absent: " + std::string(key.whenAbsent) + ".";
  }
  if (!key.condition.text.empty()) text += "\n\n*" + std::string(key.condition.text) + "*";
  if (!key.accepted.empty()) text += "\n\nAccepted: " + joined(key.accepted);
  return text;
}

// The names that the placeholders of "pattern" stand for in the concrete "key".
std::map<std::string_view, std::string> placeholderNames(std::string_view pattern,
                                                         const std::string& key) {
  // The map's keys are views, so it must not outlive the pattern text they point into; the values
  // are copies.
  std::map<std::string_view, std::string> names;
  const std::vector<std::string_view> levels = settings::patternLevels(pattern);
  const std::vector<std::string_view> parts = settings::patternLevels(key);
  // Pattern and key are walked level by level in step, stopping at the shorter, so a key that ends
  // early leaves its remaining placeholders out of the map.
  for (std::size_t i = 0; i < levels.size() && i < parts.size(); ++i) {
    if (settings::isEntityLevel(levels[i])) names[levels[i]] = std::string(parts[i]);
    if (levels[i].find("{Side}") != std::string_view::npos) {
      // Skips four characters and reads the next three: a level `SideOne` gives "One", and a level
      // with other characters there gives "Two".
      names["{Side}"] = parts[i].substr(4, 3) == "One" ? "One" : "Two";
    }
  }
  return names;
}

// How the run answers the queries that read "key", each answer with its cause, as Markdown;
// empty when the run asks none of them.
std::string answersMarkdown(const std::string& key, const settings::SettingKey& known,
                            const DocumentAnalysis& analysis) {
  // The names found in the key become query arguments, so a hover shows only the answers for the
  // entities that the key itself names.
  const std::map<std::string_view, std::string> names = placeholderNames(known.pattern, key);
  std::string text;
  for (std::string_view name : known.queries) {
    for (const querytable::Query* query : querytable::findQueries(name)) {
      // A side that the key does not name is asked for both.
      std::vector<querytable::Arguments> calls(1);
      // Starts from one empty argument list and extends every list by one argument a round. For a
      // query with an entity and a side, where the key names only the entity, one list {name}
      // becomes two: {name, One} and {name, Two}.
      for (const querytable::ArgumentKind kind : query->arguments) {
        const auto found = names.find(querytable::placeholderOf(kind));
        if (found != names.end()) {
          for (querytable::Arguments& call : calls) call.push_back(found->second);
        } else if (kind == querytable::ArgumentKind::Side) {
          std::vector<querytable::Arguments> sides;
          for (const querytable::Arguments& call : calls) {
            for (const char* side : {"One", "Two"}) {
              sides.push_back(call);
              sides.back().emplace_back(side);
            }
          }
          calls = std::move(sides);
        } else {
          // An argument that the key cannot supply leaves no call to look up. Later rounds cannot
          // bring one back, since they only extend the lists that exist, so the query adds no
          // line.
          calls.clear();
        }
      }
      for (const querytable::Arguments& call : calls) {
        const querytable::Record* record = analysis.records->find(name, call);
        // Several queries can share a name, and the records are searched by name and arguments
        // alone. Comparing the query keeps a record from being listed under another query of the
        // same name.
        if (record == nullptr || record->query != query) continue;
        const std::optional<diagnostics::AnswerCause> cause =
            diagnostics::causeOf(*record, analysis.source);
        std::string line = "- `" + diagnostics::callText(*record) + "`: ";
        // Three outcomes are told apart in this order: a query the run did not ask shows only the
        // cause, one asked without an answer shows its error, and an answered one shows the answer
        // with its cause in brackets if there is one.
        if (!record->asked()) {
          line += cause->text;
        } else if (!record->answer) {
          line += "error: " + record->error->message;
        } else {
          line += querytable::answerText(*record->answer);
          if (cause && !cause->text.empty()) line += " (" + cause->text + ")";
        }
        text += line + "\n";
      }
    }
  }
  // The heading is added only when at least one line was written, so the caller can append the
  // result without a check.
  return text.empty() ? text : "\n\nIn this set-up:\n" + text;
}

Json markdown(const std::string& text) { return {{"kind", "markdown"}, {"value", text}}; }

// Treats an analysis without a document like no analysis at all. Callers dereference the document
// right after this check, so they must go through it rather than test the pointer themselves.
const DocumentAnalysis* usable(const DocumentAnalysis* analysis) {
  return analysis != nullptr && analysis->document != nullptr ? analysis : nullptr;
}

// Each item replaces the content of the string the cursor is in, or is inserted as a whole
// JSON token; either way the name is written as JSON writes it, escapes and all.
Json item(const std::string& label, int kind, const DocumentLines& lines,
          const CursorContext& context, bool memberName) {
  // Dumping the label as JSON adds the quotes and escapes: a label a"b becomes "a\"b" with its
  // outer quotes.
  const std::string quoted = Json(label).dump();
  Json entry = {{"label", label}, {"kind", kind}};
  if (context.string) {
    // The quotes around the cursor are already in the text, so only the content between them is
    // replaced and the outer quotes of the dumped label are cut off.
    entry["textEdit"] = {
        {"range", rangeJson(lines, context.string->contentStart, context.string->contentEnd)},
        {"newText", quoted.substr(1, quoted.size() - 2)}};
  } else {
    // Outside a string the quotes must be inserted too, and a member name also brings the colon
    // that its value follows.
    entry["insertText"] = memberName ? quoted + ": " : quoted;
  }
  return entry;
}

}  // namespace

Json rangeJson(const TextRange& range) {
  return {{"start", {{"line", range.start.line}, {"character", range.start.character}}},
          {"end", {{"line", range.end.line}, {"character", range.end.character}}}};
}

Json rangeJson(const DocumentLines& lines, std::size_t from, std::size_t to) {
  return rangeJson(lines.rangeOf(from, to));
}

// Works in two modes. At a member name it offers the catalogue's names for the enclosing object
// and returns; at a value it offers the key's accepted words, then the declared names that the
// value may refer to. Without a usable analysis the catalogue's items are still offered.
Json completionAt(const std::string& text, const DocumentLines& lines, std::size_t offset,
                  const DocumentAnalysis* loaded) {
  const CursorContext context = cursorContextAt(text, offset);
  Json items = Json::array();
  if (context.atMemberName) {
    const std::string directory = context.objectKey();
    // The members the object already has are not offered again, but for the one being typed.
    std::vector<std::string> present;
    if (const DocumentAnalysis* analysis = usable(loaded)) {
      present = declaredNames(*analysis->document, directory);
    }
    const std::string typed = context.string ? context.string->name : "";
    for (const std::string& name : settings::knownNames(directory)) {
      // The name under the cursor may itself be in the last analysis, so it is let through;
      // otherwise a completed name would vanish from its own list.
      if (name != typed && std::find(present.begin(), present.end(), name) != present.end()) {
        continue;
      }
      const std::string key = directory + "/" + name;
      Json entry = item(name, kPropertyItem, lines, context, true);
      if (const settings::SettingKey* known = settings::findSettingKey(key)) {
        entry["detail"] = keyDetail(key, *known);
        entry["documentation"] = markdown(keyMarkdown(key, *known));
      } else {
        // A name that the catalogue knows but has no key entry for is offered as an object,
        // without documentation.
        entry["detail"] = "object";
      }
      items.push_back(std::move(entry));
    }
    return items;
  }
  if (const settings::SettingKey* known = settings::findSettingKey(context.memberKey())) {
    for (std::string_view accepted : known->accepted) {
      const std::string word(accepted);
      Json entry = item(word, kEnumMemberItem, lines, context, false);
      entry["detail"] = lastName(context.memberKey());
      items.push_back(std::move(entry));
    }
  }
  // These items add to the accepted words above rather than replace them, so a key that has both
  // offers both.
  if (const DocumentAnalysis* analysis = usable(loaded)) {
    if (const auto target = referenceOf(*analysis->document, context.objectPath, context.member)) {
      for (const std::string& name : declaredNames(*analysis->document, target->collectionKey)) {
        Json entry = item(name, kReferenceItem, lines, context, false);
        entry["detail"] = target->kind;
        items.push_back(std::move(entry));
      }
    }
  }
  return items;
}

// Only a string under the cursor gets a hover. A value that refers to a declared entity is
// described by its declaration; any other string falls through to the description of its key,
// followed by the run's answers when there are records.
Json hoverAt(const std::string& text, const DocumentLines& lines, std::size_t offset,
             const DocumentAnalysis* loaded) {
  const CursorContext context = cursorContextAt(text, offset);
  if (!context.string) return nullptr;
  const Json range = rangeJson(lines, context.string->contentStart, context.string->contentEnd);
  if (!context.atMemberName) {
    if (const DocumentAnalysis* analysis = usable(loaded)) {
      if (const auto target =
              referenceOf(*analysis->document, context.objectPath, context.member)) {
        const std::string& name = context.string->name;
        const std::string key = target->collectionKey + "/" + name;
        const vorn::SourceEntry* entry = analysis->source.find(key);
        std::string value =
            entry == nullptr
                ? "**" + target->kind + " " + name + "**: not declared"
                : "**" + target->kind + " " + name + "**, declared on line " +
                      std::to_string(analysis->lines.positionOf(entry->name.offset).line + 1);
        return {{"contents", markdown(value)}, {"range", range}};
      }
    }
  }
  const std::string key = context.memberKey();
  const settings::SettingKey* known = settings::findSettingKey(key);
  if (known == nullptr) return nullptr;
  std::string contents = keyMarkdown(key, *known);
  if (const DocumentAnalysis* analysis = usable(loaded)) {
    // An analysis can be usable and still have no records, so they are checked before the answers
    // are looked up.
    if (analysis->records) contents += answersMarkdown(key, *known, *analysis);
  }
  return {{"contents", markdown(contents)}, {"range", range}};
}

Json definitionAt(const std::string& text, std::size_t offset, const DocumentAnalysis* loaded,
                  const std::string& uri) {
  const CursorContext context = cursorContextAt(text, offset);
  const DocumentAnalysis* analysis = usable(loaded);
  // Only a string in value position can refer to a declaration, and without an analysis there are
  // no declarations to search, so these cases give null.
  if (!context.string || context.atMemberName || analysis == nullptr) return nullptr;
  const auto target = referenceOf(*analysis->document, context.objectPath, context.member);
  if (!target) return nullptr;
  const vorn::SourceEntry* entry =
      analysis->source.find(target->collectionKey + "/" + context.string->name);
  if (entry == nullptr) return nullptr;
  // The entry's offsets belong to the analysed text, so the analysis's own lines convert them; the
  // current text's lines would misplace them after an edit. The range covers the declared value,
  // not its name.
  return {{"uri", uri},
          {"range", rangeJson(analysis->lines, entry->value.offset,
                              entry->value.offset + entry->value.length)}};
}

}  // namespace cosim::lsp
