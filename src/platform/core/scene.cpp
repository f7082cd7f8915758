#include "platform/core/scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>

namespace fc {

namespace {
// A fixed step is due when the accumulator reaches the step length within
// this margin (frame times such as 1/60 never sum exactly).
constexpr double kFixedStepSlack = 1e-9;
// The component's class name as written in the source.
std::string TypeName(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && readable ? readable.get() : mangled;
  // Without its namespaces ("fc::", "(anonymous namespace)::").
  const size_t scopeEnd = name.rfind("::", name.find('<'));
  return scopeEnd == std::string::npos ? name : name.substr(scopeEnd + 2);
}

}  // namespace

Scene::Scene(std::uint32_t seed) : random_(seed) {
  routines_.SetOwnerDescriber([this](const void* owner) { return DescribeRoutineOwner(owner); });
}

std::string Scene::DescribeRoutineOwner(const void* owner) const {
  for (const Component* component : components_) {
    if (static_cast<const void*>(component) != owner) continue;
    return "routine of " + TypeName(*component) + " on \"" + component->gameObject().name() + "\"";
  }
  return {};
}

Scene::~Scene() {
  routines_.KillAll();
  // Components see their end while the systems they registered with still
  // exist; systems go after the objects. Every root is queued first and the
  // queue flushed once: flushing inside the walk would erase objects from
  // the list being walked. By index, because an OnDestroy may create.
  stepping_ = true;
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& object = *objects_[i];
    if (object.transform().parent() == nullptr && !object.destroyPending()) Destroy(object);
  }
  stepping_ = false;
  FlushDestroyed();
  objects_.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent != nullptr) object.transform().SetParent(parent, false);
  return object;
}

GameObject& Scene::Instantiate(const Template& objectTemplate, Transform* parent) {
  if (objectTemplate.empty()) {
    throw std::invalid_argument("cannot instantiate the template \"" + objectTemplate.name() + "\": it has no factory");
  }
  BuildScope scope(*this);
  return objectTemplate.factory_(*this, parent);
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene), exceptionsAtStart_(std::uncaught_exceptions()) {
  ++scene_.buildDepth_;
}

Scene::BuildScope::~BuildScope() noexcept(false) {
  if (--scene_.buildDepth_ != 0) return;
  // While an exception unwinds the build, the waiting Awakes stay queued: one
  // of them throwing now would end the program.
  if (std::uncaught_exceptions() > exceptionsAtStart_) return;
  // An Awake that throws (a pool that cannot get its memory, say) reaches
  // the caller of the build like any other error.
  scene_.FlushPendingAwake();
  if (!scene_.stepping_) scene_.FlushDestroyed();
}

void Scene::OnComponentAttached(Component& component) {
  components_.push_back(&component);
  if ((component.frameHooks_ & Component::kFixedUpdateHook) != 0) fixedUpdaters_.push_back(&component);
  if ((component.frameHooks_ & Component::kUpdateHook) != 0) updaters_.push_back(&component);
  if ((component.frameHooks_ & Component::kLateUpdateHook) != 0) lateUpdaters_.push_back(&component);
  pendingStart_.push_back(&component);
  if (building()) {
    pendingAwake_.push_back(&component);
  } else {
    Awaken(component);
  }
}

void Scene::Awaken(Component& component) {
  if (component.awoken_ || component.destroyPending_) return;
  component.awoken_ = true;
  // An Awake may destroy its own object (a second instance of a one-per-scene
  // component does): hold destruction back until the component has had its
  // enable state settled. Only destruction waits, not Awake: a template
  // instantiated from an Awake still comes back awake.
  ++awakeDepth_;
  component.Awake();
  GameObject::SyncEnabledState(component);
  --awakeDepth_;
  if (!stepping_ && !building()) FlushDestroyed();
}

void Scene::FlushPendingAwake() {
  // First in, first awake. An Awake that instantiates a template flushes the
  // same queue again, so Instantiate always returns awake objects.
  while (!pendingAwake_.empty()) {
    Component* next = pendingAwake_.front();
    pendingAwake_.pop_front();
    Awaken(*next);
  }
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* current = stack.back();
    stack.pop_back();
    current->destroyPending_ = true;
    for (Transform* child : current->transform().children()) stack.push_back(&child->gameObject());
  }
  destroyQueue_.push_back(&object);
  if (!stepping_ && !building()) FlushDestroyed();
}

void Scene::Destroy(Component& component) {
  if (component.destroyPending_) return;
  componentDestroyQueue_.push_back(&component);
  if (!stepping_ && !building()) FlushDestroyed();
}

