// The fire-fighter's water: which fire a shot aims at, the aiming delay,
// the streams of the current tier flying from muzzle to end point in the
// throw time, the follower wave of follower tiers, the tier a shot keeps,
// death during a shot, and the stored tier brought into range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fire/scene_sounds.h"
#include "game/constants.h"
#include "platform/misc/aim_solver.h"
#include "platform/particles/particle_system.h"
#include "player_fixture.h"

namespace fc {
namespace {

// Names a table case in failure messages.
template <typename Case>
requires requires(const Case& c) { std::string(c.name); }
// GoogleTest finds this overload by argument-dependent lookup. The constraint limits it to types
// with a name that a std::string can be built from, so other types keep their usual printing.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// With steps of 0.01 s, times read as step counts: 0.4 s of aiming is 40 steps and a 0.5 s throw
// is 50, with its half time on step 25. The double below serves the comparisons with the scene
// clock.
constexpr float kFrame = 0.01f;
constexpr double kFrameSeconds = 0.01;

// The easing worked out apart from the player's code: half the time gives 1 - 0.5 * 0.5 = 0.75 of
// the way.
float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

struct StreamLayout {
  Vec3 muzzle;  // relative to the fire-fighter
  Vec3 end;
  // Separate from the tier's isHavingFollower: a follower tier may hold streams that have no
  // follower.
  bool follower = false;
};

// The fire-fighter of PlayerScene with aim rigs, the two template stream
// heads and water-stream tiers whose heads are copied from the templates
// when the scene starts, as the game's scene builder arranges them.
class WaterScene : public testing::PlayerScene {
 public:
  // PlayerScene is complete by now, so its player, model and layers can be used here.
  WaterScene() {
    GameObject& model = modelCollision->gameObject();
    // A shot sets the target of both solvers and clears it at the end, which is how tests see whom
    // it aims at and when it is over.
    player->aimC = &model.AddComponent<AimSolver>();
    player->aimCHead = &model.AddComponent<AimSolver>();
    const int waterLayer = scene.layers().NameToLayer("bullet");
    for (size_t i = 0; i < 2; ++i) {
      const std::string name = "WaterHead" + std::to_string(i);
      const bool withCollider = i == 0;  // only head 0 puts fires out
      // The lambda captures by value because the template keeps it beyond this pass of the loop
      // and runs it again for later copies.
      player->waterShootingPistolTemplates[i] =
          Template(name, [name, waterLayer, withCollider](Scene& s, Transform* parent) -> GameObject& {
            GameObject& head = s.CreateObject(name, parent);
            head.setLayer(waterLayer);
            // Kinematic, because the throw places the heads along their path itself and forces
            // must not move them.
            head.AddComponent<Rigidbody>().isKinematic = true;
            if (withCollider) {
              SphereCollider& collider = head.AddComponent<SphereCollider>();
              // As a trigger, the head reports the fires it meets without being stopped by them.
              collider.isTrigger = true;
              collider.radius = 0.3f;
            }
            head.AddComponent<ParticleSystem>();
            return head;
          });
      player->waterShootingPistols[i] = &scene.Instantiate(player->waterShootingPistolTemplates[i]);
    }
  }

  // Adds a tier; call before the first frame, when the heads are copied.
  void AddTier(const std::vector<StreamLayout>& streams, bool isHavingFollower) {
    PowerShootObjects tier;
    tier.isHavingFollower = isHavingFollower;
    for (const StreamLayout& layout : streams) {
      PowerShootObjectContainer container;
      container.shouldHaveFollower = layout.follower;
      container.MainPowerShootObject.shootPoint = &Point("StreamStart", layout.muzzle);
      container.MainPowerShootObject.shootEndPoint = &Point("StreamEnd", layout.end);
      tier.AllPowerShooter.push_back(container);
    }
    player->powerShoots.push_back(tier);
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) scene.Step(kFrame);
  }
  // Steps until done() holds after a step; the number of steps taken, or
  // nothing when it did not hold within limit steps.
  std::optional<int> StepUntil(const std::function<bool()>& done, int limit = 200) {
    // The condition is tested after a step, never before the first, so one that already holds
    // still costs a step and returns 1.
    for (int i = 1; i <= limit; ++i) {
      scene.Step(kFrame);
      if (done()) return i;
    }
    return std::nullopt;
  }

