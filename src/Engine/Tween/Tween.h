#pragma once
// Handles to tweens. A Tween is a weak handle {manager, slot, generation}: once the tween is
// killed (finished with auto-kill, killed by hand or by target, or its linked object died)
// the handle reads as inactive and every operation on it does nothing. Copy handles freely,
// but do not use one after its manager (its application) is gone.
//
// Timing rules (all tweens, sequences and delayed calls):
// - A tween advances by the frame's scaled DeltaTime, or UnscaledDeltaTime after
//   SetUpdate(true). Its first update is the first TweenManager::Update after it was made;
//   a tween made by a tween callback starts on the next frame.
// - A tween of duration d completes on the first frame at whose end its elapsed time (summed
//   in double precision) reaches d, allowing 10 microseconds for float frame times: one
//   second at 60 frames of 1/60 s completes on frame 60; at 50 steps of 0.02 s on frame 50.
// - A loop that ends inside a frame hands the rest of the frame to the next loop, so at the
//   exact end of a Restart loop the next loop's start shows. Backward (yoyo) loops play the
//   eased curve in reverse.
// - On completion the value is set to exactly the end value (the start value after an even
//   number of yoyo loops). Callbacks then run: OnUpdate, OnStepComplete, OnComplete, and
//   OnKill once it is killed.
// - Callbacks may create, kill or control any tween, itself included; they must not replace
//   the callback that is running.

#include <cstdint>
#include <functional>
#include <memory>

#include "Engine/Object/ObjectTable.h"
#include "Engine/Tween/AnimationCurve.h"
#include "Engine/Tween/Ease.h"

namespace Engine {

class TweenManager;
namespace TweenInternal {
struct Node;
}

enum class LoopType : unsigned char {
  Restart,      // every loop runs from the start value to the end value
  Yoyo,         // loops alternate forward and backward
  Incremental,  // every loop continues from where the last one ended (sequences: Restart)
};

// What "kill the tweens of X" matches: any address (a transform, a view) or an object id.
struct TweenTarget {
  const void* Pointer = nullptr;
  ObjectId Object;

  TweenTarget() = default;
  TweenTarget(const void* pointer) : Pointer(pointer) {}  // NOLINT: any address is a target
  TweenTarget(ObjectId object) : Object(object) {}        // NOLINT
  bool IsNull() const { return Pointer == nullptr && Object.IsNull(); }
  friend bool operator==(const TweenTarget&, const TweenTarget&) = default;
};

class Tween {
 public:
  Tween() = default;

  // Alive: not yet killed. A completed tween with auto-kill off stays active.
  bool IsActive() const;
  // Active, not paused and not complete (waiting out its delay counts as playing).
  bool IsPlaying() const;
  bool IsComplete() const;
  // Part of a sequence: the sequence drives it, and Pause/Play/Goto/Kill on it do nothing.
  bool IsNested() const;
  // Seconds of one loop (a sequence: its whole timeline); 0 when inactive.
  float Duration() const;
  // Seconds played since the delay ended, over all loops.
  float Elapsed() const;
  float Delay() const;
  int Loops() const;
  int CompletedLoops() const;

  // Settings return the handle so they chain. Delay, loops, From and relative belong before
  // the tween starts; a tween's settings belong before it is added to a sequence.
  Tween SetEase(Ease ease) const;
  // overshootOrAmplitude: Back's overshoot or Elastic's amplitude; period: Elastic only.
  Tween SetEase(Ease ease, float overshootOrAmplitude, float period = 0) const;
  // The curve is read at the tween's progress; an empty curve means linear.
  Tween SetEase(std::shared_ptr<const AnimationCurve> curve) const;
  Tween SetEase(const AnimationCurve& curve) const;
  Tween SetDelay(float seconds) const;
  // count -1 loops for ever; 0 is taken as 1.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  // true: advance by real (unscaled) time.
  Tween SetUpdate(bool realTime) const;
  Tween SetTarget(TweenTarget target) const;
  // The tween is killed (without completing) once this object is destroyed.
  Tween SetLink(ObjectId object) const;
  // true (default): killed when it completes. false: stays, complete, until killed.
  Tween SetAutoKill(bool autoKill) const;
  // The end value is an offset from the start value (a rotation: applied after it).
  Tween SetRelative(bool relative = true) const;
  // Plays from the end value given at creation to the current value, which is set at once.
  Tween From() const;

  Tween OnStart(std::function<void()> callback) const;
  Tween OnUpdate(std::function<void()> callback) const;
  Tween OnStepComplete(std::function<void()> callback) const;
  Tween OnComplete(std::function<void()> callback) const;
  Tween OnKill(std::function<void()> callback) const;

  void Pause() const;
  void Play() const;
  // Back to the start (before the delay when includeDelay) and playing.
  void Restart(bool includeDelay = true) const;
  // Back to the start and paused.
  void Rewind(bool includeDelay = true) const;
  // Jumps to seconds after the delay (over all loops) without running callbacks, paused
  // unless andPlay. Reaching the end completes the tween.
  void Goto(float seconds, bool andPlay = false) const;
  // Jumps to the end (an endless tween: the end of its current loop) and runs the callbacks.
  void Complete() const;
  void Kill(bool complete = false) const;

  TweenManager* Manager() const { return manager; }
  friend bool operator==(const Tween&, const Tween&) = default;

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween(TweenManager* owner, std::uint32_t slot, std::uint32_t slotGeneration)
      : manager(owner), index(slot), generation(slotGeneration) {}
  // The live slot, or nullptr.
  TweenInternal::Node* Find() const;
  // The live slot when it is not nested, or nullptr.
  TweenInternal::Node* FindRoot() const;

  TweenManager* manager = nullptr;
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
};

// A timeline of tweens, callbacks and gaps, itself a tween (loops, callbacks, kill by
// target). Build it completely before it first updates; additions after that are ignored.
// Tweens added to it must not have started. Its own timeline is linear (SetEase is ignored).
// Callbacks placed on the timeline, and the callbacks of nested tweens, run only while the
// timeline moves forward; the backward half of a yoyo loop sets values only.
// A nested tween keeps its ease, delay, loops (endless counts as one) and callbacks; its
// target, link, real-time flag and auto-kill are the sequence's, and it dies with the
// sequence without running its OnKill.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence Append(Tween tween) const;
  // At the start of the last thing added (tween, callback or interval).
  Sequence Join(Tween tween) const;
  // At the given second of the timeline.
  Sequence Insert(float at, Tween tween) const;
  // At the start, moving everything else later.
  Sequence Prepend(Tween tween) const;
  Sequence AppendInterval(float seconds) const;
  Sequence PrependInterval(float seconds) const;
  Sequence AppendCallback(std::function<void()> callback) const;
  Sequence InsertCallback(float at, std::function<void()> callback) const;

 private:
  friend class TweenManager;
  Sequence(TweenManager* owner, std::uint32_t slot, std::uint32_t slotGeneration)
      : Tween(owner, slot, slotGeneration) {}
  // The sequence's slot while it can still take additions, or nullptr.
  TweenInternal::Node* Editable() const;
  Sequence Add(double at, std::uint32_t child, bool prepend) const;
};

}  // namespace Engine
