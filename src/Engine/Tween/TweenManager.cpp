/*
 * Owns the tween slots and moves them through time. Update walks the roots, Advance spends the
 * frame's seconds on delay and loops, Render writes the value or moves a sequence's children, and
 * Finish runs the closing callbacks. Jumps go through SetPosition instead, which sets the state
 * directly. Since setters and callbacks may control any tween, the playback code checks generation
 * and stamp after calling them, and a false result tells the caller to stop. Killing only marks a
 * slot; Sweep frees it after the update loop, so indices and node references stay usable until
 * then.
 */
#include "Engine/Tween/TweenManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "Engine/Time/Time.h"
#include "Engine/Tween/TweenNode.h"

namespace Engine {

using TweenInternal::CallbackTrack;
using TweenInternal::None;
using TweenInternal::SequenceTrack;
using TweenInternal::ShakeTrack;
using TweenInternal::ValueTrack;

namespace {

// Float frame times summed in double fall a few nanoseconds short of round durations (50
// steps of 0.02f make 0.99999998); a tween counts as done within this many seconds of its end.
constexpr double Tolerance = 1e-5;
constexpr std::uint32_t BlockSize = 128;
constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

double ClampedSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// The 32-bit finalizer of MurmurHash3. Each step can be undone, so different inputs always give
// different outputs.
std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// Uniform in [0, 1) from the top 24 bits.
float Unit(std::uint32_t bits) { return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f); }

// Turning points of a shake or punch: vibrato per second over the duration, at least minimum.
int PointsFor(float vibrato, double duration, int minimum) {
  if (!std::isfinite(vibrato) || vibrato <= 0) return 0;
  const double points = std::round(static_cast<double>(vibrato) * duration);
  // A vibrato of 10 over 0.5 s gives 5 points; 1 over 0.2 s rounds to 0 and is raised to the
  // minimum. Clamping comes before the cast because a huge double does not fit an int.
  return static_cast<int>(std::clamp(points, static_cast<double>(minimum), 1.0e6));
}

// Works from the seed and i alone, with nothing stored between calls, so a shake can be shown
// backward or after a jump and still pass through the same points. Points 0 and count + 1 are the
// rest position.
glm::vec3 TurningPoint(const ShakeTrack& shake, int i) {
  const int count = shake.Points;
  if (i <= 0 || i > count) return glm::vec3(0);
  // Falls in even steps: with 4 points the first gets 1 and the last 0.25.
  const float remaining = static_cast<float>(count + 1 - i) / static_cast<float>(count);
  if (shake.IsPunch) {
    if (i == 1) return shake.Strength;
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    // With elasticity 0.5 and 4 points, point 2 lies at -0.375 of the punch and point 3 at +0.25.
    return shake.Strength * (side * shake.Elasticity * remaining);
  }
  const std::uint32_t h1 = Mix(shake.Seed ^ Mix(static_cast<std::uint32_t>(i)));
  // A second hash, so that elevation does not follow azimuth.
  const std::uint32_t h2 = Mix(h1 + 0x9E3779B9u);
  // Each turn heads roughly back the way it came, straying by up to Randomness degrees.
  const double azimuth =
      (shake.FirstAngle + 180.0 * (i - 1) + shake.Randomness * (2.0 * Unit(h1) - 1.0)) * DegreesToRadians;
  // Strays by at most half of Randomness, so 90 allows 45 degrees up or down. At 0 the shake stays
  // on one line.
  const double elevation = 0.5 * shake.Randomness * (2.0 * Unit(h2) - 1.0) * DegreesToRadians;
  const glm::vec3 direction(static_cast<float>(std::cos(azimuth) * std::cos(elevation)),
                            static_cast<float>(std::sin(azimuth) * std::cos(elevation)),
                            static_cast<float>(std::sin(elevation)));
  // Strength scales each axis by itself, so a zero component keeps that axis still.
  return direction * shake.Strength * (shake.FadeOut ? remaining : 1.0f);
}

// Offset at eased progress e: straight lines through the turning points, from and back to 0.
glm::vec3 ShakeOffset(const ShakeTrack& shake, double e) {
  if (shake.Points <= 0) return glm::vec3(0);
  // The clamp holds back eases that overshoot. Three points make four segments, so e = 0.6 gives x
  // = 2.4: 0.4 of the way from point 2 to point 3.
  const double x = std::clamp(e, 0.0, 1.0) * (shake.Points + 1);
  // At e = 1 the floor would be Points + 1; held at Points, f becomes 1 and the path ends exactly
  // at rest.
  const int k = std::min(static_cast<int>(std::floor(x)), shake.Points);
  const auto f = static_cast<float>(x - k);
  const glm::vec3 a = TurningPoint(shake, k);
  const glm::vec3 b = TurningPoint(shake, k + 1);
  return a + (b - a) * f;
}

double Eased(const TweenInternal::Node& node, double u) {
  if (node.Curve && !node.Curve->Empty()) return node.Curve->Evaluate(static_cast<float>(u));
  return EvaluateEase(node.EaseType, u, node.EaseSettings);
}

// Counts how deep we are in user code; Update refuses to run while the count is above zero. Being
// a destructor, the decrement also happens when the callback throws.
struct CallbackScope {
  explicit CallbackScope(int& counter) : depth(counter) { ++depth; }
  ~CallbackScope() { --depth; }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;
  int& depth;
};

}  // namespace

