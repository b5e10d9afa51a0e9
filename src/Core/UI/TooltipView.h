#pragma once
// A speech-bubble label: Show pops it in (scale 0 -> 1 over 0.25 s, out-back) and hides it
// again after `time` seconds of real time, so game speed and pauses do not stretch it; Hide
// pops it out (1 -> 0 over 0.25 s, in-back). A Show while a hide is pending only changes the
// text: the running show continues and the hide keeps its time. A forced Show sets the scale
// to 1 and stays up until Hide, whatever an earlier Show had started; a forced Hide also
// stops a pop that is running.
//
// ShowAnimated / HideAnimated switch the object on and off with a bobbing first child (its
// local height 0 -> 20 over 0.5 s, out-cubic, back and forth): tutorial hints point with it.

#include <string>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace Core::UI {

class TooltipView : public Engine::Component {
 public:
  static constexpr float popDuration = 0.25f;
  static constexpr float bobHeight = 20;
  static constexpr float bobDuration = 0.5f;

  // An empty text keeps the current one.
  void Show(const std::string& text, bool isForce = false);
  void Hide(bool isForce = false);
  void ShowAnimated();
  void HideAnimated();

  bool IsHidePending() const { return hideRoutine.IsActive(); }
  float Time() const { return time; }
  void SetTime(float seconds) { time = seconds; }
  Engine::UI::Text* Label() const { return label.Get(); }
  void SetLabel(Engine::UI::Text* value) { label = value; }
  Engine::UI::RectTransform* LayoutRect() const { return layoutRect.Get(); }
  void SetLayoutRect(Engine::UI::RectTransform* value) { layoutRect = value; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("layoutRect", &TooltipView::layoutRect), Engine::Field("label", &TooltipView::label),
                      Engine::Field("time", &TooltipView::time)};
  }

 protected:
  void OnDestroy() override;

 private:
  Engine::Transform* BobbingContent() const;

  Engine::Ref<Engine::UI::RectTransform> layoutRect;
  Engine::Ref<Engine::UI::Text> label;
  float time = 2;
  Engine::Tween hideRoutine;
};

}  // namespace Core::UI
