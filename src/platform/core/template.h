#pragma once
// A template is a pre-built object hierarchy: a named factory that builds
// the hierarchy under a parent. Scene::Instantiate runs it inside a build,
// so the components' Awake runs once the whole hierarchy exists and has
// its values.

#include <functional>
#include <string>
#include <utility>

namespace fc {

class GameObject;
class Scene;
class Transform;

class Template {
 public:
  using Factory = std::function<GameObject&(Scene& scene, Transform* parent)>;

  Template() = default;
  Template(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

  const std::string& name() const { return name_; }
  bool empty() const { return !factory_; }

 private:
  friend class Scene;
  std::string name_;
  Factory factory_;
};

}  // namespace fc
