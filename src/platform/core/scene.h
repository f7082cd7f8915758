#pragma once
// The scene: owns every scene object, the frame clock, the routine
// scheduler, the tweens, the random numbers, the layers, the engine systems
// and the services the game asks for by type. Step() runs one frame:
//
//   systems' BeginFrame (input)
//   Start of components that have not started and are now active
//   physics steps from the fixed-step accumulator (FixedUpdate, then the
//     systems' FixedStep, which delivers contacts)
//   Update
//   routines, then tweens
//   systems' Frame
//   LateUpdate
//   systems' EndFrame
//   destruction requested during the frame takes effect

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/random.h"
#include "platform/core/scene_system.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/routine/scheduler.h"
#include "platform/tween/tween.h"

namespace fc {

class Scene {
 public:
  explicit Scene(std::uint32_t seed = 0);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // Objects. A new object is an active root unless a parent is given.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Builds a template's hierarchy under parent and returns its root. An
  // empty template is a std::invalid_argument naming it.
  GameObject& Instantiate(const Template& objectTemplate, Transform* parent = nullptr);
  // Destruction takes effect at the end of the frame (or at once between
  // frames when called outside Step): OnDisable, OnDestroy, removal. The
  // object's children go with it.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // While a BuildScope lives, components added anywhere in the scene wait
  // with their Awake (and OnEnable) until the outermost scope ends, so
  // builders can set every value first. Scene builders and templates use it.
  // An exception from one of those Awakes leaves the end of the outermost
  // scope (so the destructor may throw); when the build itself is left by
  // an exception, the waiting Awakes are not run.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    ~BuildScope() noexcept(false);

   private:
    Scene& scene_;
    int exceptionsAtStart_;
  };
  bool building() const { return buildDepth_ > 0; }

  // One frame of unscaledSeconds (cut to Time::kMaximumDeltaTime).
  void Step(float unscaledSeconds);

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  Random& random() { return random_; }
  const Random& random() const { return random_; }
  LayerTable& layers() { return layers_; }
  const LayerTable& layers() const { return layers_; }

  // First component of a kind on an object active in the hierarchy (or on
  // any object with includeInactive), in creation order.
  template <typename T>
  T* FindFirst(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (object->destroyPending() || (!includeInactive && !object->activeInHierarchy())) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& object : objects_) {
      if (object->destroyPending() || (!includeInactive && !object->activeInHierarchy())) continue;
      for (const auto& c : object->components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyPending_) out.push_back(t);
      }
    }
    return out;
  }
  // First object with that name (active or not), or nullptr.
  GameObject* FindObject(std::string_view name) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Engine systems, stepped each frame in the order added; also found by type.
  template <typename T, typename... Args>
  T& AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    systemsByType_[std::type_index(typeid(T))] = owned.get();
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <typename T>
  T* system() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Services the game reaches by type (settings store, analytics, ...).
  // The scene does not own them; they must outlive it.
  template <typename T>
  void Provide(T& service) {
    services_[std::type_index(typeid(T))] = &service;
  }
  template <typename T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  friend class GameObject;
  friend class Component;

  std::string DescribeRoutineOwner(const void* owner) const;
  void OnComponentAttached(Component& component);
  void Awaken(Component& component);
  void FlushPendingAwake();
  void RunPendingStarts();
  void RunFixedStep();
  template <typename Fn>
  static void ForEachLive(const std::vector<Component*>& components, Fn&& fn);
  void FlushDestroyed();
  void DestroyNow(GameObject& object);

  Time time_;
  RoutineScheduler routines_{time_};
  TweenManager tweens_;
  Random random_;
  LayerTable layers_;
  double fixedAccumulator_ = 0.0;
  bool stepping_ = false;
  bool flushingDestroyed_ = false;  // FlushDestroyed is running
  int awakeDepth_ = 0;              // Awake calls under way; destruction waits for them
  int buildDepth_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every attached component, in order
  // The components with an entry point of their own, each list in the
  // order of components_.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::deque<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> stillWaiting_;  // RunPendingStarts' working list
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  bool componentsDirty_ = false;

  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, SceneSystem*> systemsByType_;
  std::unordered_map<std::type_index, void*> services_;
};

}  // namespace fc
