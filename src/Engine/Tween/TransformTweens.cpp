/*
 * Starts vector, quaternion, shake and punch tweens on the manager named by a TweenBinding, then
 * gives each the binding's target and link. The functions know nothing of transforms: values are
 * read and written through the callables they are given.
 */
#include "Engine/Tween/TransformTweens.h"

#include <algorithm>

namespace Engine {

namespace {

// Every tween made in this file passes through here, so none can start without its target and
// link.
Tween Bound(const TweenBinding& binding, Tween tween) {
  return tween.SetTarget(binding.Target).SetLink(binding.Link);
}

}  // namespace

Tween TweenVector(const TweenBinding& binding, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, glm::vec3 to,
                  float duration) {
  // Without a manager the result is a default Tween, and neither callable is run.
  if (binding.Manager == nullptr) return {};
  return Bound(binding, binding.Manager->To(std::move(get), std::move(set), to, duration));
}

Tween TweenVectorAxis(const TweenBinding& binding, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, int axis,
                      float to, float duration) {
  if (binding.Manager == nullptr) return {};
  // Out-of-range axes go to the nearest component, so -1 means x and 7 means z, and the indexing
  // below stays within the vector.
  const int component = std::clamp(axis, 0, 2);
  // Read the whole vector at every step, so other tweens may move the other components.
  auto shared = std::make_shared<TweenGetter<glm::vec3>>(std::move(get));
  auto getComponent = [shared, component] { return (*shared)()[component]; };
  auto setComponent = [shared, component, set = std::move(set)](float value) {
    // With v = (1, 2, 3), component 0 and value 5, the setter receives (5, 2, 3).
    glm::vec3 v = (*shared)();
    v[component] = value;
    set(v);
  };
  return Bound(binding, binding.Manager->To(std::move(getComponent), std::move(setComponent), to, duration));
}

Tween TweenQuaternion(const TweenBinding& binding, TweenGetter<glm::quat> get, TweenSetter<glm::quat> set,
                      glm::quat to, float duration) {
  if (binding.Manager == nullptr) return {};
  return Bound(binding, binding.Manager->To(std::move(get), std::move(set), to, duration));
}

Tween TweenShakeVector(const TweenBinding& binding, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set,
                       float duration, const ShakeSettings& settings) {
  if (binding.Manager == nullptr) return {};
  return Bound(binding, binding.Manager->Shake(std::move(get), std::move(set), duration, settings));
}

Tween TweenPunchVector(const TweenBinding& binding, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set,
                       glm::vec3 punch, float duration, const PunchSettings& settings) {
  if (binding.Manager == nullptr) return {};
  return Bound(binding, binding.Manager->Punch(std::move(get), std::move(set), punch, duration, settings));
}

}  // namespace Engine
