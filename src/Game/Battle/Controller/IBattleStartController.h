#pragma once
// IBattleStartController: what the start button and the tutorial see of the battle.
// StartBattleButtonState is true while units stand on the merge grid; the tutorial writes
// AutoEnableStartBattleButton false to keep the button disabled through its own steps, and the
// battle HUD reads both.

#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Helpers/Reactive/ReadOnlyReactive.h"

namespace Game::Battle::Controller {

class IBattleStartController {
 public:
  virtual ~IBattleStartController() = default;
  virtual Quillfern::Helpers::Reactive::ReactiveValue<bool>& AutoEnableStartBattleButton() = 0;
  virtual Quillfern::Helpers::Reactive::ReadOnlyReactive<bool>& StartBattleButtonState() = 0;
};

}  // namespace Game::Battle::Controller
