#pragma once
// The game's modal window: a template whose root holds a Canvas (its drawing layer, ordered by
// the modal stack), usually a CanvasGroup, a tappable background and a hide animation.
//
// Life:
//  1. Created (Awake): takes the Canvas of its object; when it has a tappable background, a
//     tap on it calls OnBackgroundClick and the real time is noted as its opening time.
//  2. Started: listens to the controller's stack changes and pushes itself on top (draw order
//     and name postfix from then on).
//  3. A background tap earlier than delayToAbleClose (0.5 s) of real time after opening is
//     ignored; a later one hides.
//  4. Hide: nothing when it is not hideable or hides already. Otherwise onWillHide, input off
//     (IsInteractable false), and the hide animation of animationProvider, or at once without
//     one:
//       an Animator: its trigger "Hide"; it goes after the clip that was playing;
//       an Animation (clip list): its first clip with "Hide" in its name, and it goes after
//         that clip; with none, the default clip plays and its own event "HideInstant" ends it;
//       an IModalAnimationProvider: it goes after the length Hide() answers.
//     "Goes after d seconds" is max(s, d − 0.381966 × s) with s the smoothed frame time, so it
//     vanishes about a third of a frame before the animation's last frame would show.
//  5. Destroyed: pops itself from the stack, stops listening, then onHidden and every
//     ListenHidden callback run.
// Obscuring: whenever the stack changes it is obscured while the stack holds any other modal
// that is not NotObscuring (below or above it); onObscured is raised when that changes.
//
// Animation events it answers: "HideInstant" and "SetCanvasGroupAlpha" (float parameter).

#include <optional>
#include <tuple>
#include <vector>

#include "Core/Modals/IModal.h"
#include "Core/Modals/ModalsController.h"
#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"

namespace Engine::DI {
class Resolver;
}

namespace Core::Modals::UI {

class CanvasModal : public Engine::Component, public IModal, public Engine::AnimationEventReceiver {
 public:
  static constexpr float DefaultDelayToAbleClose = 0.5f;
  // Of a frame: how long before an animation's end the object goes.
  static constexpr float EarlyFrameShare = 0.381966f;

  void Inject(Engine::DI::Resolver& resolver);

  // IModal
  Engine::GameObject& ModalObject() const override { return GetGameObject(); }
  int DrawOrder() const override;
  // Ignored with globalDrawOrder: the modal keeps its own sorting order.
  void SetDrawOrder(int order) override;
  bool IsReusable() const override { return isReusable; }
  Engine::ListenerId ListenHidden(std::function<void()> hideReaction) override {
    return onHiddenEvent.Add(std::move(hideReaction));
  }
  bool ForgetHidden(Engine::ListenerId hideReaction) override { return onHiddenEvent.Remove(hideReaction); }
  Engine::ListenerId ListenWillHide(std::function<void()> hideReaction) override {
    return onWillHide.Add(std::move(hideReaction));
  }
  bool ForgetWillHide(Engine::ListenerId hideReaction) override { return onWillHide.Remove(hideReaction); }
  void Hide() override;

  bool TryHideAnimated();
  void HideInstant(float delay);
  void HideInstant();
  void OnBackgroundClick();
  void UpdateStack(const std::vector<CanvasModal*>& modals);
  void SetCanvasGroupAlpha(float alpha);

  bool OnAnimationEvent(const Engine::AnimationEvent& event) override;

  bool WasObscured() const { return wasObscured.value_or(false); }
  // Whether the group takes input (true without a group).
  bool IsInteractable() const;
  void SetInteractable(bool value);
  bool IsHiding() const { return isHiding; }
  Engine::UI::Canvas* GetCanvas() const { return canvas.Get(); }

  bool NotObscuring = false;
  bool IsHideable = true;

  Engine::Event<bool> onObscured;
  Engine::Event<> onWillHide;
  Engine::Event<> onHidden;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("modalGroup", &CanvasModal::modalGroup),
                      Engine::Field("tapableBackground", &CanvasModal::tapableBackground),
                      Engine::Field("delayToAbleClose", &CanvasModal::delayToAbleClose),
                      Engine::Field("animationProvider", &CanvasModal::animationProvider),
                      Engine::Field("notObscuring", &CanvasModal::NotObscuring),
                      Engine::Field("isReusable", &CanvasModal::isReusable),
                      Engine::Field("isHideable", &CanvasModal::IsHideable),
                      Engine::Field("globalDrawOrder", &CanvasModal::globalDrawOrder)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The authored group, else the one on this object, looked up once.
  Engine::UI::CanvasGroup* Group() const;

  mutable Engine::Ref<Engine::UI::CanvasGroup> modalGroup;
  Engine::Ref<Engine::UI::Button> tapableBackground;
  float delayToAbleClose = DefaultDelayToAbleClose;
  double openedTime = 0;
  Engine::Ref<Engine::Component> animationProvider;
  Engine::Ref<Engine::UI::Canvas> canvas;
  bool isReusable = false;
  bool globalDrawOrder = false;
  // Runs as the modal is destroyed; its first listener raises onHidden.
  Engine::Event<> onHiddenEvent;
  ModalsController<CanvasModal>* controller = nullptr;
  std::optional<bool> wasObscured;
  bool isHiding = false;
  mutable bool groupLooked = false;
};

}  // namespace Core::Modals::UI
