#include "Game/Merge/UI/SpawnTexts.h"

#include <array>
#include <optional>
#include <string_view>

#include "Engine/Log/Logger.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Localization/Localizator.h"

namespace Game::Merge::UI::SpawnTexts {

namespace SpawnTextsDetail {

using Quillfern::Localization::Localizator;

template <class... Args>
std::string Fill(std::string_view key, const Args&... args) {
  const std::string format = Localizator::Get(key);
  const std::array<Engine::Text::FormatArg, sizeof...(Args)> list{Engine::Text::FormatArg(args)...};
  std::string shown;
  if (std::optional<Engine::Text::FormatError> error = Engine::Text::TryAppendFormatArgs(shown, format, list)) {
    Engine::Logger::ErrorToCurrent("SpawnTexts \"" + std::string(key) + "\": " + error->what());
    return format;
  }
  return shown;
}

}  // namespace SpawnTextsDetail

using Quillfern::Localization::Localizator;

std::string PartyLimit() { return Localizator::Get(PartyLimitKey); }

std::string PartyFull() { return Localizator::Get(PartyFullKey); }

std::string Counter(int left, int allowance) { return SpawnTextsDetail::Fill("spawn_counter", left, allowance); }

std::string Price(const std::vector<Economy::Data::KeyValueItem>& price) {
  std::string text;
  for (const Economy::Data::KeyValueItem& item : price) {
    text += ' ';
    text += SpawnTextsDetail::Fill("spawn_price_item", item.Id, item.Value);
  }
  return text;
}

std::string UnitLimitReached() { return Localizator::Get("spawn_unit_limit"); }

std::string PartyLimitReached() { return Localizator::Get("spawn_party_limit_reached"); }

std::string NotEnoughResources(const std::vector<Economy::Data::KeyValueItem>& price) {
  std::string text = Localizator::Get("spawn_produce_more");
  text += '\n';
  for (const Economy::Data::KeyValueItem& item : price) {
    text += "<sprite name=" + item.Id + ">" + item.Id + ",";
  }
  // Drops the last comma, or the line break when there is no item.
  text.pop_back();
  text += '\n';
  text += Localizator::Get("spawn_in_camp");
  return text;
}

}  // namespace Game::Merge::UI::SpawnTexts