// Nodes live in fixed heap blocks, so a Node reference held across a callback stays valid when
// that callback creates tweens and the block list grows.
struct TweenManager::Block {
  std::array<Node, BlockSize> Nodes;
};

// Keeps pointers to the clock and the object table, so both must outlive the manager. One block is
// made at once, which Allocate needs: doubling a capacity of zero would never yield a slot.
TweenManager::TweenManager(const Time& clock, const ObjectTable* objectTable, std::uint32_t seed)
    : time(&clock), objects(objectTable), randomState(seed) {
  Reserve(BlockSize);
}

// Defined here because destroying the blocks needs the full Block type. No OnKill runs.
TweenManager::~TweenManager() = default;

std::size_t TweenManager::Capacity() const { return blocks.size() * BlockSize; }

void TweenManager::Reserve(std::size_t count) {
  // Grows by whole blocks: asking for 300 slots gives 384.
  while (Capacity() < count) {
    const auto base = static_cast<std::uint32_t>(Capacity());
    blocks.push_back(std::make_unique<Block>());
    // Every slot may end up a root or free at once, so neither list ever grows later.
    freeSlots.reserve(Capacity());
    roots.reserve(Capacity());
    // Pushed from high to low so that pop_back hands out the lowest index first.
    for (std::uint32_t i = BlockSize; i-- > 0;) freeSlots.push_back(base + i);
  }
}

std::uint32_t TweenManager::Allocate() {
  if (freeSlots.empty()) Reserve(Capacity() * 2);
  const std::uint32_t index = freeSlots.back();
  freeSlots.pop_back();
  Node& node = At(index);
  // The other fields already hold their defaults, as Free resets a slot before listing it; only
  // the generation carries over.
  node.InUse = true;
  node.EaseType = defaultEase;
  return index;
}

TweenInternal::Node& TweenManager::At(std::uint32_t index) const {
  // Index 300 is slot 44 of block 2. There is no range check, so the index must come from Allocate
  // or have passed Resolve.
  return blocks[index / BlockSize]->Nodes[index % BlockSize];
}

TweenInternal::Node* TweenManager::Resolve(const Tween& handle) const {
  if (handle.manager != this || handle.index >= Capacity()) return nullptr;
  Node& node = At(handle.index);
  // KillNode raises the generation at once, so older handles fail that test. Killed is tested too,
  // since a handle made from a dying slot would carry the raised number.
  if (!node.InUse || node.Killed || node.Generation != handle.generation) return nullptr;
  return &node;
}

TweenInternal::Node* TweenManager::ResolveRoot(const Tween& handle) const {
  Node* node = Resolve(handle);
  return node != nullptr && node->Parent == None ? node : nullptr;
}

Tween TweenManager::HandleOf(std::uint32_t index) const {
  return Tween(const_cast<TweenManager*>(this), index, At(index).Generation);
}

void TweenManager::MakeRoot(std::uint32_t index) { roots.push_back(index); }

std::uint32_t TweenManager::NextRandom() {
  // The step is odd, so the state visits all 2^32 values before repeating. The same seed gives the
  // same run of shakes.
  randomState += 0x9E3779B9u;
  return Mix(randomState);
}

// Without a from value, Start stays open until Capture reads it when the tween starts, after any
// delay. With one, StartFixed keeps Capture from replacing it.
template <class T>
Tween TweenManager::CreateValue(TweenGetter<T> get, TweenSetter<T> set, const T* from, const T& to, float duration) {
  const std::uint32_t index = Allocate();
  Node& node = At(index);
  node.Duration = ClampedSeconds(duration);
  ValueTrack<T> track{std::move(get), std::move(set), {}, to};
  if (from != nullptr) {
    track.Start = *from;
    node.StartFixed = true;
  }
  node.Value = std::move(track);
  MakeRoot(index);
  return HandleOf(index);
}