void Scene::DestroyNow(GameObject& object) {
  // Children first see their end, then the object itself.
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) DestroyNow(child->gameObject());
  for (const auto& c : object.components_) {
    // Already ended: a child destroyed on its own earlier in the same pass.
    if (c->destroyPending_) continue;
    if (c->enabledCallbackSent_) {
      c->enabledCallbackSent_ = false;
      c->OnDisable();
    }
    c->destroyPending_ = true;
    c->KillOwnRoutines();
    if (c->awoken_) c->OnDestroy();
  }
}

void Scene::FlushDestroyed() {
  // A destruction asked for from OnDisable or OnDestroy joins the pass that is
  // running, and nothing is freed before every request has had its callbacks:
  // freeing earlier would pull objects from under the callbacks still to come.
  if (flushingDestroyed_ || awakeDepth_ > 0 || (destroyQueue_.empty() && componentDestroyQueue_.empty())) return;
  flushingDestroyed_ = true;
  std::vector<GameObject*> endedRoots;
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> lonelyComponents;
    lonelyComponents.swap(componentDestroyQueue_);
    for (Component* c : lonelyComponents) {
      if (c->destroyPending_) continue;
      if (c->enabledCallbackSent_) {
        c->enabledCallbackSent_ = false;
        c->OnDisable();
      }
      c->destroyPending_ = true;
      c->KillOwnRoutines();
      if (c->awoken_) c->OnDestroy();
    }

    std::vector<GameObject*> roots;
    roots.swap(destroyQueue_);
    for (GameObject* root : roots) {
      DestroyNow(*root);
      endedRoots.push_back(root);
    }
  }

  auto isGone = [](const Component* c) { return c->destroyPending_; };
  std::erase_if(components_, isGone);
  std::erase_if(fixedUpdaters_, isGone);
  std::erase_if(updaters_, isGone);
  std::erase_if(lateUpdaters_, isGone);
  std::erase_if(pendingStart_, isGone);
  std::erase_if(pendingAwake_, isGone);
  for (const auto& object : objects_) {
    if (!object->destroyPending_) {
      std::erase_if(object->components_, [](const std::unique_ptr<Component>& c) { return c->destroyPending_; });
    }
  }
  for (GameObject* root : endedRoots) root->transform().DetachFromParent();
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
  flushingDestroyed_ = false;
}

GameObject* Scene::FindObject(std::string_view name) const {
  for (const auto& object : objects_) {
    if (!object->destroyPending() && object->name() == name) return object.get();
  }
  return nullptr;
}

void Scene::RunPendingStarts() {
  // Pooled actors wait here inactive for many frames: the list of those
  // still waiting keeps its storage between frames.
  std::vector<Component*>& waiting = stillWaiting_;
  waiting.clear();
  // Start may add components; they join this pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->destroyPending_ || c->started_) continue;
    if (!c->awoken_ || !c->isActiveAndEnabled()) {
      waiting.push_back(c);
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  pendingStart_.swap(waiting);
}

template <typename Fn>
void Scene::ForEachLive(const std::vector<Component*>& components, Fn&& fn) {
  // Components added during the pass wait for the next one.
  const size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    if (c->started_ && !c->destroyPending_ && c->enabled_ && c->gameObject_->activeInHierarchy()) fn(*c);
  }
}

void Scene::RunFixedStep() {
  time_.SetInFixedStep(true);
  ForEachLive(fixedUpdaters_, [](Component& c) { c.FixedUpdate(); });
  for (const auto& s : systems_) s->FixedStep(*this, time_.fixedDeltaTime());
  time_.SetInFixedStep(false);
}

void Scene::Step(float unscaledSeconds) {
  stepping_ = true;
  time_.BeginFrame(unscaledSeconds);
  for (const auto& s : systems_) s->BeginFrame(*this);
  RunPendingStarts();

  fixedAccumulator_ += static_cast<double>(time_.deltaTime());
  const double step = static_cast<double>(time_.fixedDeltaTime());
  while (fixedAccumulator_ + kFixedStepSlack >= step) {
    fixedAccumulator_ -= step;
    RunFixedStep();
  }
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

  ForEachLive(updaters_, [](Component& c) { c.Update(); });
  routines_.Tick();
  tweens_.Update(time_.deltaTime(), time_.unscaledDeltaTime());
  for (const auto& s : systems_) s->Frame(*this, time_.deltaTime());
  ForEachLive(lateUpdaters_, [](Component& c) { c.LateUpdate(); });
  for (const auto& s : systems_) s->EndFrame(*this);
  stepping_ = false;
  FlushDestroyed();
}

}  // namespace fc
