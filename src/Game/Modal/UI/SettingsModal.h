#pragma once
// The settings window's behaviour: two toggles bound to the sound and music switches, the
// version line, and two buttons that open the community pages. It works on any object that
// names its controls in these fields, so the window's look lives in its template alone.
//
//  1. Construct: the AudioController of the application scope.
//  2. Start: each toggle that is set shows its switch (IsMusicEnabled, IsSoundEnabled) and,
//     from then on, writes the player's changes to it; without an AudioController the
//     toggles are left alone and a warning says why. The version label reads
//     "<application version> (<build number>)", the build number being the trimmed text of
//     the packaged resource "BuildNumber", or "?" without one. Each button that is set calls
//     DiscordClick / TelegramClick.
//  3. DiscordClick / TelegramClick open their address, when it is not blank, through the opener
//     set with SetUrlOpener, else the application's (Application::GetUrlOpener: xdg-open on
//     the desktop, only logged headless and in tests).
//  4. OnDestroy: lets go of the controls it listened to.

#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"

namespace Core::Audio::Controller {
class AudioController;
}

namespace Engine::DI {
class Resolver;
}

namespace Game::Modal::UI {

class SettingsModal : public Engine::Component {
 public:
  using UrlOpener = std::function<void(std::string_view url)>;
  static constexpr const char* BuildNumberResource = "BuildNumber";

  void Construct(Engine::DI::Resolver& resolver);

  void DiscordClick();
  void TelegramClick();

  // Null puts the application's opener back.
  void SetUrlOpener(UrlOpener opener) { urlOpener = std::move(opener); }
  // "<version> (<build number>)" for a content folder.
  static std::string VersionText(const std::filesystem::path& contentDir);

  const std::string& DiscordURL() const { return discordURL; }
  void SetDiscordURL(std::string value) { discordURL = std::move(value); }
  const std::string& TelegramURL() const { return telegramURL; }
  void SetTelegramURL(std::string value) { telegramURL = std::move(value); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("discordURL", &SettingsModal::discordURL),
                      Engine::Field("telegramURL", &SettingsModal::telegramURL),
                      Engine::Field("version", &SettingsModal::version),
                      Engine::Field("musicToggle", &SettingsModal::musicToggle),
                      Engine::Field("soundToggle", &SettingsModal::soundToggle),
                      Engine::Field("discordButton", &SettingsModal::discordButton),
                      Engine::Field("telegramButton", &SettingsModal::telegramButton)};
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnMusicToggled(bool isOn);
  void OnSoundToggled(bool isOn);
  void Open(const std::string& url);

  std::string discordURL;
  std::string telegramURL;
  Engine::Ref<Engine::UI::Text> version;
  Engine::Ref<Engine::UI::Toggle> musicToggle;
  Engine::Ref<Engine::UI::Toggle> soundToggle;
  Engine::Ref<Engine::UI::Button> discordButton;
  Engine::Ref<Engine::UI::Button> telegramButton;

  Engine::Ref<::Core::Audio::Controller::AudioController> audioController;
  UrlOpener urlOpener;
  // The controls listened to, so OnDestroy removes exactly those.
  Engine::Ref<Engine::UI::Toggle> boundMusic;
  Engine::Ref<Engine::UI::Toggle> boundSound;
  Engine::Ref<Engine::UI::Button> boundDiscord;
  Engine::Ref<Engine::UI::Button> boundTelegram;
};

}  // namespace Game::Modal::UI
