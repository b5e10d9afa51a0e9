#pragma once
// One row of the console's log list: the message's first line and a mark coloured by its level
// (yellow warnings, white logs, red errors, asserts and exceptions). Pressing the row raises
// OnClickLogItem with the message and that colour, and the console opens the detail view.

#include <string>
#include <tuple>

#include "Engine/Core/Event.h"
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

class GameplayTestSuiteLogItemView : public Engine::Component {
 public:
  // Rows show this many characters of the message's first line; the detail view shows it all.
  static constexpr std::size_t MaxRowCharacters = 70;

  static Engine::Color ColorOf(Engine::LogType type);
  // The message's first line, cut to MaxRowCharacters (at a character boundary) with "...".
  static std::string RowText(const std::string& message);

  void Init(const LogMessage& logMessageValue);
  void SetColor(const LogMessage& logMessageValue);
  void ShowLogInfo();
  void ResetStateObject();

  Engine::LogType LogType() const { return logMessage.Type; }
  const LogMessage& Message() const { return logMessage; }
  const Engine::Color& LogColor() const { return logColor; }

  Engine::Event<const LogMessage&, const Engine::Color&> OnClickLogItem;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("message", &GameplayTestSuiteLogItemView::message),
                      Engine::Field("logTypeImage", &GameplayTestSuiteLogItemView::logTypeImage),
                      Engine::Field("button", &GameplayTestSuiteLogItemView::button)};
  }

 private:
  Engine::Ref<Engine::UI::Text> message;
  Engine::Ref<Engine::UI::Image> logTypeImage;
  Engine::Ref<Engine::UI::Button> button;
  LogMessage logMessage;
  Engine::Color logColor;
  bool bound = false;
};

}  // namespace Quillfern::TestingGameplay
