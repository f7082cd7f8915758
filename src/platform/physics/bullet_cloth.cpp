/*
 * Builds a Bullet soft body from a cloth's settings and steers it around each simulation step. The
 * constructor lays out nodes, links and masses and lists the pinned nodes; BeforeStep then sets
 * velocities, and AfterStep corrects positions once Bullet has moved the nodes. The lists pinned
 * and pinnedRest run in parallel. Pinned nodes have inverse mass 0, which is how the force and
 * collision loops know to leave them alone.
 */
#include "platform/physics/bullet_cloth.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/cloth_collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace fc {

namespace {

// Links between nodes two apart along each row and each column resist
// folding. Bullet's own bending links join every pair of nodes two links
// apart, diagonals too: three times as many, for the same look, and the
// link solver is most of a cloth's cost.
void AddBendingLinks(btSoftBody& soft, int columns, int rows, float stiffness) {
  // Links run only toward higher indices, so no pair is linked twice. With 4 columns and 3 rows,
  // node 0 links to 2 and 8, while node 2 links only to 10.
  btSoftBody::Material* bending = soft.appendMaterial();
  bending->m_kLST = stiffness;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int i = r * columns + c;
      if (c + 2 < columns) soft.appendLink(i, i + 2, bending);
      if (r + 2 < rows) soft.appendLink(i, i + 2 * columns, bending);
    }
  }
}

// The body whose motion the pinned nodes share: the nearest enabled
// Rigidbody on the cloth's object or an ancestor.
const Rigidbody* CarryingBody(const Cloth& cloth) {
  // A disabled body does not end the search; it goes on to the other components and then up
  // through the parents.
  for (const Transform* t = &cloth.transform(); t != nullptr; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      const auto* body = dynamic_cast<const Rigidbody*>(component.get());
      if (body != nullptr && body->enabled()) return body;
    }
  }
  return nullptr;
}

// Reads the component's own settings, because the record's copy has already been made usable and
// would show no problems.
void ReportProblems(const Cloth& cloth) {
  const std::string problems = cloth.settings.Problems();
  if (problems.empty()) return;
  std::string line = "physics: cloth on \"";
  line.append(OneLineText(cloth.gameObject().name())).append("\": ").append(problems);
  line.append("; the nearest usable values are used");
  LogError(line);
}

}  // namespace

// Later steps use the record's copy of the grid settings and thickness, so node indices keep
// matching the soft body even if the component's settings change after it is built.
ClothRecord::ClothRecord(Cloth& owner, BulletWorld& ownerWorld, btSoftBodyWorldInfo& info)
    : cloth(&owner), world(&ownerWorld), settings(owner.settings.Usable()) {
  ReportProblems(owner);
  const Transform& t = owner.transform();
  const int columns = settings.columns;
  const int rows = settings.rows;
  // Soft body nodes live in world space, so the corners go through the Transform here, while
  // pinnedRest keeps local places that can be transformed again at each step.
  const auto corner = [&](int column, int row) {
    return ToBullet(t.TransformPoint(ClothRestPosition(settings, column, row)));
  };
  // The patch runs along its first pair of corners for x (columns) and its
  // second for y (rows), node index y * columns + x: the grid's own order.
  body.reset(btSoftBodyHelpers::CreatePatch(info, corner(0, 0), corner(columns - 1, 0), corner(0, rows - 1),
                                            corner(columns - 1, rows - 1), columns, rows, 0, true));
  btSoftBody& soft = *body;
  // The patch's links share the body's first material; bending links get one of their own, so the
  // two stiffnesses stay independent.
  soft.m_materials[0]->m_kLST = settings.stiffness;
  if (settings.bending > 0.0f) AddBendingLinks(soft, columns, rows, settings.bending);
  soft.m_cfg.kDP = settings.damping;
  soft.m_cfg.piterations = settings.iterations;
  soft.m_cfg.collisions = 0;  // colliders are met by the cloth's own pairs

  const int count = columns * rows;
  for (int i = 0; i < count; ++i) {
    if (!ClothNodePinned(settings, i)) continue;
    pinned.push_back(i);
    pinnedRest.push_back(ClothRestPosition(settings, i % columns, i / columns));
  }
  // Only free nodes share the mass: mass 2 on a 5 by 5 grid with 5 pinned nodes gives the other 20
  // nodes 0.1 each. A fully pinned cloth has no free node to divide by.
  const int freeCount = count - static_cast<int>(pinned.size());
  const float nodeMass = freeCount > 0 ? settings.mass / static_cast<float>(freeCount) : 0.0f;
  // Bullet stores mass 0 as inverse mass 0, which keeps its solver from moving the node.
  for (int i = 0; i < count; ++i) soft.setMass(i, ClothNodePinned(settings, i) ? 0.0f : nodeMass);
}

Vec3 ClothRecord::NodePosition(int index) const { return FromBullet(body->m_nodes[index].m_x); }

Vec3 ClothRecord::NodeVelocity(int index) const { return FromBullet(body->m_nodes[index].m_v); }

