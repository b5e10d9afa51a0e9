/*
 * Turns a building's state and numbers into localised strings for display. Fixed captions are read
 * from the Localizator by key, while texts with values go through Fill, which hands the key and
 * arguments to the shared formatter. Nothing is stored between calls.
 */
#include "Game/Tycoon/UI/BuildingTexts.h"

#include <string_view>

#include "Quillfern/Localization/LocalizedFormat.h"
#include "Quillfern/Localization/Localizator.h"

namespace Game::Tycoon::UI::BuildingTexts {

namespace BuildingTextsDetail {

// Arguments are matched to placeholders by position, so their order in each call has to follow
// {0}, {1} in the translations.
template <class... Args>
std::string Fill(std::string_view key, const Args&... args) {
  return Quillfern::Localization::FormatLocalized("BuildingTexts", key, args...);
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
    // RankUpInProgress, for one, ends up here.
    default:
      return {};
  }
}

std::string Max() { return Quillfern::Localization::Localizator::Get("building_max"); }

std::string Speed(float resourcesPerMinute) { return BuildingTextsDetail::Fill("building_speed", resourcesPerMinute); }

std::string Workers(int count, int countMax) { return BuildingTextsDetail::Fill("building_workers", count, countMax); }

std::string Price(const std::vector<Economy::Data::KeyValueItem>& price) {
  std::string text;
  // Items keep the order of the list and are not merged, so an id listed twice is printed twice.
  for (const Economy::Data::KeyValueItem& item : price) {
    text += ' ';
    text += BuildingTextsDetail::Fill("building_price_item", item.Id, item.Value);
  }
  return text;
}

}  // namespace Game::Tycoon::UI::BuildingTexts