// The template body is only visible here, so each value type used elsewhere needs its own
// instantiation.
template Tween TweenManager::CreateValue<float>(TweenGetter<float>, TweenSetter<float>, const float*, const float&,
                                                float);
template Tween TweenManager::CreateValue<double>(TweenGetter<double>, TweenSetter<double>, const double*,
                                                 const double&, float);
template Tween TweenManager::CreateValue<int>(TweenGetter<int>, TweenSetter<int>, const int*, const int&, float);
template Tween TweenManager::CreateValue<glm::vec2>(TweenGetter<glm::vec2>, TweenSetter<glm::vec2>,
                                                    const glm::vec2*, const glm::vec2&, float);
template Tween TweenManager::CreateValue<glm::vec3>(TweenGetter<glm::vec3>, TweenSetter<glm::vec3>,
                                                    const glm::vec3*, const glm::vec3&, float);
template Tween TweenManager::CreateValue<glm::vec4>(TweenGetter<glm::vec4>, TweenSetter<glm::vec4>,
                                                    const glm::vec4*, const glm::vec4&, float);
template Tween TweenManager::CreateValue<glm::quat>(TweenGetter<glm::quat>, TweenSetter<glm::quat>,
                                                    const glm::quat*, const glm::quat&, float);
template Tween TweenManager::CreateValue<Color>(TweenGetter<Color>, TweenSetter<Color>, const Color*, const Color&,
                                                float);

Tween TweenManager::Shake(TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, float duration,
                          const ShakeSettings& settings) {
  ShakeTrack shake;
  shake.Get = std::move(get);
  shake.Set = std::move(set);
  shake.Strength = settings.Strength;
  shake.Randomness = std::isfinite(settings.Randomness) ? std::clamp(settings.Randomness, 0.0f, 180.0f) : 0.0f;
  shake.FadeOut = settings.FadeOut;
  // Drawn once per shake, so every loop and every restart repeats the same path.
  shake.Seed = NextRandom();
  shake.FirstAngle = shake.Randomness > 0 ? 360.0f * Unit(Mix(shake.Seed)) : 0.0f;
  return StartShakeTrack(std::move(shake), duration, settings.Vibrato, 2);
}

Tween TweenManager::Punch(TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, glm::vec3 punch, float duration,
                          const PunchSettings& settings) {
  ShakeTrack shake;
  shake.Get = std::move(get);
  shake.Set = std::move(set);
  shake.Strength = punch;
  shake.Elasticity = std::isfinite(settings.Elasticity) ? std::clamp(settings.Elasticity, 0.0f, 1.0f) : 0.0f;
  shake.IsPunch = true;
  // One point is enough for a punch, as the first point is the full punch; a shake needs two to
  // swing both ways.
  return StartShakeTrack(std::move(shake), duration, settings.Vibrato, 1);
}

Tween TweenManager::StartShakeTrack(ShakeTrack shake, float duration, float vibrato, int minimumPoints) {
  const std::uint32_t index = Allocate();
  Node& node = At(index);
  node.Duration = ClampedSeconds(duration);
  // Evenly spaced turns read best; SetEase still reshapes them.
  node.EaseType = Ease::Linear;
  // Uses the clamped duration, and fixes the number of turns for the life of the tween.
  shake.Points = PointsFor(vibrato, node.Duration, minimumPoints);
  node.Value = std::move(shake);
  MakeRoot(index);
  return HandleOf(index);
}

Sequence TweenManager::CreateSequence() {
  const std::uint32_t index = Allocate();
  At(index).Value = SequenceTrack{};
  MakeRoot(index);
  return Sequence(this, index, At(index).Generation);
}

// The new slot is in no list yet. The caller must add it to a sequence or call MakeRoot, because
// Sweep finds slots only through the roots.
std::uint32_t TweenManager::CreateCallbackNode(std::function<void()> callback) {
  const std::uint32_t index = Allocate();
  At(index).Value = CallbackTrack{std::move(callback)};
  return index;
}

// The delay does all the waiting: once it is over, the empty loop ends in the same Advance and
// Finish runs the callback.
Tween TweenManager::DelayedCall(float delay, std::function<void()> callback) {
  const std::uint32_t index = CreateCallbackNode(std::move(callback));
  At(index).Delay = ClampedSeconds(delay);
  MakeRoot(index);
  return HandleOf(index);
}

