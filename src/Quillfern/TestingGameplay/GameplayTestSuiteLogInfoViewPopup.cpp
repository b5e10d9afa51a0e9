/*
 * Shows one message at a time on a reused object: Init stores the message, fills the widgets and
 * activates the object, and Close deactivates it again.
 */
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogInfoViewPopup.h"

#include "Engine/Application.h"
#include "Engine/IO/Clipboard.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Quillfern::TestingGameplay {

void GameplayTestSuiteLogInfoViewPopup::Bind() {
  // Init runs for each message shown, so without this guard every showing would add the handlers
  // again and one press would run them several times.
  if (bound) return;
  bound = true;
  if (auto* button = closeButton.Get()) button->onClick.Add(this, &GameplayTestSuiteLogInfoViewPopup::Close);
  if (auto* button = copyButton.Get()) button->onClick.Add(this, &GameplayTestSuiteLogInfoViewPopup::CopyToClipboard);
}

void GameplayTestSuiteLogInfoViewPopup::Init(const LogMessage& logMessageValue, const Engine::Color& logColor) {
  Bind();
  logMessage = logMessageValue;
  if (auto* text = message.Get()) text->SetText(logMessage.Message);
  if (auto* text = stackTrace.Get()) text->SetText(logMessage.StackTrace);
  if (auto* image = logTypeImage.Get()) image->SetColor(logColor);
  GetGameObject().SetActive(true);
}

void GameplayTestSuiteLogInfoViewPopup::Close() { GetGameObject().SetActive(false); }

void GameplayTestSuiteLogInfoViewPopup::CopyToClipboard() {
  // Reads the stored copy, so the text is complete even when a text widget is missing.
  GetApplication().GetClipboard().SetText(logMessage.Message + " " + logMessage.StackTrace);
}

}  // namespace Quillfern::TestingGameplay
