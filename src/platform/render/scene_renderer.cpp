#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/cloth.h"
#include "platform/render/camera.h"
#include "platform/render/cloth_mesh.h"
#include "platform/render/cloth_renderer.h"
#include "platform/render/debug_lines.h"
#include "platform/render/font_atlas.h"
#include "platform/render/generated_meshes.h"
#include "platform/render/graphics.h"
#include "platform/render/immediate_draw.h"
#include "platform/render/indirect_mesh_renderer.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/particle_coverage.h"
#include "platform/render/soft_sprite.h"
#include "platform/ui/ui_painter.h"

namespace fc {

namespace {

// The sun: high, from behind the camera's left shoulder, so the faces the
// camera sees are lit.
constexpr Vec3 kLightDirection{0.35f, -1.0f, 0.45f};
constexpr float kAmbient = 0.5f;
// Shadows sit this far above the surface a character stands on, so the
// depth test does not let the surface hide them.
constexpr float kShadowLift = 0.03f;
constexpr Rgba kShadowColor{0.0f, 0.0f, 0.0f, 0.38f};
constexpr int kSoftSpriteSize = 64;
// From a particle's centre to the corners of its square, in sizes (a
// little over the square root of one half).
constexpr float kHalfDiagonal = 0.7072f;

// The particles of one blend mode and sprite, with their distances along
// the view for sorting.
struct ParticleLayer {
  ParticleBatch batch;
  std::vector<float> depths;
};

struct BatchKey {
  MeshId mesh = 0;
  TextureId texture = 0;
  bool lit = true;
  BlendMode blend = BlendMode::Opaque;
  bool depthWrite = true;
  float tiling = 1.0f;

  bool operator==(const BatchKey&) const = default;
};

// Objects named this way below a model's object are its aim joints; their
// turns become the model's upper-body and head turns.
constexpr const char* kSpineJointName = "Spine";
constexpr const char* kHeadJointName = "Head";

Transform* ChildNamed(const Transform& parent, const char* name) {
  for (Transform* child : parent.children()) {
    if (child->gameObject().name() == name) return child;
  }
  return nullptr;
}

const Animator* NearestAnimator(const GameObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (const Animator* animator = t->gameObject().GetComponent<Animator>();
        animator != nullptr && animator->enabled()) {
      return animator;
    }
  }
  return nullptr;
}

ModelPose PoseOf(const GameObject& object) {
  ModelPose pose;
  if (const Animator* animator = NearestAnimator(object)) pose.pose = animator->pose();
  if (const Transform* spine = ChildNamed(object.transform(), kSpineJointName)) {
    pose.spine = spine->localRotation();
    if (const Transform* head = ChildNamed(*spine, kHeadJointName)) pose.head = head->localRotation();
  }
  return pose;
}

// How far the batch's largest instance stretches its mesh: the longest
// axis of any model matrix.
float LargestStretch(const MeshBatch& batch) {
  float longest = 0.0f;
  for (const MeshInstance& instance : batch.instances) {
    for (int axis = 0; axis < 3; ++axis) {
      const Vec3 column{instance.model.at(0, axis), instance.model.at(1, axis), instance.model.at(2, axis)};
      longest = std::max(longest, Vec3::Dot(column, column));
    }
  }
  return std::sqrt(longest);
}

BlendMode BlendOf(const Material& material, Rgba color) {
  return material.transparent || color.a < 1.0f ? BlendMode::Alpha : BlendMode::Opaque;
}

}  // namespace

struct SceneRenderer::Impl {
  explicit Impl(RenderDevice& device, const ModelLibrary& modelLibrary, const std::filesystem::path& fontPath)
      : models(modelLibrary), graphics(device) {
    for (const auto& [name, data] : BuiltInMeshes()) meshes[name] = device.CreateMesh(data);
    disc = meshes["disc"];
    softSprite = device.CreateTexture(kSoftSpriteSize, kSoftSpriteSize, SoftRoundSprite(kSoftSpriteSize), true);
    std::string error;
    font = FontAtlas::Load(fontPath, device, &error);
    if (!font) LogError("render: " + error + "; the UI is drawn without text");
    painter = std::make_unique<UiPainter>(device, font.get(), /*reportMissingFont=*/false);
  }

