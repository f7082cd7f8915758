#include "platform/nav/nav_mesh_system.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/quat.h"
#include "platform/core/transform.h"
#include "platform/nav/floor_nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

namespace fc {

namespace {

// Our own queries need no path search, so a small node pool does.
constexpr int kQueryNodes = 512;
// Corners of a straight path looked at when measuring the distance left.
constexpr int kMaxPathCorners = 64;
// Below this horizontal speed (m/s) an agent keeps its heading.
constexpr float kTurnMinSpeed = 0.01f;
// The floor's mesh lies within this height (m) of the floor; queries never
// need to look further up or down.
constexpr float kMeshHalfThickness = 1.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

struct DtVec {
  float v[3];
};
DtVec ToDt(Vec3 p) { return {{p.x, p.y, p.z}}; }
Vec3 FromDt(const float* p) { return {p[0], p[1], p[2]}; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Agent values as the crowd may use them: NaN, infinities and negatives are 0.
float Usable(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

std::string AgentName(const NavMeshAgent& agent) { return "NavMeshAgent \"" + agent.gameObject().name() + "\""; }

// fmt prints each float as FormatFloat does (shortest text that reads back).
// Concatenating onto "(" instead makes g++ 12 at -O3 raise a false -Wrestrict.
std::string FormatPoint(Vec3 p) { return fmt::format("({}, {}, {})", p.x, p.y, p.z); }

// The polygon point nearest to a point, over every polygon a box touches.
class NearestPolyQuery : public dtPolyQuery {
 public:
  NearestPolyQuery(const dtNavMeshQuery& query, const float* point) : query_(query), point_(point) {}

  void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      bool over = false;
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, &over))) continue;
      const float dx = closest[0] - point_[0];
      const float dy = closest[1] - point_[1];
      const float dz = closest[2] - point_[2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      if (ref_ == 0 || d2 < bestSq_) {
        ref_ = refs[i];
        bestSq_ = d2;
        std::copy(closest, closest + 3, nearest_);
      }
    }
  }

  dtPolyRef ref() const { return ref_; }
  float distanceSq() const { return bestSq_; }
  Vec3 nearest() const { return FromDt(nearest_); }

 private:
  const dtNavMeshQuery& query_;
  const float* point_;
  dtPolyRef ref_ = 0;
  float bestSq_ = 0.0f;
  float nearest_[3] = {};
};

}  // namespace

struct NavMeshSystem::Impl {
  NavMeshSettings settings;
  // Declared in this order so that the crowd and the query, which point
  // into the mesh, go first.
  nav_internal::NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  dtQueryFilter filter;
  Vec3 boundsMin;
  Vec3 boundsMax;
  std::vector<NavMeshAgent*> agents;  // enabled agents, in the order they were enabled

  bool Nearest(Vec3 point, float maxDistance, dtPolyRef& ref, Vec3& hit) const;
  dtCrowdAgentParams ParamsFor(NavMeshAgent& agent, float speedCap) const;
  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  void Hold(const NavMeshAgent& agent);
  void RequestMove(NavMeshAgent& agent);
  float PathLength(const dtCrowdAgent& ag) const;
  void ApplyValues(NavMeshAgent& agent);
  void Publish(NavMeshAgent& agent, float deltaTime);
};

bool NavMeshSystem::Impl::Nearest(Vec3 point, float maxDistance, dtPolyRef& ref, Vec3& hit) const {
  if (!query || !Finite(point) || !(maxDistance >= 0.0f)) return false;
  // Search only where the box around the point meets the mesh's bounds: a
  // far point with a large distance must not sweep a huge empty tile grid.
  const Vec3 lo{std::max(point.x - maxDistance, boundsMin.x), std::max(point.y - maxDistance, boundsMin.y),
                std::max(point.z - maxDistance, boundsMin.z)};
  const Vec3 hi{std::min(point.x + maxDistance, boundsMax.x), std::min(point.y + maxDistance, boundsMax.y),
                std::min(point.z + maxDistance, boundsMax.z)};
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return false;
  const DtVec center = ToDt((lo + hi) * 0.5f);
  const DtVec halfExtents = ToDt((hi - lo) * 0.5f);
  const DtVec p = ToDt(point);
  NearestPolyQuery nearest(*query, p.v);
  if (dtStatusFailed(query->queryPolygons(center.v, halfExtents.v, &filter, &nearest))) return false;
  // A query can succeed and still find no polygon: only a real ref counts.
  if (nearest.ref() == 0 || nearest.distanceSq() > maxDistance * maxDistance) return false;
  ref = nearest.ref();
  hit = nearest.nearest();
  return true;
}