void TweenManager::Update() { Update(time->DeltaTime(), time->UnscaledDeltaTime()); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // A callback that reaches back into Update must not advance everything a second time.
  if (updating || callbackDepth > 0) return;
  updating = true;
  // Tweens made during this update wait for the next one: they sit past the end.
  const std::size_t count = roots.size();
  // Reads roots by index, because a callback that creates a tween may make the vector move its
  // storage.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = roots[i];
    Node& node = At(index);
    // Entries can be stale until the next Sweep: killed, or moved into a sequence since.
    if (!node.InUse || node.Killed || node.Parent != None || !node.Playing || node.Complete) continue;
    if (!LinkAlive(node)) {
      KillNode(index, true);
      continue;
    }
    Advance(index, node.RealTime ? unscaledDeltaTime : deltaTime);
  }
  updating = false;
  // Must wait until the loop is over, as it shifts the entries of roots and frees slots.
  if (sweepNeeded) Sweep();
}

bool TweenManager::LinkAlive(const Node& node) const {
  // Without a link, or without an object table to look it up in, a tween counts as alive.
  return node.Link.IsNull() || objects == nullptr || objects->Get(node.Link) != nullptr;
}

// The generation shows a kill, the stamp a restart, jump or forced completion. Pausing changes
// neither, so a tween paused by its own callback still finishes the current frame.
bool TweenManager::Still(const Node& node, std::uint32_t generation, std::uint32_t stamp) const {
  return node.InUse && !node.Killed && node.Generation == generation && node.Stamp == stamp;
}

// Runs the callback in place and reports whether the caller may go on with the node. An empty
// callback counts as success.
bool TweenManager::Call(Node& node, std::function<void()>& callback) {
  if (!callback) return true;
  const std::uint32_t generation = node.Generation;
  const std::uint32_t stamp = node.Stamp;
  {
    CallbackScope scope(callbackDepth);
    callback();
  }
  return Still(node, generation, stamp);
}

// Raises the children's stamps too, so when a child's callback restarts the whole sequence, the
// child's own Advance further up the stack stops as well.
void TweenManager::Touch(std::uint32_t index) {
  Node& node = At(index);
  ++node.Stamp;
  if (const auto* sequence = std::get_if<SequenceTrack>(&node.Value)) {
    for (std::uint32_t child = sequence->FirstChild; child != None; child = At(child).Next) Touch(child);
  }
}

void TweenManager::Capture(Node& node) {
  std::visit(
      [&node](auto& track) {
        using Track = std::remove_cvref_t<decltype(track)>;
        if constexpr (std::is_same_v<Track, ShakeTrack>) {
          // A shake adds its offsets to this value and returns to it at the end.
          if (track.Get) track.Rest = track.Get();
        } else if constexpr (requires { track.Start; }) {
          if (!node.StartFixed && track.Get) track.Start = track.Get();
          // A start of 2 and an offset of 3 make the end 5. Clearing Relative keeps that sum from
          // being applied again.
          if (node.Relative) track.End = TweenInternal::Offset(track.Start, track.End);
          node.Relative = false;
        }
      },
      node.Value);
}

// Advances a tween by seconds, running its callbacks. False when the tween died or a callback
// took control of it, so the caller must stop touching it.
bool TweenManager::Advance(std::uint32_t index, double seconds) {
  Node& node = At(index);
  if (!node.InUse || node.Killed) return false;
  if (node.Complete) return true;
  double step = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  if (!node.DelayDone) {
    node.DelayElapsed += step;
    // Nothing is written during the delay, so the target keeps its own value until it is over.
    if (node.DelayElapsed + Tolerance < node.Delay) return true;
    // Time beyond the delay is played in the same frame: a delay of 1 with 1.25 s elapsed leaves a
    // step of 0.25.
    step = std::max(0.0, node.DelayElapsed - node.Delay);
    node.DelayElapsed = node.Delay;
    node.DelayDone = true;
  }
  if (!node.Started) {
    node.Started = true;
    // Started is never cleared by a rewind, so the values are captured once and a restart plays
    // from the same start.
    Capture(node);
    if (!Call(node, node.OnStart)) return false;
  }
  const double duration = node.LoopDuration();
  node.LoopTime += step;
  // Each pass either shows a point inside the loop and returns, or closes one loop. With a
  // duration of 1, a LoopTime of 1.25 shows the end, counts the loop and goes round again with
  // 0.25.
  for (;;) {
    if (node.LoopTime + Tolerance < duration) {
      if (!Render(index, node.LoopTime, true)) return false;
      return Call(node, node.OnUpdate);
    }
    // May be slightly negative when Tolerance ended the loop early, hence the max further down.
    const double overflow = node.LoopTime - duration;
    node.LoopTime = duration;
    // Drawn before the loop is counted, because Render takes the yoyo direction and the
    // incremental offset from CompletedLoops.
    if (!Render(index, duration, true)) return false;
    if (node.Loops >= 0 && node.CompletedLoops + 1 >= node.Loops) return Finish(index);
    ++node.CompletedLoops;
    node.LoopTime = 0;
    if (!Call(node, node.OnStepComplete)) return false;
    // Children must return to their starts before the next forward pass. A yoyo leaves them at the
    // end, where its backward pass begins.
    if (std::holds_alternative<SequenceTrack>(node.Value) && node.Looping != LoopType::Yoyo) {
      if (!PositionChildren(index, 0)) return false;
    }
    node.LoopTime = std::max(0.0, overflow);
    if (duration <= Tolerance && node.Loops < 0) {
      // Endless loops of (next to) no length: one per update, or this would never return.
      node.LoopTime = 0;
      if (!Render(index, 0, true)) return false;
      return Call(node, node.OnUpdate);
    }
  }
}

