/*
 * Runs SettingsStore against real files in a scratch directory and compares three things: the
 * values held in memory, the bytes on disk and the captured log lines. A typical case writes or
 * prepares a file, loads a store, sets values and then reads the result back through a second
 * store or as raw text. SetInt and SetFloat write the file themselves, so no save call appears and
 * a second store can load while the first still exists. Failure cases check that memory keeps the
 * new value and that the log gets one error. The last case needs no file: it checks how
 * environment variables choose the default path.
 */
#include "platform/core/settings_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scoped_env.h"
#include "platform/core/scratch_directory.h"

namespace fc {
namespace {

namespace fs = std::filesystem;
using fc::testing::ScopedEnv;
using fc::testing::ScratchDirectory;

// Binary mode keeps the bytes as they are, which the comparisons of kept files rely on. A file
// that can't be opened reads as an empty string, not as an error.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream closes when the function returns, so the text is flushed before a store opens the
// file.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Directory iteration has no defined order, so the names are sorted to compare as plain vectors.
// Names with a leading dot are listed too, which is how left-over temporaries show up.
std::vector<std::string> FileNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest builds a new fixture for each test. dir_ must stay declared before file_, because
// file_ is initialised from it. Only the path is formed here; the file does not exist until a test
// or a store writes it.
class SettingsStoreTest : public ::testing::Test {
 protected:
  ScratchDirectory dir_{"settings"};
  fs::path file_ = dir_ / "prefs.json";
};

TEST_F(SettingsStoreTest, ValuesSurviveAReloadFromTheFile) {
  {
    SettingsStore store(file_);
    store.Load();
    store.SetInt("CurrentLevel", 3);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    store.SetInt("Negative", -2147483647 - 1);
    store.SetFloat("CurrentPlayerSpeed", 9.5f);
    store.SetFloat("CurrentWaterThrowSpeed", 0.4f);
    // One third has no short decimal form, so the exact comparison after the reload fails if too
    // few digits are written.
    store.SetFloat("Third", 1.0f / 3.0f);
  }
  SettingsStore reloaded(file_);
  reloaded.Load();
  EXPECT_EQ(reloaded.GetInt("CurrentLevel"), 3);
  EXPECT_EQ(reloaded.GetInt("Negative"), -2147483647 - 1);
  EXPECT_EQ(reloaded.GetFloat("CurrentPlayerSpeed"), 9.5f);
  EXPECT_EQ(reloaded.GetFloat("CurrentWaterThrowSpeed"), 0.4f);
  EXPECT_EQ(reloaded.GetFloat("Third"), 1.0f / 3.0f);

  const auto document = nlohmann::json::parse(ReadText(file_));
  EXPECT_EQ(document["int"]["CurrentLevel"], 3);
  EXPECT_EQ(document["float"]["CurrentPlayerSpeed"], 9.5);
  const std::string text = ReadText(file_);
  // 0.4f widened to double prints as 0.4000000059604645, so finding "0.40000" would mean the float
  // was written with the digits of a double.
  EXPECT_NE(text.find("0.4"), std::string::npos) << text;
  EXPECT_EQ(text.find("0.40000"), std::string::npos) << "floats are written in their short form:\n" << text;
}

TEST_F(SettingsStoreTest, KeysHoldOneKindAndFallbacksApplyToMissingOrOtherKinds) {
  SettingsStore store(file_);
  store.Load();
  EXPECT_FALSE(store.HasKey("CurrentLevel"));
  EXPECT_EQ(store.GetInt("CurrentLevel", 1), 1);
  EXPECT_EQ(store.GetFloat("CurrentPlayerSpeed", 6.5f), 6.5f);

  store.SetFloat("Speed", 2.5f);
  store.SetInt("Level", 4);
  EXPECT_TRUE(store.HasKey("Speed"));
  EXPECT_TRUE(store.HasKey("Level"));
  EXPECT_EQ(store.GetInt("Speed", -1), -1) << "a float key is not an int";

  // One name holds one value of one kind: after this call the float 2.5 is gone, and GetFloat
  // returns its fallback of -1.
  store.SetInt("Speed", 7);
  EXPECT_EQ(store.GetInt("Speed"), 7);
  EXPECT_EQ(store.GetFloat("Speed", -1.0f), -1.0f) << "setting an int replaces the float";
  // The first store is still alive here, so the values must have reached the file during the Set
  // calls and not at destruction.
  SettingsStore reloaded(file_);
  reloaded.Load();
  EXPECT_EQ(reloaded.GetInt("Speed"), 7);
  EXPECT_FALSE(reloaded.HasKey("Other"));
}

TEST_F(SettingsStoreTest, MissingFileGivesAnEmptyStoreQuietlyAndConstructionTouchesNothing) {
  LogCapture log;
  SettingsStore store(dir_ / "not-yet" / "prefs.json");
  EXPECT_FALSE(fs::exists(dir_ / "not-yet"));
  store.Load();
  EXPECT_FALSE(store.HasKey("CurrentLevel"));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(fs::exists(dir_ / "not-yet")) << "loading writes nothing";

  // The first Set creates the missing directory as well as the file.
  store.SetInt("CurrentLevel", 2);
  EXPECT_EQ(ReadText(dir_ / "not-yet" / "prefs.json").empty(), false) << "missing parents are created";
}

TEST_F(SettingsStoreTest, LoadReplacesValuesHeldInMemory) {
  SettingsStore writer(file_);
  // Neither store has loaded, so each write puts down only what that store holds. When Load runs,
  // reader has B in memory and the file has A; a Load that merged the two would leave both.
  writer.SetInt("A", 1);
  SettingsStore reader(file_);
  reader.SetInt("B", 2);  // rewrites the file with B only
  writer.SetInt("A", 5);  // and back to A only
  reader.Load();
  EXPECT_EQ(reader.GetInt("A"), 5);
  EXPECT_FALSE(reader.HasKey("B"));
}

TEST_F(SettingsStoreTest, ASetReplacesTheWholeFileAndLeavesNoTemporary) {
  // Leading spaces are valid JSON, so this loads normally, yet the file is far longer than its
  // replacement. Writing over it in place without truncating would leave the old object behind the
  // new one.
  WriteText(file_, std::string(5000, ' ') + R"({"int": {"Old": 1}})");
  SettingsStore store(file_);
  store.Load();
  store.SetInt("CurrentLevel", 3);

  EXPECT_EQ(FileNames(dir_.path()), std::vector<std::string>{"prefs.json"});
  const auto document = nlohmann::json::parse(ReadText(file_));  // throws on a partial overwrite
  // Old is still there because Load brought it into memory before the write. The float section is
  // written even when it has no entries.
  EXPECT_EQ(document, nlohmann::json::parse(R"({"int": {"CurrentLevel": 3, "Old": 1}, "float": {}})"));
}

TEST_F(SettingsStoreTest, FailedWritesAreReportedOnceAndKeepTheValuesInMemory) {
  const fs::path blocker = dir_ / "regular-file";
  WriteText(blocker, "not a directory");
  fs::create_directories(dir_ / "target-is-directory" / "prefs.json");
  // The first two paths can't have their parent directory created. In the third the parent is
  // fine, but a directory already holds the file's own name.
  const struct {
    const char* name;
    fs::path file;
  } cases[] = {
      {"parent is a regular file", blocker / "prefs.json"},
      {"parent of the parent is a regular file", blocker / "sub" / "prefs.json"},
      {"target is a directory", dir_ / "target-is-directory" / "prefs.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case starts the count at zero, so the single line expected below
    // belongs to this store's three failed writes.
    LogCapture log;
    SettingsStore store(c.file);
    store.SetInt("CurrentLevel", 4);
    store.SetFloat("CurrentPlayerSpeed", 8.0f);
    store.SetInt("CurrentLevel", 5);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 5);
    EXPECT_EQ(store.GetFloat("CurrentPlayerSpeed"), 8.0f);
    ASSERT_EQ(log.lines().size(), 1u) << "one line however many writes fail";
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(c.file.string()));
  }
  EXPECT_EQ(ReadText(blocker), "not a directory");
  EXPECT_EQ(FileNames(dir_ / "target-is-directory"), std::vector<std::string>{"prefs.json"})
      << "no temporary is left behind";
}

// The id of a process that has ended.
pid_t EndedProcessId() {
  const pid_t child = ::fork();
  // _exit ends the child at once, without running exit handlers or flushing output buffers copied
  // from the test process.
  if (child == 0) ::_exit(0);
  // Waiting reaps the child. Until then it would remain as a zombie, and its id would still count
  // as existing.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST_F(SettingsStoreTest, TheFirstWriteRemovesTemporariesOfEndedRunsOnly) {
  const std::string ended = ".prefs.json.tmp-" + std::to_string(EndedProcessId());
  // The parent's id belongs to a running process other than this one, so its file may still be in
  // use and must stay.
  const std::string live = ".prefs.json.tmp-" + std::to_string(::getppid());
  // The process has ended, but the name belongs to another settings file in the same directory,
  // which this store must not touch.
  const std::string otherStore = ".other.json.tmp-" + std::to_string(EndedProcessId());
  const std::string notAnId = ".prefs.json.tmp-x1";
  for (const std::string& name : {ended, live, otherStore, notAnId}) WriteText(dir_ / name, "{\"int\": {");
  SettingsStore store(file_);
  // The clean-up happens on the first write, without a Load before it. Of the four prepared files
  // only the one named by ended disappears.
  store.SetInt("CurrentLevel", 2);
  std::vector<std::string> expected = {live, otherStore, notAnId, "prefs.json"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FileNames(dir_.path()), expected);
}

TEST_F(SettingsStoreTest, ReadOnlyDirectoryFailsCleanlyAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  WriteText(locked / "prefs.json", R"({"int": {"CurrentLevel": 2}})");
  // Read and execute still let Load open the file, while creating or renaming entries in the
  // directory is refused.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  {
    LogCapture log;
    SettingsStore store(locked / "prefs.json");
    store.Load();
    store.SetInt("CurrentLevel", 3);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  }
  // Write permission is given back so that the directory's entries can be removed again.
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(ReadText(locked / "prefs.json"), R"({"int": {"CurrentLevel": 2}})");
}