  // A fire ahead of the fire-fighter, listed in its near volume.
  GameObject& ListFire(Vec3 at = {0.0f, 0.0f, 5.0f}) {
    // The near volume's callback is called by hand, so the fire is listed at once and not at the
    // next physics step. Unless play is held or a shot is running, this can start a shot straight
    // away.
    SphereCollider& fire = MakeFire(at);
    player->OnTriggerEnter(fire);
    return fire.gameObject();
  }

  // The reference points into the tier vector, and a later AddTier may move its elements, so add
  // the tiers before taking one.
  PowerShootObjectContainer& Stream(size_t tier, size_t stream) {
    return player->powerShoots[tier].AllPowerShooter[stream];
  }
  // Read from the transform at each call, so the result follows the fire-fighter when it moves or
  // turns.
  static Vec3 Muzzle(const PowerShootObjectContainer& s) {
    return s.MainPowerShootObject.shootPoint->transform().position();
  }
  static Vec3 End(const PowerShootObjectContainer& s) {
    return s.MainPowerShootObject.shootEndPoint->transform().position();
  }
  // Follower heads are left out because they stay active after their wave has landed and would not
  // show whether a throw is under way.
  static bool AnyMainHeadActive(const PowerShootObjects& tier) {
    for (const PowerShootObjectContainer& s : tier.AllPowerShooter) {
      for (const GameObject* head : s.MainPowerShootObject.waterShootingPistols) {
        if (head->activeSelf()) return true;
      }
    }
    return false;
  }