bool TweenManager::Finish(std::uint32_t index) {
  Node& node = At(index);
  ++node.CompletedLoops;
  node.LoopTime = 0;
  // Set before the callbacks so that they see a finished tween; a Restart from one of them clears
  // it again and ends this call through the stamp.
  node.Complete = true;
  if (!Call(node, node.OnUpdate)) return false;
  if (auto* callback = std::get_if<CallbackTrack>(&node.Value)) {
    if (!Call(node, callback->Call)) return false;
  }
  if (!Call(node, node.OnStepComplete)) return false;
  if (!Call(node, node.OnComplete)) return false;
  // A nested tween stays, since its sequence may loop or rewind it; it is freed together with the
  // sequence.
  if (node.Parent == None && node.AutoKill) {
    KillNode(index, true);
    return false;
  }
  return true;
}

// Shows the tween at loopTime in its current loop: the value for value tweens, the children
// for sequences. A negative loopTime is the very start (a tween of no length shows its end at
// any other time). runCallbacks lets a sequence moving forward run its children's callbacks.
bool TweenManager::Render(std::uint32_t index, double loopTime, bool runCallbacks) {
  Node& node = At(index);
  const double duration = node.LoopDuration();
  // The first pass has CompletedLoops 0 and runs forward, the second has 1 and runs backward.
  const bool backward = node.Looping == LoopType::Yoyo && node.CompletedLoops % 2 == 1;
  if (auto* sequence = std::get_if<SequenceTrack>(&node.Value)) {
    double timeline = std::clamp(loopTime, 0.0, duration);
    if (backward) timeline = duration - timeline;
    // Callbacks may run only when moving on from the point already reached. A step back sets
    // positions silently.
    if (runCallbacks && !backward && timeline >= sequence->Timeline) return AdvanceChildren(index, timeline);
    return PositionChildren(index, timeline);
  }
  // Testing for the end first means a duration of 0 gives 1 without dividing, while a negative
  // loopTime still gives 0.
  double u = loopTime >= duration ? 1.0 : (loopTime <= 0 ? 0.0 : loopTime / duration);
  if (backward) u = 1 - u;
  const std::uint32_t generation = node.Generation;
  const std::uint32_t stamp = node.Stamp;
  const bool wrote = std::visit(
      [&](auto& track) -> bool {
        using Track = std::remove_cvref_t<decltype(track)>;
        if constexpr (std::is_same_v<Track, ShakeTrack>) {
          if (!track.Set) return false;
          // At both ends the rest value is written as it is, whatever the ease returns there.
          const glm::vec3 value = u <= 0 || u >= 1 ? track.Rest : track.Rest + ShakeOffset(track, Eased(node, u));
          CallbackScope scope(callbackDepth);
          track.Set(value);
          return true;
        } else if constexpr (requires { track.Start; }) {
          if (!track.Set) return false;
          const double e = Eased(node, u);
          using Value = decltype(track.Start);
          Value value;
          if (node.Looping == LoopType::Incremental && node.CompletedLoops > 0) {
            // Running from 0 to 10 with two loops done and e = 0.5, the progress is 2.5 and the
            // value 25.
            value = TweenInternal::Interpolate(track.Start, track.End, node.CompletedLoops + e);
          } else if (e == 1) {
            // Taken directly, so the end value carries no rounding from the interpolation.
            value = track.End;
          } else if (e == 0) {
            value = track.Start;
          } else {
            value = TweenInternal::Interpolate(track.Start, track.End, e);
          }
          CallbackScope scope(callbackDepth);
          track.Set(value);
          return true;
        } else {
          return false;
        }
      },
      node.Value);
  // The setter is user code and may have killed or moved this tween; when nothing was written
  // there is nothing to check.
  return !wrote || Still(node, generation, stamp);
}

