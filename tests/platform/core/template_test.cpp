// Templates: a hierarchy built in one go, woken only once every value is set.

#include "platform/core/template.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/near.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

using fc::testing::Near;

// Copies its pressure when it wakes, so a test can tell when Awake ran: 7.5 means after the
// template set the value, 1 means before, and -1 means it never ran.
class Nozzle : public Component {
 public:
  float pressure = 1.0f;  // a field default the template overrides
  float pressureSeenInAwake = -1.0f;
  void Awake() override { pressureSeenInAwake = pressure; }
};

// Records what is visible from the parent's Awake: its own value, its child count and a value on a
// component further down. A nozzle pressure still at -1 afterwards means Awake did not run or
// found no nozzle.
class Ladder : public Component {
 public:
  int rungs = 4;
  int rungsSeenInAwake = -1;
  float nozzlePressureSeenInAwake = -1.0f;
  size_t childrenSeenInAwake = 0;
  void Awake() override {
    rungsSeenInAwake = rungs;
    childrenSeenInAwake = transform().childCount();
    if (const Nozzle* nozzle = gameObject().GetComponentInChildren<Nozzle>()) {
      nozzlePressureSeenInAwake = nozzle->pressure;
    }
  }
};

// A truck with a ladder and, below it, a hose with a nozzle. Every value is
// set after its component was added, as scene data would be applied.
Template TruckTemplate(int rungs, float pressure) {
  // The values are captured by copy because the builder runs later, once per Instantiate, after
  // TruckTemplate has returned.
  return Template("Truck", [rungs, pressure](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& truck = scene.CreateObject("Truck", parent);
    // The value is assigned after AddComponent returns. If Awake ran inside AddComponent, the
    // ladder would record its default of 4 rungs.
    truck.AddComponent<Ladder>().rungs = rungs;
    GameObject& hose = scene.CreateObject("Hose", &truck.transform());
    hose.transform().setLocalPosition({0, 1, -2});
    hose.AddComponent<Nozzle>().pressure = pressure;
    truck.transform().setLocalPosition({5, 0, 0});
    return truck;
  });
}

TEST(Template, AwakeRunsOnceTheWholeHierarchyHasItsValues) {
  Scene scene;
  const Template truckTemplate = TruckTemplate(12, 7.5f);
  EXPECT_EQ(truckTemplate.name(), "Truck");
  EXPECT_FALSE(truckTemplate.empty());

  GameObject& truck = scene.Instantiate(truckTemplate);
  const Ladder* ladder = truck.GetComponent<Ladder>();
  ASSERT_NE(ladder, nullptr);
  EXPECT_EQ(ladder->rungsSeenInAwake, 12);
  EXPECT_EQ(ladder->childrenSeenInAwake, 1u) << "children exist before the parent wakes";
  EXPECT_EQ(ladder->nozzlePressureSeenInAwake, 7.5f);
  const Nozzle* nozzle = truck.GetComponentInChildren<Nozzle>();
  ASSERT_NE(nozzle, nullptr);
  EXPECT_EQ(nozzle->pressureSeenInAwake, 7.5f);
  EXPECT_FALSE(scene.building());
}

TEST(Template, InstancesAreIndependentAndLandUnderTheGivenParent) {
  Scene scene;
  GameObject& station = scene.CreateObject("Station");
  station.transform().setPosition({0, 0, 10});
  const Template truckTemplate = TruckTemplate(3, 2.0f);

  GameObject& first = scene.Instantiate(truckTemplate, &station.transform());
  GameObject& second = scene.Instantiate(truckTemplate);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(first.transform().parent(), &station.transform());
  EXPECT_EQ(second.transform().parent(), nullptr);
  // The builder sets a local position, so {5, 0, 0} under a station at z = 10 lands at {5, 0, 10}.
  // Without a parent the same values are the world position.
  EXPECT_TRUE(Near(first.transform().position(), {5, 0, 10}));
  EXPECT_TRUE(Near(second.transform().position(), {5, 0, 0}));
  EXPECT_EQ(station.transform().childCount(), 1u);

  // Changing one instance must not reach the other, since each Instantiate runs the builder again
  // and makes its own components.
  first.GetComponentInChildren<Nozzle>()->pressure = 99.0f;
  EXPECT_EQ(second.GetComponentInChildren<Nozzle>()->pressure, 2.0f);
  EXPECT_EQ(scene.FindAll<Nozzle>().size(), 2u);
}

