/*
 * Turns calls on a handle into reads and writes of the slot it names. Calls look the slot up again
 * through the manager, so on a dead handle queries give zero or false and setters change nothing.
 * Settings go straight into the node, while jumps, completion and killing are passed to the
 * manager by slot index. Delay, loop count and playback control accept only a root, because a
 * nested tween's time belongs to its sequence. Sequence builders check that the timeline can still
 * change, then have the manager link the child in.
 */
#include "Engine/Tween/Tween.h"

#include <cmath>

#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/TweenNode.h"

namespace Engine {

using TweenInternal::Node;
using TweenInternal::None;
using TweenInternal::SequenceTrack;

namespace {

// NaN, infinite and negative times become 0, so one bad argument cannot spoil the sums of a whole
// timeline.
double Seconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

}  // namespace

Node* Tween::Find() const { return manager != nullptr ? manager->Resolve(*this) : nullptr; }

Node* Tween::FindRoot() const { return manager != nullptr ? manager->ResolveRoot(*this) : nullptr; }

bool Tween::IsActive() const { return Find() != nullptr; }

bool Tween::IsPlaying() const {
  const Node* node = Find();
  // Finishing leaves Playing set, so Complete has to be tested as well.
  return node != nullptr && node->Playing && !node->Complete;
}

bool Tween::IsComplete() const {
  const Node* node = Find();
  return node != nullptr && node->Complete;
}

bool Tween::IsNested() const {
  const Node* node = Find();
  return node != nullptr && node->Parent != None;
}

float Tween::Duration() const {
  const Node* node = Find();
  return node != nullptr ? static_cast<float>(node->LoopDuration()) : 0.0f;
}

float Tween::Elapsed() const {
  const Node* node = Find();
  if (node == nullptr) return 0;
  // With loops of 2 s, three of them done and 0.5 s into the next, this gives 6.5. A finished
  // tween has LoopTime 0 and its last loop counted, so the total stays whole.
  return static_cast<float>(node->CompletedLoops * node->LoopDuration() + node->LoopTime);
}

float Tween::Delay() const {
  const Node* node = Find();
  return node != nullptr ? static_cast<float>(node->Delay) : 0.0f;
}

int Tween::Loops() const {
  const Node* node = Find();
  return node != nullptr ? node->Loops : 0;
}

int Tween::CompletedLoops() const {
  const Node* node = Find();
  return node != nullptr ? node->CompletedLoops : 0;
}

Tween Tween::SetEase(Ease ease) const {
  if (Node* node = Find()) {
    node->EaseType = ease;
    // Eased prefers a curve to EaseType, so an old curve left here would hide the new ease.
    node->Curve.reset();
  }
  return *this;
}

Tween Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
  if (Node* node = Find()) {
    node->EaseType = ease;
    node->Curve.reset();
    switch (ease) {
      case Ease::InBack:
      case Ease::OutBack:
      case Ease::InOutBack: node->EaseSettings.Overshoot = overshootOrAmplitude; break;
      case Ease::InElastic:
      case Ease::OutElastic:
      case Ease::InOutElastic:
        node->EaseSettings.Amplitude = overshootOrAmplitude;
        node->EaseSettings.Period = period;
        break;
      default: break;
    }
  }
  return *this;
}

Tween Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) const {
  // EaseType is left alone, so passing a null curve brings back the ease set before.
  if (Node* node = Find()) node->Curve = std::move(curve);
  return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) const {
  if (Node* node = Find()) node->Curve = std::make_shared<const AnimationCurve>(curve);
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  Node* node = FindRoot();
  // The delay may still change while it is being waited out. With 2 s waited, cutting it from 3 to
  // 1 ends it on the next update, and the surplus second is played.
  if (node != nullptr && !node->Started && !node->DelayDone) node->Delay = Seconds(seconds);
  return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
  // Roots only: InsertChild has already worked out a nested tween's span from its loop count.
  if (Node* node = FindRoot()) {
    node->Loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    node->Looping = type;
  }
  return *this;
}

Tween Tween::SetUpdate(bool realTime) const {
  // On a nested tween this is stored but has no effect, since AdvanceChildren hands down the
  // sequence's own time.
  if (Node* node = Find()) node->RealTime = realTime;
  return *this;
}

Tween Tween::SetTarget(TweenTarget target) const {
  if (Node* node = Find()) node->Target = target;
  return *this;
}

Tween Tween::SetLink(ObjectId object) const {
  if (Node* node = Find()) node->Link = object;
  return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
  if (Node* node = Find()) node->AutoKill = autoKill;
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  Node* node = Find();
  // A start given at creation or by From settles both ends, and after the start Capture has
  // already turned the offset into a real end value.
  if (node != nullptr && !node->Started && !node->StartFixed) node->Relative = relative;
  return *this;
}

Tween Tween::From() const {
  Node* node = Find();
  if (node == nullptr || node->Started || node->StartFixed) return *this;
  std::visit(
      [node](auto& track) {
        // Only tracks with a Start field can swap ends; for the others From changes nothing.
        if constexpr (requires { track.Start; }) {
          if (!track.Get) return;
          const auto current = track.Get();
          // With a current value of 2 and an end of 5 the tween runs from 5 to 2; if relative,
          // from 7 to 2.
          const auto from = node->Relative ? TweenInternal::Offset(current, track.End) : track.End;
          track.Start = from;
          track.End = current;
          // Keeps Capture from reading the getter again, which would replace Start with whatever
          // the target holds by then. Relative is cleared so that End is not offset a second time.
          node->StartFixed = true;
          node->Relative = false;
          if (track.Set) track.Set(from);
        }
      },
      node->Value);
  return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
  if (Node* node = Find()) node->OnStart = std::move(callback);
  return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
  if (Node* node = Find()) node->OnUpdate = std::move(callback);
  return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
  if (Node* node = Find()) node->OnStepComplete = std::move(callback);
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (Node* node = Find()) node->OnComplete = std::move(callback);
  return *this;
}

