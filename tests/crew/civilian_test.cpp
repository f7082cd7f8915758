// Trapped civilians: placement on a crate inside a burning ring, who frees
// them and how often, the ring left behind, the crew member they become,
// and when a freed civilian is cleared away and its cell freed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "crew/civilian_scene.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::CivilianScene;
using ::testing::Contains;
using testing::kCivilianLayer;
using testing::kCrewLayer;
using testing::kFireLayer;
using testing::kPlayerLayer;
using testing::kWaterLayer;
using ::testing::Not;
using testing::RingLayout;
using testing::Vec3Near;

// Counts by each body's own active flag rather than its state in the hierarchy, so an inactive
// parent does not change the result.
int ShownBodies(const EnemyObject& civilian) {
  return static_cast<int>(std::count_if(civilian.allCharacters.begin(), civilian.allCharacters.end(),
                                        [](const EnemyObject::charObject& c) { return c.charModel->activeSelf(); }));
}

// Needs a civilian that has been initialised, since the index is used without a range check. The
// reference points into the civilian's own list. After another InitializeEnemyObject it still
// names the old layout, so fetch it again after each placement.
const EnemyObject::FireFormatObject& ChosenRing(const EnemyObject& civilian) {
  return civilian.allFireFormats[static_cast<size_t>(civilian.fireFormatIndex)];
}

// --- Placement -------------------------------------------------------------

TEST(CivilianPlacement, ShowsExactlyOneBodyOfARandomKindInOneRingOfARandomLayout) {
  // The default scene offers three kinds and three layouts (3 fires, 4 fires, and 2 fires without
  // a crate), which is where the two counts of 3 at the end come from.
  CivilianScene s;
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  std::set<FriendType> kindsShown;
  std::set<int> layoutsChosen;
  // The same civilian is initialised again without going back to the pool, so a body or ring left
  // on from the round before would show up as a second active one. With even draws, the chance
  // that 40 rounds miss one of three kinds is about 3 * (2/3)^40, or 3 in ten million.
  for (int round = 0; round < 40; ++round) {
    civilian.InitializeEnemyObject(s.player, 4, &cell);
    // Stops the test here on failure, because the next lines read the active character, which
    // means nothing unless one body is shown.
    ASSERT_EQ(ShownBodies(civilian), 1) << "round " << round;
    EXPECT_TRUE(civilian.activeCharacter.charModel->activeSelf());
    // The civilian's collider has to follow the drawn body. A pointer kept from an earlier round
    // would belong to a hidden body.
    EXPECT_EQ(civilian.collider, civilian.activeCharacter.collider);
    kindsShown.insert(civilian.activeCharacter.friendType);
    layoutsChosen.insert(civilian.fireFormatIndex);
    for (size_t i = 0; i < civilian.allFireFormats.size(); ++i) {
      EXPECT_EQ(civilian.allFireFormats[i].fireMainObject->activeSelf(),
                static_cast<int>(i) == civilian.fireFormatIndex)
          << "layout " << i << " in round " << round;
    }
  }
  EXPECT_EQ(kindsShown.size(), 3u);
  EXPECT_EQ(layoutsChosen.size(), 3u);
}

struct CrateCase {
  const char* name;
  bool crate;
  // The body's local y after placement. The test starts the body at 0.2, which matches neither
  // expected height, so a placement that leaves the height alone fails both cases.
  float expectedHeight;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const CrateCase& c, std::ostream* os) { *os << c.name; }

class CivilianOnCrate : public ::testing::TestWithParam<CrateCase> {};