 private:
  GameObject& Point(const char* name, Vec3 local) {
    // Parented to the fire-fighter, so muzzles and end points turn and travel with it.
    GameObject& point = scene.CreateObject(name, &player->transform());
    point.transform().setLocalPosition(local);
    return point;
  }
};

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance) {
  if ((actual - expected).Length() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ")";
}

// ---------------------------------------------------------------- timing

struct DistanceCase {
  const char* name;
  float length;  // muzzle to end point
};

class WaterThrowTiming : public ::testing::TestWithParam<DistanceCase> {};

// The lengths 3, 12 and 40 must all fly in 0.5 s, so the average speed differs, 6, 24 and 80 units
// per second, while the time limits below stay the same.
TEST_P(WaterThrowTiming, AimsForPointFourSecondsThenThrowsInTheThrowTimeWhateverTheDistance) {
  const DistanceCase& c = GetParam();
  WaterScene s;
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f + c.length}}}, false);
  s.Steps(1);
  // The path formula and the short last step below are written for 0.5 s, so a different default
  // has to stop the test here.
  ASSERT_FLOAT_EQ(s.player->speedWaterThrow, 0.5f);
  PowerShootObjectContainer& stream = s.Stream(0, 0);
  // The points are read once. The fire lies straight ahead, so aiming at it does not turn the
  // fire-fighter away from them.
  const Vec3 muzzle = WaterScene::Muzzle(stream);
  const Vec3 end = WaterScene::End(stream);
  const double shotStart = s.scene.time().time();
  GameObject& fire = s.ListFire();
  ASSERT_TRUE(s.player->isShootingEnemy);
  EXPECT_EQ(s.player->aimC->target(), &fire.transform());
  EXPECT_EQ(s.player->aimCHead->target(), &fire.transform());

  // The throw's sequence comes into being when aiming is over, so its first valid moment marks the
  // end of the aim.
  ASSERT_TRUE(s.StepUntil([&] { return s.player->bulletSeq.IsValid(); }).has_value());
  const double throwStart = s.scene.time().time();
  // An end is noticed on a step boundary, so the measured time may run one step over 0.4 s; the
  // 1e-4 covers rounding.
  EXPECT_GE(throwStart - shotStart, 0.4 - 1e-4);
  EXPECT_LE(throwStart - shotStart, 0.4 + kFrameSeconds + 1e-4) << "0.4 s of aiming";
  // The sequence exists at this point but has not been updated yet, and its first update is what
  // switches the heads on.
  EXPECT_FALSE(WaterScene::AnyMainHeadActive(s.player->powerShoots[0])) << "nothing flies while aiming";

  // Rounding error grows with the distance flown, so the tolerance does too: 0.0004 at length 3
  // and 0.0041 at length 40.
  const float tolerance = 1e-4f * (1.0f + c.length);
  auto expectHeadsAlongTheStream = [&](const char* when) {
    // Taking the sequence's own elapsed time keeps the comparison free of any drift between it and
    // the step count.
    const float elapsed = s.player->bulletSeq.Elapsed();
    const Vec3 expected = muzzle + (end - muzzle) * OutQuad(elapsed / 0.5f);
    for (const GameObject* head : stream.MainPowerShootObject.waterShootingPistols) {
      ASSERT_TRUE(head->activeSelf()) << when;
      ASSERT_TRUE(Near(head->transform().position(), expected, tolerance)) << when << ", " << elapsed << " s in";
    }
  };
  bool checkedHalfTime = false;
  bool checkedArrival = false;
  for (int step = 0; step < 100 && s.player->bulletSeq.IsActive(); ++step) {
    const float elapsedBefore = s.player->bulletSeq.Elapsed();
    // When the throw ends the heads return to the muzzle, so their arrival has to be caught just
    // before. After step 49 the elapsed time is 0.49, and a step of 0.0099 brings it to 0.4999.
    // Out-quad then leaves 0.0002 squared of the way, far less than the tolerance.
    if (elapsedBefore > 0.485f && !checkedArrival) {
      // A short step to just before the end: the heads are at the end point.
      s.scene.Step(0.4999f - elapsedBefore);
      expectHeadsAlongTheStream("just before the end");
      EXPECT_TRUE(Near(stream.MainPowerShootObject.waterShootingPistols[0]->transform().position(), end, tolerance));
      checkedArrival = true;
      continue;
    }
    s.Steps(1);
    // This step finished the throw and put the heads back, so the path formula no longer applies.
    if (!s.player->bulletSeq.IsActive()) break;
    expectHeadsAlongTheStream("throwing");
    if (std::abs(s.player->bulletSeq.Elapsed() - 0.25f) < 1e-4f) {
      checkedHalfTime = true;
      EXPECT_TRUE(Near(stream.MainPowerShootObject.waterShootingPistols[0]->transform().position(),
                       muzzle + (end - muzzle) * 0.75f, tolerance))
          << "half the time is three quarters of the way under out-quad";
    }
  }
  // These flags prove that both special moments were met; otherwise the loop could end without
  // having made those checks.
  EXPECT_TRUE(checkedHalfTime);
  EXPECT_TRUE(checkedArrival);
  const double throwTime = s.scene.time().time() - throwStart;
  EXPECT_GE(throwTime, 0.5 - 1e-4);
  EXPECT_LE(throwTime, 0.5 + kFrameSeconds + 1e-4) << "the throw lasts speedWaterThrow seconds";
  EXPECT_FALSE(s.player->isShootingEnemy) << "a tier without followers ends its shot with the throw";
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterThrowTiming,
                         ::testing::Values(DistanceCase{"Short", 3.0f}, DistanceCase{"Medium", 12.0f},
                                           DistanceCase{"Long", 40.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(WaterThrowTime, AFasterThrowTimeShortensTheThrow) {
  WaterScene s;
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 11.0f}}}, false);
  s.Steps(1);
  // Whatever its name suggests, the value is a duration in seconds, so a smaller one throws
  // faster. It is set before the shot so that the throw is built with it.
  s.player->speedWaterThrow = 0.2f;
  s.ListFire();
  ASSERT_TRUE(s.StepUntil([&] { return s.player->bulletSeq.IsValid(); }).has_value());
  EXPECT_FLOAT_EQ(s.player->bulletSeq.Duration(), 0.2f);
  const std::optional<int> throwSteps = s.StepUntil([&] { return !s.player->isShootingEnemy; });
  ASSERT_TRUE(throwSteps.has_value());
  EXPECT_GE(*throwSteps * kFrame, 0.2f - 1e-4f);
  EXPECT_LE(*throwSteps * kFrame, 0.21f);
}

// ---------------------------------------------------------------- tiers

class WaterTiers : public ::testing::Test {
 protected:
  // Add the tiers before calling this, since the first step copies the heads. On return the
  // throw's sequence exists, but its heads and colliders are still off until the next step.
  void StartShotAndWaitForThrow() {
    s.Steps(1);
    fire = &s.ListFire();
    ASSERT_TRUE(s.StepUntil([&] { return s.player->bulletSeq.IsValid(); }).has_value());
  }
  WaterScene s;
  GameObject* fire = nullptr;
};

