// The store on a medium other than a file (the browser's storage keeps it
// that way): the document is read whole and replaced whole at every Set, an
// unusable document is reported in one line naming the medium and then
// kept or protected as the medium says, and a refused write loses no value.

#include "platform/core/settings_medium.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/settings_store.h"

namespace fc {
namespace {

// A medium held in memory; the test keeps a view of its state.
struct MediumState {
  std::optional<std::string> document;  // none: nothing stored
  std::string readRefusal;              // non-empty: reading fails with it
  std::string writeRefusal;             // non-empty: writes fail with it
  bool keepsUnusable = true;            // what PutAsideUnusable allows
  std::vector<std::string> writes;      // every document written, in order
  // Counted so that a test can require exactly one call per load.
  int putAsideCalls = 0;
};

// Keeps only a reference to the state, so the MediumState must outlive the medium and the store
// that owns it. In return a test can change the refusals between calls, and a second store can be
// opened on the same state.
class MemoryMedium final : public SettingsMedium {
 public:
  explicit MemoryMedium(MediumState& state) : state_(state) {}

  Stored Read() const override {
    Stored stored;
    // A refusal wins over a stored document. With neither set, the default Stored goes back
    // unchanged and stands for an empty medium.
    if (!state_.readRefusal.empty()) {
      stored.state = Stored::State::Unreadable;
      stored.reason = state_.readRefusal;
    } else if (state_.document) {
      stored.state = Stored::State::Read;
      stored.text = *state_.document;
    }
    return stored;
  }
  SetAside PutAsideUnusable() override {
    ++state_.putAsideCalls;
    // The flag tells the store whether it may write later; the text ends up in the line it logs.
    // The document itself is not touched here.
    return {state_.keepsUnusable, state_.keepsUnusable ? "; left as it is" : "; cannot be kept"};
  }
  // An empty result means success and anything else is the reason for the failure. A refused write
  // returns before either assignment, so both the document and the history stay as they were.
  std::string Replace(const std::string& text) override {
    if (!state_.writeRefusal.empty()) return state_.writeRefusal;
    state_.writes.push_back(text);
    state_.document = text;
    return {};
  }
  // Returns a reference, so the path has to be a member and not a temporary.
  const std::filesystem::path& location() const override { return location_; }
  std::string Describe() const override { return "memory 'test.key'"; }

