/*
 * Checks which addresses may be handed to the desktop's opener, and how the application's
 * replaceable opener behaves. The filter is a static function tested from a table, so no browser
 * is started. The application starts with an opener that only logs; a recording one then takes its
 * place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/IO/UrlOpener.h"
#include "Engine/IO/XdgUrlOpener.h"
#include "Support/SceneFixture.h"

namespace UrlOpenerTests {

// Authored addresses reach xdg-open only when they are plain web addresses.
TEST(XdgUrlOpener, PassesOnlyPlainWebAddresses) {
  struct Case {
    const char* url;
    bool openable;
  };
  // A lowercase web scheme with something after it is required. Spaces and line breaks are
  // refused, and so is text that xdg-open could read as an option.
  const std::vector<Case> cases = {
      {"https://discord.gg/mergecamp", true},
      {"http://example.org/a?b=c#d", true},
      {"https://", false},
      {"", false},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--x", false},
      {"HTTPS://example.org", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Engine::IO::XdgUrlOpener::IsOpenable(c.url), c.openable);
  }
  // At 3020 characters this is refused for its length alone, as its characters are plain.
  EXPECT_FALSE(Engine::IO::XdgUrlOpener::IsOpenable("https://example.org/" + std::string(3000, 'a')));
}

// Records into a vector owned by the test, because the application takes ownership of the opener
// itself. The vector must be alive whenever Open is called.
class RecordingOpener final : public Engine::IO::UrlOpener {
 public:
  explicit RecordingOpener(std::vector<std::string>& into) : opened(into) {}
  void Open(std::string_view url) override { opened.emplace_back(url); }

 private:
  std::vector<std::string>& opened;
};

// Headless and in tests nothing is opened, only logged; the front end's opener replaces it.
TEST(UrlOpener, TheApplicationLogsUntilAnOpenerIsSet) {
  TestSupport::TempDir dir;
  Engine::Application app(TestSupport::SettingsFor(dir.Path()));
  TestSupport::LogCapture log(app.GetLogger());
  app.GetUrlOpener().Open("https://example.org");
  EXPECT_THAT(log.Texts(Engine::LogType::Log),
              testing::ElementsAre("Not opening https://example.org: no browser in this mode"));

  std::vector<std::string> opened;
  app.SetUrlOpener(std::make_unique<RecordingOpener>(opened));
  // Refusing null keeps the recording opener in place, which the next Open proves.
  app.SetUrlOpener(nullptr);
  EXPECT_THAT(log.Errors(), testing::ElementsAre("SetUrlOpener: a null opener is refused; the current one stays"));
  app.GetUrlOpener().Open("https://example.org/b");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/b"});
}

}  // namespace UrlOpenerTests