TEST_P(CivilianOnCrate, LiftsTheBodyOnlyOntoACrate) {
  const CrateCase& c = GetParam();
  // One kind and one layout leave the random draw a single outcome, so the case decides whether
  // there is a crate.
  CivilianScene s({FriendType::male}, {{2, c.crate}});
  EnemyObject& prototype = *s.civilianPool->m_freeList.front();
  // Placement may replace the height but has to keep the sideways offsets: 0.3 and -0.4 must come
  // back unchanged, while 0.2 must become the expected height.
  prototype.allCharacters.front().charModel->transform().setLocalPosition({0.3f, 0.2f, -0.4f});
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  // Confirms that the pool handed out the very civilian whose body was moved above. With another
  // instance the offsets checked below would prove nothing.
  ASSERT_EQ(&civilian, &prototype);
  const Transform& body = civilian.activeCharacter.charModel->transform();
  EXPECT_THAT(body.localPosition(), Vec3Near({0.3f, c.expectedHeight, -0.4f})) << "body";
  EXPECT_NEAR(body.localEulerAngles().y, 180.0f, 1e-3f);
  // Holds for both cases: a layout without a crate has a null crate object, and that null must be
  // copied too, or the civilian would keep pointing at a crate it no longer stands on.
  EXPECT_EQ(civilian.crateObject, ChosenRing(civilian).crateObject);
  if (c.crate) {
    EXPECT_TRUE(civilian.crateObject->activeSelf());
  } else {
    EXPECT_EQ(civilian.crateObject, nullptr);
  }
}

