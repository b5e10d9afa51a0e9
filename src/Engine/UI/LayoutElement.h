#pragma once
// What an element asks of the layout that places it: a minimum, a preferred and a flexible
// size per axis. Components that know their content (texts, images, layout groups) answer
// through ILayoutElement; a LayoutElement component states the values outright and wins
// over them (a higher priority). A negative value says nothing.

#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float MinSize(Axis) const { return -1; }
  virtual float PreferredSize(Axis) const { return -1; }
  virtual float FlexibleSize(Axis) const { return -1; }
  virtual int LayoutPriority() const { return 0; }
};

class LayoutElement : public Component, public ILayoutElement {
 public:
  // Left out of every layout group's arrangement.
  bool IgnoreLayout() const { return ignoreLayout; }
  void SetIgnoreLayout(bool value) {
    if (ignoreLayout == value) return;
    ignoreLayout = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  void SetMinSize(Axis axis, float value) { Assign(axis == Axis::Horizontal ? minWidth : minHeight, value); }
  void SetPreferredSize(Axis axis, float value) {
    Assign(axis == Axis::Horizontal ? preferredWidth : preferredHeight, value);
  }
  void SetFlexibleSize(Axis axis, float value) {
    Assign(axis == Axis::Horizontal ? flexibleWidth : flexibleHeight, value);
  }

  float MinSize(Axis axis) const override { return axis == Axis::Horizontal ? minWidth : minHeight; }
  float PreferredSize(Axis axis) const override {
    return axis == Axis::Horizontal ? preferredWidth : preferredHeight;
  }
  float FlexibleSize(Axis axis) const override { return axis == Axis::Horizontal ? flexibleWidth : flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
  void SetLayoutPriority(int value) { Assign(layoutPriority, value); }

  static constexpr auto Fields() {
    return std::tuple{Field("ignoreLayout", &LayoutElement::ignoreLayout), Field("minWidth", &LayoutElement::minWidth),
                      Field("minHeight", &LayoutElement::minHeight),
                      Field("preferredWidth", &LayoutElement::preferredWidth),
                      Field("preferredHeight", &LayoutElement::preferredHeight),
                      Field("flexibleWidth", &LayoutElement::flexibleWidth),
                      Field("flexibleHeight", &LayoutElement::flexibleHeight),
                      Field("layoutPriority", &LayoutElement::layoutPriority)};
  }

 private:
  template <class V>
  void Assign(V& field, V value) {
    if (field == value) return;
    field = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }

  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int layoutPriority = 1;
};

}  // namespace Engine::UI