// Moves a sequence's children forward to timeline, stopping at every child's start and end on
// the way so that callbacks and completions run in time order even across a long frame.
bool TweenManager::AdvanceChildren(std::uint32_t index, double timeline) {
  Node& node = At(index);
  auto& sequence = std::get<SequenceTrack>(node.Value);
  const std::uint32_t generation = node.Generation;
  const std::uint32_t stamp = node.Stamp;
  double from = sequence.Timeline;
  for (;;) {
    double to = timeline;
    for (std::uint32_t c = sequence.FirstChild; c != None; c = At(c).Next) {
      const Node& child = At(c);
      const double start = child.StartInParent;
      const double end = start + child.SpanInParent;
      // Picks the nearest start or end ahead. From 0 to 3 with children on 0 to 1 and 1 to 2, the
      // stops are 1, 2 and 3. The strict comparisons leave out the current point, so each pass
      // moves on.
      if (start > from && start < to) to = start;
      if (end > from && end < to) to = end;
    }
    for (std::uint32_t c = sequence.FirstChild; c != None; c = At(c).Next) {
      Node& child = At(c);
      // Sorted by start: none of the rest has begun. A start a rounding error away counts as
      // reached, as ends do.
      if (child.StartInParent > to + Tolerance) break;
      // A finished child is not drawn again, so it cannot overwrite a later tween of the same
      // value.
      if (child.Complete) continue;
      const double local = std::clamp(to - child.StartInParent, 0.0, child.SpanInParent);
      // The child gets only the time it is behind. Its result is ignored, as a child that stopped
      // matters here only if the sequence itself was killed or moved, which is tested next.
      Advance(c, std::max(0.0, local - child.Position()));
      if (!Still(node, generation, stamp)) return false;
    }
    sequence.Timeline = from = to;
    if (from >= timeline) return true;
  }
}

// Puts a sequence's children where they are at timeline, without callbacks. Children that have
// not begun are set first, latest first, so that of several tweens of one value the earliest
// shows its start; then the others in order, so the latest begun wins.
bool TweenManager::PositionChildren(std::uint32_t index, double timeline) {
  Node& node = At(index);
  auto& sequence = std::get<SequenceTrack>(node.Value);
  const std::uint32_t generation = node.Generation;
  const std::uint32_t stamp = node.Stamp;
  // Goes backward through the list, so the earliest child writes last and its start value is the
  // one that shows.
  for (std::uint32_t c = sequence.LastChild; c != None; c = At(c).Previous) {
    if (At(c).StartInParent <= timeline) continue;
    SetPosition(c, 0);
    if (!Still(node, generation, stamp)) return false;
  }
  for (std::uint32_t c = sequence.FirstChild; c != None; c = At(c).Next) {
    if (At(c).StartInParent > timeline) break;
    SetPosition(c, timeline - At(c).StartInParent);
    if (!Still(node, generation, stamp)) return false;
  }
  sequence.Timeline = timeline;
  return true;
}

// Puts a tween at position (seconds from its very start, delay included) without callbacks.
bool TweenManager::SetPosition(std::uint32_t index, double position) {
  Node& node = At(index);
  const double duration = node.LoopDuration();
  position = std::max(0.0, position);
  // Cleared first, because a jump may bring a finished tween back to life.
  node.Complete = false;
  const double rest = position - node.Delay;
  // A tween exactly at its start only shows it once it has started before; one that never
  // ran keeps its target untouched.
  const bool beforeStart = rest < 0 || (rest <= 0 && !node.Started) || (rest <= 0 && duration <= 0);
  if (beforeStart) {
    node.DelayElapsed = std::min(position, node.Delay);
    node.DelayDone = false;
    node.CompletedLoops = 0;
    node.LoopTime = 0;
    // The -1 makes Render show the start even for a tween of no length. One that has not started
    // writes nothing and counts as success.
    return !node.Started || Render(index, -1, false);
  }
  node.DelayElapsed = node.Delay;
  node.DelayDone = true;
  if (!node.Started) {
    node.Started = true;
    // A jump past the start captures the values too, but OnStart does not run.
    Capture(node);
  }
  // With no length every loop is already over: infinity sends a counted tween to its end, while an
  // endless one is caught further down. For loops of 2 s, a rest of 5 gives 2 loops done and 1 s
  // into the third.
  const double loops = duration > 0 ? std::floor(rest / duration) : std::numeric_limits<double>::infinity();
  if (node.Loops >= 0 && loops >= node.Loops) {
    // Drawn as the last loop so that direction and offset are right (two yoyo loops end on the
    // start value), and only then marked as finished.
    node.CompletedLoops = node.Loops - 1;
    node.LoopTime = duration;
    if (!Render(index, duration, false)) return false;
    node.CompletedLoops = node.Loops;
    node.LoopTime = 0;
    node.Complete = true;
    return true;
  }
  if (duration <= 0) {
    node.CompletedLoops = 0;
    node.LoopTime = 0;
    return Render(index, 0, false);
  }
  // Keeps a far jump of an endless tween within int, with room left for further loops to be
  // counted.
  const double completed = std::min(loops, static_cast<double>(std::numeric_limits<int>::max() / 2));
  node.CompletedLoops = static_cast<int>(completed);
  node.LoopTime = std::max(0.0, rest - completed * duration);
  return Render(index, node.LoopTime, false);
}

