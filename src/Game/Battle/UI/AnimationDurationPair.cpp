/*
 * Shows an effect object and has it hidden later by one delayed call, held in hideCall. Play
 * replaces that call, Hide leaves it pending, and Cancel stops it without hiding the object.
 */
#include "Game/Battle/UI/AnimationDurationPair.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Application.h"
#include "Engine/Tween/TweenManager.h"

namespace Game::Battle::UI {

void AnimationDurationPair::Play() {
  Engine::GameObject* object = animation.Get();
  if (object == nullptr) return;
  object->SetActive(true);
  if (auto* clip = object->GetComponentInChildren<Engine::Animation>()) clip->Play();
  // Otherwise the previous play's hide would cut this one short.
  hideCall.Kill();
  // The callback keeps a Ref, since the object may go during the wait.
  Engine::Ref<Engine::GameObject> shown = object;
  hideCall = object->GetApplication()
                 .Tweens()
                 .DelayedCall(Duration,
                              [shown] {
                                if (Engine::GameObject* target = shown.Get()) target->SetActive(false);
                              })
                 .SetUpdate(true);
}

void AnimationDurationPair::Hide() {
  if (Engine::GameObject* object = animation.Get()) object->SetActive(false);
}

void AnimationDurationPair::Cancel() { hideCall.Kill(); }

}  // namespace Game::Battle::UI
