#pragma once
// The console's detail view of one message: the whole message, its origin (frame, tag, object)
// and its level's colour, with buttons to copy that text to the clipboard and to close.

#include <tuple>

#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Quillfern/TestingGameplay/LogMessage.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteLogInfoViewPopup : public Engine::Component {
 public:
  // Fills the texts and shows the view.
  void Init(const LogMessage& logMessageValue, const Engine::Color& logColor);
  void Close();
  void CopyToClipboard();

  const LogMessage& Message() const { return logMessage; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("message", &GameplayTestSuiteLogInfoViewPopup::message),
                      Engine::Field("stackTrace", &GameplayTestSuiteLogInfoViewPopup::stackTrace),
                      Engine::Field("logTypeImage", &GameplayTestSuiteLogInfoViewPopup::logTypeImage),
                      Engine::Field("closeButton", &GameplayTestSuiteLogInfoViewPopup::closeButton),
                      Engine::Field("copyButton", &GameplayTestSuiteLogInfoViewPopup::copyButton)};
  }

 private:
  void Bind();

  Engine::Ref<Engine::UI::Text> message;
  Engine::Ref<Engine::UI::Text> stackTrace;
  Engine::Ref<Engine::UI::Image> logTypeImage;
  Engine::Ref<Engine::UI::Button> closeButton;
  Engine::Ref<Engine::UI::Button> copyButton;
  LogMessage logMessage;
  bool bound = false;
};

}  // namespace Quillfern::TestingGameplay
