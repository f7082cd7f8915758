#pragma once
// The timeline behind a Sequence handle. Internal to the tweening library.
//
// Children sit on the timeline at their start times, sorted by start (ties
// keep the order in which they were added). Moving the playhead forward
// moves the children forward in that order, so a later child wins when two
// touch the same value; moving it backward (a yo-yo cycle) goes in reverse.
// Each forward cycle begins with the children rewound, so callbacks fire
// once per forward pass.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween_core.h"
#include "platform/tween/tween_storage.h"

namespace fc::tween_detail {

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() : TweenCore(Ease::Linear) {}

  // End of the last child, interval or callback.
  double Duration() const override;
  bool Contains(const TweenCore& other) const override;

  // Building. Bad additions are logged and leave the sequence unchanged;
  // additions to a killed sequence are ignored.
  void Append(const std::shared_ptr<TweenCore>& child);
  void Insert(float atTime, const std::shared_ptr<TweenCore>& child);
  void Join(const std::shared_ptr<TweenCore>& child);
  void AppendInterval(float seconds);
  void AppendCallback(std::function<void()> callback);
  void InsertCallback(float atTime, std::function<void()> callback);

 private:
  struct Child {
    double start = 0.0;
    std::shared_ptr<TweenCore> core;
  };

  bool CanBuild() const;
  bool CanAdd(const std::shared_ptr<TweenCore>& child) const;
  void Place(double start, const std::shared_ptr<TweenCore>& child);

  void Render(int cycle, double progress) override;
  void RenderRewind() override;
  void KillChildren() override;
  void AbandonChildren() override;
  void MoveTimeline(double to);

  std::vector<Child, PooledAllocator<Child>> children_;
  double intervalEnd_ = 0.0;
  double lastPlaced_ = 0.0;  // where Join puts the next child
  double timeline_ = 0.0;
  int renderedCycle_ = 0;
};

}  // namespace fc::tween_detail
