#pragma once
// Runs stepped routines. Each frame the scene ticks the scheduler once (after
// the frame's updates); every routine whose wait is over resumes then, in the
// order the routines were started. Routines started during a tick first
// resume at the next tick. A routine whose step throws ends there: one error
// line names its owner and the error, and every other routine goes on.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/routine/routine.h"

namespace fc {

class Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(&time) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Starts a routine and runs its first step now. owner (may be null) groups
  // routines so that they can be stopped together. A routine that ends in
  // its first step still gets a handle, which is simply no longer running.
  RoutineHandle Run(Routine routine, const void* owner = nullptr);
  // Stops a routine at its current wait point. Safe for ended routines, for
  // an empty handle and from inside the routine itself.
  void Kill(RoutineHandle handle);
  void KillAllOwnedBy(const void* owner);
  void KillAll();
  bool IsRunning(RoutineHandle handle) const;
  size_t runningCount() const;
  size_t CountOwnedBy(const void* owner) const;

  // Resumes every routine whose wait is over.
  void Tick();

  const Time& time() const { return *time_; }

  // Names an owner in the error line of a routine that threw (the scene
  // names the component and its object); owners are shown as an address
  // until one is set.
  using OwnerDescriber = std::function<std::string(const void* owner)>;
  void SetOwnerDescriber(OwnerDescriber describer) { describeOwner_ = std::move(describer); }

 private:
  struct Entry {
    std::uint64_t id;
    const void* owner;
    Routine::Handle coroutine;
    bool killed = false;
  };
  // The entry with this id, ended or not, or nullptr once it is removed.
  Entry* Find(std::uint64_t id);
  const Entry* Find(std::uint64_t id) const;
  // Runs one step; true if the routine has finished.
  bool Resume(Entry& entry);
  bool WaitIsOver(const Entry& entry) const;
  void TickSteps();
  void Collect();

  void ReportError(const Entry& entry, const std::exception_ptr& error) const;

  const Time* time_;
  OwnerDescriber describeOwner_;
  std::vector<Entry> entries_;
  std::vector<Entry> deadScratch_;  // Collect's working list, kept for its capacity
  std::uint64_t nextId_ = 1;
  int resumeDepth_ = 0;
  // Some entry was marked ended since the last Collect.
  bool deadWaiting_ = false;
};

}  // namespace fc