void TweenManager::CompleteNode(std::uint32_t index) {
  Node& node = At(index);
  if (node.Complete) return;
  if (!LinkAlive(node)) {
    KillNode(index, true);
    return;
  }
  // Any Advance of this tween still on the stack must stop, or it would go on with the old times
  // after this returns.
  Touch(index);
  // An endless tween ends with its current loop.
  if (node.Loops < 0) node.Loops = node.CompletedLoops + 1;
  const double end = node.Delay + node.Loops * node.LoopDuration();
  // The extra second makes sure rounding cannot leave the tween short; Finish drops what is left
  // over. With a delay of 1 and two loops of 3 s, a tween at 2.5 advances by 4.5 + 1.
  Advance(index, end - node.Position() + 1.0);
}

void TweenManager::KillNode(std::uint32_t index, bool runOnKill) {
  Node& node = At(index);
  if (!node.InUse || node.Killed) return;
  // Set before anything else, so a second kill from within OnKill returns at once.
  node.Killed = true;
  node.Playing = false;
  // On wrapping round, 0 is skipped, the number a default-built handle carries.
  if (++node.Generation == 0) node.Generation = 1;
  if (const auto* sequence = std::get_if<SequenceTrack>(&node.Value)) {
    // Children die silently; only the sequence's own OnKill may run.
    for (std::uint32_t child = sequence->FirstChild; child != None; child = At(child).Next) KillNode(child, false);
  }
  sweepNeeded = true;
  if (runOnKill && node.OnKill) {
    CallbackScope scope(callbackDepth);
    node.OnKill();
  }
}

void TweenManager::Restart(std::uint32_t index, bool includeDelay, bool play) {
  Node& node = At(index);
  if (!LinkAlive(node)) {
    KillNode(index, true);
    return;
  }
  Touch(index);
  // Without the delay the position is its end, so a tween that never ran starts on its next
  // update. Playing is set only if no setter took the tween over meanwhile.
  if (!SetPosition(index, includeDelay ? 0 : node.Delay)) return;
  node.Playing = play;
}

void TweenManager::Goto(std::uint32_t index, double seconds, bool play) {
  Node& node = At(index);
  if (!LinkAlive(node)) {
    KillNode(index, true);
    return;
  }
  Touch(index);
  const double end = node.Delay + node.Loops * node.LoopDuration();
  double position = node.Delay + std::max(0.0, seconds);
  // For an endless tween the computed end means nothing, so the loop count is tested first.
  const bool atEnd = node.Loops >= 0 && position + Tolerance >= end;
  if (atEnd) position = end;
  if (!SetPosition(index, position)) return;
  node.Playing = play;
  if (!atEnd) return;
  // Set by hand because SetPosition may stop a rounding error short of the last loop, and treats
  // the end of a tween with no length as its start.
  node.Complete = true;
  node.CompletedLoops = node.Loops;
  node.LoopTime = 0;
  if (!Call(node, node.OnComplete)) return;
  if (node.AutoKill) KillNode(index, true);
}

void TweenManager::Free(std::uint32_t index) {
  Node& node = At(index);
  if (const auto* sequence = std::get_if<SequenceTrack>(&node.Value)) {
    for (std::uint32_t child = sequence->FirstChild; child != None;) {
      // Read before freeing, as Free wipes the child's links.
      const std::uint32_t next = At(child).Next;
      Free(child);
      child = next;
    }
  }
  // The raised generation must survive the reset, or old handles could match the slot's next
  // tween.
  const std::uint32_t generation = node.Generation;
  node = Node{};
  node.Generation = generation;
  freeSlots.push_back(index);
}

void TweenManager::Sweep() {
  // Cleared first, so a kill made while callbacks and their captured objects are destroyed asks
  // for another sweep.
  sweepNeeded = false;
  std::size_t kept = 0;
  for (const std::uint32_t index : roots) {
    Node& node = At(index);
    // Entries of slots freed with their sequence, or of tweens since moved into one.
    if (!node.InUse || node.Parent != None) continue;
    if (node.Killed) {
      Free(index);
      continue;
    }
    // Packs the list in place, in order; kept never passes the entry being read.
    roots[kept++] = index;
  }
  roots.resize(kept);
}

