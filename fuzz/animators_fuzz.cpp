// Mutated animation controller files: a clean load or one DataError line.

#include <cstdint>

#include "app/data/animator_data.h"
#include "app/data/data_error.h"
#include "fuzz_check.h"
#include "fuzz_files.h"

// The loader reads from a path, so the input goes through a scratch file first. Only DataError
// counts as a refusal; an exception of another type leaves this function and ends the run as a
// failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fc::fuzz::WriteScratchFile("animators.json", data, size);
  try {
    const auto controllers = fc::LoadAnimatorControllers(file, "animators.json");
    FUZZ_CHECK(!controllers.empty());
    for (const auto& [name, controller] : controllers) {
      FUZZ_CHECK(controller != nullptr && !controller->states.empty());
      // A negative index from FindState means the default state names none of the controller's
      // states.
      FUZZ_CHECK(controller->FindState(controller->defaultState) >= 0);
    }
  } catch (const fc::DataError& error) {
    fc::fuzz::CheckOneLine(error.what());
  }
  return 0;
}