TEST_F(SettingsStoreTest, NonFiniteFloatsStayInMemoryAndNeverCorruptTheFile) {
  LogCapture log;
  SettingsStore store(file_);
  store.SetFloat("Good", 1.5f);
  // JSON has no infinity, and nlohmann::json writes a non-finite number as null. Load refuses null
  // as a float, so writing it would make the whole file unreadable and lose Good as well.
  store.SetFloat("Bad", std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetFloat("Bad"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);

  LogCapture reloadLog;
  SettingsStore reloaded(file_);
  reloaded.Load();
  EXPECT_TRUE(reloadLog.lines().empty()) << "the file stays readable";
  EXPECT_EQ(reloaded.GetFloat("Good"), 1.5f);
  EXPECT_FALSE(reloaded.HasKey("Bad"));
}

TEST_F(SettingsStoreTest, UnreadableFilesAreKeptAsideReportedOnceAndGiveDefaults) {
  const std::string valid = R"({"int": {"CurrentLevel": 3}, "float": {"CurrentPlayerSpeed": 9.5}})";
  // The binary case passes its length of 4 because the bytes start with a zero, where a plain C
  // string would end. 2147483648 and -2147483649 lie one step outside the int range, and 1e300 is
  // far above the largest float, about 3.4e38. The last case has a valid A before a bad B.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut in half", valid.substr(0, valid.size() / 2)},
      {"empty", ""},
      {"not json", "CurrentLevel=3\n"},
      {"binary", std::string("\x00\xff\x01{", 4)},
      {"top level is an array", "[1, 2]"},
      {"int is not an object", R"({"int": 3})"},
      {"float is not an object", R"({"float": [9.5]})"},
      {"int value is fractional", R"({"int": {"CurrentLevel": 3.5}})"},
      {"int value is text", R"({"int": {"CurrentLevel": "3"}})"},
      {"int value above int range", R"({"int": {"CurrentLevel": 2147483648}})"},
      {"int value below int range", R"({"int": {"CurrentLevel": -2147483649}})"},
      {"float value is text", R"({"float": {"CurrentPlayerSpeed": "fast"}})"},
      {"float value is null", R"({"float": {"CurrentPlayerSpeed": null}})"},
      {"float value beyond float range", R"({"float": {"CurrentPlayerSpeed": 1e300}})"},
      {"unknown member", R"({"int": {}, "strings": {"Name": "x"}})"},
      {"bad value after good ones", R"({"int": {"A": 1, "B": true}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each case keeps the name prefs.json.broken free, so no numbered suffix is
    // needed.
    ScratchDirectory dir("settings-broken");
    const fs::path file = dir / "prefs.json";
    WriteText(file, c.bytes);

    LogCapture log;
    SettingsStore store(file);
    store.Load();
    EXPECT_FALSE(store.HasKey("CurrentLevel"));
    EXPECT_FALSE(store.HasKey("CurrentPlayerSpeed"));
    // Loading is all or nothing: A was valid in the last case but must not survive the bad value
    // after it.
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), 1);

    // The file is moved aside, not copied, which leaves the original name free for the next write.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(dir / "prefs.json.broken"), c.bytes) << "the bytes are kept intact";
    ASSERT_EQ(log.lines().size(), 1u);
    const LogLine line = log.lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find((dir / "prefs.json.broken").string()), std::string::npos) << line.text;
    // The report stays on one line even when the file's own text contains a line break, as in the
    // "not json" case.
    EXPECT_EQ(line.text.find('\n'), std::string::npos);

    store.SetInt("CurrentLevel", 2);
    EXPECT_EQ(ReadText(dir / "prefs.json.broken"), c.bytes) << "later writes leave the kept file alone";
  }
}

