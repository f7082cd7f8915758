// The generic pool: building at creation, growing on demand, handing out
// from either end, taking back with and without reset, freeing all.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "crew/crew_pools.h"
#include "fire/fire_pools.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

// Drives the list-based pools and looks straight into their lists. MakePool sets size, growth step
// and template inside a build scope, because the pool builds its first items from those fields
// when the scope closes; set later, they would miss that first build. The tests then move items
// between m_freeList and m_usedList with Get, ReturnObject and ReturnAllObject. Item names carry
// the index given at building, so they show which item came out and in what order.
Template FireTemplate() {
  return Template("Fire", [](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("Fire", parent);
    object.AddComponent<FlameObject>();
    return object;
  });
}

class ObjectPoolTest : public ::testing::Test {
 protected:
  // The pool stands away from the origin so that an item's local and world positions differ; at
  // the origin the return tests could not tell one from the other.
  FiresObjectPool& MakePool(int size, int growth) {
    Scene::BuildScope build(scene);
    GameObject& object = scene.CreateObject("FiresObjectPool");
    object.transform().setPosition({100.0f, 0.0f, 50.0f});
    FiresObjectPool& pool = object.AddComponent<FiresObjectPool>();
    pool.m_size = size;
    pool.increaseAmountPool = growth;
    pool.m_template = FireTemplate();
    return pool;
  }

  static std::vector<std::string> Names(const std::vector<FlameObject*>& items) {
    std::vector<std::string> names;
    for (const FlameObject* item : items) names.push_back(item->gameObject().name());
    return names;
  }

  Scene scene;
};

TEST_F(ObjectPoolTest, CreationBuildsInactiveFreeChildrenNamedWithTheirIndex) {
  FiresObjectPool& pool = MakePool(3, 2);
  EXPECT_EQ(Names(pool.m_freeList), (std::vector<std::string>{"FlameObject0", "FlameObject1", "FlameObject2"}));
  EXPECT_TRUE(pool.m_usedList.empty());
  for (FlameObject* item : pool.m_freeList) {
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(item->transform().parent(), &pool.transform());
  }
}

TEST_F(ObjectPoolTest, AnEmptyFreeListGrowsByTheStepNamedAfterTheOldSize) {
  // A pool of 3 growing by 2 names the new items with the old size followed by an index from 0:
  // "FlameObject30" is 3 and then 0, not thirty. The front of the new batch is 30, the back is 31.
  const struct {
    bool fromStart;
    const char* handedOut;
  } cases[] = {{true, "FlameObject30"}, {false, "FlameObject31"}};
  for (const auto& c : cases) {
    Scene local;
    FiresObjectPool* built = nullptr;
    {
      Scene::BuildScope build(local);
      built = &local.CreateObject("Pool").AddComponent<FiresObjectPool>();
      built->m_size = 3;
      built->increaseAmountPool = 2;
      built->m_template = FireTemplate();
    }
    FiresObjectPool& pool = *built;

    // Three calls empty the free list, so the fourth must grow the pool before it can hand
    // anything out.
    for (int i = 0; i < 3; ++i) pool.Get(true);
    FlameObject* fourth = pool.Get(c.fromStart);
    EXPECT_EQ(fourth->gameObject().name(), c.handedOut);
    EXPECT_EQ(pool.m_size, 5);
    // Four handed out and one free: growth adds the whole step, not just the item asked for.
    EXPECT_EQ(pool.m_freeList.size() + pool.m_usedList.size(), 5u);
    EXPECT_FALSE(fourth->gameObject().activeSelf()) << "the caller activates what it gets";
  }
}

TEST_F(ObjectPoolTest, GetTakesFromTheFrontOrTheBackAndRecordsTheOrderHandedOut) {
  FiresObjectPool& pool = MakePool(3, 1);
  FlameObject* last = pool.Get(false);
  FlameObject* first = pool.Get(true);
  EXPECT_EQ(last->gameObject().name(), "FlameObject2");
  EXPECT_EQ(first->gameObject().name(), "FlameObject0");
  // The used list follows the order of the calls, not the build index: item 2 went out first, then
  // item 0.
  EXPECT_EQ(pool.m_usedList, (std::vector<FlameObject*>{last, first}));
  EXPECT_EQ(Names(pool.m_freeList), (std::vector<std::string>{"FlameObject1"}));
}