TEST_F(WaterTiers, ATierWithoutFollowersThrowsEveryStreamToItsOwnEndAndEndsWithTheThrow) {
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 11.0f}}, {{1.0f, 1.0f, 1.0f}, {6.0f, 1.0f, 9.0f}}}, false);
  StartShotAndWaitForThrow();
  // The first update of the throw switches the heads and the collider on and moves them off the
  // muzzle.
  s.Steps(1);
  for (size_t i = 0; i < 2; ++i) {
    PowerShootObject& stream = s.Stream(0, i).MainPowerShootObject;
    EXPECT_TRUE(stream.waterCollider->enabled()) << "stream " << i;
    const Vec3 muzzle = WaterScene::Muzzle(s.Stream(0, i));
    const Vec3 end = WaterScene::End(s.Stream(0, i));
    const float elapsed = s.player->bulletSeq.Elapsed();
    // Both heads of a stream, the one with the collider and the one without, fly the same path
    // together.
    for (const GameObject* head : stream.waterShootingPistols) {
      EXPECT_TRUE(Near(head->transform().position(), muzzle + (end - muzzle) * OutQuad(elapsed / 0.5f), 1e-3f));
    }
  }

  // The end of the sequence does the whole clean-up: aim released, colliders and heads off, and
  // the heads back at the muzzle for the next shot.
  ASSERT_TRUE(s.StepUntil([&] { return !s.player->bulletSeq.IsActive(); }).has_value());
  EXPECT_FALSE(s.player->isShootingEnemy);
  EXPECT_EQ(s.player->aimC->target(), nullptr);
  EXPECT_EQ(s.player->aimCHead->target(), nullptr);
  EXPECT_FALSE(s.player->repeatSeq.IsValid()) << "no follower wave";
  for (size_t i = 0; i < 2; ++i) {
    PowerShootObject& stream = s.Stream(0, i).MainPowerShootObject;
    EXPECT_FALSE(stream.waterCollider->enabled());
    for (const GameObject* head : stream.waterShootingPistols) {
      EXPECT_FALSE(head->activeSelf());
      EXPECT_TRUE(Near(head->transform().position(), WaterScene::Muzzle(s.Stream(0, i)), 1e-5f))
          << "back at the muzzle";
    }
  }
}

TEST_F(WaterTiers, AThrowPlaysOneWaterSoundHoweverManyStreamsItThrows) {
  // Attached before the first step, so plays are counted from the very start of the scene.
  const testing::SceneSounds sounds = testing::AttachSceneSounds(s.scene);
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 11.0f}}, {{1.0f, 1.0f, 1.0f}, {6.0f, 1.0f, 9.0f}}}, false);
  StartShotAndWaitForThrow();
  EXPECT_EQ(sounds.Plays(SoundNames::WaterThrow), 0) << "not while aiming";
  s.Steps(1);
  EXPECT_EQ(sounds.Plays(SoundNames::WaterThrow), 1);
  ASSERT_TRUE(s.StepUntil([&] { return !s.player->bulletSeq.IsActive(); }).has_value());
  EXPECT_EQ(sounds.Plays(SoundNames::WaterThrow), 1);
  // The next shot throws again.
  ASSERT_TRUE(s.StepUntil([&] { return s.player->bulletSeq.IsActive(); }).has_value());
  // As in the first throw, the sound comes with the first update after the sequence has started.
  s.Steps(1);
  EXPECT_EQ(sounds.Plays(SoundNames::WaterThrow), 2);
}

