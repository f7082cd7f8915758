// Mutated drawing programs: a parsed program with at least one named pass
// and distinct keywords, or one error line, nothing else.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/render/shader_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<fc::ShaderSource> source = fc::ParseShaderSource("fuzzed", text, &error);
  if (!source) {
    fc::fuzz::CheckOneLine(error);
    return 0;
  }
  FUZZ_CHECK(!source->passes.empty());
  FUZZ_CHECK(source->keywords.size() <= static_cast<size_t>(fc::kMaxShaderKeywords));
  for (const fc::ShaderPass& pass : source->passes) FUZZ_CHECK(!pass.name.empty() && pass.firstLine >= 1);
  for (size_t i = 0; i < source->keywords.size(); ++i) {
    FUZZ_CHECK(std::count(source->keywords.begin(), source->keywords.end(), source->keywords[i]) == 1);
  }
  return 0;
}
