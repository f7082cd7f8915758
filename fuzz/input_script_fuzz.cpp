// Mutated input scripts: events in time order with finite, non-negative
// times, or one DataError line.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/data/data_error.h"
#include "app/sim/input_script.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The script is parsed straight from memory, with no scratch file. The view has a length but no
  // terminating zero, and is valid only during this call.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const std::vector<fc::InputEvent> events = fc::ParseInputScript(text, "script.txt");
    for (std::size_t i = 0; i < events.size(); ++i) {
      FUZZ_CHECK(std::isfinite(events[i].time) && events[i].time >= 0.0);
      // NaN fails these comparisons too, so both components must be real numbers within the limit.
      FUZZ_CHECK(std::fabs(events[i].value.x) <= 100000.0f && std::fabs(events[i].value.y) <= 100000.0f);
      // Events may share a time.
      if (i > 0) FUZZ_CHECK(events[i - 1].time <= events[i].time);
    }
  } catch (const fc::DataError& error) {
    fc::fuzz::CheckOneLine(error.what());
  }
  return 0;
}