 private:
  MediumState& state_;
  std::filesystem::path location_ = "test.key";
};

// The store owns its medium, but the medium only borrows the state. Load() runs here, so tests
// receive a store that has already read the document and logged any complaint about it.
std::unique_ptr<SettingsStore> LoadedStore(MediumState& state) {
  auto store = std::make_unique<SettingsStore>(std::make_unique<MemoryMedium>(state));
  store->Load();
  return store;
}

TEST(SettingsMediumTest, EverySetReplacesTheWholeDocumentAndAReloadReadsItBack) {
  MediumState state;
  auto store = LoadedStore(state);
  EXPECT_EQ(store->path(), std::filesystem::path("test.key"));
  store->SetInt("CurrentLevel", 4);
  store->SetFloat("CurrentPlayerSpeed", 9.5f);
  ASSERT_EQ(state.writes.size(), 2u);
  const auto last = nlohmann::json::parse(state.writes.back());
  EXPECT_EQ(last["int"]["CurrentLevel"], 4) << "the later write holds the earlier value too";
  // 9.5 is exact in binary, so the float survives the trip through JSON and can be compared
  // without a tolerance.
  EXPECT_EQ(last["float"]["CurrentPlayerSpeed"], 9.5);

  // A second store on the same state stands in for a restart: it can know the values only from the
  // document.
  auto reloaded = LoadedStore(state);
  EXPECT_EQ(reloaded->GetInt("CurrentLevel"), 4);
  EXPECT_EQ(reloaded->GetFloat("CurrentPlayerSpeed"), 9.5f);
}

TEST(SettingsMediumTest, AnUnusableDocumentIsReportedOnceAndStaysUntilAGoodWrite) {
  const struct {
    const char* name;
    std::optional<std::string> document;
    std::string readRefusal;
    // A fragment that the report must contain; it differs by row because the reason depends on how
    // the document fails.
    const char* inReport;
  } cases[] = {
      {"not json", std::string("{\"int\": {\"CurrentLevel\": "), "", "memory 'test.key' is unreadable ("},
      {"wrong shape", std::string("[1, 2]"), "", "the top level is not an object"},
      {"wrong kind", std::string(R"({"int": {"CurrentLevel": "three"}})"), "", "is not an integer"},
      {"refused", std::nullopt, "storage is off", "storage is off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MediumState state;
    state.document = c.document;
    state.readRefusal = c.readRefusal;
    // The capture must exist before the store is loaded, because the report is logged during
    // Load().
    LogCapture log;
    auto store = LoadedStore(state);
    // An ASSERT, since the next lines index the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(c.inReport), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("; left as it is"), std::string::npos) << log.lines()[0].text;
    EXPECT_EQ(state.putAsideCalls, 1);
    // In the "wrong kind" row the key is present but holds a string, and it must not show up as
    // set.
    EXPECT_FALSE(store->HasKey("CurrentLevel")) << "play starts from defaults";
    EXPECT_EQ(state.document, c.document) << "loading rewrites nothing";
    EXPECT_TRUE(state.writes.empty());

    state.readRefusal.clear();
    // keepsUnusable is still true here, so the store may write. The write replaces the bad text
    // with a complete new document.
    store->SetInt("CurrentLevel", 2);
    ASSERT_EQ(state.writes.size(), 1u) << "the next good write replaces the unusable document";
    EXPECT_EQ(nlohmann::json::parse(*state.document)["int"]["CurrentLevel"], 2);
  }
}

TEST(SettingsMediumTest, AMediumThatCannotKeepTheUnusableDocumentStopsWrites) {
  MediumState state;
  state.document = "not json";
  // The medium now reports that it cannot keep the bad text. Writing would destroy the only copy,
  // so the store must hold back and keep new values in memory alone.
  state.keepsUnusable = false;
  LogCapture log;
  auto store = LoadedStore(state);
  store->SetInt("CurrentLevel", 3);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 3) << "the value lives on in memory";
  EXPECT_TRUE(state.writes.empty());
  EXPECT_EQ(state.document, std::optional<std::string>("not json"));
}

TEST(SettingsMediumTest, ARefusedWriteKeepsTheValuesAndIsReportedOnceUntilAWriteSucceeds) {
  MediumState state;
  auto store = LoadedStore(state);
  store->SetInt("CurrentLevel", 1);
  // Refusal starts after one good write, so the medium holds level 1 while the store moves on to 5
  // and then 6.
  state.writeRefusal = "QuotaExceededError";
  LogCapture log;
  store->SetInt("CurrentLevel", 5);
  store->SetInt("CurrentLevel", 6);
  EXPECT_EQ(store->GetInt("CurrentLevel"), 6);
  // Two writes failed but only the first is logged, which keeps a full medium from filling the log
  // with one line per Set.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("could not save settings to 'test.key': QuotaExceededError"), std::string::npos)
      << log.lines()[0].text;
  EXPECT_EQ(nlohmann::json::parse(*state.document)["int"]["CurrentLevel"], 1) << "the stored document is untouched";

  state.writeRefusal.clear();
  // This success stores 7 and re-arms the report. The failure at 8 is therefore logged, making two
  // lines in all: one for 5, none for 6, one for 8.
  store->SetInt("CurrentLevel", 7);
  EXPECT_EQ(nlohmann::json::parse(*state.document)["int"]["CurrentLevel"], 7);
  state.writeRefusal = "again";
  store->SetInt("CurrentLevel", 8);
  EXPECT_EQ(log.lines().size(), 2u) << "a new failure after a success is reported again";
}

}  // namespace
}  // namespace fc