TEST_F(WaterTiers, AFollowerTierLaunchesOneWaveWithinSevenUnitsAndEndsWithIt) {
  // The first stream is 20 units long, so its head is within 7 units of the end once it has
  // covered 13, or 0.65 of the way. Out-quad reaches 0.64 at 0.20 s and 0.66 at 0.21 s, so the
  // wave starts around step 21 and ends after the main throw has finished.
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 21.0f}, true},
             {{1.0f, 1.0f, 1.0f}, {4.0f, 1.0f, 15.0f}, true},
             {{-1.0f, 1.0f, 1.0f}, {-4.0f, 1.0f, 15.0f}, false}},
            true);
  StartShotAndWaitForThrow();
  // The wave is timed by the lead head of the first stream. The shorter second stream is launched
  // with it.
  const Vec3 des = WaterScene::End(s.Stream(0, 0));
  const GameObject& lead = *s.Stream(0, 0).MainPowerShootObject.waterShootingPistols[0];
  EXPECT_EQ(s.Stream(0, 2).followingPowerShootObject.waterShootingPistols[0], nullptr)
      << "a stream without a follower gets no follower heads";

  // A copy of the launched wave's handle; comparing with it later shows whether another wave has
  // replaced it.
  Sequence wave;
  double waveLaunched = 0.0;
  int stepsWithinSeven = 0;
  while (s.player->bulletSeq.IsActive()) {
    s.Steps(1);
    if (!s.player->bulletSeq.IsActive()) break;
    const bool within = (des - lead.transform().position()).Length() < 7.0f;
    stepsWithinSeven += within ? 1 : 0;
    if (!wave.IsValid()) {
      // Checked in both directions: no wave while the head is still 7 units or more away, and one
      // on the very step it comes closer.
      ASSERT_EQ(s.player->repeatSeq.IsValid(), within) << "the wave starts on the first update within 7 units";
      if (within) {
        wave = s.player->repeatSeq;
        waveLaunched = s.scene.time().time();
      }
    } else {
      ASSERT_TRUE(s.player->repeatSeq == wave) << "one wave per shot";
    }
  }
  ASSERT_TRUE(wave.IsValid());
  // The head stays within range for nearly 30 steps, so the launch condition held many times and
  // still gave a single wave.
  EXPECT_GT(stepsWithinSeven, 5);
  // The main throw is over but the shot is not: it ends with the wave.
  EXPECT_TRUE(s.player->isShootingEnemy);
  EXPECT_EQ(s.player->aimC->target(), &fire->transform());
  // The main colliders go off with the main throw, while those of the followers remain on for as
  // long as the wave flies.
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(s.Stream(0, i).MainPowerShootObject.waterCollider->enabled());
  for (size_t i = 0; i < 2; ++i) {
    const FollowerPowerShootObject& follower = s.Stream(0, i).followingPowerShootObject;
    EXPECT_TRUE(follower.waterCollider->enabled());
    for (const ParticleSystem* emitter : follower.particleSystems) {
      // Particles simulated in the end point's space move along with it when the fire-fighter
      // moves or turns, instead of staying where they were emitted.
      EXPECT_EQ(emitter->main().simulationSpace, SimulationSpace::Custom);
      EXPECT_EQ(emitter->main().customSimulationSpace, &s.Stream(0, i).MainPowerShootObject.shootEndPoint->transform());
    }
  }

  const GameObject& followerLead = *s.Stream(0, 0).followingPowerShootObject.waterShootingPistols[0];
  float lastDistance = (des - followerLead.transform().position()).Length();
  for (int step = 0; step < 100 && s.player->repeatSeq.IsValid(); ++step) {
    s.Steps(1);
    const float distance = (des - followerLead.transform().position()).Length();
    // A wave that looped would jump back to the muzzle and the distance would grow again.
    ASSERT_LE(distance, lastDistance + 1e-5f) << "the wave flies once, never restarting at the muzzle";
    lastDistance = distance;
  }
  ASSERT_FALSE(s.player->repeatSeq.IsValid());
  const double waveTime = s.scene.time().time() - waveLaunched;
  EXPECT_GE(waveTime, 0.5 - 1e-4);
  EXPECT_LE(waveTime, 0.5 + kFrameSeconds + 1e-4) << "the wave also takes speedWaterThrow seconds";
  EXPECT_FALSE(s.player->isShootingEnemy);
  EXPECT_EQ(s.player->aimC->target(), nullptr);
  EXPECT_EQ(s.player->aimCHead->target(), nullptr);
  for (size_t i = 0; i < 2; ++i) {
    // Unlike the main heads, follower heads are neither switched off nor put back here; they lose
    // only their collider.
    const FollowerPowerShootObject& follower = s.Stream(0, i).followingPowerShootObject;
    EXPECT_FALSE(follower.waterCollider->enabled());
    for (const GameObject* head : follower.waterShootingPistols) {
      EXPECT_TRUE(head->activeSelf()) << "follower heads stay where they stopped";
      EXPECT_TRUE(Near(head->transform().position(), WaterScene::End(s.Stream(0, i)), 1e-5f));
    }
  }
}

