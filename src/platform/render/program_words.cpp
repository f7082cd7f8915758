/*
 * Splits directive text into words and tests whether a word can serve as an identifier.
 */
#include "platform/render/program_words.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace fc {

bool IsProgramIdentifier(std::string_view word) {
  // The cast matters: isdigit is undefined for negative char values.
  if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0])) != 0) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

std::vector<std::string> ProgramWords(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  // Runs of white space yield no empty words.
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace fc
