#pragma once
// Something that can draw its item again after what it shows changed (a list cell after the
// language changed). Nothing in the game implements it yet.

namespace Quillfern::Localization {

class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void RedrawItem() = 0;
};

}  // namespace Quillfern::Localization
