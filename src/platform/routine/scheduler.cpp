#include "platform/routine/scheduler.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace fc {

namespace {
// Clock sums of many small frame times land a hair off exact deadlines; a
// wait is over when its deadline is reached within this margin.
constexpr double kDeadlineSlack = 1e-6;

// Entries are appended with rising ids and Collect keeps their order, so a
// list of them is sorted by id.
template <typename Entries>
auto FindById(Entries& entries, std::uint64_t id) -> decltype(entries.data()) {
  const auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const auto& e, std::uint64_t wanted) { return e.id < wanted; });
  return it != entries.end() && it->id == id ? &*it : nullptr;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    if (e.coroutine) e.coroutine.destroy();
  }
}

RoutineHandle RoutineScheduler::Run(Routine routine, const void* owner) {
  if (routine.empty()) return {};
  Routine::Handle h = routine.Release();
  h.promise().scheduler = this;
  const std::uint64_t id = nextId_++;
  entries_.push_back(Entry{id, owner, h});
  // The first step runs now. It may start further routines and move the
  // vector, but nothing is removed while a step runs, so the entry keeps its
  // index.
  const size_t index = entries_.size() - 1;
  Entry copy = entries_.back();
  const bool finished = Resume(copy);
  Entry& entry = entries_[index];
  entry.killed = entry.killed || copy.killed || finished;
  if (entry.killed) deadWaiting_ = true;
  if (resumeDepth_ == 0) Collect();
  return RoutineHandle{id};
}

bool RoutineScheduler::Resume(Entry& entry) {
  ++resumeDepth_;
  entry.coroutine.promise().wait = {};
  entry.coroutine.resume();
  --resumeDepth_;
  if (auto error = entry.coroutine.promise().error) {
    entry.coroutine.promise().error = nullptr;
    ReportError(entry, error);
    return true;  // the coroutine has run to its end
  }
  return entry.coroutine.done();
}

void RoutineScheduler::ReportError(const Entry& entry, const std::exception_ptr& error) const {
  std::string what;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "an exception that is not a std::exception";
  }
  std::string owner = "a scheduled routine";
  if (entry.owner != nullptr) {
    owner = describeOwner_ ? describeOwner_(entry.owner) : std::string();
    if (owner.empty()) owner = "a routine owned by " + fmt::format("{}", entry.owner);
  }
  LogError(owner + " stopped on an error: " + OneLineText(what));
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) { return FindById(entries_, id); }

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const { return FindById(entries_, id); }

void RoutineScheduler::Kill(RoutineHandle handle) {
  if (!handle.valid()) return;
  Entry* entry = Find(handle.id);
  if (entry == nullptr || entry->killed) return;
  entry->killed = true;
  deadWaiting_ = true;
  if (resumeDepth_ == 0) Collect();
}

void RoutineScheduler::KillAllOwnedBy(const void* owner) {
  if (owner == nullptr) return;
  for (Entry& e : entries_) {
    if (e.owner == owner && !e.killed) {
      e.killed = true;
      deadWaiting_ = true;
    }
  }
  if (resumeDepth_ == 0) Collect();
}

void RoutineScheduler::KillAll() {
  for (Entry& e : entries_) e.killed = true;
  deadWaiting_ = !entries_.empty();
  if (resumeDepth_ == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle.valid()) return false;
  const Entry* entry = Find(handle.id);
  return entry != nullptr && !entry->killed;
}

size_t RoutineScheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.killed; }));
}

size_t RoutineScheduler::CountOwnedBy(const void* owner) const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.killed && e.owner == owner; }));
}

bool RoutineScheduler::WaitIsOver(const Entry& entry) const {
  const RoutineWait& w = entry.coroutine.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::NextFrame:
      return static_cast<double>(time_->frameCount()) > w.deadline;
    case RoutineWait::Kind::ScaledUntil:
      return time_->time() + kDeadlineSlack >= w.deadline;
    case RoutineWait::Kind::UnscaledUntil:
      return time_->unscaledTime() + kDeadlineSlack >= w.deadline;
    case RoutineWait::Kind::Until:
      return w.condition();
    case RoutineWait::Kind::While:
      return !w.condition();
  }
  return true;
}

void RoutineScheduler::Tick() {
  TickSteps();
  Collect();
}

void RoutineScheduler::TickSteps() {
  // Only routines that existed when the tick began take part in it.
  const std::uint64_t lastId = nextId_ - 1;
  // Conditions and steps may kill routines; removal waits for the end of the tick.
  ++resumeDepth_;
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  } guard{resumeDepth_};
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id > lastId) break;
    if (entries_[i].killed || !WaitIsOver(entries_[i])) continue;
    Entry copy = entries_[i];
    const bool finished = Resume(copy);
    // Resuming may have appended entries; the index of this one is stable
    // because nothing is removed while a tick runs.
    entries_[i].killed = entries_[i].killed || finished;
    if (entries_[i].killed) deadWaiting_ = true;
  }
}

void RoutineScheduler::Collect() {
  // A stable partition, live entries first and ended ones after them, both
  // in their order; done by hand through a kept scratch list because
  // std::stable_partition allocates a buffer on every call, and this runs
  // every frame and after every routine started outside a tick. With no
  // entry ended since the last pass there is nothing to move: starting or
  // killing one routine then costs no walk over all of them.
  if (!deadWaiting_) return;
  deadWaiting_ = false;
  deadScratch_.clear();
  size_t live = 0;
  for (const Entry& entry : entries_) {
    if (entry.killed)
      deadScratch_.push_back(entry);
    else
      entries_[live++] = entry;
  }
  if (deadScratch_.empty()) return;
  std::copy(deadScratch_.begin(), deadScratch_.end(), entries_.begin() + static_cast<std::ptrdiff_t>(live));
  const auto dead = entries_.begin() + static_cast<std::ptrdiff_t>(live);
  for (auto it = dead; it != entries_.end(); ++it) it->coroutine.destroy();
  entries_.erase(dead, entries_.end());
}

}  // namespace fc