  MeshBatch& Batch(const BatchKey& key) {
    for (size_t i = 0; i < used; ++i) {
      const MeshBatch& b = batches[i];
      if (BatchKey{b.mesh, b.texture, b.lit, b.blend, b.depthWrite, b.uvScale.x} == key) return batches[i];
    }
    if (used == batches.size()) batches.emplace_back();
    MeshBatch& batch = batches[used++];
    batch.mesh = key.mesh;
    batch.texture = key.texture;
    batch.lit = key.lit;
    batch.blend = key.blend;
    batch.depthWrite = key.depthWrite;
    batch.uvScale = {key.tiling, key.tiling};
    batch.instances.clear();
    return batch;
  }

  TextureId Picture(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = pictures.find(name); it != pictures.end()) return it->second;
    if (reportedPictures.insert(name).second) LogError("render: no picture named \"" + name + "\"; drawn untextured");
    return 0;
  }

  MeshId Mesh(const std::string& name) {
    if (auto it = meshes.find(name); it != meshes.end()) return it->second;
    if (reportedMeshes.insert(name).second) LogError("render: no mesh or model named \"" + name + "\"");
    return 0;
  }

  void AddRenderer(const MeshRenderer& renderer) {
    const GameObject& object = renderer.gameObject();
    const Transform& transform = object.transform();
    const Mat4 world = Mat4::TRS(transform.position(), transform.rotation(), transform.lossyScale());
    const Rgba tint = renderer.material.color;
    const TextureId texture = Picture(renderer.material.texture);
    if (const Model* model = models.Find(renderer.mesh)) {
      posed.clear();
      PoseModel(*model, PoseOf(object), tint, posed);
      for (const PosedPart& part : posed) {
        const MeshId mesh = Mesh(part.part->mesh);
        if (mesh == 0) continue;
        const BlendMode blend = BlendOf(renderer.material, part.color);
        Batch({mesh, texture, part.part->lit && renderer.material.lit, blend, blend == BlendMode::Opaque})
            .instances.push_back({world * part.local, part.color});
      }
      if (model->shadowRadius > 0.0f) AddShadow(transform, model->shadowRadius);
      return;
    }
    const MeshId mesh = Mesh(renderer.mesh);
    if (mesh == 0) return;
    const BlendMode blend = BlendOf(renderer.material, tint);
    Batch({mesh, texture, renderer.material.lit, blend, blend == BlendMode::Opaque, renderer.material.tiling})
        .instances.push_back({world, tint});
  }

  void AddShadow(const Transform& transform, float radius) {
    const Vec3 feet = transform.position();
    const float scale = transform.lossyScale().x;
    const float across = 2.0f * radius * scale;
    const Mat4 placed = Mat4::TRS({feet.x, feet.y + kShadowLift, feet.z}, Quat::Identity(), {across, 1.0f, across});
    Batch({disc, softSprite, false, BlendMode::Alpha, false}).instances.push_back({placed, kShadowColor});
  }

  // The batch of particles drawn with this blend and sprite.
  ParticleLayer& Layer(BlendMode blend, TextureId sprite) {
    for (size_t i = 0; i < usedLayers; ++i) {
      if (layers[i].batch.blend == blend && layers[i].batch.texture == sprite) return layers[i];
    }
    if (usedLayers == layers.size()) layers.emplace_back();
    ParticleLayer& layer = layers[usedLayers++];
    layer.batch.blend = blend;
    layer.batch.texture = sprite;
    layer.batch.particles.clear();
    layer.depths.clear();
    return layer;
  }

  // Particles wholly outside the view are left out: they would cost the
  // GPU their corners and the sort its time, and draw no pixel.
  void AddParticles(const ParticleSystem& emitter, const FrameView& view, Vec3 cameraForward) {
    const ParticleFrame frame = emitter.simulationFrame();
    const RendererModule& look = emitter.renderer();
    const bool additive = look.blend == ParticleBlend::Additive;
    if (look.alignment == ParticleAlignment::Floor) {
      AddFloorPatches(emitter, frame, view, additive);
      return;
    }
    if (emitter.particles().empty()) return;
    ParticleLayer& layer = Layer(additive ? BlendMode::Additive : BlendMode::Alpha, Picture(look.sprite));
    for (const Particle& p : emitter.particles()) {
      if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
      const Vec3 at = frame.PointToWorld(p.position);
      const float size = p.size * look.sizeScale;
      if (OutsideView(view, at, size * kHalfDiagonal)) continue;
      layer.batch.particles.push_back({at, size, p.color, p.rotation});
      layer.depths.push_back(Vec3::Dot(at - view.cameraPosition, cameraForward));
    }
  }

  // Flat soft patches in one mesh batch per blend mode; they do not write
  // depth, so patches on the same spot blend instead of flickering.
  void AddFloorPatches(const ParticleSystem& emitter, const ParticleFrame& frame, const FrameView& view,
                       bool additive) {
    const BatchKey key{disc, softSprite, false, additive ? BlendMode::Additive : BlendMode::Alpha, false};
    const float scale = emitter.renderer().sizeScale;
    for (const Particle& p : emitter.particles()) {
      if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
      const float across = p.size * scale;
      if (OutsideView(view, frame.PointToWorld(p.position), across * 0.5f)) continue;
      const Mat4 placed =
          Mat4::TRS(frame.PointToWorld(p.position), Quat::AngleAxis(p.rotation, Vec3::Up()), {across, 1.0f, across});
      Batch(key).instances.push_back({placed, p.color});
    }
  }

  // Far to near, so nearer alpha-blended particles cover farther ones.
  void SortByDepth(ParticleLayer& layer) {
    order.resize(layer.depths.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&layer](size_t a, size_t b) { return layer.depths[a] > layer.depths[b]; });
    sorted.clear();
    for (size_t i : order) sorted.push_back(layer.batch.particles[i]);
    layer.batch.particles.swap(sorted);
  }

  void AddLine(const LineRenderer& line, Vec3 cameraPosition) {
    if (line.positions.size() < 2 || line.width <= 0.0f) return;
    const Transform& transform = line.gameObject().transform();
    const auto world = [&](size_t i) {
      return line.useWorldSpace ? line.positions[i] : transform.TransformPoint(line.positions[i]);
    };
    for (size_t i = 0; i + 1 < line.positions.size(); ++i) {
      AddSegment(world(i), world(i + 1), line.width, line.color, cameraPosition);
    }
  }

  // A ribbon from a to b turned to face the camera.
  void AddSegment(Vec3 a, Vec3 b, float width, Rgba color, Vec3 cameraPosition) {
    const Vec3 along = b - a;
    Vec3 side = Vec3::Cross(along, cameraPosition - (a + b) * 0.5f).Normalized() * (width * 0.5f);
    if (side == Vec3{}) return;  // a zero-length segment, or one pointing at the camera
    const LineVertex v[4] = {{a - side, color}, {a + side, color}, {b + side, color}, {b - side, color}};
    for (int k : {0, 1, 2, 0, 2, 3}) lines.triangles.push_back(v[k]);
  }

  // The cloth's mesh of this frame goes into one of the meshes kept for
  // cloths, made the first time a frame needs that many.
  void AddCloth(RenderDevice& device, const ClothRenderer& renderer) {
    const Cloth* cloth = renderer.gameObject().GetComponent<Cloth>();
    if (cloth == nullptr || !cloth->enabled()) return;
    BuildClothMesh(*cloth, clothScratch);
    MeshId mesh = 0;
    if (usedClothMeshes < clothMeshes.size()) {
      mesh = clothMeshes[usedClothMeshes];
      if (!device.UpdateMesh(mesh, clothScratch)) return;
    } else {
      mesh = device.CreateMesh(clothScratch);
      if (mesh == 0) return;
      clothMeshes.push_back(mesh);
    }
    ++usedClothMeshes;
    const Material& material = renderer.material;
    const BlendMode blend = BlendOf(material, material.color);
    Batch({mesh, Picture(material.texture), material.lit, blend, blend == BlendMode::Opaque, material.tiling})
        .instances.push_back({Mat4::Identity(), material.color});
  }

  // One indirect draw per renderer: its instances are on the GPU, so they
  // cannot join a batch.
  void AddIndirect(const IndirectMeshRenderer& renderer) {
    if (renderer.arguments == 0 || renderer.instances == 0) return;
    const MeshId mesh = Mesh(renderer.mesh);
    if (mesh == 0) return;
    const Material& material = renderer.material;
    const BlendMode blend = BlendOf(material, material.color);
    indirect.push_back({mesh, renderer.arguments, renderer.argumentsOffset, renderer.instances, material.color,
                        material.lit, blend, blend == BlendMode::Opaque});
  }

  // A generated mesh, in its object's pose; its device mesh is rewritten
  // only when the mesh changed since it was last drawn.
  void AddMeshFilter(RenderDevice& device, const MeshFilter& filter) {
    if (filter.mesh == nullptr) return;
    const MeshId mesh = generated.Use(device, *filter.mesh);
    if (mesh == 0) return;
    const Transform& transform = filter.gameObject().transform();
    const Material& material = filter.material;
    const BlendMode blend = BlendOf(material, material.color);
    Batch({mesh, Picture(material.texture), material.lit, blend, blend == BlendMode::Opaque, material.tiling})
        .instances.push_back(
            {Mat4::TRS(transform.position(), transform.rotation(), transform.lossyScale()), material.color});
  }

  void AddSubmittedMesh(const SubmittedMesh& queued) {
    const MeshId mesh = Mesh(queued.mesh);
    if (mesh == 0) return;
    const BlendMode blend = BlendOf(queued.material, queued.material.color);
    Batch({mesh, Picture(queued.material.texture), queued.material.lit, blend, blend == BlendMode::Opaque,
           queued.material.tiling})
        .instances.push_back({Mat4::TRS(queued.position, queued.rotation, Vec3::One()), queued.material.color});
  }

  // Every active, enabled component's after-render hook, in creation
  // order. A hook may add objects; those wait for the next render.
  static void RunAfterRenderHooks(const Scene& scene, ImmediateDraw& draw) {
    const auto& objects = scene.objects();
    const size_t objectCount = objects.size();
    for (size_t i = 0; i < objectCount; ++i) {
      GameObject& object = *objects[i];
      if (object.destroyPending() || !object.activeInHierarchy()) continue;
      const size_t componentCount = object.components().size();
      for (size_t k = 0; k < componentCount; ++k) {
        Component& component = *object.components()[k];
        if (component.enabled()) component.OnRenderObject(draw);
      }
    }
  }

  // The camera object's post-processing components, in order: each draws
  // its source into the next one's (a temporary texture), the last into
  // the frame's target. Every texture is given back before the UI.
  void RunImageHooks(RenderTexture scene, const RenderTarget& final) {
    RenderTexture source = scene;
    for (size_t i = 0; i < imageHooks.size(); ++i) {
      RenderTexture next;
      RenderTarget destination = final;
      if (i + 1 < imageHooks.size()) {
        next = graphics.GetTemporary(source.descriptor);
        if (next.valid()) destination = next.AsTarget();
      }
      imageHooks[i]->OnRenderImage(graphics, source, destination);
      graphics.ReleaseTemporary(source);
      if (!next.valid()) return;  // the last hook, or no texture for the next: this one drew the final picture
      source = next;
    }
  }

  const ModelLibrary& models;
  Graphics graphics;
  std::vector<Component*> imageHooks;
  std::unordered_map<std::string, MeshId> meshes;
  std::unordered_set<std::string> reportedMeshes;
  std::unordered_map<std::string, TextureId> pictures;
  std::unordered_set<std::string> reportedPictures;
  MeshId disc = 0;                  // shadows and floor patches
  std::vector<MeshId> clothMeshes;  // rewritten each frame, one per cloth drawn
  size_t usedClothMeshes = 0;
  MeshData clothScratch;
  GeneratedMeshes generated;  // of the mesh filters
  TextureId softSprite = 0;
  std::unique_ptr<FontAtlas> font;
  std::unique_ptr<UiPainter> painter;

  // Frame scratch, kept between frames so that the batches' storage is
  // reused (the UI walk still builds its list of widgets each frame).
  std::vector<MeshBatch> batches;
  size_t used = 0;
  std::vector<std::pair<float, size_t>> opaqueOrder;  // (LargestStretch, batch), drawn in order
  std::vector<IndirectMeshBatch> indirect;
  std::vector<PosedPart> posed;
  std::vector<ParticleLayer> layers;
  size_t usedLayers = 0;
  std::vector<size_t> order;
  std::vector<ParticleInstance> sorted;
  LineBatch lines;
  UiBatch ui;
  // Meshes the hooks submitted during the last render, drawn in this one.
  std::vector<SubmittedMesh> submitted;
  bool reportedNoCamera = false;
};

