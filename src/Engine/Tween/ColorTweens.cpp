/*
 * Colour and alpha tweens built on TweenManager::To, with the caller's callables as the only
 * access to the colour.
 */
#include "Engine/Tween/ColorTweens.h"

#include <memory>

namespace Engine {

Tween TweenColor(TweenManager& tweens, TweenGetter<Color> get, TweenSetter<Color> set, Color to, float duration) {
  return tweens.To(std::move(get), std::move(set), to, duration);
}

Tween TweenFade(TweenManager& tweens, TweenGetter<Color> get, TweenSetter<Color> set, float alpha, float duration) {
  // Both lambdas need the getter, so they share one through a shared_ptr. It lives as long as
  // either of them, after this call has returned.
  auto shared = std::make_shared<TweenGetter<Color>>(std::move(get));
  auto getAlpha = [shared] { return (*shared)().A; };
  auto setAlpha = [shared, set = std::move(set)](float value) {
    Color c = (*shared)();
    c.A = value;
    set(c);
  };
  return tweens.To(std::move(getAlpha), std::move(setAlpha), alpha, duration);
}

Tween TweenFade(TweenManager& tweens, TweenGetter<float> get, TweenSetter<float> set, float alpha, float duration) {
  return tweens.To(std::move(get), std::move(set), alpha, duration);
}

}  // namespace Engine