TEST_F(SettingsStoreTest, RepeatedBreakageNeverOverwritesAnEarlierKeptFile) {
  // The last entry is valid JSON but not an object, so it counts as broken too. The kept files are
  // numbered in order of arrival: no suffix, then -1, then -2.
  const std::string bytes[] = {"{broken one", "{\"int\": 2", "[]"};
  for (const std::string& b : bytes) {
    WriteText(file_, b);
    LogCapture log;
    SettingsStore store(file_);
    store.Load();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  }
  EXPECT_EQ(ReadText(dir_ / "prefs.json.broken"), bytes[0]);
  EXPECT_EQ(ReadText(dir_ / "prefs.json.broken-1"), bytes[1]);
  EXPECT_EQ(ReadText(dir_ / "prefs.json.broken-2"), bytes[2]);
}

TEST_F(SettingsStoreTest, WellFormedFilesWithOptionalMembersLoad) {
  // A missing section or key gives the caller's fallback, here 1 and 6. A whole number such as 7
  // is accepted as a float, and -2147483648 is the lowest int that still loads.
  const struct {
    const char* text;
    int level;
    float speed;
  } cases[] = {
      {"{}", 1, 6.0f},
      {R"({"int": {"CurrentLevel": 4}})", 4, 6.0f},
      {R"({"float": {"CurrentPlayerSpeed": 7}})", 1, 7.0f},
      {R"({"int": {"CurrentLevel": -2147483648}, "float": {"CurrentPlayerSpeed": -0.25}})", -2147483647 - 1, -0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText(file_, c.text);
    LogCapture log;
    SettingsStore store(file_);
    store.Load();
    EXPECT_EQ(store.GetInt("CurrentLevel", 1), c.level);
    EXPECT_EQ(store.GetFloat("CurrentPlayerSpeed", 6.0f), c.speed);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(ReadText(file_), c.text) << "loading a good file leaves it alone";
  }
}

TEST(SettingsStoreDefaultPath, FollowsTheEnvironmentInOrder) {
  {
    // Both variables are set, and the explicit path wins. It is used as it stands, with no
    // directory or file name added.
    ScopedEnv prefs("FIRECREW_PREFS", "/tmp/explicit.json");
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(SettingsStore::DefaultPath(), fs::path("/tmp/explicit.json"));
  }
  {
    ScopedEnv prefs("FIRECREW_PREFS", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(SettingsStore::DefaultPath(), fs::path("/cfg/firecrew/prefs.json"));
  }
  {
    ScopedEnv prefs("FIRECREW_PREFS", "");
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(SettingsStore::DefaultPath(), fs::path("/home/someone/.config/firecrew/prefs.json"));
  }
  {
    ScopedEnv prefs("FIRECREW_PREFS", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    // With no variable to go by, the path is relative to the working directory and the file has a
    // different name.
    EXPECT_EQ(SettingsStore::DefaultPath(), fs::path("./firecrew-prefs.json"));
  }
}

}  // namespace
}  // namespace fc