TEST_F(WaterTiers, EveryLaterShotLaunchesItsWaveAgainAlsoAfterAShotStoppedMidThrow) {
  // A throw's state is reused by the next throws once its sequence ended,
  // by running out or by being stopped.
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 21.0f}, true}, {{1.0f, 1.0f, 1.0f}, {4.0f, 1.0f, 15.0f}, true}}, true);
  StartShotAndWaitForThrow();
  const Vec3 des = WaterScene::End(s.Stream(0, 0));
  const GameObject& lead = *s.Stream(0, 0).MainPowerShootObject.waterShootingPistols[0];
  Sequence previous;
  for (int shot = 1; shot <= 4; ++shot) {
    // The handle must differ from the last shot's, or the throw just handled could be taken for a
    // new one. A new throw must therefore compare unequal even when it reuses the old state. The
    // limit of 400 steps leaves ample room for the aim in between.
    ASSERT_TRUE(s.StepUntil([&] { return s.player->bulletSeq.IsActive() && !(s.player->bulletSeq == previous); }, 400)
                    .has_value())
        << "shot " << shot << " throws";
    previous = s.player->bulletSeq;
    if (shot == 2) {
      // Five steps are a tenth of the throw, which covers 0.19 of 20 units. The head still has
      // about 16 units to go, so the stop comes well before any wave.
      s.Steps(5);
      s.player->StopWaterStreams();
      EXPECT_FALSE(s.player->repeatSeq.IsValid()) << "the stopped shot launched no wave";
      continue;
    }
    ASSERT_TRUE(s.StepUntil([&] { return s.player->repeatSeq.IsValid(); }).has_value())
        << "shot " << shot << " launches its wave";
    // A flag or distance left over from an earlier throw would show here as a wave launched too
    // early.
    EXPECT_LT((des - lead.transform().position()).Length(), 7.0f) << "shot " << shot << ": within seven units";
    ASSERT_TRUE(s.StepUntil([&] { return !s.player->repeatSeq.IsValid(); }).has_value()) << "shot " << shot;
  }
}

// A shot keeps the tier it started with.
struct UpgradeMomentCase {
  const char* name;
  int stepsIntoTheShot;  // aiming lasts 40 steps, the throw 50 more
};

class TierDuringAShot : public ::testing::TestWithParam<UpgradeMomentCase> {};

TEST_P(TierDuringAShot, ARaisedTierWaitsForTheNextShot) {
  WaterScene s;
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 11.0f}}}, false);
  s.AddTier({{{1.0f, 1.0f, 1.0f}, {5.0f, 1.0f, 9.0f}}, {{-1.0f, 1.0f, 1.0f}, {-5.0f, 1.0f, 9.0f}}}, false);
  s.Steps(1);
  s.ListFire();
  s.Steps(GetParam().stepsIntoTheShot);
  // The index is changed directly in the middle of the shot; the running shot must go on using the
  // tier it read at its start.
  s.player->powerShootIndex = 1;

  bool firstTierFlew = false;
  // The checks in the lambda run after each step, so the raised tier is watched for the entire
  // rest of the shot and not just at its end.
  const std::optional<int> toShotEnd = s.StepUntil([&] {
    EXPECT_FALSE(WaterScene::AnyMainHeadActive(s.player->powerShoots[1]));
    firstTierFlew = firstTierFlew || WaterScene::AnyMainHeadActive(s.player->powerShoots[0]);
    return !s.player->isShootingEnemy;
  });
  ASSERT_TRUE(toShotEnd.has_value());
  EXPECT_TRUE(firstTierFlew);

  // The fire is still listed: the next shot throws the raised tier.
  ASSERT_TRUE(
      s.StepUntil([&] { return s.player->bulletSeq.IsActive() && s.player->bulletSeq.Elapsed() > 0.1f; }).has_value());
  EXPECT_FALSE(WaterScene::AnyMainHeadActive(s.player->powerShoots[0]));
  for (size_t i = 0; i < 2; ++i) {
    const GameObject& head = *s.Stream(1, i).MainPowerShootObject.waterShootingPistols[0];
    EXPECT_TRUE(head.activeSelf());
    // At more than 0.1 s the head has covered over 0.36 of a stream nearly 9 units long, about 3
    // units, so one unit clearly means it is flying.
    EXPECT_GT((head.transform().position() - WaterScene::Muzzle(s.Stream(1, i))).Length(), 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TierDuringAShot,
                         ::testing::Values(UpgradeMomentCase{"WhileAiming", 10},
                                           UpgradeMomentCase{"WhileThrowing", 60}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------- aiming

struct TargetCase {
  const char* name;
  std::vector<Vec3> fires;  // in the order they enter the near volume
  // Runs parallel to fires: false means that the fire goes out after it has been listed.
  std::vector<bool> burning;
  // An index into fires.
  size_t expected;
};

class ShotTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ShotTarget, AShotAimsAtTheNearestBurningFireTheFirstListedOnATie) {
  const TargetCase& c = GetParam();
  WaterScene s;
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 11.0f}}}, false);
  s.Steps(1);
  // Held play lets every fire join the list before a shot is chosen.
  s.director->PauseGamePlay = true;
  std::vector<GameObject*> fires;
  for (size_t i = 0; i < c.fires.size(); ++i) {
    fires.push_back(&s.ListFire(c.fires[i]));
    // The fire goes out without leaving the near volume, so nothing reports its exit and choosing
    // a target has to drop it from the list.
    if (!c.burning[i]) fires.back()->SetActive(false);
  }
  EXPECT_FALSE(s.player->isShootingEnemy) << "no shot while play is held";
  s.director->PauseGamePlay = false;
  ASSERT_TRUE(s.StepUntil([&] { return s.player->isShootingEnemy; }, 3).has_value());

  EXPECT_EQ(s.player->aimC->target(), &fires[c.expected]->transform());
  const Vec3 to = c.fires[c.expected];
  // The angle is measured from +z towards +x in degrees, hence x before z: a fire at (3, 0, 0)
  // gives 90 and one at (0, 0, -4) gives 180.
  EXPECT_NEAR(s.player->currentShootAngle, std::atan2(to.x, to.z) * 57.29578f, 1e-3f);
  for (size_t i = 0; i < fires.size(); ++i) {
    const bool listed = std::find(s.player->allNearEnemies.begin(), s.player->allNearEnemies.end(), fires[i]) !=
                        s.player->allNearEnemies.end();
    // Fires that were not chosen stay listed as long as they burn; the ones that went out are
    // gone.
    EXPECT_EQ(listed, c.burning[i]) << "fire " << i;
  }
}