TEST_F(ObjectPoolTest, ReturnWithoutResetKeepsWorldPoseAndActivityAndQueuesLast) {
  FiresObjectPool& pool = MakePool(2, 1);
  FlameObject* item = pool.Get(true);
  item->transform().SetParent(nullptr, true);
  item->gameObject().SetActive(true);
  // Set after detaching, so these are world coordinates. If the return kept them as local ones,
  // the item would end up at (103, 1, 48), since the pool is at (100, 0, 50).
  item->transform().setPosition({3.0f, 1.0f, -2.0f});

  pool.ReturnObject(item, false);
  EXPECT_EQ(item->transform().parent(), &pool.transform());
  EXPECT_EQ(item->transform().position(), (Vec3{3.0f, 1.0f, -2.0f}));
  EXPECT_TRUE(item->gameObject().activeSelf());
  EXPECT_EQ(pool.m_freeList.back(), item);
  EXPECT_TRUE(pool.m_usedList.empty());
  // Handed out again only after every item freed before it.
  EXPECT_NE(pool.Get(true), item);
  // The free list held FlameObject1 and then this item, so the second call from the front reaches
  // it.
  EXPECT_EQ(pool.Get(true), item);
}

TEST_F(ObjectPoolTest, ReturnWithResetPutsTheItemInactiveAtThePoolOrigin) {
  FiresObjectPool& pool = MakePool(1, 1);
  FlameObject* item = pool.Get(true);
  item->gameObject().SetActive(true);
  item->transform().setPosition({9.0f, 0.0f, 9.0f});
  pool.ReturnObject(item, true);
  EXPECT_EQ(item->transform().localPosition(), Vec3::Zero());
  // Local zero under the pool is the pool's own place in the world.
  EXPECT_EQ(item->transform().position(), (Vec3{100.0f, 0.0f, 50.0f}));
  EXPECT_FALSE(item->gameObject().activeSelf());
}

TEST_F(ObjectPoolTest, ReturnAllFreesHandedOutItemsUnmovedAtTheEnd) {
  FiresObjectPool& pool = MakePool(3, 1);
  FlameObject* a = pool.Get(true);
  FlameObject* b = pool.Get(true);
  a->gameObject().SetActive(true);
  a->transform().SetParent(nullptr, true);
  a->transform().setPosition({1.0f, 2.0f, 3.0f});

  pool.ReturnAllObject();
  EXPECT_TRUE(pool.m_usedList.empty());
  ASSERT_EQ(pool.m_freeList.size(), 3u);
  // Taking two of three left FlameObject2 at the front; a and b follow it in the order they were
  // handed out.
  EXPECT_EQ(pool.m_freeList[1], a);
  EXPECT_EQ(pool.m_freeList[2], b);
  // ReturnObject puts an item back under the pool even without reset; this call leaves a at the
  // scene root.
  EXPECT_EQ(a->transform().parent(), nullptr) << "not re-parented";
  EXPECT_EQ(a->transform().position(), (Vec3{1.0f, 2.0f, 3.0f}));
  EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(ObjectPoolTest, ItemsAreNamedAfterThePooledType) {
  FriendsObjectPool* crew = nullptr;
  {
    Scene::BuildScope build(scene);
    crew = &scene.CreateObject("FriendsObjectPool").AddComponent<FriendsObjectPool>();
    crew->m_size = 2;
    crew->m_template = Template("Crew", [](Scene& s, Transform* parent) -> GameObject& {
      GameObject& object = s.CreateObject("Crew", parent);
      object.AddComponent<PositionTracker>();
      return object;
    });
  }
  ASSERT_EQ(crew->m_freeList.size(), 2u);
  // The template and its object are both called "Crew", yet the prefix is the component type's
  // name.
  EXPECT_EQ(crew->m_freeList[0]->gameObject().name(), "PositionTracker0");
  EXPECT_EQ(crew->m_freeList[1]->gameObject().name(), "PositionTracker1");
}

TEST_F(ObjectPoolTest, ATemplateWithoutThePooledComponentIsAnError) {
  // Held by pointer so that the scope can be ended before Get is called, with the pool still in
  // reach.
  auto build = std::make_unique<Scene::BuildScope>(scene);
  GameObject& object = scene.CreateObject("Pool");
  FiresObjectPool& pool = object.AddComponent<FiresObjectPool>();
  pool.m_template =
      Template("Empty", [](Scene& s, Transform* parent) -> GameObject& { return s.CreateObject("Empty", parent); });
  build.reset();
  EXPECT_THROW(pool.Get(true), std::logic_error);
}

}  // namespace
}  // namespace fc