// Instantiates a truck from its own Awake.
class Depot : public Component {
 public:
  GameObject* spawned = nullptr;
  int spawnedRungsSeenInAwake = -1;
  // Reads the ladder straight after the nested Instantiate. The 6 rungs are recorded only if the
  // inner truck is fully awake by the time the call returns, not when some outer build ends.
  void Awake() override {
    spawned = &scene().Instantiate(TruckTemplate(6, 1.0f), &transform());
    spawnedRungsSeenInAwake = spawned->GetComponent<Ladder>()->rungsSeenInAwake;
  }
};

TEST(Template, InstantiateFromAnAwakeInsideABuildReturnsAwakeObjects) {
  Scene scene;
  const Template depotTemplate("Depot", [](Scene& s, Transform* parent) -> GameObject& {
    GameObject& depot = s.CreateObject("Depot", parent);
    depot.AddComponent<Depot>();
    return depot;
  });
  GameObject& depot = scene.Instantiate(depotTemplate);
  const Depot* component = depot.GetComponent<Depot>();
  ASSERT_NE(component->spawned, nullptr);
  EXPECT_EQ(component->spawnedRungsSeenInAwake, 6);
  EXPECT_EQ(component->spawned->transform().parent(), &depot.transform());
}

TEST(TemplateFaults, AnEmptyTemplateIsAnErrorNamingIt) {
  Scene scene;
  const Template empty;
  EXPECT_TRUE(empty.empty());
  try {
    scene.Instantiate(empty);
    FAIL() << "an empty template was instantiated";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("cannot instantiate the template"), std::string::npos);
  }
  // A name alone is not enough: without a builder function the template is refused just like a
  // default one.
  const Template unnamed("Hydrant", nullptr);
  EXPECT_THROW(scene.Instantiate(unnamed), std::invalid_argument);
  EXPECT_FALSE(scene.building()) << "a refused build leaves no build open";
}

// Asks for more memory than there is, as a pool of absurd size would.
class GreedyPool : public Component {
 public:
  // Throws directly, so the test gets the exception of a failed allocation without using any
  // memory.
  void Awake() override { throw std::bad_alloc(); }
};

// The exception passes through Instantiate with its type unchanged, and the build is closed on the
// way out. A second template then has to build and wake normally in the same scene.
TEST(TemplateFaults, AnAwakeThatThrowsInABuildReachesTheCallerAndTheSceneGoesOn) {
  Scene scene;
  const Template greedy("Greedy", [](Scene& s, Transform* parent) -> GameObject& {
    GameObject& object = s.CreateObject("Greedy", parent);
    object.AddComponent<GreedyPool>();
    return object;
  });
  EXPECT_THROW(scene.Instantiate(greedy), std::bad_alloc);
  EXPECT_FALSE(scene.building());
  // The scene still builds and steps.
  GameObject& truck = scene.Instantiate(TruckTemplate(3, 1.0f));
  EXPECT_EQ(truck.GetComponent<Ladder>()->rungsSeenInAwake, 3);
  scene.Step(0.01f);
}

// The part made before the throw carries a GreedyPool, whose Awake would throw bad_alloc. Getting
// the builder's runtime_error instead shows that the half-built objects were not woken.
TEST(TemplateFaults, ABuildLeftByAnExceptionDoesNotWakeWhatItMade) {
  Scene scene;
  const Template failing("Failing", [](Scene& s, Transform* parent) -> GameObject& {
    s.CreateObject("Truck part", parent).AddComponent<GreedyPool>();
    throw std::runtime_error("the builder gave up");
  });
  EXPECT_THROW(scene.Instantiate(failing), std::runtime_error);
  EXPECT_FALSE(scene.building());
}

}  // namespace
}  // namespace fc
