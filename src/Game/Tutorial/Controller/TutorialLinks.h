#pragma once
// The links between the scenarios and the game's own windows and spawn panel: each sits on a
// tutorial object, references the real component ("window", "popup", "panel") and shows it
// to the scenarios through the face they read. The windows and the panel thereby stay free
// of the tutorial, and the scenarios' tests use stand-ins of the same faces.
//
// Left unauthored, a link takes the first such component of its scene when first asked, so a
// location whose canvas carries the window needs no path for it. A link without a target
// reads as closed, not initialised and empty; its events are then its own and never raised,
// so a scenario waiting on it keeps waiting.

#include <string>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/UI/UpgradeUnitsWindow.h"
#include "Game/Battle/UI/WarriorsLimitsPopup.h"
#include "Game/Merge/UI/SpawnUnitsPanel.h"
#include "Game/Tutorial/Controller/ITutorialPanels.h"

namespace Game::Tutorial::Controller {

class UpgradeWindowLink final : public Engine::Component, public virtual ITutorialUpgradeWindow {
 public:
  bool IsActive() const override;
  Engine::EventBase& OnPopupActivityChangedEvent() override;
  void SetShowWorkerTooltip(bool isShown) override;
  void UpdateWorkerPanel() override;

  void SetWindow(Battle::UI::UpgradeUnitsWindow* value) { window = value; }

  static constexpr auto Fields() { return std::tuple{Engine::Field("window", &UpgradeWindowLink::window)}; }

 private:
  Battle::UI::UpgradeUnitsWindow* Target() const;

  mutable Engine::Ref<Battle::UI::UpgradeUnitsWindow> window;
  Engine::Event<bool> never;
};

class LimitsPopupLink final : public Engine::Component, public virtual ITutorialLimitsPopup {
 public:
  bool IsActive() const override;
  Engine::EventBase& OnPopupActivityChangedEvent() override;
  Engine::EventBase& OnLevelUpEvent() override;

  void SetPopup(Battle::UI::WarriorsLimitsPopup* value) { popup = value; }

  static constexpr auto Fields() { return std::tuple{Engine::Field("popup", &LimitsPopupLink::popup)}; }

 private:
  Battle::UI::WarriorsLimitsPopup* Target() const;

  mutable Engine::Ref<Battle::UI::WarriorsLimitsPopup> popup;
  Engine::Event<bool> never;
};

class SpawnPanelLink final : public Engine::Component, public ITutorialSpawnPanel {
 public:
  bool IsInited() const override;
  int UnitsCount() const override;
  bool HoldsAnEqualPair() const override;
  Engine::EventBase& OnInitedEvent() override;
  Engine::EventBase& OnUnitsCountChangedEvent() override;
  void ShowSpawnTooltip(const std::string& collection) override;
  void HideSpawnTooltip() override;
  void ShowUpgradeTooltip() override;
  void HideUpgradeTooltip() override;

  void SetPanel(Merge::UI::SpawnUnitsPanel* value) { panel = value; }

  static constexpr auto Fields() { return std::tuple{Engine::Field("panel", &SpawnPanelLink::panel)}; }

 private:
  Merge::UI::SpawnUnitsPanel* Target() const;

  mutable Engine::Ref<Merge::UI::SpawnUnitsPanel> panel;
  Engine::Event<> never;
};

}  // namespace Game::Tutorial::Controller
