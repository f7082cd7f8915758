// Compute programs found by name in a folder of program files: loaded
// once, refused with one line when missing or faulty, looked for again
// later; the documented example file is one such program.

#include "platform/render/compute_program_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/core/scratch_directory.h"

namespace fc::testing {
namespace {

// Writes small program files into a scratch folder and checks what the library makes of them when
// asked by name. A name becomes a file with the ending .compute.glsl in the library's folder,
// which is read and parsed at the first Find. A program that loads is kept and handed out again,
// whereas a miss is not, so the file may turn up later. The temporary stream closes at the end of
// its statement, so the text is on disk before Find looks for it.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// The least that still has a parameter and a kernel, with a group size to recognise it by.
constexpr const char* kTiny = "uniform int n;\n#pragma kernel Main 4 1 1\nvoid main() {}\n";

TEST(ComputeProgramLibrary, FindsAProgramByItsFileNameOnce) {
  ScratchDirectory folder("compute-library");
  Write(folder / "Tiny.compute.glsl", kTiny);
  ComputeProgramLibrary library(folder.path());
  const auto first = library.Find("Tiny");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Tiny");
  EXPECT_EQ(first->kernels.at(0).groupSize, (ThreadGroupSize{4, 1, 1}));
  // Read once: a change to the file is not seen, the same program comes back.
  Write(folder / "Tiny.compute.glsl", "broken");
  // Pointers are compared: a second parse, even of equal text, would be another object.
  EXPECT_EQ(library.Find("Tiny"), first);
}

TEST(ComputeProgramLibrary, AMissingProgramIsReportedOnceAndLookedForAgain) {
  ScratchDirectory folder("compute-library");
  ComputeProgramLibrary library(folder.path());
  LogCapture log;
  EXPECT_EQ(library.Find("Later"), nullptr);
  EXPECT_EQ(library.Find("Later"), nullptr);
  // Both misses look at the disk, but just the first is logged.
  EXPECT_EQ(log.Count("compute program \"Later\" cannot be loaded: there is no program file"), 1u);
  Write(folder / "Later.compute.glsl", kTiny);
  EXPECT_NE(library.Find("Later"), nullptr);
}

TEST(ComputeProgramLibrary, BadNamesAndFaultyFilesGiveNothingWithTheReason) {
  ScratchDirectory folder("compute-library");
  Write(folder / "Faulty.compute.glsl", "uniform int n;\n#pragma kernel Main 0 1 1\n");
  // A directory under a program's file name must count as no file, not as one that cannot be read.
  std::filesystem::create_directories(folder / "Folder.compute.glsl");
  ComputeProgramLibrary library(folder.path());
  struct Case {
    const char* name;
    const char* logged;
  };
  const Case cases[] = {
      {"../escape", "a program name is letters, digits, _ and -"},
      {"", "a program name is letters"},
      {"Faulty", "Faulty.compute.glsl: line 2: kernel \"Main\": group sizes"},
      {"Folder", "there is no program file"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(library.Find(c.name), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
  }
}

TEST(ComputeProgramLibrary, TheDocumentedExampleIsAProgram) {
  ComputeProgramLibrary library(std::filesystem::path(FIRECREW_TEST_ASSETS) / ".." / "docs" / "examples");
  const auto drift = library.Find("drift");
  ASSERT_NE(drift, nullptr);
  ASSERT_EQ(drift->kernels.size(), 2u);
  EXPECT_EQ(drift->FindKernel("Drift"), 1);
  ASSERT_NE(drift->FindParameter("positions"), nullptr);
  EXPECT_EQ(drift->FindParameter("positions")->binding, 1);
}

}  // namespace
}  // namespace fc::testing
