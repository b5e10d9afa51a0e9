/*
 * Runs a modal window from creation to destruction, tied to a shared modal stack through the
 * injected controller. Start joins the stack, and stack changes come back through UpdateStack,
 * which works out whether another modal obscures this one. Hiding ends in destroying the game
 * object, either at once or after an animation's length, and OnDestroy then leaves the stack and
 * raises the hidden callbacks. Inject has to run before Start, since without a controller the
 * modal takes no part in the stack.
 */
#include "Core/Modals/UI/CanvasModal.h"

#include <algorithm>

#include "Core/Logger/Log.h"
#include "Engine/Animation/Animation.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Application.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Time/Time.h"
#include "Core/Modals/IModalAnimationProvider.h"

namespace Core::Modals::UI {

using Logger::Log;
using Logger::LogTag;

void CanvasModal::Inject(Engine::DI::Resolver& resolver) {
  controller = resolver.TryResolve<ModalsController<CanvasModal>>();
}

void CanvasModal::Awake() {
  canvas = GetComponent<Engine::UI::Canvas>();
  // The first listener, so onHidden is raised before the callbacks others added.
  onHiddenEvent.Add(this, [this] { onHidden(); });
  if (Engine::UI::Button* background = tapableBackground.Get()) {
    background->onClick.Add(this, &CanvasModal::OnBackgroundClick);
    openedTime = GetTime().RealtimeSinceStartup();
  }
}

void CanvasModal::Start() {
  if (controller == nullptr) return;
  // Listening comes before the push, so a stack change raised by the push itself is not missed.
  controller->OnStackChanged.Add(this, &CanvasModal::UpdateStack);
  controller->PushTop(*this);
}

void CanvasModal::OnDestroy() {
  if (Engine::UI::Button* background = tapableBackground.Get()) {
    background->onClick.Remove(this, &CanvasModal::OnBackgroundClick);
  }
  if (controller != nullptr) {
    controller->Pop(*this);
    controller->OnStackChanged.Remove(this, &CanvasModal::UpdateStack);
  }
  // Raised on destruction rather than in Hide, so a modal destroyed by other means also reports
  // that it is hidden.
  onHiddenEvent();
}

int CanvasModal::DrawOrder() const {
  const Engine::UI::Canvas* own = canvas.Get();
  return own != nullptr ? own->SortingOrder() : 0;
}

void CanvasModal::SetDrawOrder(int order) {
  if (globalDrawOrder) return;
  if (Engine::UI::Canvas* own = canvas.Get()) own->SetSortingOrder(order);
}

void CanvasModal::OnBackgroundClick() {
  // With an opening at 10.0 s and a delay of 0.5 s, a tap at 10.4 s is ignored and one at exactly
  // 10.5 s hides.
  if (GetTime().RealtimeSinceStartup() < openedTime + delayToAbleClose) return;
  Hide();
}

void CanvasModal::Hide() {
  // Nothing here sets isHiding back, so once hiding has begun further calls do nothing.
  if (isHiding || !IsHideable) return;
  onWillHide();
  SetInteractable(false);
  isHiding = true;
  if (!TryHideAnimated()) Engine::Object::Destroy(&GetGameObject());
}

// Tries the provider as an Animator, then an Animation, then a custom provider. False means that
// no hide animation started, including a default clip that would not play, and Hide then destroys
// the object at once.
bool CanvasModal::TryHideAnimated() {
  Engine::Component* provider = animationProvider.Get();
  if (provider == nullptr) return false;
  if (auto* animator = dynamic_cast<Engine::Animator*>(provider)) {
    // The clip that plays now, before the trigger takes effect.
    const float delay = animator->CurrentClipLength();
    animator->SetTrigger("Hide");
    HideInstant(delay);
    return true;
  }
  if (auto* animation = dynamic_cast<Engine::Animation*>(provider)) {
    for (const Engine::AnimationClip& clip : animation->Clips()) {
      if (clip.Name.find("Hide") == std::string::npos) continue;
      animation->Play(clip.Name);
      HideInstant(clip.Length);
      return true;
    }
    // The default clip ends the modal through its own "HideInstant" event.
    return animation->Play();
  }
  if (auto* custom = dynamic_cast<IModalAnimationProvider*>(provider)) {
    HideInstant(custom->Hide());
    return true;
  }
  return false;
}

void CanvasModal::HideInstant(float delay) {
  const float frame = GetTime().SmoothDeltaTime();
  // For a 0.5 s clip and 0.02 s frames the wait is 0.5 − 0.0076, about 0.492 s. A zero length
  // gives a negative difference, so the wait becomes one frame.
  const float wait = std::max(frame, delay - EarlyFrameShare * frame);
  GetApplication().Routines().Invoke(this, wait, [this] { HideInstant(); });
}

void CanvasModal::HideInstant() { Engine::Object::Destroy(&GetGameObject()); }

void CanvasModal::UpdateStack(const std::vector<CanvasModal*>& modals) {
  // An empty stack says nothing about obscuring, so the last known state stays.
  if (modals.empty()) return;
  // With A below B and only B marked NotObscuring, A is not obscured but B is, because position in
  // the stack plays no part.
  const bool obscured = std::any_of(modals.rbegin(), modals.rend(), [this](const CanvasModal* other) {
    return other != this && !other->NotObscuring;
  });
  // The first update has no earlier value to compare with, so it raises onObscured even when the
  // answer is false.
  if (wasObscured.has_value() && *wasObscured == obscured) return;
  wasObscured = obscured;
  onObscured(obscured);
}

Engine::UI::CanvasGroup* CanvasModal::Group() const {
  // The flag is set even when the search finds nothing, so an object without a group is searched
  // only once.
  if (modalGroup.Get() == nullptr && !groupLooked) {
    groupLooked = true;
    modalGroup = GetComponent<Engine::UI::CanvasGroup>();
  }
  return modalGroup.Get();
}

bool CanvasModal::IsInteractable() const {
  const Engine::UI::CanvasGroup* group = Group();
  return group == nullptr || group->Interactable();
}

void CanvasModal::SetInteractable(bool value) {
  if (Engine::UI::CanvasGroup* group = Group()) {
    group->SetInteractable(value);
  } else {
    Log::TraceWarning(LogTag::UI, this, GetGameObject().GetName() + " has no CanvasGroup to control it");
  }
}

void CanvasModal::SetCanvasGroupAlpha(float alpha) {
  if (Engine::UI::CanvasGroup* group = Group()) group->SetAlpha(alpha);
}

bool CanvasModal::OnAnimationEvent(const Engine::AnimationEvent& event) {
  if (event.FunctionName == "HideInstant") {
    HideInstant();
    return true;
  }
  if (event.FunctionName == "SetCanvasGroupAlpha") {
    SetCanvasGroupAlpha(event.FloatParameter);
    return true;
  }
  return false;
}

}  // namespace Core::Modals::UI
