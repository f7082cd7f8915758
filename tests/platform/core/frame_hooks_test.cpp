// The scene calls FixedUpdate, Update and LateUpdate only on the kinds of
// component that have their own: which kinds do is known from the type,
// and the calls keep the order in which the components were added, across
// kinds, over additions, destruction and objects switched off and on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/journal.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

using fc::testing::Journal;

constexpr float kStep = 0.02f;  // one physics step per frame

class Silent : public Component {};

class UpdateOnly : public Component {
 public:
  UpdateOnly(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
  void Update() override { journal_->Add(label_ + ".Update"); }

 protected:
  Journal* journal_;
  std::string label_;
};

// Inherits its parent's own Update and adds a LateUpdate.
class UpdateAndLate : public UpdateOnly {
 public:
  using UpdateOnly::UpdateOnly;
  void LateUpdate() override { journal_->Add(label_ + ".LateUpdate"); }
};

class FixedOnly : public Component {
 public:
  FixedOnly(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
  void FixedUpdate() override { journal_->Add(label_ + ".FixedUpdate"); }

 private:
  Journal* journal_;
  std::string label_;
};

// Overrides Update where outside code cannot name it.
class PrivateUpdate : public Component {
 public:
  explicit PrivateUpdate(Journal& journal) : journal_(&journal) {}

 private:
  void Update() override { journal_->Add("private.Update"); }
  Journal* journal_;
};

using Hooks = Component::FrameHook;
static_assert(Component::FrameHooksOf<Silent>() == 0);
static_assert(Component::FrameHooksOf<UpdateOnly>() == Hooks::kUpdateHook);
static_assert(Component::FrameHooksOf<UpdateAndLate>() == (Hooks::kUpdateHook | Hooks::kLateUpdateHook));
static_assert(Component::FrameHooksOf<FixedOnly>() == Hooks::kFixedUpdateHook);
static_assert(Component::FrameHooksOf<PrivateUpdate>() == Hooks::kUpdateHook);
static_assert(Component::FrameHooksOf<fc::testing::Recorder>() == Hooks::kAllFrameHooks);

TEST(FrameHooks, EachEntryPointReachesTheKindsThatHaveItInTheOrderTheyWereAdded) {
  Journal journal;
  Scene scene;
  GameObject& a = scene.CreateObject("a");
  GameObject& b = scene.CreateObject("b");
  a.AddComponent<UpdateOnly>(journal, "a1");
  b.AddComponent<Silent>();
  b.AddComponent<FixedOnly>(journal, "b1");
  a.AddComponent<UpdateAndLate>(journal, "a2");
  b.AddComponent<PrivateUpdate>(journal);
  b.AddComponent<UpdateAndLate>(journal, "b2");
  scene.Step(kStep);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"b1.FixedUpdate", "a1.Update", "a2.Update", "private.Update",
                                                      "b2.Update", "a2.LateUpdate", "b2.LateUpdate"}));
}

TEST(FrameHooks, TheCallsFollowComponentsAddedDestroyedAndSwitchedOffAndOn) {
  Journal journal;
  Scene scene;
  GameObject& first = scene.CreateObject("first");
  GameObject& pooled = scene.CreateObject("pooled");
  first.AddComponent<UpdateAndLate>(journal, "first");
  pooled.AddComponent<UpdateAndLate>(journal, "pooled");
  scene.Step(kStep);
  journal.Take();

  // A pooled object taken out of use and back again, three times over.
  for (int use = 0; use < 3; ++use) {
    SCOPED_TRACE(use);
    pooled.SetActive(false);
    scene.Step(kStep);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"first.Update", "first.LateUpdate"}));
    pooled.SetActive(true);
    scene.Step(kStep);
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"first.Update", "pooled.Update", "first.LateUpdate", "pooled.LateUpdate"}));
  }

  GameObject& late = scene.CreateObject("late");
  late.AddComponent<UpdateOnly>(journal, "late");
  scene.Destroy(first);
  scene.Step(kStep);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"pooled.Update", "late.Update", "pooled.LateUpdate"}));
  scene.Step(kStep);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"pooled.Update", "late.Update", "pooled.LateUpdate"}));
}

}  // namespace
}  // namespace fc