SceneRenderer::SceneRenderer(RenderDevice& device, const ModelLibrary& models, const std::filesystem::path& fontPath)
    : device_(device), impl_(std::make_unique<Impl>(device, models, fontPath)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::AddTiledPicture(const std::string& name, const PixelImage& picture) {
  const TextureId texture = device_.CreateTiledTexture(picture.width, picture.height, picture.rgba);
  if (texture != 0) impl_->pictures[name] = texture;
}

void SceneRenderer::AddPicture(const std::string& name, const PixelImage& picture) {
  const TextureId texture = device_.CreateTexture(picture.width, picture.height, picture.rgba, true);
  if (texture == 0) return;
  impl_->painter->AddSprite(name, texture);
  impl_->pictures[name] = texture;
}

void SceneRenderer::Render(const Scene& scene, int width, int height, RenderTargetId target) {
  Impl& f = *impl_;
  FrameView view;
  view.width = width;
  view.height = height;
  view.lightDirection = kLightDirection.Normalized();
  view.ambient = kAmbient;
  const Camera* camera = nullptr;
  f.imageHooks.clear();
  for (const auto& object : scene.objects()) {
    if (object->destroyPending() || !object->activeInHierarchy()) continue;
    if (const Camera* candidate = object->GetComponent<Camera>(); candidate != nullptr && candidate->enabled()) {
      camera = candidate;
      for (const auto& component : object->components()) {
        if (component->enabled() && component->PostProcessesImage()) f.imageHooks.push_back(component.get());
      }
      break;
    }
  }
  Vec3 cameraForward = Vec3::Forward();
  if (camera != nullptr) {
    const Transform& t = camera->transform();
    view.cameraPosition = t.position();
    cameraForward = t.forward();
    view.view = Mat4::View(view.cameraPosition, t.rotation());
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    view.projection = Mat4::Perspective(camera->fieldOfView, aspect, camera->nearClip, camera->farClip);
    view.background = camera->backgroundColor;
  } else if (!f.reportedNoCamera) {
    f.reportedNoCamera = true;
    LogError("render: the scene has no enabled camera; only the UI is drawn");
  }

  f.used = 0;
  f.usedLayers = 0;
  f.usedClothMeshes = 0;
  f.indirect.clear();
  f.lines.triangles.clear();
  if (camera != nullptr) {
    for (const auto& object : scene.objects()) {
      if (object->destroyPending() || !object->activeInHierarchy()) continue;
      for (const auto& component : object->components()) {
        if (!component->enabled()) continue;
        const Component* c = component.get();
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c)) {
          f.AddRenderer(*renderer);
        } else if (const auto* emitter = dynamic_cast<const ParticleSystem*>(c)) {
          f.AddParticles(*emitter, view, cameraForward);
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(c)) {
          f.AddLine(*line, view.cameraPosition);
        } else if (const auto* cloth = dynamic_cast<const ClothRenderer*>(c)) {
          f.AddCloth(device_, *cloth);
        } else if (const auto* indirect = dynamic_cast<const IndirectMeshRenderer*>(c)) {
          f.AddIndirect(*indirect);
        } else if (const auto* filter = dynamic_cast<const MeshFilter*>(c)) {
          f.AddMeshFilter(device_, *filter);
        }
      }
    }
    f.generated.EndFrame();
    for (const SubmittedMesh& mesh : f.submitted) f.AddSubmittedMesh(mesh);
    if (const DebugLines* debug = scene.system<DebugLines>()) {
      for (const DebugLines::Line& line : debug->lines()) {
        f.AddSegment(line.start, line.end, DebugLines::kWidth, line.color, view.cameraPosition);
      }
    }
    for (size_t i = 0; i < f.usedLayers; ++i) {
      if (f.layers[i].batch.blend == BlendMode::Alpha) f.SortByDepth(f.layers[i]);
    }
  }

  // A camera with post-processing renders into a temporary texture that
  // its components turn into the picture on the target.
  RenderTexture rendered;
  if (!f.imageHooks.empty() && width > 0 && height > 0) {
    rendered = f.graphics.GetTemporary(RenderTextureDescriptor{.width = width, .height = height});
  }
  device_.BeginFrame(view, rendered.valid() ? rendered.id : target);
  // Opaque first, then what blends over it: floor shadows, see-through
  // meshes, particles, ribbons. Opaque batches go smallest first, so the
  // floor, which spreads under everything, comes after what stands on it
  // and its pixels hidden there fail the depth test before they are shaded.
  f.opaqueOrder.clear();
  for (size_t i = 0; i < f.used; ++i) {
    if (f.batches[i].blend == BlendMode::Opaque) f.opaqueOrder.emplace_back(LargestStretch(f.batches[i]), i);
  }
  std::sort(f.opaqueOrder.begin(), f.opaqueOrder.end());
  for (const auto& [stretch, i] : f.opaqueOrder) device_.DrawMeshes(f.batches[i]);
  for (const IndirectMeshBatch& batch : f.indirect) {
    if (batch.blend == BlendMode::Opaque) device_.DrawMeshesIndirect(batch);
  }
  for (size_t i = 0; i < f.used; ++i) {
    if (f.batches[i].blend != BlendMode::Opaque) device_.DrawMeshes(f.batches[i]);
  }
  for (const IndirectMeshBatch& batch : f.indirect) {
    if (batch.blend != BlendMode::Opaque) device_.DrawMeshesIndirect(batch);
  }
  for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
    for (size_t i = 0; i < f.usedLayers; ++i) {
      if (f.layers[i].batch.blend == blend) device_.DrawParticles(f.layers[i].batch);
    }
  }
  device_.DrawLines(f.lines);
  if (camera != nullptr) {
    ImmediateDraw draw(width, height);
    Impl::RunAfterRenderHooks(scene, draw);
    device_.DrawImmediate(draw.batch());
    f.submitted = draw.submittedMeshes();
  }
  if (rendered.valid()) {
    f.RunImageHooks(rendered, RenderTarget{target, width, height});
    device_.RetargetFrame(target);
  }
  f.painter->Paint(scene, f.ui);
  device_.DrawUi(f.ui);
  device_.EndFrame();
  f.graphics.EndFrame();
}

Graphics& SceneRenderer::graphics() { return impl_->graphics; }

}  // namespace fc
