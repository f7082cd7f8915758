#pragma once
// The tweening library: values animated over time with easing curves,
// sequences of them, loops, callbacks and controls.
//
//   TweenManager& tweens = scene.tweens();
//   Tween fade = tweens.To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f)
//                    .SetEase(Ease::InOutSine)
//                    .OnComplete([&] { overlay.SetActive(false); });
//   fade.Pause();  fade.Play();  fade.Kill(/*complete=*/true);
//
//   Sequence pulse = tweens.NewSequence();
//   pulse.Append(tweens.To<Vec3>(getScale, setScale, Vec3{1.5f, 1.5f, 1.5f}, 0.5f).SetEase(Ease::Linear))
//        .SetLoops(-1, LoopType::Yoyo);
//
//   co_await WaitForTween(fade);  // in a stepped routine
//
// ease.h        the curves, and their names for scene data
// tween_handle.h  settings, callbacks, controls and queries of a tween
// sequence.h    timelines of tweens
// tween_manager.h  creation and the per-frame update
// tween_wait.h  waiting for a tween from a stepped routine

#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_wait.h"
