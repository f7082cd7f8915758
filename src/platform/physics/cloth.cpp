/*
 * Checks and repairs cloth settings, lays out the rest grid and answers questions about its nodes.
 * Settings go through Usable() before the grid helpers see them, because those divide by the side
 * counts minus one and search a sorted pin list. While record_ is set, the node queries read from
 * it; otherwise they work from the current settings and Transform. OnEnable hands the cloth to the
 * scene's physics world, and OnDisable and OnDestroy take it out again.
 */
#include "platform/physics/cloth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_cloth.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace fc {

namespace {

// A field of the settings and the range it must lie in.
template <typename T>
struct FieldRule {
  const char* name;
  T ClothSettings::*field;
  T min;
  T max;
};

// Problems() and Usable() both walk these tables, so a range changed here alters the message and
// the clamping together.
constexpr FieldRule<float> kFloatRules[] = {
    {"mass", &ClothSettings::mass, 0.001f, 1000.0f},      {"stiffness", &ClothSettings::stiffness, 0.01f, 1.0f},
    {"bending", &ClothSettings::bending, 0.0f, 1.0f},     {"damping", &ClothSettings::damping, 0.0f, 1.0f},
    {"thickness", &ClothSettings::thickness, 0.0f, 1.0f},
};

constexpr FieldRule<int> kIntRules[] = {
    {"columns", &ClothSettings::columns, ClothSettings::kMinNodesPerSide, ClothSettings::kMaxNodesPerSide},
    {"rows", &ClothSettings::rows, ClothSettings::kMinNodesPerSide, ClothSettings::kMaxNodesPerSide},
    {"iterations", &ClothSettings::iterations, 1, 100},
};

constexpr float kMinLength = 0.01f;
constexpr float kMaxLength = 100.0f;

// The nearest value in min..max; a value that is not a number becomes min.
float NearestUsable(float value, float min, float max) { return std::isnan(value) ? min : Clamp(value, min, max); }

bool InRange(float value, float min, float max) { return value >= min && value <= max; }

void Note(std::string& problems, const std::string& problem) {
  if (!problems.empty()) problems += "; ";
  problems += problem;
}

std::string Formatted(int value) { return FormatInt(value); }
std::string Formatted(float value) { return FormatFloat(value); }

// Notes every field outside its rule's range (a value that is not a number
// is outside every range).
template <typename T, size_t N>
void NoteOutOfRange(const ClothSettings& settings, const FieldRule<T> (&rules)[N], std::string& problems) {
  for (const FieldRule<T>& rule : rules) {
    const T value = settings.*rule.field;
    // NaN fails both comparisons and so is reported; testing for value < min or value > max would
    // let it pass.
    if (value >= rule.min && value <= rule.max) continue;
    std::string line = rule.name;
    line.append(" must be ").append(Formatted(rule.min)).append("..").append(Formatted(rule.max));
    line.append(", got ").append(Formatted(value));
    Note(problems, line);
  }
}

}  // namespace

std::string ClothSettings::Problems() const {
  std::string problems;
  NoteOutOfRange(*this, kIntRules, problems);
  NoteOutOfRange(*this, kFloatRules, problems);
  for (const float length : {size.x, size.y}) {
    if (!InRange(length, kMinLength, kMaxLength)) {
      std::string line = "size must be ";
      line.append(FormatFloat(kMinLength)).append("..").append(FormatFloat(kMaxLength)).append(" each way, got ");
      line.append(FormatFloat(size.x)).append(" x ").append(FormatFloat(size.y));
      Note(problems, line);
      // The message already shows both lengths, so one line covers a size that is wrong both ways.
      break;
    }
  }
  if (pinning == ClothPinning::Listed) {
    // Pins are judged against the clamped grid: columns 100 and rows 2 become 64 * 2 = 128 nodes,
    // so index 150 is reported although 100 * 2 would have held it.
    const ClothSettings usable = Usable();
    const int count = usable.columns * usable.rows;
    for (const int index : pinnedNodes) {
      if (index < 0 || index >= count) {
        std::string line = "pinned node ";
        line.append(FormatInt(index)).append(" is outside the grid of ").append(FormatInt(count)).append(" nodes");
        Note(problems, line);
      }
    }
  }
  return problems;
}

