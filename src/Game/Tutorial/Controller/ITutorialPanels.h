#pragma once
// What the scenarios see of the windows and the spawn panel they point at. The events are
// taken untyped: a scenario only needs to hear that something changed and then reads the
// current state, so the panels' own argument types stay theirs.

#include <string>

#include "Engine/Core/Event.h"

namespace Game::Tutorial::Controller {

// A window that opens and closes (the upgrade window, the limits popup).
class ITutorialPopup {
 public:
  virtual ~ITutorialPopup() = default;
  virtual bool IsActive() const = 0;
  // Raised with the new activity.
  virtual Engine::EventBase& OnPopupActivityChangedEvent() = 0;
};

class ITutorialUpgradeWindow : public virtual ITutorialPopup {
 public:
  virtual void SetShowWorkerTooltip(bool isShown) = 0;
  virtual void UpdateWorkerPanel() = 0;
};

class ITutorialLimitsPopup : public virtual ITutorialPopup {
 public:
  // Raised after any unit limit was raised.
  virtual Engine::EventBase& OnLevelUpEvent() = 0;
};

class ITutorialSpawnPanel {
 public:
  virtual ~ITutorialSpawnPanel() = default;
  virtual bool IsInited() const = 0;
  virtual int UnitsCount() const = 0;
  // Whether two units on the grid are of one kind and level, so a drag can merge them.
  virtual bool HoldsAnEqualPair() const = 0;
  virtual Engine::EventBase& OnInitedEvent() = 0;
  virtual Engine::EventBase& OnUnitsCountChangedEvent() = 0;
  virtual void ShowSpawnTooltip(const std::string& collection) = 0;
  virtual void HideSpawnTooltip() = 0;
  virtual void ShowUpgradeTooltip() = 0;
  virtual void HideUpgradeTooltip() = 0;
};

}  // namespace Game::Tutorial::Controller