// dt must be above zero, since the pinned velocities are a distance divided by it.
void ClothRecord::BeforeStep(float dt, Random& random) {
  btSoftBody& soft = *body;
  const Vec3 external = cloth->externalAcceleration;
  const Vec3 amplitude = cloth->randomAcceleration;
  // With zero amplitude nothing is drawn from random, so its sequence does not advance; otherwise
  // each free node gets its own draw.
  const bool randomized = amplitude != Vec3::Zero();
  for (int i = 0; i < soft.m_nodes.size(); ++i) {
    btSoftBody::Node& node = soft.m_nodes[i];
    if (node.m_im <= 0.0f) continue;
    Vec3 acceleration = external;
    if (randomized) {
      acceleration += Vec3{random.Range(-amplitude.x, amplitude.x), random.Range(-amplitude.y, amplitude.y),
                           random.Range(-amplitude.z, amplitude.z)};
    }
    // These are accelerations, not forces, so a node's mass does not change the effect.
    node.m_v += ToBullet(acceleration * dt);
  }

  // Pinned nodes move by their velocity alone: give them the one that brings
  // them where the body will take their places during the step.
  const Transform& t = cloth->transform();
  // Looked up anew at each step, so enabling a body or changing parents takes effect at the next
  // one. Without a carrier, or with a kinematic one, the nodes aim at their places on the current
  // Transform.
  const Rigidbody* carrier = CarryingBody(*cloth);
  const bool moving = carrier != nullptr && !carrier->isKinematic;
  const Vec3 bodyVelocity = moving ? carrier->velocity() : Vec3::Zero();
  const Vec3 bodySpin = moving ? carrier->angularVelocity() : Vec3::Zero();
  const Vec3 bodyCentre = moving ? carrier->position() : Vec3::Zero();
  for (size_t k = 0; k < pinned.size(); ++k) {
    btSoftBody::Node& node = soft.m_nodes[pinned[k]];
    const Vec3 place = t.TransformPoint(pinnedRest[k]);
    // Velocity of a point on a turning body: the linear part plus spin crossed with the offset
    // from the body's position.
    const Vec3 carried = bodyVelocity + Vec3::Cross(bodySpin, place - bodyCentre);
    const Vec3 target = place + carried * dt;
    // Starting from the node's actual position also makes up any lag. A node at 0.98 whose place
    // is 1.0, carried at speed 1 with dt 0.02, aims at 1.02 and gets velocity 2.
    node.m_v = ToBullet((target - FromBullet(node.m_x)) / dt);
  }
}

void ClothRecord::AfterStep(float dt) {
  btSoftBody& soft = *body;
  const Transform& t = cloth->transform();
  for (size_t k = 0; k < pinned.size(); ++k) {
    btSoftBody::Node& node = soft.m_nodes[pinned[k]];
    // Sets the exact place, removing what the predicted velocity missed. m_q is the node's
    // position before the step, so the velocity below matches the distance really covered.
    node.m_x = ToBullet(t.TransformPoint(pinnedRest[k]));
    node.m_v = (node.m_x - node.m_q) / dt;
  }
  for (const ClothSphereColliderPair& pair : cloth->sphereColliders()) {
    // Holds looks the pointer up before anything reads through it, so a collider that has left the
    // world is skipped. A null second means a lone sphere; a second that is set but not held drops
    // the whole pair.
    if (!world->Holds(pair.first)) continue;
    const ColliderShape a = pair.first->WorldShape();
    if (pair.second == nullptr) {
      CollideWith(a.centre, a.radius);
    } else if (world->Holds(pair.second)) {
      const ColliderShape b = pair.second->WorldShape();
      CollideWith(a.centre, a.radius, b.centre, b.radius);
    }
  }
}

void ClothRecord::CollideWith(Vec3 centre, float radius) {
  // The sphere grows by the cloth's thickness: radius 0.5 with thickness 0.02 tests nodes against
  // 0.52.
  const float reach = radius + settings.thickness;
  for (int i = 0; i < body->m_nodes.size(); ++i) {
    btSoftBody::Node& node = body->m_nodes[i];
    if (node.m_im <= 0.0f) continue;
    const PushOut out = PushOutOfSphere(centre, reach, FromBullet(node.m_x));
    if (out.inside) Settle(node, out.point, out.normal);
  }
}

void ClothRecord::CollideWith(Vec3 centreA, float radiusA, Vec3 centreB, float radiusB) {
  const float thickness = settings.thickness;
  for (int i = 0; i < body->m_nodes.size(); ++i) {
    btSoftBody::Node& node = body->m_nodes[i];
    if (node.m_im <= 0.0f) continue;
    // Each end keeps its own radius, so the capsule may taper.
    const PushOut out =
        PushOutOfCapsule(centreA, radiusA + thickness, centreB, radiusB + thickness, FromBullet(node.m_x));
    if (out.inside) Settle(node, out.point, out.normal);
  }
}

// Expects a unit normal pointing out of the collider. Only the inward part of the velocity is
// removed, so the node can slide or leave: (1, -2, 0) against normal (0, 1, 0) becomes (1, 0, 0).
void ClothRecord::Settle(btSoftBody::Node& node, Vec3 point, Vec3 normal) {
  node.m_x = ToBullet(point);
  const Vec3 velocity = FromBullet(node.m_v);
  const float inward = Vec3::Dot(velocity, normal);
  if (inward < 0.0f) node.m_v = ToBullet(velocity - normal * inward);
}

}  // namespace fc
