#pragma once
// Colour and fade tweens for anything whose colour is read and written through callables
// (UI graphics, materials, canvas groups).

#include "Engine/Math/Color.h"
#include "Engine/Tween/TweenManager.h"

namespace Engine {

Tween TweenColor(TweenManager& tweens, TweenGetter<Color> get, TweenSetter<Color> set, Color to, float duration);
// Alpha only; the other channels are read again at every step.
Tween TweenFade(TweenManager& tweens, TweenGetter<Color> get, TweenSetter<Color> set, float alpha, float duration);
// Alpha kept as a lone float (a canvas group).
Tween TweenFade(TweenManager& tweens, TweenGetter<float> get, TweenSetter<float> set, float alpha, float duration);

}  // namespace Engine
