/*
 * Turns a captured message into a list row: Init stores a copy, writes the shortened text and sets
 * the colour. A press hands the stored message and colour to the listeners of OnClickLogItem. Init
 * may run again on the same row to show another message.
 */
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemView.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Quillfern::TestingGameplay {

Engine::Color GameplayTestSuiteLogItemView::ColorOf(Engine::LogType type) {
  switch (type) {
    case Engine::LogType::Warning:
      return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
    case Engine::LogType::Log:
      return {1.0f, 1.0f, 1.0f, 1.0f};
    case Engine::LogType::Error:
    case Engine::LogType::Assert:
    case Engine::LogType::Exception:
      break;
  }
  return {1.0f, 0.0f, 0.0f, 1.0f};
}

std::string GameplayTestSuiteLogItemView::RowText(const std::string& text) {
  // Without a newline find gives npos, and substr then takes the whole text.
  std::string line = text.substr(0, text.find('\n'));
  if (line.size() <= MaxRowCharacters) return line;
  // The limit counts bytes. If a two-byte character fills bytes 69 and 70, line[70] is a
  // continuation byte, so cut drops to 69 and the row is 69 bytes plus "...".
  std::size_t cut = MaxRowCharacters;
  // Back off continuation bytes so a UTF-8 character is never split.
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return line.substr(0, cut) + "...";
}

void GameplayTestSuiteLogItemView::Init(const LogMessage& logMessageValue) {
  logMessage = logMessageValue;
  if (auto* text = message.Get()) text->SetText(RowText(logMessage.Message));
  SetColor(logMessage);
  if (!bound) {
    if (auto* pressable = button.Get()) {
      pressable->onClick.Add(this, &GameplayTestSuiteLogItemView::ShowLogInfo);
      // Set only once a button was found, so a later Init can still bind one.
      bound = true;
    }
  }
}

void GameplayTestSuiteLogItemView::SetColor(const LogMessage& logMessageValue) {
  logColor = ColorOf(logMessageValue.Type);
  if (auto* image = logTypeImage.Get()) image->SetColor(logColor);
}

void GameplayTestSuiteLogItemView::ShowLogInfo() { OnClickLogItem.Invoke(logMessage, logColor); }

void GameplayTestSuiteLogItemView::ResetStateObject() { GetGameObject().SetActive(false); }

}  // namespace Quillfern::TestingGameplay
