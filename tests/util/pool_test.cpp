// The queue pool: building its items at construction, handing them out from
// the front, taking them back at the back (reset and inactive), never
// growing, and ending cleanly whichever of it, its items and its scene goes
// first.

#include "util/pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

// Runs a fixed-size pool of Tokens through handing out, returning and the different orders of
// destruction. TryInstantiate takes the front of the available queue, and DestroyPooled on an item
// resets it, deactivates it, calls its subscribers and puts it at the back. Token makes the reset
// visible: it counts the calls and clears a use count that a test can set beforehand. The pool is
// built on a scene that the fixture owns separately, so a test can end either one first.
class Token : public PooledItem {
 public:
  static constexpr const char* kTypeName = "Token";
  int resets = 0;
  int uses = 0;  // cleared by Reset

 protected:
  void Reset() override {
    ++resets;
    uses = 0;
  }
};

Template TokenTemplate() {
  return Template("Token", [](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("Token", parent);
    object.AddComponent<Token>();
    return object;
  });
}

class PoolTest : public ::testing::Test {
 protected:
  std::unique_ptr<Pool<Token>> MakePool(int count) {
    return std::make_unique<Pool<Token>>(*scene, TokenTemplate(), count);
  }

  // Hands out every item, in order.
  static std::vector<Token*> TakeAll(Pool<Token>& pool) {
    // Ends only because the pool never grows and TryInstantiate reports false once the queue is
    // empty. The items stay handed out afterwards.
    std::vector<Token*> taken;
    Token* item = nullptr;
    while (pool.TryInstantiate(item)) taken.push_back(item);
    return taken;
  }