ClothSettings ClothSettings::Usable() const {
  ClothSettings usable = *this;
  for (const FieldRule<int>& rule : kIntRules) usable.*rule.field = std::clamp(this->*rule.field, rule.min, rule.max);
  for (const FieldRule<float>& rule : kFloatRules) {
    usable.*rule.field = NearestUsable(this->*rule.field, rule.min, rule.max);
  }
  usable.size = {NearestUsable(size.x, kMinLength, kMaxLength), NearestUsable(size.y, kMinLength, kMaxLength)};
  // Counted after the clamping above, so the pins are filtered by the final grid and the product
  // is at most 64 * 64 = 4096.
  const int count = usable.columns * usable.rows;
  std::erase_if(usable.pinnedNodes, [count](int index) { return index < 0 || index >= count; });
  // std::unique drops only neighbouring repeats and ClothNodePinned does a binary search, so both
  // need this order: {5, 2, 5} ends as {2, 5}.
  std::sort(usable.pinnedNodes.begin(), usable.pinnedNodes.end());
  usable.pinnedNodes.erase(std::unique(usable.pinnedNodes.begin(), usable.pinnedNodes.end()), usable.pinnedNodes.end());
  return usable;
}

// Needs at least two columns and two rows, or it divides by zero. With 3 columns and size.x 2,
// columns 0, 1 and 2 land at x = -1, 0 and 1.
Vec3 ClothRestPosition(const ClothSettings& usable, int column, int row) {
  const float across = static_cast<float>(column) / static_cast<float>(usable.columns - 1);
  const float down = static_cast<float>(row) / static_cast<float>(usable.rows - 1);
  return {(across - 0.5f) * usable.size.x, -down * usable.size.y, 0.0f};
}

bool ClothNodePinned(const ClothSettings& usable, int index) {
  switch (usable.pinning) {
    case ClothPinning::TopEdge:
      return index >= 0 && index < usable.columns;
    case ClothPinning::TopCorners:
      return index == 0 || index == usable.columns - 1;
    case ClothPinning::Listed:
      return std::binary_search(usable.pinnedNodes.begin(), usable.pinnedNodes.end(), index);
  }
  // Reached only when pinning holds none of the listed values; no node is pinned then.
  return false;
}

// The settings field may have been edited since the cloth joined, so the record's settings are the
// ones that match the built grid.
int Cloth::columns() const { return record_ != nullptr ? record_->settings.columns : settings.Usable().columns; }

int Cloth::rows() const { return record_ != nullptr ? record_->settings.rows : settings.Usable().rows; }

bool Cloth::IsPinned(int index) const {
  if (record_ != nullptr) return ClothNodePinned(record_->settings, index);
  return ClothNodePinned(settings.Usable(), index);
}

Vec3 Cloth::NodePosition(int index) const {
  if (index < 0 || index >= nodeCount()) return Vec3::Zero();
  if (record_ != nullptr) return record_->NodePosition(index);
  const ClothSettings usable = settings.Usable();
  // Undoes index = row * columns + column: with 10 columns, index 23 is column 3, row 2.
  return transform().TransformPoint(ClothRestPosition(usable, index % usable.columns, index / usable.columns));
}

Vec3 Cloth::NodeVelocity(int index) const {
  if (record_ == nullptr || index < 0 || index >= nodeCount()) return Vec3::Zero();
  return record_->NodeVelocity(index);
}

void Cloth::NodePositions(std::vector<Vec3>& out) const {
  const int count = nodeCount();
  out.resize(static_cast<size_t>(count));
  if (record_ != nullptr) {
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = record_->NodePosition(i);
    return;
  }
  // Usable() copies the settings and sorts the pins, so it is called once here rather than per
  // node through NodePosition.
  const ClothSettings usable = settings.Usable();
  for (int i = 0; i < count; ++i) {
    out[static_cast<size_t>(i)] =
        transform().TransformPoint(ClothRestPosition(usable, i % usable.columns, i / usable.columns));
  }
}

// In a scene without a PhysicsWorld this does nothing, and the queries keep answering with rest
// positions.
void Cloth::OnEnable() {
  if (auto* world = scene().system<PhysicsWorld>()) world->engine().Add(*this);
}

void Cloth::OnDisable() {
  // Goes through the world that holds the record, not a fresh scene lookup. The null test covers a
  // cloth that never joined, and OnDestroy following an earlier OnDisable.
  if (record_ != nullptr) record_->world->Remove(*this);
}

void Cloth::OnDestroy() { OnDisable(); }

}  // namespace fc