// The ties are exact, with both fires at 3 units in the first case and the three at 4 in the
// second, so list order alone decides. In the third case the distances are 6, 5 and 2, which makes
// index 2 the target.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShotTarget,
    ::testing::Values(
        TargetCase{"ATieGoesToTheFirstListed", {{3, 0, 0}, {-3, 0, 0}}, {true, true}, 0},
        TargetCase{"ATieAtOtherBearings", {{0, 0, -4}, {4, 0, 0}, {0, 0, 4}}, {true, true, true}, 0},
        TargetCase{"TheNearestWinsWhereverItIsListed", {{0, 0, 6}, {5, 0, 0}, {0, 0, -2}}, {true, true, true}, 2},
        TargetCase{"AFireThatWentOutIsDropped", {{0, 0, 2}, {0, 0, 6}}, {false, true}, 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct StanceCase {
  const char* name;
  Vec2 stick;
  bool idleShoot;
};

class ShotStance : public ::testing::TestWithParam<StanceCase> {};

TEST_P(ShotStance, OnlyAShotStartedStandingHoldsTheHoseInFront) {
  const StanceCase& c = GetParam();
  WaterScene s;
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 11.0f}}}, false);
  s.Steps(1);
  // The stick moves nothing before play has started, so without this the walking case would stay
  // in the waiting state.
  s.director->StartGame();
  s.input->SetStick(c.stick);
  s.Steps(6);
  ASSERT_EQ(s.player->StateName(), c.stick == Vec2{} ? "idle" : "walking");
  // In the walking case the fire-fighter has already left the origin, so the fire is placed
  // relative to it.
  s.ListFire(s.player->transform().position() + Vec3{0.0f, 0.0f, 5.0f});
  s.Steps(1);  // the aim starts
  ASSERT_TRUE(s.player->rotatetween.IsPlaying());
  EXPECT_EQ(s.player->isIdleShoot, c.idleShoot);
  EXPECT_EQ(s.animator->IsTriggerSet("idleshoot"), c.idleShoot);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShotStance,
                         ::testing::Values(StanceCase{"Standing", {0.0f, 0.0f}, true},
                                           StanceCase{"Walking", {1.0f, 0.0f}, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------- death

struct DeathCase {
  const char* name;
  int stepsIntoTheShot;
  bool streamsFlying;  // the throw had begun
};

class DeathDuringAShot : public ::testing::TestWithParam<DeathCase> {};

TEST_P(DeathDuringAShot, StopsTheShotAndSwitchesTheStreamsOff) {
  const DeathCase& c = GetParam();
  WaterScene s;
  s.AddTier({{{0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 11.0f}}}, false);
  s.Steps(1);
  s.ListFire();
  // 20 steps fall in the 40 steps of aiming; 60 steps are about 20 into the throw.
  s.Steps(c.stepsIntoTheShot);
  PowerShootObjectContainer& stream = s.Stream(0, 0);
  ASSERT_EQ(WaterScene::AnyMainHeadActive(s.player->powerShoots[0]), c.streamsFlying);

  s.player->CharacterDeath();
  EXPECT_FALSE(s.player->rotatetween.IsActive());
  EXPECT_FALSE(s.player->bulletSeq.IsActive());
  EXPECT_FALSE(s.player->isShootingEnemy);
  EXPECT_EQ(s.player->aimC->target(), nullptr);
  EXPECT_EQ(s.player->aimCHead->target(), nullptr);
  // The heads' places right after death are kept for the loop below. During the aim the throw has
  // not yet moved them to the muzzle, so that case checks only that they stay where they are.
  std::vector<Vec3> rest;
  for (const GameObject* head : stream.MainPowerShootObject.waterShootingPistols) {
    rest.push_back(head->transform().position());
    if (c.streamsFlying) {
      EXPECT_TRUE(Near(rest.back(), WaterScene::Muzzle(stream), 1e-5f)) << "put back at the muzzle";
    }
  }
  // 100 steps are longer than an aim and a throw together, 90 steps. The fire is still listed, so
  // a shot that had survived or newly begun would show up within them.
  for (int frame = 0; frame < 100; ++frame) {
    s.Steps(1);
    for (size_t h = 0; h < 2; ++h) {
      const GameObject* head = stream.MainPowerShootObject.waterShootingPistols[h];
      ASSERT_FALSE(head->activeSelf()) << "frame " << frame;
      ASSERT_TRUE(Near(head->transform().position(), rest[h], 1e-5f)) << "frame " << frame;
    }
  }
  EXPECT_FALSE(s.player->isShootingEnemy) << "no shot after death";
  EXPECT_FALSE(s.player->ShootRoutineHolder.has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, DeathDuringAShot,
                         ::testing::Values(DeathCase{"WhileAiming", 20, false}, DeathCase{"WhileThrowing", 60, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------- stored tier

struct StoredTierCase {
  const char* name;
  std::optional<int> stored;
  int expected;
};

class StoredTier : public ::testing::TestWithParam<StoredTierCase> {};

TEST_P(StoredTier, IsBroughtIntoTheTiersAndItsStreamsFly) {
  const StoredTierCase& c = GetParam();
  WaterScene s;
  for (float x : {-4.0f, 0.0f, 4.0f}) s.AddTier({{{x, 1.0f, 1.0f}, {x, 1.0f, 11.0f}}}, false);
  // Must come before InitializeUpgradeData, which reads the stored value. An empty case leaves the
  // key absent.
  if (c.stored) s.store.SetInt(Constants::PREFS_CURRENT_POWER_SHOOT_INDEX, *c.stored);
  s.player->InitializeUpgradeData();
  EXPECT_EQ(s.player->powerShootIndex, c.expected);

  s.Steps(1);
  s.ListFire();
  ASSERT_TRUE(
      s.StepUntil([&] { return s.player->bulletSeq.IsActive() && s.player->bulletSeq.Elapsed() > 0.1f; }).has_value());
  // Checks the tiers that must stay off as well as the one that flies, so the index has to select
  // the streams and not merely hold the right number.
  for (size_t tier = 0; tier < 3; ++tier) {
    EXPECT_EQ(WaterScene::AnyMainHeadActive(s.player->powerShoots[tier]), static_cast<int>(tier) == c.expected)
        << "tier " << tier;
  }
}

// The last index is 2, so 99 comes down to 2 and -3 comes up to 0, while 1 and 2 are kept as
// stored.
INSTANTIATE_TEST_SUITE_P(Cases, StoredTier,
                         ::testing::Values(StoredTierCase{"NothingStoredGivesTheFirstTier", std::nullopt, 0},
                                           StoredTierCase{"AStoredTierInRangeIsKept", 1, 1},
                                           StoredTierCase{"TheLastTierIsKept", 2, 2},
                                           StoredTierCase{"FarAboveComesDownToTheLastTier", 99, 2},
                                           StoredTierCase{"BelowZeroComesUpToTheFirstTier", -3, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace fc