dtCrowdAgentParams NavMeshSystem::Impl::ParamsFor(NavMeshAgent& agent, float speedCap) const {
  dtCrowdAgentParams p{};
  p.radius = std::min(Usable(agent.radius), settings.maxAgentRadius);
  p.height = std::max(Usable(agent.height), 0.01f);
  p.maxAcceleration = Usable(agent.acceleration);
  p.maxSpeed = std::min(Usable(agent.speed), speedCap);
  // Ranges as multiples of the radius, the proportions the crowd is tuned
  // for; kept above 0 for agents of radius 0.
  const float reach = std::max(p.radius, 0.1f);
  p.collisionQueryRange = reach * 12.0f;
  p.pathOptimizationRange = reach * 30.0f;
  p.separationWeight = 0.0f;
  p.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = &agent;
  return p;
}

void NavMeshSystem::Impl::Join(NavMeshAgent& agent) {
  if (!crowd || agent.crowdIndex_ >= 0) return;
  const Vec3 from = agent.transform().position();
  dtPolyRef ref = 0;
  Vec3 at;
  if (!Nearest(from, settings.searchDistance, ref, at)) {
    if (!agent.joinFailureLogged_) {
      LogError(AgentName(agent) + ": no navigable point within " + FormatFloat(settings.searchDistance) + " of " +
               FormatPoint(from));
      agent.joinFailureLogged_ = true;
    }
    return;
  }
  const dtCrowdAgentParams params = ParamsFor(agent, kInfinity);
  const DtVec start = ToDt(at);
  const int index = crowd->addAgent(start.v, &params);
  if (index < 0) {
    if (!agent.joinFailureLogged_) {
      LogError(AgentName(agent) + ": the crowd is full (" + FormatInt(settings.maxAgents) + " agents)");
      agent.joinFailureLogged_ = true;
    }
    return;
  }
  agent.crowdIndex_ = index;
  agent.joinFailureLogged_ = false;
  agent.transform().setPosition(at);
  if (!agent.hasPath_) agent.destination_ = at;
  agent.stoppedInCrowd_ = agent.isStopped;
  if (agent.hasPath_ && !agent.isStopped) {
    RequestMove(agent);
  } else {
    Hold(agent);
  }
}

void NavMeshSystem::Impl::Leave(NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  if (crowd) crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

void NavMeshSystem::Impl::Hold(const NavMeshAgent& agent) {
  // A zero velocity request rather than resetMoveTarget: with a zero
  // velocity target the crowd brakes the agent at its acceleration and keeps
  // it there, whereas an agent with no target is left to whatever desired
  // velocity the crowd last gave it (releases differ in clearing it).
  const float zero[3] = {0.0f, 0.0f, 0.0f};
  crowd->requestMoveVelocity(agent.crowdIndex_, zero);
}

void NavMeshSystem::Impl::RequestMove(NavMeshAgent& agent) {
  dtPolyRef ref = 0;
  Vec3 target;
  if (!Nearest(agent.destination_, settings.searchDistance, ref, target)) {
    // Only after a rebuild on a different floor: the destination is gone.
    agent.hasPath_ = false;
    Hold(agent);
    return;
  }
  agent.destination_ = target;
  const DtVec t = ToDt(target);
  crowd->requestMoveTarget(agent.crowdIndex_, ref, t.v);
}

float NavMeshSystem::Impl::PathLength(const dtCrowdAgent& ag) const {
  const dtPathCorridor& corridor = ag.corridor;
  const Vec3 start = FromDt(corridor.getPos());
  const Vec3 target = FromDt(corridor.getTarget());
  float corners[kMaxPathCorners][3];
  int count = 0;
  if (dtStatusFailed(query->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                             corridor.getPathCount(), &corners[0][0], nullptr, nullptr, &count,
                                             kMaxPathCorners)) ||
      count == 0) {
    return Vec3::Distance(start, target);
  }
  float length = Vec3::Distance(start, FromDt(corners[0]));
  for (int i = 1; i < count; ++i) length += Vec3::Distance(FromDt(corners[i - 1]), FromDt(corners[i]));
  // A path with more corners than looked at: the rest as the crow flies.
  length += Vec3::Distance(FromDt(corners[count - 1]), target);
  return length;
}

