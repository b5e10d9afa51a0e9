/*
 * Shows a localised line when a wave's battle ends and hides it again after a delay. The event
 * handler has BattleEndText build the text and passes it to ShowBattleLabel, which shows it and
 * starts the hide timer. Construct must come before Start, which subscribes only to a controller
 * that is already set.
 */
#include "Game/Battle/UI/EndBattleInfoLabel.h"

#include <array>
#include <optional>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Text/Format.h"
#include "Engine/Tween/TweenManager.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Quillfern/Localization/Localizator.h"

namespace Game::Battle::UI {

using Quillfern::Localization::Localizator;

void EndBattleInfoLabel::Construct(Engine::DI::Resolver& resolver) {
  battleController = resolver.TryResolve<Controller::BattleController>();
}

void EndBattleInfoLabel::Start() {
  if (Engine::UI::Text* label = infoLabel.Get()) label->GetGameObject().SetActive(false);
  if (battleController != nullptr && !subscribed) {
    battleController->OnWaveBattleEndEvent.Add(this, &EndBattleInfoLabel::OnWaveBattleEnd);
    subscribed = true;
  }
}

void EndBattleInfoLabel::OnDestroy() {
  hideCall.Kill();
  if (subscribed) battleController->OnWaveBattleEndEvent.Remove(this, &EndBattleInfoLabel::OnWaveBattleEnd);
  subscribed = false;
}

std::string EndBattleInfoLabel::BattleEndText(bool isBattleWin, int wave) {
  if (!isBattleWin) return Localizator::Get(LoseKey);
  const std::string format = Localizator::Get(WinKey);
  std::string text;
  const std::array<Engine::Text::FormatArg, 1> arguments{Engine::Text::FormatArg(wave)};
  // A format that cannot be filled in is logged and returned as it stands, so the label still gets
  // a text and any partial output is dropped.
  if (std::optional<Engine::Text::FormatError> error = Engine::Text::TryAppendFormatArgs(text, format, arguments)) {
    Engine::Logger::ErrorToCurrent(std::string("EndBattleInfoLabel \"") + WinKey + "\": " + error->what());
    return format;
  }
  return text;
}

void EndBattleInfoLabel::OnWaveBattleEnd(bool isBattleWin, int wave) { ShowBattleLabel(BattleEndText(isBattleWin, wave)); }

void EndBattleInfoLabel::ShowBattleLabel(const std::string& text) {
  Engine::UI::Text* label = infoLabel.Get();
  if (label == nullptr) return;
  label->SetText(text);
  label->GetGameObject().SetActive(true);
  // The earlier timer must go first: if a second text came 2 seconds after the first, that timer
  // would hide it after 1 second instead of 3.
  hideCall.Kill();
  // The callback captures this, so the call is linked to the component's id; OnDestroy kills it as
  // well.
  hideCall = GetApplication().Tweens().DelayedCall(VisibleSeconds, [this] { DisableBattleLabel(); }).SetLink(GetId());
}

void EndBattleInfoLabel::DisableBattleLabel() {
  if (Engine::UI::Text* label = infoLabel.Get()) label->GetGameObject().SetActive(false);
}

}  // namespace Game::Battle::UI