Tween Tween::OnKill(std::function<void()> callback) const {
  if (Node* node = Find()) node->OnKill = std::move(callback);
  return *this;
}

void Tween::Pause() const {
  if (Node* node = FindRoot()) node->Playing = false;
}

void Tween::Play() const {
  // A completed tween stays complete: Update skips it whatever this flag says, and only moving it
  // back, as Restart does, makes it run again.
  if (Node* node = FindRoot()) node->Playing = true;
}

void Tween::Restart(bool includeDelay) const {
  // The manager works on a bare index, so the handle must be checked first; the slot may by now
  // hold another tween.
  if (FindRoot() != nullptr) manager->Restart(index, includeDelay, true);
}

void Tween::Rewind(bool includeDelay) const {
  if (FindRoot() != nullptr) manager->Restart(index, includeDelay, false);
}

void Tween::Goto(float seconds, bool andPlay) const {
  if (FindRoot() != nullptr) manager->Goto(index, std::isfinite(seconds) ? seconds : 0.0, andPlay);
}

void Tween::Complete() const {
  if (FindRoot() != nullptr) manager->CompleteNode(index);
}

void Tween::Kill(bool complete) const {
  if (FindRoot() == nullptr) return;
  // Completing may already kill the tween through auto-kill. KillNode then returns at once, and
  // the slot cannot have been reused, as killed slots are freed only at the end of an Update.
  if (complete) manager->CompleteNode(index);
  manager->KillNode(index, true);
}

// A sequence that is itself nested gives null too, because its span was fixed when it was added to
// its parent.
Node* Sequence::Editable() const {
  Node* node = FindRoot();
  if (node == nullptr || node->Started || node->DelayDone) return nullptr;
  return std::holds_alternative<SequenceTrack>(node->Value) ? node : nullptr;
}

Sequence Sequence::Add(double at, std::uint32_t child, bool prepend) const {
  // Relies on the caller having passed Editable: neither the manager pointer nor the generation is
  // checked here.
  manager->InsertChild(index, at, child, prepend);
  return *this;
}

Sequence Sequence::Append(Tween tween) const {
  const Node* node = Editable();
  const Node* child = tween.FindRoot();
  // FindRoot gives null for a tween that already has a parent, so none can be linked twice. The
  // manager must match because an index means nothing in another manager's slots.
  if (node == nullptr || child == nullptr || child == node || child->Started || tween.manager != manager) return *this;
  return Add(std::get<SequenceTrack>(node->Value).Length, tween.index, false);
}

Sequence Sequence::Join(Tween tween) const {
  const Node* node = Editable();
  const Node* child = tween.FindRoot();
  if (node == nullptr || child == nullptr || child == node || child->Started || tween.manager != manager) return *this;
  // InsertChild records the same start again, so several Joins in a row all line up with the one
  // Append before them.
  return Add(std::get<SequenceTrack>(node->Value).LastAddedAt, tween.index, false);
}

Sequence Sequence::Insert(float at, Tween tween) const {
  const Node* node = Editable();
  const Node* child = tween.FindRoot();
  if (node == nullptr || child == nullptr || child == node || child->Started || tween.manager != manager) return *this;
  return Add(Seconds(at), tween.index, false);
}

Sequence Sequence::Prepend(Tween tween) const {
  const Node* node = Editable();
  const Node* child = tween.FindRoot();
  if (node == nullptr || child == nullptr || child == node || child->Started || tween.manager != manager) return *this;
  return Add(0, tween.index, true);
}

Sequence Sequence::AppendInterval(float seconds) const {
  if (Node* node = Editable()) {
    auto& sequence = std::get<SequenceTrack>(node->Value);
    // Must be read before Length grows. With a length of 2 and a gap of 1, a following Join starts
    // at 2, beside the gap, and a following Append at 3.
    sequence.LastAddedAt = sequence.Length;
    sequence.Length += Seconds(seconds);
  }
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  if (Node* node = Editable()) {
    auto& sequence = std::get<SequenceTrack>(node->Value);
    const double gap = Seconds(seconds);
    // Moving every child by the same amount keeps the list sorted by start.
    for (std::uint32_t c = sequence.FirstChild; c != None; c = manager->At(c).Next) manager->At(c).StartInParent += gap;
    sequence.Length += gap;
    sequence.LastAddedAt = 0;
  }
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  const Node* node = Editable();
  if (node == nullptr) return *this;
  const double at = std::get<SequenceTrack>(node->Value).Length;
  return Add(at, manager->CreateCallbackNode(std::move(callback)), false);
}

Sequence Sequence::InsertCallback(float at, std::function<void()> callback) const {
  // Checked before the callback node is made; a node that no sequence takes in would keep its slot
  // for good.
  if (Editable() == nullptr) return *this;
  return Add(Seconds(at), manager->CreateCallbackNode(std::move(callback)), false);
}

}  // namespace Engine
