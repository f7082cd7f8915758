// The fire-fighting scene's looks: every composite name the scene draws is
// a model made of built-in meshes; characters stand on the floor at their
// size and take the material's colour on their clothes; the fire-fighter
// reads as red from above with a yellow helmet; the crate is what a
// civilian stands on.

#include "app/looks/firefighting_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "platform/core/log.h"
#include "platform/core/scratch_directory.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace fc {
namespace {

// An axis-aligned box grown one point at a time. It starts inside out, min at 1e9 and max at -1e9,
// so the first Add sets both corners. A box that never received a point stays inside out and
// reports a negative size.
struct Bounds {
  Vec3 min{1e9f, 1e9f, 1e9f};
  Vec3 max{-1e9f, -1e9f, -1e9f};

  void Add(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  Vec3 size() const { return max - min; }
};

// The map is filled on the first call and kept for the whole test run, so measuring many parts
// doesn't rebuild the meshes. Callers look names up with at(), which throws on an unknown name and
// so fails the test.
const std::map<std::string, MeshData>& Meshes() {
  static const std::map<std::string, MeshData> meshes = [] {
    std::map<std::string, MeshData> byName;
    for (auto& [name, mesh] : BuiltInMeshes()) byName[name] = mesh;
    return byName;
  }();
  return meshes;
}

// Sends every vertex through the part's own transform instead of only the corners of the mesh's
// box, so a tilted or round part gets a tight box.
Bounds BoundsOf(const PosedPart& part) {
  Bounds bounds;
  for (const MeshVertex& v : Meshes().at(part.part->mesh).vertices) bounds.Add(part.local.TransformPoint(v.position));
  return bounds;
}

// Poses the model with a default ModelPose. Measurements of shape leave the tint white; only the
// clothing test passes a colour.
std::vector<PosedPart> AtRest(const Model& model, Rgba tint = Rgba::White()) {
  std::vector<PosedPart> posed;
  PoseModel(model, ModelPose{}, tint, posed);
  return posed;
}

// Joins the boxes of all parts. Two opposite corners are enough, because each part's box is
// already aligned to the axes. A model without parts gives the inside-out box.
Bounds BoundsOf(const Model& model) {
  Bounds bounds;
  for (const PosedPart& part : AtRest(model)) {
    const Bounds b = BoundsOf(part);
    bounds.Add(b.min);
    bounds.Add(b.max);
  }
  return bounds;
}

// The volume a part's mesh fills: what of it the eye sees, roughly.
float VolumeOf(const ModelPart& part) {
  // Volumes at scale 1, for shapes one unit across: the sphere has radius 0.5, so pi/6 or about
  // 0.52, and the capsule is a cylinder one unit long plus that sphere, about 1.31. Planes and
  // discs count as nothing, so they carry no weight in the colour tests.
  const std::map<std::string, float> unitVolumes = {{"box", 1.0f},
                                                    {"sphere", kPi / 6.0f},
                                                    {"capsule", kPi / 4.0f + kPi / 6.0f},
                                                    {"cylinder", kPi / 4.0f},
                                                    {"cone", kPi / 12.0f},
                                                    {"plane", 0.0f},
                                                    {"disc", 0.0f}};
  // The absolute value keeps a mirrored part, with a negative scale, from subtracting. A box
  // scaled 2 by 0.5 by 1 gives 1. A mesh name not in the table throws, so a new built-in shape
  // used by a character needs an entry here.
  return unitVolumes.at(part.mesh) * std::fabs(part.scale.x * part.scale.y * part.scale.z);
}

const char* const kCharacters[] = {"firefighter", "civilian_woman", "civilian_child", "civilian_man",
                                   "crew_woman",  "crew_child",     "crew_man"};

class FirefightingLooks : public ::testing::Test {
 protected:
  // Returns a reference, so it can't use an ASSERT, which needs a void function. A missing name is
  // recorded as a failure and the empty model is handed back, letting the test run on without a
  // null pointer.
  const Model& Get(const char* name) {
    const Model* model = library.Find(name);
    if (model == nullptr) ADD_FAILURE() << "no model " << name;
    return model != nullptr ? *model : empty;
  }
  // GoogleTest makes a new fixture for each test, so each one gets its own freshly built library.
  ModelLibrary library = FirefightingModels();
  Model empty;
};

TEST_F(FirefightingLooks, EveryMeshNameTheSceneUsesIsAModelOrABuiltInMesh) {
  std::set<std::string> used = {"plane",        "cylinder",   "crate",      "civilian_woman", "civilian_child",
                                "civilian_man", "crew_woman", "crew_child", "crew_man",       "hose",
                                "hose_reel",    "flame",      "firefighter"};
  // And whatever the built scene names, so that a renderer added later is
  // covered too.
  const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
  testing::ScratchDirectory folder{"looks"};
  GameSession session(assets, SessionPaths{folder / "prefs.json", folder / "events.jsonl"}, 3);
  std::set<std::string> inScene;
  for (const MeshRenderer* renderer : session.scene().FindAll<MeshRenderer>(true)) inScene.insert(renderer->mesh);
  // Guards the collection itself: if the search of the scene came back empty, the loop below would
  // check only the handwritten names and still pass.
  for (const char* name : {"plane", "firefighter", "crate", "civilian_child", "crew_man", "flame"}) {
    EXPECT_TRUE(inScene.contains(name)) << name << ": the built scene (with its pools) should draw it";
  }
  used.insert(inScene.begin(), inScene.end());
  for (const std::string& name : used) {
    EXPECT_TRUE(IsBuiltInMesh(name) || library.Find(name) != nullptr) << name << " has no look";
  }
  // The loop above also accepts a built-in mesh, so these names are looked up in the library alone
  // to show that they are models.
  for (const char* composite : {"crate", "civilian_woman", "crew_man", "hose", "flame", "firefighter"}) {
    EXPECT_NE(library.Find(composite), nullptr) << composite;
  }
}

TEST_F(FirefightingLooks, EveryPartIsABuiltInMeshAndBuildingLogsNothing) {
  LogCapture log;
  // The fixture's library was built before the capture began, so its messages were missed. A
  // second one is built here, while the log is being watched.
  const ModelLibrary fresh = FirefightingModels();
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a refused model would be missing";
  for (const std::string& name : fresh.names()) {
    for (const ModelPart& part : fresh.Find(name)->parts) EXPECT_TRUE(IsBuiltInMesh(part.mesh)) << name;
  }
}

TEST_F(FirefightingLooks, CharactersStandOnTheFloorAtTheirHeightWithAShadow) {
  const struct {
    const char* name;
    float height;
  } cases[] = {{"firefighter", 1.8f}, {"civilian_woman", 1.8f}, {"civilian_child", 1.8f}, {"civilian_man", 1.8f},
               {"crew_woman", 1.6f},  {"crew_child", 1.12f},    {"crew_man", 1.76f}};
  // People are drawn larger than their bodies in the world, all alike.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    // The loop variable is a copy, so scaling it leaves the table in unscaled units. The tolerance
    // below scales along with it: a height of 1.8 may be off by 0.09, times the look scale.
    c.height *= kLookScale;
    const Model& model = Get(c.name);
    const Bounds bounds = BoundsOf(model);
    EXPECT_NEAR(bounds.min.y, 0.0f, 0.01f) << "the soles on the floor";
    EXPECT_NEAR(bounds.max.y, c.height, 0.05f * c.height);
    EXPECT_NEAR(model.height, c.height, 0.01f);
    EXPECT_LT(bounds.size().x, 0.5f * c.height) << "a body, not a prop";
    // The shadow is tied to the body's width from below and to the look scale from above, so it
    // can neither vanish under the figure nor spread far beyond it.
    EXPECT_GT(model.shadowRadius, 0.3f * bounds.size().x);
    EXPECT_LT(model.shadowRadius, 0.8f * kLookScale);
    // The rig's pivots lie inside the body, in order up it.
    EXPECT_LT(model.rig.hip, model.rig.shoulder);
    EXPECT_LT(model.rig.shoulder, model.rig.neck);
    EXPECT_LT(model.rig.neck, c.height);
  }
}

TEST_F(FirefightingLooks, CiviliansAndCrewWearTheMaterialColourTheFirefighterKeepsHisOwn) {
  const Rgba tint{0.2f, 0.4f, 1.0f};
  for (const char* name : kCharacters) {
    SCOPED_TRACE(name);
    const Model& model = Get(name);
    float tinted = 0.0f;
    float total = 0.0f;
    // Weighs parts by volume instead of counting them, so many small details can't outvote a
    // torso. Overlapping parts are each counted in full.
    for (const PosedPart& part : AtRest(model, tint)) {
      const float volume = VolumeOf(*part.part);
      total += volume;
      if (part.part->tinted) tinted += volume;
    }
    if (std::string(name) == "firefighter") {
      EXPECT_EQ(tinted, 0.0f);
    } else {
      // A third at least: the child's big head and hair take much of its
      // volume (and the hair, wrapped round the head, counts twice).
      EXPECT_GT(tinted, total / 3.0f) << "the clothes show the colour";
      EXPECT_LT(tinted, total) << "skin and hair keep theirs";
    }
  }
}

TEST_F(FirefightingLooks, CrewMembersAreTheCiviliansFiguresAtCrewSize) {
  const struct {
    const char* crew;
    const char* civilian;
  } pairs[] = {{"crew_woman", "civilian_woman"}, {"crew_child", "civilian_child"}, {"crew_man", "civilian_man"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.crew);
    const Model& crew = Get(pair.crew);
    const Model& civilian = Get(pair.civilian);
    // Must stop the test here on a mismatch, since the loop below indexes both part lists by the
    // crew model's count.
    ASSERT_EQ(crew.parts.size(), civilian.parts.size());
    // The look scale cancels out of this ratio. With the heights expected above, the woman gives
    // 1.6 / 1.8, about 0.89, the child 0.62 and the man 0.98.
    const float factor = crew.height / civilian.height;
    EXPECT_LT(factor, 1.0f);
    for (size_t i = 0; i < crew.parts.size(); ++i) {
      EXPECT_EQ(crew.parts[i].mesh, civilian.parts[i].mesh);
      EXPECT_EQ(crew.parts[i].joint, civilian.parts[i].joint);
      EXPECT_EQ(crew.parts[i].tinted, civilian.parts[i].tinted);
      EXPECT_NEAR(crew.parts[i].position.y, civilian.parts[i].position.y * factor, 1e-4f);
    }
    EXPECT_NEAR(crew.rig.hip, civilian.rig.hip * factor, 1e-4f);
  }
}

TEST_F(FirefightingLooks, TheFirefighterIsRedWithAYellowHelmetOnTop) {
  const std::vector<PosedPart> posed = AtRest(Get("firefighter"));
  ASSERT_FALSE(posed.empty());
  Rgba mean{0, 0, 0, 0};
  float total = 0.0f;
  const PosedPart* top = &posed.front();
  for (const PosedPart& part : posed) {
    const float volume = VolumeOf(*part.part);
    // A volume-weighted sum, divided by the total volume after the loop. A large red coat
    // therefore counts for more than a small buckle.
    mean = mean + part.color * volume;
    total += volume;
    // Keeps the part whose box reaches highest; on a tie the earlier part stays. The pointer
    // remains valid because the posed list doesn't change during the loop.
    if (BoundsOf(part).max.y > BoundsOf(*top).max.y) top = &part;
  }
  mean = mean * (1.0f / total);
  EXPECT_GT(mean.r, 2.0f * mean.g) << "red dominates";
  EXPECT_GT(mean.r, 2.0f * mean.b);
  const Rgba helmet = top->color;
  EXPECT_GT(helmet.r, 0.8f);
  EXPECT_GT(helmet.g, 0.6f);
  EXPECT_LT(helmet.b, 0.3f) << "seen from above, the crown is yellow";
}

TEST_F(FirefightingLooks, TheCrateIsWhatACivilianStandsOn) {
  const Model& crate = Get("crate");
  const Bounds bounds = BoundsOf(crate);
  EXPECT_NEAR(bounds.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(bounds.max.y, 3.7f, 1e-4f) << "a body stands 3.7 up";
  EXPECT_NEAR(bounds.size().x, 2.4f, 0.1f);
  EXPECT_NEAR(bounds.size().z, 2.4f, 0.1f);
  EXPECT_EQ(crate.shadowRadius, 0.0f);
}

TEST_F(FirefightingLooks, TheFlameIsThreeUnlitConesAboutTwoAndAHalfHigh) {
  const Model& flame = Get("flame");
  ASSERT_EQ(flame.parts.size(), 3u);
  for (const ModelPart& part : flame.parts) {
    EXPECT_EQ(part.mesh, "cone");
    EXPECT_FALSE(part.lit) << "fire glows";
    EXPECT_GT(part.color.r, 0.9f);
    EXPECT_LT(part.color.b, 0.5f);
  }
  const Bounds bounds = BoundsOf(flame);
  EXPECT_NEAR(bounds.min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(bounds.max.y, 2.5f, 0.1f);
  // Each cone rises out of the one around it, so all three colours show.
  std::vector<float> tops;
  // The parts are expected in order from the outermost cone to the innermost. Reordering them in
  // the model would break the comparisons below even if the flame looked the same.
  for (const PosedPart& part : AtRest(flame)) tops.push_back(BoundsOf(part).max.y);
  std::vector<float> widths;
  for (const PosedPart& part : AtRest(flame)) widths.push_back(BoundsOf(part).size().x);
  // Starts at 1 because each cone is compared with the one before it: the later one must be both
  // taller and narrower.
  for (size_t i = 1; i < tops.size(); ++i) {
    EXPECT_GT(tops[i], tops[i - 1]);
    EXPECT_LT(widths[i], widths[i - 1]);
  }
}

TEST_F(FirefightingLooks, TheHoseRunsForwardFromItsOrigin) {
  const Bounds bounds = BoundsOf(Get("hose"));
  EXPECT_NEAR(bounds.min.z, 0.0f, 0.01f);
  EXPECT_GT(bounds.max.z, 0.8f);
  EXPECT_LT(bounds.size().x, 0.15f * kLookScale) << "a thin pipe";
  EXPECT_LT(bounds.size().y, 0.15f * kLookScale);
}

TEST_F(FirefightingLooks, TheHoseReelIsADrumAboutItsOrigin) {
  const Bounds bounds = BoundsOf(Get("hose_reel"));
  // The drum's axle lies along x, so its round outline shows in y and z. Both must reach the same
  // radius, 0.28 times the look scale, on either side of the origin.
  for (float low : {bounds.min.y, bounds.min.z}) EXPECT_NEAR(low, -0.28f * kLookScale, 0.01f);
  for (float high : {bounds.max.y, bounds.max.z}) EXPECT_NEAR(high, 0.28f * kLookScale, 0.01f);
  EXPECT_NEAR(bounds.min.x, -bounds.max.x, 1e-4f);
  EXPECT_LT(bounds.size().x, bounds.size().y) << "narrower than it is round";
}

}  // namespace
}  // namespace fc
