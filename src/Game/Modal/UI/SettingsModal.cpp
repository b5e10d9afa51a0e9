/*
 * Ties the window's controls to the audio switches and the link opener while the component lives.
 * Start copies each switch into its toggle and then listens, so a change travels from toggle to
 * handler to switch; nothing here listens to the switches, so a change made elsewhere does not
 * move a toggle. Construct has to run before Start, which decides once whether the toggles can be
 * bound. Start records the controls it subscribed to, and OnDestroy works from those records.
 */
#include "Game/Modal/UI/SettingsModal.h"

#include "Core/Audio/Controller/AudioController.h"
#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/DI/Resolver.h"
#include "Engine/IO/TextResource.h"
#include "Engine/IO/UrlOpener.h"
#include "Engine/Log/Logger.h"

namespace Game::Modal::UI {

namespace SettingsModalText {

// The result is a view into the caller's text, valid only while that text lives. For " 42\n" the
// first non-blank is at 1 and the last at 2, so the length is 2 - 1 + 1 = 2 and "42" comes back.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view Blanks = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

}  // namespace SettingsModalText

using ::Core::Logger::Log;
using ::Core::Logger::LogTag;

void SettingsModal::Construct(Engine::DI::Resolver& resolver) {
  audioController = resolver.TryResolve<::Core::Audio::Controller::AudioController>();
}

std::string SettingsModal::VersionText(const std::filesystem::path& contentDir) {
  const auto build = Engine::TextResource::Load(contentDir, BuildNumberResource);
  // The "?" stands for a resource that did not load; one that holds blanks alone gives an empty
  // number, as in "1.2 ()".
  const std::string number = build ? std::string(SettingsModalText::Trim(*build)) : "?";
  return Engine::Application::Version() + " (" + number + ")";
}

void SettingsModal::Start() {
  ::Core::Audio::Controller::AudioController* audio = audioController.Get();
  const bool bindable = audio != nullptr && audio->IsMusicEnabled() != nullptr;
  if (!bindable && (musicToggle.Get() != nullptr || soundToggle.Get() != nullptr)) {
    Log::TraceWarning(LogTag::UI, this, "SettingsModal: no AudioController, the sound and music toggles stay unbound");
  }
  if (Engine::UI::Toggle* toggle = musicToggle.Get(); toggle != nullptr && bindable) {
    // Set before the listener is added, so showing the stored state does not call OnMusicToggled
    // and write it back.
    toggle->SetIsOn(audio->IsMusicEnabled()->Get());
    toggle->onValueChanged.Add(this, &SettingsModal::OnMusicToggled);
    boundMusic = toggle;
  }
  if (Engine::UI::Toggle* toggle = soundToggle.Get(); toggle != nullptr && bindable) {
    toggle->SetIsOn(audio->IsSoundEnabled()->Get());
    toggle->onValueChanged.Add(this, &SettingsModal::OnSoundToggled);
    boundSound = toggle;
  }
  if (Engine::UI::Text* label = version.Get()) label->SetText(VersionText(GetApplication().ContentPath()));
  if (Engine::UI::Button* button = discordButton.Get()) {
    button->onClick.Add(this, &SettingsModal::DiscordClick);
    boundDiscord = button;
  }
  if (Engine::UI::Button* button = telegramButton.Get()) {
    button->onClick.Add(this, &SettingsModal::TelegramClick);
    boundTelegram = button;
  }
}

void SettingsModal::OnDestroy() {
  // A control that reads empty here is going too, and its listeners with it.
  if (Engine::UI::Toggle* toggle = boundMusic.Get()) {
    toggle->onValueChanged.Remove(this, &SettingsModal::OnMusicToggled);
  }
  if (Engine::UI::Toggle* toggle = boundSound.Get()) {
    toggle->onValueChanged.Remove(this, &SettingsModal::OnSoundToggled);
  }
  if (Engine::UI::Button* button = boundDiscord.Get()) button->onClick.Remove(this, &SettingsModal::DiscordClick);
  if (Engine::UI::Button* button = boundTelegram.Get()) button->onClick.Remove(this, &SettingsModal::TelegramClick);
  boundMusic = nullptr;
  boundSound = nullptr;
  boundDiscord = nullptr;
  boundTelegram = nullptr;
}

void SettingsModal::OnMusicToggled(bool isOn) {
  // The reference is read afresh at each change, and a change that finds no switch is dropped.
  if (auto* audio = audioController.Get(); audio != nullptr && audio->IsMusicEnabled() != nullptr) {
    audio->IsMusicEnabled()->SetValue(isOn);
  }
}

void SettingsModal::OnSoundToggled(bool isOn) {
  if (auto* audio = audioController.Get(); audio != nullptr && audio->IsSoundEnabled() != nullptr) {
    audio->IsSoundEnabled()->SetValue(isOn);
  }
}

void SettingsModal::DiscordClick() { Open(discordURL); }

void SettingsModal::TelegramClick() { Open(telegramURL); }

void SettingsModal::Open(const std::string& url) {
  // Trimming serves this test only: the opener receives the address as authored.
  if (SettingsModalText::Trim(url).empty()) return;
  // An empty std::function tests false, which is how a null opener leads to the application's.
  if (urlOpener) {
    urlOpener(url);
    return;
  }
  GetApplication().GetUrlOpener().Open(url);
}

}  // namespace Game::Modal::UI