void NavMeshSystem::Impl::ApplyValues(NavMeshAgent& agent) {
  dtCrowdAgent* ag = crowd->getEditableAgent(agent.crowdIndex_);
  if (agent.isStopped != agent.stoppedInCrowd_) {
    agent.stoppedInCrowd_ = agent.isStopped;
    if (agent.isStopped || !agent.hasPath_) {
      Hold(agent);
    } else {
      RequestMove(agent);
    }
  }
  // Braking: the top speed from which the agent can still stop, at its
  // acceleration, stoppingDistance short of the end of its path.
  float speedCap = kInfinity;
  if (agent.hasPath_ && !agent.isStopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    const float toStop = std::max(0.0f, PathLength(*ag) - Usable(agent.stoppingDistance));
    speedCap = std::sqrt(2.0f * Usable(agent.acceleration) * toStop);
  }
  dtCrowdAgentParams params = ParamsFor(agent, speedCap);
  if (agent.hasVelocityOverride_) {
    // The crowd integrates velocity towards its choice by at most
    // acceleration × dt: with no acceleration this step, the given
    // velocity is the one the agent moves with.
    params.maxAcceleration = 0.0f;
    ag->vel[0] = agent.velocityOverride_.x;
    ag->vel[1] = 0.0f;
    ag->vel[2] = agent.velocityOverride_.z;
  }
  crowd->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavMeshSystem::Impl::Publish(NavMeshAgent& agent, float deltaTime) {
  const dtCrowdAgent* ag = crowd->getAgent(agent.crowdIndex_);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    // Pushed off the mesh; it joins again where it stands.
    Leave(agent);
    return;
  }
  Transform& transform = agent.transform();
  transform.setPosition(FromDt(ag->npos));
  const Vec3 flat{ag->vel[0], 0.0f, ag->vel[2]};
  if (agent.updateRotation && deltaTime > 0.0f && flat.Length() > kTurnMinSpeed) {
    const Quat heading = Quat::Euler(0.0f, HeadingDegrees(flat), 0.0f);
    transform.setRotation(Quat::RotateTowards(transform.rotation(), heading, Usable(agent.angularSpeed) * deltaTime));
  }
  if (!agent.hasPath_ || agent.isStopped) return;
  const bool failed = ag->targetState == DT_CROWDAGENT_TARGET_FAILED;
  const bool arrived = ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                       PathLength(*ag) <= Usable(agent.stoppingDistance) + NavMeshAgent::kArrivalTolerance;
  if (failed || arrived) {
    agent.hasPath_ = false;
    Hold(agent);
  }
}

NavMeshSystem::NavMeshSystem() : impl_(std::make_unique<Impl>()) {}

NavMeshSystem::~NavMeshSystem() {
  for (NavMeshAgent* agent : impl_->agents) {
    agent->crowdIndex_ = -1;
    agent->system_ = nullptr;
  }
}

bool NavMeshSystem::Build(const NavMeshSettings& settings) {
  std::string error = NavMeshSettingsError(settings);
  if (!error.empty()) {
    LogError(error);
    return false;
  }
  nav_internal::NavMeshPtr mesh = nav_internal::BuildFloorNavMesh(settings, error);
  if (!mesh) {
    LogError(error);
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
    LogError("nav mesh: Detour could not set up its queries");
    return false;
  }
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(settings.maxAgents, settings.maxAgentRadius, mesh.get())) {
    LogError("nav mesh: Detour could not set up a crowd of " + FormatInt(settings.maxAgents) + " agents");
    return false;
  }

  Impl& s = *impl_;
  for (NavMeshAgent* agent : s.agents) agent->crowdIndex_ = -1;
  s.crowd.reset();
  s.query.reset();
  s.mesh = std::move(mesh);
  s.query = std::move(query);
  s.crowd = std::move(crowd);
  s.settings = settings;
  const float halfX = settings.size.x * 0.5f;
  const float halfZ = settings.size.y * 0.5f;
  s.boundsMin = settings.center - Vec3{halfX, kMeshHalfThickness, halfZ};
  s.boundsMax = settings.center + Vec3{halfX, kMeshHalfThickness, halfZ};
  for (NavMeshAgent* agent : s.agents) s.Join(*agent);
  return true;
}

