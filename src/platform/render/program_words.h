#pragma once
// The words of program files' directive lines, shared by the drawing and
// the compute program parsers.

#include <string>
#include <string_view>
#include <vector>

namespace fc {

// A GLSL-style identifier: letters, digits and '_', not starting with a digit.
bool IsProgramIdentifier(std::string_view word);
// The text split at white space.
std::vector<std::string> ProgramWords(std::string_view text);

}  // namespace fc
