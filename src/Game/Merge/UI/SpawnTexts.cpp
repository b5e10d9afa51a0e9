/*
 * Assembles the spawn panel's strings. Fixed phrases come straight from Localizator, while those
 * with values go through Fill, which gives FormatLocalized the same first argument each time. The
 * two price texts loop over the items and join the pieces by hand.
 */
#include "Game/Merge/UI/SpawnTexts.h"

#include <string_view>

#include "Quillfern/Localization/LocalizedFormat.h"
#include "Quillfern/Localization/Localizator.h"

namespace Game::Merge::UI::SpawnTexts {

namespace SpawnTextsDetail {

template <class... Args>
std::string Fill(std::string_view key, const Args&... args) {
  return Quillfern::Localization::FormatLocalized("SpawnTexts", key, args...);
}

}  // namespace SpawnTextsDetail

using Quillfern::Localization::Localizator;

std::string PartyLimit() { return Localizator::Get(PartyLimitKey); }

std::string PartyFull() { return Localizator::Get(PartyFullKey); }

std::string Counter(int left, int allowance) { return SpawnTextsDetail::Fill("spawn_counter", left, allowance); }

std::string Price(const std::vector<Economy::Data::KeyValueItem>& price) {
  std::string text;
  for (const Economy::Data::KeyValueItem& item : price) {
    // The blank goes before the first item too, so the text can be set directly after other
    // content.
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
    // The id serves as both sprite name and visible word, and is not translated here.
    text += "<sprite name=" + item.Id + ">" + item.Id + ",";
  }
  // Drops the last comma, or the line break when there is no item.
  text.pop_back();
  // For an empty price, this puts back the single break that separates the two phrases.
  text += '\n';
  text += Localizator::Get("spawn_in_camp");
  return text;
}

}  // namespace Game::Merge::UI::SpawnTexts
