#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Application.h"
#include "Engine/IO/Clipboard.h"
#include "Support/SceneFixture.h"

namespace ClipboardTests {

class RecordingClipboard final : public Engine::IO::Clipboard {
 public:
  explicit RecordingClipboard(std::string& into) : text(into) {}
  void SetText(std::string_view value) override { text = std::string(value); }
  std::string GetText() const override { return text; }

 private:
  std::string& text;
};

// Headless the text is kept and a line logged (without the text, which may be a whole log);
// the front end's clipboard replaces it, and a null one is refused.
TEST(Clipboard, TheApplicationKeepsAndLogsUntilAClipboardIsSet) {
  TestSupport::TempDir dir;
  Engine::Application app(TestSupport::SettingsFor(dir.Path()));
  TestSupport::LogCapture log(app.GetLogger());
  app.GetClipboard().SetText("secret line");
  EXPECT_EQ(app.GetClipboard().GetText(), "secret line");
  EXPECT_THAT(log.Texts(Engine::LogType::Log),
              testing::ElementsAre("Clipboard (no system clipboard in this mode): 11 characters copied"));

  std::string copied;
  app.SetClipboard(std::make_unique<RecordingClipboard>(copied));
  app.SetClipboard(nullptr);
  EXPECT_THAT(log.Errors(), testing::ElementsAre("SetClipboard: a null clipboard is refused; the current one stays"));
  app.GetClipboard().SetText("to the desktop");
  EXPECT_EQ(copied, "to the desktop");
}

}  // namespace ClipboardTests
