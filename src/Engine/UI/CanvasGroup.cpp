/*
 * Combines the group settings on an object and its ancestors into one state, and tells the
 * selectables below a group when a change may alter theirs. Evaluating walks up the hierarchy and
 * caches nothing; notifying walks down from the group's own object, inactive children included.
 */
#include "Engine/UI/CanvasGroup.h"

#include "Engine/UI/Selectable.h"

namespace Engine::UI {

namespace {

void Notify(GameObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    if (auto* selectable = ComponentCast<Selectable>(&object.GetComponentAt(i))) selectable->OnCanvasGroupChanged();
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Notify(object.GetChild(i));
}

}  // namespace

CanvasGroup::State CanvasGroup::Evaluate(const GameObject& object) {
  State state;
  for (const GameObject* at = &object; at != nullptr; at = at->GetParent()) {
    bool stop = false;
    for (std::size_t i = 0; i < at->ComponentCount(); ++i) {
      const auto* group = ComponentCast<const CanvasGroup>(&at->GetComponentAt(i));
      if (group == nullptr || !group->IsActiveAndEnabled()) continue;
      state.Alpha *= group->alpha;
      state.Interactable = state.Interactable && group->interactable;
      state.BlocksRaycasts = state.BlocksRaycasts && group->blocksRaycasts;
      // Only noted here, so that further groups on the same object still count before the climb
      // ends. Alphas of 0.5 here and 0.5 on the parent give 0.25, or 0.5 if this group ignores its
      // parents.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

void CanvasGroup::SetInteractable(bool value) {
  if (interactable == value) return;
  interactable = value;
  NotifySelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  if (ignoreParentGroups == value) return;
  ignoreParentGroups = value;
  LayoutRebuilder::MarkLayoutForRebuild(*this);
  NotifySelectables();
}

void CanvasGroup::NotifySelectables() { Notify(GetGameObject()); }

}  // namespace Engine::UI
