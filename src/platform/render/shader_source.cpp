/*
 * Splits a program's text into shared code and one block per pass, and turns a list of enabled
 * keywords into the bit mask of a variant. The parser walks the text line by line, sending plain
 * lines to the current block while directives declare keywords or open the next block. The first
 * fault ends the parse, and nothing built so far is returned.
 */
#include "platform/render/shader_source.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/program_words.h"

namespace fc {

namespace {

constexpr std::string_view kKeywordsDirective = "#pragma keywords";
constexpr std::string_view kPassDirective = "#pragma pass";

std::string_view TrimmedStart(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

bool Fail(std::string* error, int line, const std::string& what) {
  if (error) {
    *error = "line ";
    *error += FormatInt(line);
    *error += ": ";
    *error += what;
  }
  return false;
}

}  // namespace

std::uint32_t ShaderSource::KeywordMask(const std::vector<std::string>& enabled) const {
  std::uint32_t mask = 0;
  for (size_t i = 0; i < keywords.size(); ++i) {
    // Bits follow declaration order, not the order of enabled: with A, B, C declared and C, A on,
    // the mask is 1 | 4 = 5. The parser's keyword limit keeps the shift inside 32 bits.
    if (std::find(enabled.begin(), enabled.end(), keywords[i]) != enabled.end()) mask |= 1u << i;
  }
  return mask;
}

std::optional<ShaderSource> ParseShaderSource(std::string name, std::string_view text, std::string* error) {
  ShaderSource source;
  source.name = std::move(name);
  std::string* into = &source.common;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // Steps past the newline; a last line without one puts start beyond the size, which ends the
    // loop.
    start = end + 1;
    ++lineNumber;
    const std::string_view directive = TrimmedStart(line);
    if (directive.rfind(kKeywordsDirective, 0) == 0) {
      for (const std::string& keyword : ProgramWords(directive.substr(kKeywordsDirective.size()))) {
        if (!IsProgramIdentifier(keyword)) {
          Fail(error, lineNumber, "keyword \"" + keyword + "\" is not a name of letters, digits and _");
          return std::nullopt;
        }
        if (std::find(source.keywords.begin(), source.keywords.end(), keyword) != source.keywords.end()) {
          Fail(error, lineNumber, "keyword \"" + keyword + "\" is declared twice");
          return std::nullopt;
        }
        source.keywords.push_back(keyword);
      }
      if (source.keywords.size() > static_cast<size_t>(kMaxShaderKeywords)) {
        Fail(error, lineNumber, "a program may declare at most " + FormatInt(kMaxShaderKeywords) + " keywords");
        return std::nullopt;
      }
      into->push_back('\n');  // keeps the line count of the code
      continue;
    }
    if (directive.rfind(kPassDirective, 0) == 0) {
      const std::vector<std::string> words = ProgramWords(directive.substr(kPassDirective.size()));
      if (words.size() != 1 || !IsProgramIdentifier(words[0])) {
        Fail(error, lineNumber, "a pass needs one name of letters, digits and _");
        return std::nullopt;
      }
      for (const ShaderPass& pass : source.passes) {
        if (pass.name == words[0]) {
          Fail(error, lineNumber, "pass \"" + words[0] + "\" is given twice");
          return std::nullopt;
        }
      }
      source.passes.push_back({words[0], "", lineNumber + 1});
      // Must be set again after each push_back, which may move the passes and leave the old
      // pointer dangling.
      into = &source.passes.back().code;
      continue;
    }
    into->append(line);
    into->push_back('\n');
  }
  if (source.passes.empty()) {
    Fail(error, lineNumber, "the program has no pass (\"#pragma pass NAME\")");
    return std::nullopt;
  }
  return source;
}

}  // namespace fc
