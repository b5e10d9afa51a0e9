#pragma once
// Settings for a whole subtree of UI: an alpha multiplied into everything below, whether the
// selectables below take input, and whether the graphics below catch the pointer. Groups
// combine down the hierarchy (alphas multiply, the flags must all allow) up to and including
// the first group that ignores its parents. A disabled group has no effect.

#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/LayoutRebuilder.h"

namespace Engine::UI {

class CanvasGroup : public Component {
 public:
  struct State {
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
  };
  // What the groups at and above object make of it.
  static State Evaluate(const GameObject& object);

  float Alpha() const { return alpha; }
  void SetAlpha(float value) { alpha = value; }
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value) {
    if (blocksRaycasts == value) return;
    blocksRaycasts = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  bool IgnoreParentGroups() const { return ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value);

  static constexpr auto Fields() {
    return std::tuple{Field("alpha", &CanvasGroup::alpha), Field("interactable", &CanvasGroup::interactable),
                      Field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                      Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)};
  }

 protected:
  void OnEnable() override { NotifySelectables(); }
  void OnDisable() override { NotifySelectables(); }

 private:
  // Selectables below re-evaluate whether they are interactable.
  void NotifySelectables();

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace Engine::UI