bool NavMeshSystem::built() const { return impl_->mesh != nullptr; }

const NavMeshSettings& NavMeshSystem::settings() const { return impl_->settings; }

bool NavMeshSystem::SamplePosition(Vec3 point, float maxDistance, Vec3& hit) const {
  dtPolyRef ref = 0;
  return impl_->Nearest(point, maxDistance, ref, hit);
}

int NavMeshSystem::agentCount() const {
  return static_cast<int>(std::count_if(impl_->agents.begin(), impl_->agents.end(),
                                        [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}

void NavMeshSystem::Frame(Scene& /*scene*/, float deltaTime) {
  Impl& s = *impl_;
  if (s.crowd) {
    for (NavMeshAgent* agent : s.agents) {
      if (agent->crowdIndex_ < 0) s.Join(*agent);
      if (agent->crowdIndex_ >= 0) s.ApplyValues(*agent);
    }
    if (deltaTime > 0.0f) s.crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : s.agents) {
      if (agent->crowdIndex_ >= 0) s.Publish(*agent, deltaTime);
    }
  }
  for (NavMeshAgent* agent : s.agents) agent->hasVelocityOverride_ = false;
}

void NavMeshSystem::Register(NavMeshAgent& agent) {
  Impl& s = *impl_;
  if (agent.system_ == this) return;
  agent.system_ = this;
  s.agents.push_back(&agent);
  s.Join(agent);
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) {
  Impl& s = *impl_;
  if (agent.system_ != this) return;
  s.Leave(agent);
  std::erase(s.agents, &agent);
  agent.system_ = nullptr;
  agent.hasVelocityOverride_ = false;
}

bool NavMeshSystem::SetAgentDestination(NavMeshAgent& agent, Vec3 target) {
  Impl& s = *impl_;
  if (!Finite(target)) {
    LogError(AgentName(agent) + ": destination " + FormatPoint(target) + " is not finite");
    return false;
  }
  if (agent.system_ != this || agent.crowdIndex_ < 0) return false;
  dtPolyRef ref = 0;
  Vec3 hit;
  if (!s.Nearest(target, s.settings.searchDistance, ref, hit)) return false;
  agent.destination_ = hit;
  agent.hasPath_ = true;
  if (!agent.stoppedInCrowd_) {
    const DtVec t = ToDt(hit);
    s.crowd->requestMoveTarget(agent.crowdIndex_, ref, t.v);
  }
  return true;
}

Vec3 NavMeshSystem::AgentVelocity(const NavMeshAgent& agent) const {
  if (agent.system_ != this || agent.crowdIndex_ < 0) return {};
  return FromDt(impl_->crowd->getAgent(agent.crowdIndex_)->vel);
}

float NavMeshSystem::AgentRemainingDistance(const NavMeshAgent& agent) const {
  if (!agent.hasPath_) return 0.0f;
  if (agent.system_ == this && agent.crowdIndex_ >= 0) {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowdIndex_);
    if (!agent.stoppedInCrowd_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) return impl_->PathLength(*ag);
    return Vec3::Distance(FromDt(ag->npos), agent.destination_);
  }
  return Vec3::Distance(agent.transform().position(), agent.destination_);
}

bool NavMeshSystem::WarpAgent(NavMeshAgent& agent, Vec3 position) {
  Impl& s = *impl_;
  if (!Finite(position)) {
    LogError(AgentName(agent) + ": warp target " + FormatPoint(position) + " is not finite");
    return false;
  }
  dtPolyRef ref = 0;
  Vec3 hit;
  if (!s.Nearest(position, s.settings.searchDistance, ref, hit)) return false;
  s.Leave(agent);
  agent.hasPath_ = false;
  agent.destination_ = hit;
  agent.transform().setPosition(hit);
  if (agent.system_ == this) s.Join(agent);
  return true;
}

}  // namespace fc
