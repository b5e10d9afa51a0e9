#include "Game/Tycoon/UI/BuildingTexts.h"

#include <array>
#include <optional>
#include <string_view>

#include "Engine/Log/Logger.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Localization/Localizator.h"

namespace Game::Tycoon::UI::BuildingTexts {

namespace BuildingTextsDetail {

using Quillfern::Localization::Localizator;

template <class... Args>
std::string Fill(std::string_view key, const Args&... args) {
  const std::string format = Localizator::Get(key);
  const std::array<Engine::Text::FormatArg, sizeof...(Args)> list{Engine::Text::FormatArg(args)...};
  std::string shown;
  if (std::optional<Engine::Text::FormatError> error = Engine::Text::TryAppendFormatArgs(shown, format, list)) {
    Engine::Logger::ErrorToCurrent("BuildingTexts \"" + std::string(key) + "\": " + error->what());
    return format;
  }
  return shown;
}

}  // namespace BuildingTextsDetail

std::string Header(Controller::BuildingState state) {
  using Controller::BuildingState;
  using Quillfern::Localization::Localizator;
  switch (state) {
    case BuildingState::NotBuilt:
    case BuildingState::BuildInProgress:
      return Localizator::Get("building_buy");
    case BuildingState::ReadyForUpgrade:
    case BuildingState::MaxLevel:
      return Localizator::Get("building_upgrade");
    case BuildingState::ReadyForRankUp:
      return Localizator::Get("building_rank_up");
    default:
      return {};
  }
}

std::string Max() { return Quillfern::Localization::Localizator::Get("building_max"); }

std::string Speed(float resourcesPerMinute) { return BuildingTextsDetail::Fill("building_speed", resourcesPerMinute); }

std::string Workers(int count, int countMax) { return BuildingTextsDetail::Fill("building_workers", count, countMax); }

std::string Price(const std::vector<Economy::Data::KeyValueItem>& price) {
  std::string text;
  for (const Economy::Data::KeyValueItem& item : price) {
    text += ' ';
    text += BuildingTextsDetail::Fill("building_price_item", item.Id, item.Value);
  }
  return text;
}

}  // namespace Game::Tycoon::UI::BuildingTexts
