// Sound as a user of the program meets it headless: `sim` counts what
// would play, `--audio-out` mixes the run into a WAV file that can be
// measured, `--mute` and a stored "SoundOn" of 0 play nothing, and a file
// that cannot be written is one line before anything runs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "data/asset_copy.h"
#include "run_program.h"

namespace fc {
namespace {

using nlohmann::json;
using testing::ProgramRun;

class SoundProgramTest : public ::testing::Test {
 protected:
  std::filesystem::path Prefs() const { return assets.scratch().path() / "prefs.json"; }

  ProgramRun Run(std::vector<std::string> args) { return Run(std::move(args), Prefs()); }
  ProgramRun Run(std::vector<std::string> args, const std::filesystem::path& prefs) {
    args.insert(args.end(), {"--assets", assets.directory().string(), "--prefs", prefs.string(), "--events",
                             (assets.scratch().path() / "events.jsonl").string()});
    return testing::RunFirecrewProgram(args, assets.scratch().path());
  }

  testing::AssetCopy assets;
};

struct WavFigures {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0;
  std::size_t frames = 0;
  double peak = 0.0;
  double rms = 0.0;
};

WavFigures Measure(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavFigures figures;
  if (bytes.size() < 44) return figures;
  std::memcpy(&figures.channels, bytes.data() + 22, 2);
  std::memcpy(&figures.rate, bytes.data() + 24, 4);
  const std::size_t samples = (bytes.size() - 44) / 2;
  figures.frames = samples / 2;
  double sum = 0.0;
  for (std::size_t i = 0; i < samples; ++i) {
    std::int16_t s = 0;
    std::memcpy(&s, bytes.data() + 44 + 2 * i, 2);
    const double v = s / 32767.0;
    figures.peak = std::max(figures.peak, std::fabs(v));
    sum += v * v;
  }
  figures.rms = samples > 0 ? std::sqrt(sum / static_cast<double>(samples)) : 0.0;
  return figures;
}

TEST_F(SoundProgramTest, AMinuteOfAutoplayMixesIntoAWavThatNeitherClipsNorIsSilent) {
  const std::filesystem::path wav = assets.scratch().path() / "run.wav";
  const ProgramRun run = Run({"sim", "--autoplay", "--seconds", "60", "--seed", "5", "--audio-out", wav.string(),
                              "--json", "--log-level", "error"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json summary = json::parse(run.LastLine());
  const WavFigures measured = Measure(wav);
  EXPECT_EQ(measured.channels, 2);
  EXPECT_EQ(measured.rate, 22050u);
  EXPECT_EQ(measured.frames, 60u * 22050u);
  EXPECT_LT(measured.peak, 1.0) << "no sample at full scale";
  EXPECT_GT(measured.rms, 0.005) << "a minute of play is not silent";
  // The summary measures the same samples, and every voice it counts was
  // heard in the file.
  const json& mix = summary["audioOut"];
  EXPECT_NEAR(mix["peak"].get<double>(), measured.peak, 1e-4);
  EXPECT_NEAR(mix["rms"].get<double>(), measured.rms, 1e-4);
  EXPECT_EQ(mix["voicesHeard"], summary["sounds"]);
  EXPECT_GT(summary["sounds"]["fireOut"].get<int>(), 0);
  EXPECT_EQ(summary["sounds"]["fireOut"], summary["kills"]);
  EXPECT_EQ(summary["soundMuted"], false);

  // The mix changes nothing else: the same run without it ends the same.
  const ProgramRun plain =
      Run({"sim", "--autoplay", "--seconds", "60", "--seed", "5", "--json", "--log-level", "error"},
          assets.scratch().path() / "other.json");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const json plainSummary = json::parse(plain.LastLine());
  EXPECT_EQ(plainSummary["stateHash"], summary["stateHash"]);
  EXPECT_EQ(plainSummary["sounds"], summary["sounds"]);
  EXPECT_FALSE(plainSummary.contains("audioOut"));
}

TEST_F(SoundProgramTest, ASoundFileThatCannotBeWrittenIsOneLineBeforeTheRun) {
  const std::filesystem::path wav = assets.scratch().path() / "no-such-folder" / "run.wav";
  const ProgramRun run = Run({"sim", "--seconds", "1", "--audio-out", wav.string()});
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_EQ(run.ErrLines()[0], "firecrew: cannot write the sound file " + wav.string());
  EXPECT_TRUE(run.out.empty());
  EXPECT_FALSE(std::filesystem::exists(Prefs())) << "nothing ran";
}

TEST_F(SoundProgramTest, MutedRunsPlayNothingAndTheMuteOptionLeavesTheStoredChoiceAlone) {
  struct Case {
    const char* name;
    bool muteOption;
    int storedSoundOn;  // -1: nothing stored
  };
  for (const Case& c : {Case{"--mute", true, -1}, Case{"stored off", false, 0}, Case{"stored on", false, 1}}) {
    std::filesystem::remove(Prefs());
    if (c.storedSoundOn >= 0) std::ofstream(Prefs()) << json{{"int", {{"SoundOn", c.storedSoundOn}}}}.dump();
    std::vector<std::string> args = {"sim", "--autoplay", "--seconds", "20", "--seed", "5", "--json"};
    if (c.muteOption) args.push_back("--mute");
    const std::filesystem::path wav = assets.scratch().path() / "muted.wav";
    args.insert(args.end(), {"--audio-out", wav.string()});
    const ProgramRun run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const json summary = json::parse(run.LastLine());
    const bool muted = c.muteOption || c.storedSoundOn == 0;
    EXPECT_EQ(summary["soundMuted"], muted) << c.name;
    EXPECT_EQ(summary["sounds"].empty(), muted) << c.name;
    EXPECT_EQ(Measure(wav).peak == 0.0, muted) << c.name;
    const json stored = json::parse(testing::ReadWholeFile(Prefs()));
    EXPECT_EQ(stored["int"].contains("SoundOn"), c.storedSoundOn >= 0) << c.name << ": not written by the option";
  }
}

TEST_F(SoundProgramTest, TheSoundFileIsAnOptionOfSimOnly) {
  const ProgramRun run = Run({"shot", "--at", "1", "--out", "x.png", "--audio-out", "x.wav"});
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("--audio-out"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace fc
