/*
 * Records layout changes under the changed object's id, and lays out a subtree by walking it depth
 * first, settling each object before its children.
 */
#include "Engine/UI/LayoutRebuilder.h"

#include "Engine/Application.h"
#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

void LayoutRebuilder::MarkLayoutForRebuild(const Component& changed) {
  changed.GetApplication().Changes().MarkLayout(changed.GetGameObject().GetId());
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { RebuildNode(rect.GetGameObject()); }

void LayoutRebuilder::RebuildNode(GameObject& object) {
  if (!object.ActiveInHierarchy()) return;
  if (auto* rect = object.GetComponent<RectTransform>()) {
    // ApplySelf is enough here, as the walk reaches the children itself.
    rect->ApplySelf();
    // Fitters get a pass of their own, so a group arranges its children in the fitted size
    // whatever the component order.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.GetComponentAt(i);
      if (!component.IsActiveAndEnabled()) continue;
      if (auto* fitter = ComponentCast<ContentSizeFitter>(&component)) fitter->SetLayout();
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.GetComponentAt(i);
      if (!component.IsActiveAndEnabled()) continue;
      if (auto* group = ComponentCast<LayoutGroup>(&component)) group->SetLayout();
    }
  }
  // Objects without a RectTransform are still walked through.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) RebuildNode(object.GetChild(i));
}

}  // namespace Engine::UI
