// `firecrew --version` and `firecrew version`: one line on standard output
// with the version and the commit the program was built from.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "app/run_program.h"
#include "platform/core/scratch_directory.h"

namespace fc {
namespace {

// What git says the source tree's commit is, or "" when it cannot say.
std::string SourceCommit() {
  const std::filesystem::path source = std::filesystem::path(FIRECREW_SOURCE_ASSETS).parent_path();
  std::string command = "git -C ";
  command.append(testing::ShellQuote(source.string())).append(" rev-parse HEAD 2>/dev/null");
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "";
  char buffer[128] = {};
  if (std::fgets(buffer, sizeof buffer, pipe.get()) == nullptr) return "";
  std::string commit(buffer);
  while (!commit.empty() && (commit.back() == '\n' || commit.back() == '\r')) commit.pop_back();
  return commit;
}

TEST(VersionProgram, BothFormsPrintTheVersionAndTheBuildsCommit) {
  const testing::ScratchDirectory folder("version");
  const std::regex line(
      R"(firecrew (\d+\.\d+\.\d+) \(commit ([0-9a-f]{7,40}|unknown)(, with uncommitted changes)?\)\n)");
  const std::string head = SourceCommit();

  std::string first;
  for (const char* form : {"--version", "version"}) {
    const testing::ProgramRun run = testing::RunFirecrewProgram({form}, folder.path());
    EXPECT_EQ(run.status, 0) << form;
    EXPECT_EQ(run.err, "") << form;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(run.out, match, line)) << form << ": " << run.out;
    // A stale commit (the program not rebuilt since) or none at all in a
    // git checkout is the fault this guards against.
    if (head.empty()) {
      EXPECT_EQ(match[2], "unknown");
    } else {
      EXPECT_TRUE(head.starts_with(match[2].str())) << match[2] << " is not " << head;
    }
    if (first.empty()) first = run.out;
    EXPECT_EQ(run.out, first) << "both forms say the same";
  }
}

}  // namespace
}  // namespace fc
