#pragma once
// The values of the vacuum scene (assets/scenes/vacuum.json): the camera,
// the character, the plank floor, the walls and the loose bodies of the
// room. Values a component documents a default for are optional and start
// from that default; the others are required. The character must start on
// open floor, kVacuumStartClearance clear of every wall, body and floor edge.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "vacuum/cape.h"

namespace fc {

inline constexpr float kVacuumStartClearance = 15.0f;

struct VacuumSceneData {
  struct CameraData {
    Vec3 eulerAngles{90.0f, 0.0f, 0.0f};  // looking down
    float fieldOfView = 60.0f;
    Rgba backgroundColor = Rgba::Black();
    float height = 11.0f;
    float smoothTime = 0.0f;
  } camera;
  struct TouchData {
    float joystickRadius = 120.0f;  // screen pixels of a full deflection
    float buttonSize = 200.0f;      // canvas units across each on-screen button
  } touch;
  struct PlayerData {
    Vec3 position;  // the feet
    float yaw = 0.0f;
    float moveSpeed = 3.0f;
    float smoothMoveTime = 0.1f;
    float turnSpeed = 2.0f;
    float collisionForce = 5.0f;
    float dashDuration = 0.0f;
    float dashSpeed = 0.0f;
    float dashCooldown = 0.0f;
    float capeForce = 10.0f;
    float capeVerticalForce = 2.0f;
    float mass = 1.0f;
    float drag = 0.0f;
    float radius = 0.4f;  // of the body's capsule
    float height = 1.8f;
    Rgba suitColor = Rgba::White();
    // The cloth hung from the shoulders (its top edge in the body's space,
    // whose origin is the body's centre).
    CapeSettings cape;
  } player;
  struct FloorData {
    Vec3 position;
    Vec2 size;
    float plankWidth = 1.0f;
    Vec2 plankLengthMinMax;
    int seed = 0;
    std::vector<Rgba> cols;
    float noise = 0.0f;
    Rgba materialColor = Rgba::White();
  } floor;
  struct WallData {
    Vec3 position;  // centre
    Vec3 size;
    Rgba color = Rgba::White();
  };
  std::vector<WallData> walls;
  enum class Shape { Box, Sphere, Capsule };
  struct PropData {
    std::string name;
    Shape shape = Shape::Box;
    Vec3 position;  // centre
    // Box: full sides; sphere: x is the diameter; capsule: x the diameter
    // and y the height, standing.
    Vec3 size{1.0f, 1.0f, 1.0f};
    float mass = 1.0f;
    bool ignoreForce = false;  // tagged "IgnoreForce": the character does not shove it
    Rgba color = Rgba::White();
  };
  std::vector<PropData> props;
};

// Throws DataError naming the file, the field and the rule.
VacuumSceneData LoadVacuumSceneData(const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