  // A pointer rather than a plain member, so that a test can destroy the scene while its pool
  // still lives. Otherwise the pool, a local of the test, goes first.
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

TEST_F(PoolTest, BuildsInactiveItemsUnderAnObjectNamedForTheirType) {
  auto pool = MakePool(3);
  GameObject* root = scene->FindObject("Pool (Token)");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(pool->root(), root);
  ASSERT_EQ(pool->available.size(), 3u);
  EXPECT_EQ(pool->size(), 3);
  for (size_t i = 0; i < pool->available.size(); ++i) {
    Token* item = pool->available[i];
    EXPECT_FALSE(item->gameObject().activeSelf()) << i;
    EXPECT_EQ(item->transform().parent(), &root->transform()) << i;
    EXPECT_EQ(root->transform().GetChild(i), &item->transform()) << "queued in the order built";
  }
}

TEST_F(PoolTest, HandsOutTheFrontItemPlacedAndActive) {
  auto pool = MakePool(2);
  // Read before the call, which takes this item off the queue.
  Token* first = pool->available.front();
  Token* item = nullptr;
  const Quat turn = Quat::Euler(0.0f, 90.0f, 0.0f);
  ASSERT_TRUE(pool->TryInstantiate(item, {1.0f, 2.0f, 3.0f}, turn));
  EXPECT_EQ(item, first);
  EXPECT_TRUE(item->gameObject().activeInHierarchy());
  EXPECT_EQ(item->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
  // Compared as an angle with a small tolerance, since rounding may change the quaternion's
  // components slightly.
  EXPECT_LT(Quat::Angle(item->transform().rotation(), turn), 1e-3f);
  EXPECT_EQ(pool->available.size(), 1u);
  EXPECT_TRUE(pool->IsAvailable());

  Token* second = nullptr;
  ASSERT_TRUE(pool->TryInstantiate(second));
  EXPECT_EQ(second->transform().position(), Vec3::Zero()) << "no pose given: the origin, no rotation";
  EXPECT_FALSE(pool->IsAvailable());
}

TEST_F(PoolTest, AnEmptyQueueHandsOutNothing) {
  // Covers a pool that was empty from the start and one that has been emptied.
  for (int count : {0, 1}) {
    auto pool = MakePool(count);
    TakeAll(*pool);
    Token* item = &scene->CreateObject("Other").AddComponent<Token>();  // anything but null
    EXPECT_FALSE(pool->TryInstantiate(item)) << count;
    // A failed call must overwrite the caller's pointer, or the caller could go on using an item
    // it was not given.
    EXPECT_EQ(item, nullptr) << count;
    EXPECT_FALSE(pool->TryInstantiate(item, {1.0f, 0.0f, 0.0f}, Quat::Identity())) << count;
    EXPECT_FALSE(pool->IsAvailable()) << count;
    // The size includes items that are handed out: with a count of 1 the queue is empty here, but
    // the size is still 1.
    EXPECT_EQ(pool->size(), count) << "the pool never grows";
  }
}

TEST_F(PoolTest, ANegativeCountIsLoggedAndBuildsNothing) {
  // The capture must exist before the pool does, because the message comes from the pool's
  // construction.
  LogCapture log;
  auto pool = MakePool(-4);
  EXPECT_TRUE(log.Contains("Pool (Token): a count of -4 is taken as 0"));
  EXPECT_EQ(pool->size(), 0);
  Token* item = nullptr;
  EXPECT_FALSE(pool->TryInstantiate(item));
}

TEST_F(PoolTest, ATemplateThatBuildsNoItemIsLogged) {
  LogCapture log;
  const Template bare("Bare",
                      [](Scene& s, Transform* parent) -> GameObject& { return s.CreateObject("Bare", parent); });
  Pool<Token> pool(*scene, bare, 2);
  // One message for each failed build, so a count of 2 gives two.
  EXPECT_EQ(log.Count("built no Token"), 2u);
  EXPECT_EQ(pool.size(), 0);
  EXPECT_EQ(scene->FindObject("Bare"), nullptr) << "the useless objects are destroyed";

  Pool<Token> empty(*scene, Template(), 2);
  EXPECT_TRUE(log.Contains("is empty; no items are built"));
  EXPECT_EQ(empty.size(), 0);
}

TEST_F(PoolTest, AReturnedItemIsResetAndInactiveBeforeItsPoolHears) {
  auto pool = MakePool(1);
  Token* item = nullptr;
  ASSERT_TRUE(pool->TryInstantiate(item));
  item->uses = 5;
  bool heard = false;
  // The subscriber runs inside DestroyPooled, so the state it sees is the state in the middle of
  // the return.
  item->AddOnDestroy([&](PooledItem& returned) {
    heard = true;
    EXPECT_EQ(&returned, item);
    EXPECT_EQ(item->uses, 0) << "Reset runs first";
    EXPECT_FALSE(item->gameObject().activeSelf()) << "then the object is deactivated";
  });
  item->DestroyPooled();
  EXPECT_TRUE(heard);
  // Exactly one reset for the whole cycle: neither building the item nor handing it out calls
  // Reset.
  EXPECT_EQ(item->resets, 1);
  EXPECT_FALSE(item->gameObject().activeSelf());
  ASSERT_EQ(pool->available.size(), 1u);
  EXPECT_EQ(pool->available.front(), item);
}

TEST_F(PoolTest, ItemsComeOutInTheOrderTheyWentBack) {
  auto pool = MakePool(4);
  std::vector<Token*> taken = TakeAll(*pool);
  ASSERT_EQ(taken.size(), 4u);
  // This order is neither ascending nor descending, so a pool that sorted its items or worked as a
  // stack would fail.
  for (int i : {2, 0, 3, 1}) taken[i]->DestroyPooled();
  for (int expected : {2, 0, 3, 1}) {
    Token* item = nullptr;
    ASSERT_TRUE(pool->TryInstantiate(item));
    EXPECT_EQ(item, taken[expected]);
  }
  EXPECT_FALSE(pool->IsAvailable());
}

TEST_F(PoolTest, ReturningOneOfAllHandedOutMakesExactlyThatOneAvailable) {
  auto pool = MakePool(5);
  std::vector<Token*> taken = TakeAll(*pool);
  taken[3]->DestroyPooled();
  ASSERT_EQ(pool->available.size(), 1u);
  Token* item = nullptr;
  ASSERT_TRUE(pool->TryInstantiate(item));
  EXPECT_EQ(item, taken[3]);
  EXPECT_FALSE(pool->TryInstantiate(item));
}

TEST_F(PoolTest, AnItemHandedBackTwiceWaitsInTheQueueOnce) {
  auto pool = MakePool(2);
  std::vector<Token*> taken = TakeAll(*pool);
  taken[0]->DestroyPooled();
  taken[0]->DestroyPooled();
  EXPECT_EQ(pool->available.size(), 1u) << "queued twice it would be handed to two users at once";
}

TEST_F(PoolTest, SubscriptionsCanBeRemovedEvenWhileTheyAreCalled) {
  auto pool = MakePool(1);
  Token* item = pool->available.front();
  std::vector<std::string> heard;
  // Declared ahead of the first subscriber, which captures it by reference; the real id is stored
  // before DestroyPooled runs.
  int second = 0;
  item->AddOnDestroy([&](PooledItem&) {
    heard.push_back("first");
    item->RemoveOnDestroy(second);
  });
  second = item->AddOnDestroy([&](PooledItem&) { heard.push_back("second"); });
  const int third = item->AddOnDestroy([&](PooledItem&) { heard.push_back("third"); });
  item->DestroyPooled();
  // The second is removed before its turn and must not run, while the third must not be skipped
  // because the list shrank.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
  item->RemoveOnDestroy(third);
  heard.clear();
  // The first subscriber now removes an id that is already gone, which must do no harm.
  item->DestroyPooled();
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(PoolTest, AnItemDestroyedByOthersLeavesThePool) {
  auto pool = MakePool(3);
  Token* gone = pool->available[1];
  // Takes the middle one of three waiting items. From here on its pointer is only compared, not
  // followed.
  scene->Destroy(gone->gameObject());
  EXPECT_EQ(pool->size(), 2);
  std::vector<Token*> taken = TakeAll(*pool);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_NE(taken[0], gone);
  EXPECT_NE(taken[1], gone);
}

TEST_F(PoolTest, EndingThePoolTakesItsObjectAndItemsWithIt) {
  auto pool = MakePool(3);
  Token* out = nullptr;
  ASSERT_TRUE(pool->TryInstantiate(out));
  pool.reset();
  EXPECT_EQ(scene->FindObject("Pool (Token)"), nullptr);
  // The item that was handed out is destroyed too, so users must not keep its pointer beyond the
  // pool's life.
  EXPECT_TRUE(scene->FindAll<Token>(true).empty());
}

TEST_F(PoolTest, OutlivingItsSceneLeavesNoDanglingItems) {
  auto pool = MakePool(3);
  Token* out = nullptr;
  ASSERT_TRUE(pool->TryInstantiate(out));
  scene.reset();
  EXPECT_EQ(pool->size(), 0);
  EXPECT_TRUE(pool->available.empty());
  EXPECT_EQ(pool->root(), nullptr);
  EXPECT_FALSE(pool->TryInstantiate(out));
  pool.reset();  // touches nothing of the scene that has gone (checked by the sanitizer build)
}

TEST_F(PoolTest, ItsObjectDestroyedByOthersEndsTheItemsAndThePoolSafely) {
  auto pool = MakePool(2);
  scene->Destroy(*pool->root());
  EXPECT_EQ(pool->root(), nullptr);
  EXPECT_EQ(pool->size(), 0);
  pool.reset();
  // Runs the scene once more after both are gone, so that anything still referring to them would
  // be met here.
  scene->Step(0.1f);
}

}  // namespace
}  // namespace fc