// The last argument turns the case name into the test's suffix. GoogleTest wants these names
// unique and made of letters, digits and underscores, so a new case needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Layouts, CivilianOnCrate,
                         ::testing::Values(CrateCase{"WithCrate", true, 3.7f}, CrateCase{"WithoutCrate", false, 0.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(CivilianPlacement, AReusedCivilianStandsOnTheFloorOfARingWithoutACrate) {
  // One civilian placed again and again draws both layouts: a use on a
  // crate must not leave the body floating over a ring without one.
  CivilianScene s({FriendType::female}, {{2, true}, {2, false}});
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  std::set<bool> cratesSeen;
  bool crateBefore = false;
  // With even draws, the chance that 40 rounds show just one of the two layouts is 2 * (1/2)^40,
  // so both orders of change, onto a crate and off it, are as good as certain to occur.
  for (int round = 0; round < 40; ++round) {
    civilian.InitializeEnemyObject(s.player, 4, &cell);
    const bool crate = civilian.crateObject != nullptr;
    const float height = civilian.activeCharacter.charModel->transform().localPosition().y;
    // The previous round's kind of layout goes into the message, because a wrong height without a
    // crate most likely comes from a lift that was not undone.
    EXPECT_NEAR(height, crate ? kCrateTop : 0.0f, 1e-4f)
        << "round " << round << (crate ? " on a crate" : " without a crate") << (crateBefore ? ", after a crate" : "");
    cratesSeen.insert(crate);
    crateBefore = crate;
  }
  // Guards the loop itself: had a single layout been drawn throughout, the height checks would
  // have passed without testing any change.
  EXPECT_EQ(cratesSeen.size(), 2u) << "both layouts were drawn";
}

TEST(CivilianPlacement, LightsTheFiresOfItsRingOnlyAndLeavesThemWhereTheRingPutsThem) {
  CivilianScene s({FriendType::female}, {{3, true}});
  EnemyObject& prototype = *s.civilianPool->m_freeList.front();
  std::vector<Vec3> layoutPositions;
  // The positions are read before placement, while the ring is still as the template built it, so
  // that a later shift by the placement can be noticed.
  for (FlameObject* fire : prototype.allFireFormats.front().associatedFires)
    layoutPositions.push_back(fire->transform().localPosition());
  // Fires may already be listed, so the ring is looked for behind them. With n fires listed
  // before, the three ring fires must sit at n, n + 1 and n + 2, in ring order.
  const size_t firesListedBefore = s.director->generatedFlameObjects.size();

  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  const auto& ring = ChosenRing(civilian).associatedFires;
  EXPECT_EQ(civilian.surroundedFireObject, ring);
  // Has to be an assertion that ends the test, since the loop indexes the director's list up to
  // this size.
  ASSERT_EQ(s.director->generatedFlameObjects.size(), firesListedBefore + ring.size());
  for (size_t i = 0; i < ring.size(); ++i) {
    FlameObject& fire = *ring[i];
    EXPECT_EQ(s.director->generatedFlameObjects[firesListedBefore + i], &fire) << "fire " << i;
    EXPECT_EQ(fire.assignedEnemy, &civilian) << "fire " << i;
    EXPECT_FLOAT_EQ(fire.flameLife, static_cast<float>(CivilianScene::kLevelFlameLife)) << "fire " << i;
    // Asks for the state in the hierarchy, because a fire that is active itself still does not
    // burn in view if its ring or civilian is off.
    EXPECT_TRUE(fire.gameObject().activeInHierarchy()) << "fire " << i;
    EXPECT_EQ(fire.gameObject().layer(), kFireLayer) << "fire " << i;
    // Compared in local space, so the cell's place at (6, 0, 6) does not enter into it. A fire
    // moved to the cell by world position would fail.
    EXPECT_THAT(fire.transform().localPosition(), Vec3Near(layoutPositions[i])) << "fire " + std::to_string(i);
  }
}

TEST(CivilianPlacement, PutsOnlyTheShownBodyAndTheCivilianOnTheCivilianLayer) {
  CivilianScene s;
  // Gives the director a material of known content, so the comparison near the end shows that the
  // shown mesh took it over.
  s.director->whiteMat = Material{"white", Rgba::White(), "", false, false};
  EnemyObject& prototype = *s.civilianPool->m_freeList.front();
  // Every layer checked below starts at 0, so a civilian layer found afterwards must come from the
  // placement and not from the template.
  prototype.gameObject().setLayer(0);
  for (auto& body : prototype.allCharacters) body.charModel->setLayer(0);
  for (auto& layout : prototype.allFireFormats) {
    layout.fireMainObject->setLayer(0);
    if (layout.crateObject != nullptr) layout.crateObject->setLayer(0);
  }

  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  EXPECT_EQ(civilian.gameObject().layer(), kCivilianLayer);
  for (const auto& body : civilian.allCharacters) {
    const bool shown = body.charModel == civilian.activeCharacter.charModel;
    // The hidden bodies must stay on layer 0: just the drawn one may carry the civilian layer,
    // since the trigger handler is told the layer of the object that was touched.
    EXPECT_EQ(body.charModel->layer(), shown ? kCivilianLayer : 0) << body.charModel->name();
  }
  for (const auto& layout : civilian.allFireFormats) {
    // The ring holders and crates hang under the civilian but must not inherit its layer, so a
    // placement that sets the layer on the whole subtree fails here.
    EXPECT_EQ(layout.fireMainObject->layer(), 0) << layout.fireMainObject->name();
    if (layout.crateObject != nullptr) {
      EXPECT_EQ(layout.crateObject->layer(), 0);
    }
  }
  EXPECT_FALSE(civilian.merged);
  EXPECT_EQ(civilian.OccupiedNodeObject, &cell);
  EXPECT_TRUE(civilian.collider->isTrigger);
  EXPECT_FALSE(civilian.flameMeshDisplay->gameObject().activeSelf());
  ASSERT_NE(civilian.mesh, nullptr);
  EXPECT_EQ(civilian.mesh->material, s.director->whiteMat);
  EXPECT_EQ(civilian.animatorCharacter(), civilian.activeCharacter.animator);
}

// --- Who frees a civilian ----------------------------------------------------

struct ToucherCase {
  const char* name;
  // The layer of the collider that enters, with 0 for "Default". It is judged together with the
  // layer of the touched body, and both have to allow the freeing.
  int toucherLayer;
  int bodyLayer;  // the layer of the object carrying the trigger
  bool frees;
};

void PrintTo(const ToucherCase& c, std::ostream* os) { *os << c.name; }

class CivilianTouchedBy : public ::testing::TestWithParam<ToucherCase> {};

TEST_P(CivilianTouchedBy, FreesForAnyColliderButTheFireFightersOwnBodyOrWater) {
  const ToucherCase& c = GetParam();
  CivilianScene s;
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  GameObject* body = civilian.activeCharacter.charModel;

  // Calls the handler directly, so just its own layer rule is tested. Which layers can meet at all
  // is left to the physics world and tested by CivilianContact.
  civilian.TriggerEnterCustom(s.Toucher(c.toucherLayer), c.bodyLayer);

  EXPECT_EQ(civilian.merged, c.frees);
  EXPECT_EQ(s.director->allPositionTrackers.size(), c.frees ? 1u : 0u);
  EXPECT_EQ(body->activeSelf(), !c.frees);
  // The layout is drawn at random and one of the three has no crate, so there may be nothing to
  // check.
  if (civilian.crateObject != nullptr) {
    EXPECT_EQ(civilian.crateObject->activeSelf(), !c.frees);
  }
  if (c.frees) {
    EXPECT_THAT(s.director->generatedEnemyObjects, Not(Contains(&civilian)));
  } else {
    EXPECT_THAT(s.director->generatedEnemyObjects, Contains(&civilian));
  }
}

// In the last case the toucher would free a civilian, but the touched object is not on the
// civilian layer, so nothing happens. The fire case does free: the handler makes no exception for
// fires, and the layer matrix has to keep them away.
INSTANTIATE_TEST_SUITE_P(Layers, CivilianTouchedBy,
                         ::testing::Values(ToucherCase{"BodyModelOnDefault", 0, kCivilianLayer, true},
                                           ToucherCase{"CrewVolume", kCrewLayer, kCivilianLayer, true},
                                           ToucherCase{"Fire", kFireLayer, kCivilianLayer, true},
                                           ToucherCase{"AnotherCivilian", kCivilianLayer, kCivilianLayer, true},
                                           ToucherCase{"FireFighterOwnBody", kPlayerLayer, kCivilianLayer, false},
                                           ToucherCase{"Water", kWaterLayer, kCivilianLayer, false},
                                           ToucherCase{"TriggerNotOnCivilianLayer", 0, 0, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// The ring keeps burning throughout, so the civilian stays in use between the contacts and the
// merged flag alone has to reject the second and third. A repeated merge would list a second
// tracker or take a second crew member from the pool.
TEST(CivilianFreeing, FreesOnlyOnce) {
  CivilianScene s;
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  s.Free(civilian);
  s.Free(civilian);
  civilian.TriggerEnterCustom(s.Toucher(kCrewLayer), kCivilianLayer);
  EXPECT_TRUE(civilian.merged);
  EXPECT_EQ(s.director->allPositionTrackers.size(), 1u);
  EXPECT_EQ(s.crewPool->m_usedList.size(), 1u);
}

enum class Contact { FireFighterModel, CrewModel, Fire };

struct ContactCase {
  const char* name;
  Contact who;
  // Whether the ignored layer pairs are loaded from the scene data. The fire is tried both ways,
  // to show that the matrix decides the outcome.
  bool shippedMatrix;
  bool frees;
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class CivilianContact : public ::testing::TestWithParam<ContactCase> {};

// Through the physics world: the bodies of the fire-fighter and of the crew
// free a civilian by touching it, and the scene's layer matrix keeps fires
// away from civilians' triggers.
TEST_P(CivilianContact, FreesOnTouchByTheBodiesAndNeverByAFire) {
  const ContactCase& c = GetParam();
  CivilianScene s;
  // Applied before the civilian is placed, so that no contact can be found under the default
  // matrix first.
  if (c.shippedMatrix) s.ApplyShippedLayerMatrix();
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  // An offset of 0.4 lies within the 0.5 radius of the bodies that touch it. The layout is random
  // here, so the touch has to work with a crate and without one.
  const Vec3 at = civilian.transform().position() + Vec3{0.0f, 0.0f, 0.4f};
  {
    Scene::BuildScope build(s.scene);
    switch (c.who) {
      case Contact::FireFighterModel:
        // The body model is a child of the player, so moving the player carries the model's
        // trigger into the civilian.
        s.player->transform().setPosition(at);
        break;
      case Contact::CrewModel: {
        GameObject& member = s.scene.Instantiate(testing::CrewTemplate());
        member.transform().setPosition(at);
        // This member never goes through InitializePositionTracker, which would pick its model, so
        // the first one is switched on by hand to give it a body that can touch.
        member.GetComponent<PositionTracker>()->availableFriends.front().friendObjectTemplate->gameObject().SetActive(
            true);
        break;
      }
      case Contact::Fire:
        // Right under the body: a child's trigger shrinks with its body, so on
        // a crate it stops short of a fire's height beside it.
        s.scene.Instantiate(testing::FlameTemplate())
            .transform()
            .setPosition(civilian.transform().position() + Vec3{0.0f, 0.64f, 0.0f});
        break;
    }
  }
  s.Frames(3);
  EXPECT_EQ(civilian.merged, c.frees);
  // The crew member instantiated above was never listed with the director, so a count of one is
  // the tracker the civilian itself became.
  EXPECT_EQ(s.director->allPositionTrackers.size(), c.frees ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, CivilianContact,
    ::testing::Values(ContactCase{"FireFighterModel", Contact::FireFighterModel, true, true},
                      ContactCase{"CrewModel", Contact::CrewModel, true, true},
                      ContactCase{"FireWithSceneLayers", Contact::Fire, true, false},
                      // Without the matrix a fire would free it: the matrix is what keeps them apart.
                      ContactCase{"FireWithAllLayersMeeting", Contact::Fire, false, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

// --- After freeing -------------------------------------------------------------

TEST(CivilianFreeing, LeavesItsRingBehindWhereItStands) {
  CivilianScene s({FriendType::female}, {{3, true}});
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  // The reference is taken before freeing and stays good afterwards, because the ring is detached
  // from the civilian and not destroyed.
  GameObject& ring = *ChosenRing(civilian).fireMainObject;
  std::vector<Vec3> fireSpots;
  for (FlameObject* fire : civilian.surroundedFireObject) fireSpots.push_back(fire->transform().position());

  s.Free(civilian);
  // The civilian is moved away after being freed: a ring still attached to it would travel along
  // to (30, 0, -30) and fail the position checks.
  civilian.transform().setPosition({30.0f, 0.0f, -30.0f});

  EXPECT_EQ(ring.transform().parent(), nullptr);
  EXPECT_THAT(ring.transform().position(), Vec3Near({6.0f, 0.0f, 6.0f})) << "ring";
  EXPECT_TRUE(ring.activeInHierarchy());
  for (size_t i = 0; i < fireSpots.size(); ++i) {
    EXPECT_THAT(civilian.surroundedFireObject[i]->transform().position(), Vec3Near(fireSpots[i]))
        << "fire " + std::to_string(i);
  }
}

TEST(CivilianFreeing, JoinsTheCrewAtOnceAndHoldsItsCellUntilTheLastRingFireIsOut) {
  CivilianScene s({FriendType::female}, {{3, true}});
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  s.Free(civilian);
  ASSERT_EQ(s.director->allPositionTrackers.size(), 1u);
  EXPECT_TRUE(s.director->allPositionTrackers.front()->gameObject().activeSelf());

  // A copy, because each fire put out leaves the civilian's own list, which is empty at the end.
  // Looping over that list directly would change it while it is being read.
  const std::vector<FlameObject*> ring = civilian.surroundedFireObject;
  ASSERT_EQ(ring.size(), 3u);
  for (size_t i = 0; i < ring.size(); ++i) {
    // Checked before each fire goes out, so the cell must be held with 3, 2 and 1 fires burning.
    // The one that goes out last releases it, with no further call from the test.
    EXPECT_TRUE(cell.occupied) << "with " << ring.size() - i << " ring fires burning";
    EXPECT_THAT(s.civilianPool->m_usedList, Contains(&civilian));
    s.PutOut(*ring[i]);
  }
  EXPECT_TRUE(civilian.surroundedFireObject.empty());
  EXPECT_FALSE(cell.occupied);
  EXPECT_THAT(s.civilianPool->m_freeList, Contains(&civilian));
  EXPECT_THAT(s.civilianPool->m_usedList, Not(Contains(&civilian)));
  EXPECT_TRUE(civilian.gameObject().activeSelf());  // back in the pool where it stands
  EXPECT_THAT(civilian.transform().position(), Vec3Near({6.0f, 0.0f, 6.0f})) << "civilian";
}

struct StillOnCase {
  const char* name;
  bool ringOut;
  bool crateOff;
  bool cleared;
};

void PrintTo(const StillOnCase& c, std::ostream* os) { *os << c.name; }

class CivilianStillOn : public ::testing::TestWithParam<StillOnCase> {};

TEST_P(CivilianStillOn, IsClearedOnlyWithTheRingOutAndTheCrateOff) {
  const StillOnCase& c = GetParam();
  CivilianScene s({FriendType::female}, {{2, true}});
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  // The ring goes out while the crate is still on, so this step alone must not clear the civilian.
  // In the cleared case it is the explicit CheckAnyThingOn call that does so.
  if (c.ringOut) s.PutOutRing(civilian);
  if (c.crateOff) civilian.crateObject->SetActive(false);
  const bool bodyShown = civilian.activeCharacter.charModel->activeSelf();

  civilian.CheckAnyThingOn();

  EXPECT_EQ(cell.occupied, !c.cleared);
  if (c.cleared) {
    EXPECT_THAT(s.civilianPool->m_usedList, Not(Contains(&civilian)));
  } else {
    EXPECT_THAT(s.civilianPool->m_usedList, Contains(&civilian));
  }
  // Clearing leaves the body as it was and does not count as a rescue: the civilian goes back to
  // the pool with its merged flag still false.
  EXPECT_EQ(civilian.activeCharacter.charModel->activeSelf(), bodyShown);
  EXPECT_FALSE(civilian.merged);
}

INSTANTIATE_TEST_SUITE_P(States, CivilianStillOn,
                         ::testing::Values(StillOnCase{"RingBurningCrateOn", false, false, false},
                                           StillOnCase{"RingBurningCrateOff", false, true, false},
                                           StillOnCase{"RingOutCrateOn", true, false, false},
                                           StillOnCase{"RingOutCrateOff", true, true, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(CivilianReuse, BringsTheLeftBehindRingBackUnderItInactiveBeforeChoosingANewLayout) {
  CivilianScene s({FriendType::female}, {{1, true}, {1, true}, {1, false}});
  bool sawOtherLayoutChosen = false;
  // With even draws over three layouts, a reuse picks the left-behind one a third of the time.
  // That all 8 rounds do so has a chance of (1/3)^8, about 1 in 6561.
  for (int round = 0; round < 8; ++round) {
    NodeObject cell({6.0f * static_cast<float>(round), 0.0f, 12.0f}, 4.0f);
    EnemyObject& civilian = s.PlaceCivilian(cell);
    // Copied now, because the next placement overwrites the index.
    const int leftBehind = civilian.fireFormatIndex;
    s.Free(civilian);
    s.PutOutRing(civilian);
    ASSERT_THAT(s.civilianPool->m_freeList, Contains(&civilian)) << "round " << round;
    // Makes sure the ring really is detached before the reuse, otherwise finding it under the
    // civilian afterwards would prove nothing.
    ASSERT_EQ(civilian.allFireFormats[static_cast<size_t>(leftBehind)].fireMainObject->transform().parent(), nullptr);

    NodeObject next({-8.0f, 0.0f, 20.0f + static_cast<float>(round)}, 4.0f);
    EnemyObject& reused = s.PlaceCivilian(next);
    ASSERT_EQ(&reused, &civilian);
    sawOtherLayoutChosen = sawOtherLayoutChosen || reused.fireFormatIndex != leftBehind;
    for (size_t i = 0; i < reused.allFireFormats.size(); ++i) {
      const GameObject& ring = *reused.allFireFormats[i].fireMainObject;
      EXPECT_EQ(ring.transform().parent(), &reused.transform()) << "layout " << i << " in round " << round;
      EXPECT_THAT(ring.transform().localPosition(), Vec3Near(Vec3::Zero())) << "layout " + std::to_string(i);
      EXPECT_EQ(ring.activeSelf(), static_cast<int>(i) == reused.fireFormatIndex) << "layout " << i;
    }
    // The cells live for one round and the civilian keeps a pointer to the one it occupies, so it
    // has to be cleared before the round ends. It also puts the civilian back on the free list for
    // the next round.
    s.Free(reused);
    s.PutOutRing(reused);
  }
  EXPECT_TRUE(sawOtherLayoutChosen);
}

// --- The crew member it becomes ---------------------------------------------------

class CivilianKind : public ::testing::TestWithParam<FriendType> {};

TEST_P(CivilianKind, GivesTheCrewMemberTheModelOfTheBodyShown) {
  CivilianScene s({GetParam()}, {{2, true}});
  NodeObject cell({6.0f, 0.0f, 6.0f}, 4.0f);
  EnemyObject& civilian = s.PlaceCivilian(cell);
  s.Free(civilian);
  ASSERT_EQ(s.director->allPositionTrackers.size(), 1u);
  const PositionTracker& member = *s.director->allPositionTrackers.front();
  for (const FriendObject& model : member.availableFriends) {
    // Every model is checked, not just the wanted one, so a model of another kind left on beside
    // it fails as well.
    const bool ofKind = model.friendType == GetParam();
    EXPECT_EQ(model.friendObjectTemplate->gameObject().activeSelf(), ofKind);
    if (ofKind) {
      EXPECT_EQ(member.charCollision, model.friendObjectTemplate);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CivilianKind, ::testing::Values(FriendType::female, FriendType::kids, FriendType::male),
                         [](const auto& tc) { return std::string(testing::BodyName(tc.param)); });

TEST(CivilianFreeing, HandsTheKindOfTheRandomBodyShownToTheCrew) {
  CivilianScene s;
  std::set<FriendType> kinds;
  // With even draws, the chance that 12 rounds all show the same kind is (1/3)^11, so the count at
  // the end shows that the kind really varied.
  for (int round = 0; round < 12; ++round) {
    NodeObject cell({6.0f, 0.0f, 6.0f + static_cast<float>(round)}, 4.0f);
    EnemyObject& civilian = s.PlaceCivilian(cell);
    // Read before freeing, while the civilian still stands as placed, and compared with the model
    // the crew member ends up with.
    const FriendType shown = civilian.activeCharacter.friendType;
    kinds.insert(shown);
    s.Free(civilian);
    // Earlier members stay listed, so the newest one is at the back.
    const PositionTracker& member = *s.director->allPositionTrackers.back();
    const auto model =
        std::find_if(member.availableFriends.begin(), member.availableFriends.end(),
                     [&](const FriendObject& m) { return m.friendObjectTemplate == member.charCollision; });
    ASSERT_NE(model, member.availableFriends.end());
    EXPECT_EQ(model->friendType, shown) << "round " << round;
    // Sends the civilian back to the pool, where the next round takes it from, and releases this
    // round's cell before it goes out of scope.
    s.PutOutRing(civilian);
  }
  EXPECT_GT(kinds.size(), 1u);
}

}  // namespace
}  // namespace fc