bool TweenManager::InsertChild(std::uint32_t sequenceIndex, double at, std::uint32_t childIndex, bool prepend) {
  Node& owner = At(sequenceIndex);
  Node& child = At(childIndex);
  auto& sequence = std::get<SequenceTrack>(owner.Value);
  if (child.Loops < 0) child.Loops = 1;
  // A delay of 0.5 and two loops of 1 s give 2.5. The span is fixed here, so later changes to the
  // child do not move its end.
  const double span = child.Delay + child.Loops * child.LoopDuration();
  if (prepend) {
    // Everything already there moves later by the new child's span, and the child then goes in at
    // 0.
    for (std::uint32_t c = sequence.FirstChild; c != None; c = At(c).Next) At(c).StartInParent += span;
    sequence.Length += span;
    at = 0;
  }
  at = std::max(0.0, at);
  child.Parent = sequenceIndex;
  child.StartInParent = at;
  child.SpanInParent = span;
  // Pause and Play cannot reach a nested tween, so a pause set before it was added is lifted here.
  child.Playing = true;
  // Kept sorted by start; equal starts keep the order they were added in.
  std::uint32_t before = sequence.LastChild;
  while (before != None && At(before).StartInParent > at) before = At(before).Previous;
  child.Previous = before;
  child.Next = before == None ? sequence.FirstChild : At(before).Next;
  if (child.Previous != None) {
    At(child.Previous).Next = childIndex;
  } else {
    sequence.FirstChild = childIndex;
  }
  if (child.Next != None) {
    At(child.Next).Previous = childIndex;
  } else {
    sequence.LastChild = childIndex;
  }
  // A child that ends inside the timeline leaves the length alone; one past the end stretches it,
  // gap included.
  sequence.Length = std::max(sequence.Length, at + span);
  sequence.LastAddedAt = at;
  // The child still has an entry in roots if it was made as a root, and the next Sweep drops it.
  sweepNeeded = true;
  return true;
}

template <class Action>
int TweenManager::ForEachRootOf(TweenTarget target, Action action) {
  // Otherwise an empty target would match every tween that never had one set.
  if (target.IsNull()) return 0;
  int count = 0;
  // By index over the count at the start: completing a tween may run callbacks that add more.
  const std::size_t end = roots.size();
  for (std::size_t i = 0; i < end; ++i) {
    const std::uint32_t index = roots[i];
    const Node& node = At(index);
    if (!node.InUse || node.Killed || node.Parent != None || !(node.Target == target)) continue;
    ++count;
    action(index);
  }
  return count;
}

int TweenManager::Kill(TweenTarget target, bool complete) {
  return ForEachRootOf(target, [this, complete](std::uint32_t index) {
    // Completing may already have killed the tween through auto-kill, in which case the kill below
    // does nothing.
    if (complete) CompleteNode(index);
    KillNode(index, true);
  });
}

int TweenManager::Complete(TweenTarget target) {
  return ForEachRootOf(target, [this](std::uint32_t index) { CompleteNode(index); });
}

int TweenManager::Pause(TweenTarget target) {
  // The count returned includes tweens that were already paused or complete.
  return ForEachRootOf(target, [this](std::uint32_t index) { At(index).Playing = false; });
}

int TweenManager::Play(TweenTarget target) {
  return ForEachRootOf(target, [this](std::uint32_t index) { At(index).Playing = true; });
}

bool TweenManager::IsTweening(TweenTarget target) const {
  if (target.IsNull()) return false;
  for (const std::uint32_t index : roots) {
    const Node& node = At(index);
    // Paused and completed tweens do not count, but one still waiting out its delay does.
    if (node.InUse && !node.Killed && node.Parent == None && node.Playing && !node.Complete && node.Target == target) {
      return true;
    }
  }
  return false;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  // Fixed before the loop, so tweens created by the callbacks of the killed ones survive.
  const std::size_t end = roots.size();
  for (std::size_t i = 0; i < end; ++i) {
    const std::uint32_t index = roots[i];
    Node& node = At(index);
    if (!node.InUse || node.Killed || node.Parent != None) continue;
    ++count;
    if (complete) CompleteNode(index);
    KillNode(index, true);
  }
  return count;
}

int TweenManager::ActiveCount() const {
  int count = 0;
  for (const std::uint32_t index : roots) {
    const Node& node = At(index);
    // A sequence counts as one, whatever it holds; paused and completed tweens count too.
    if (node.InUse && !node.Killed && node.Parent == None) ++count;
  }
  return count;
}

}  // namespace Engine
