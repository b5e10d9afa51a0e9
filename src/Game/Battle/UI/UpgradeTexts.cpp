/*
 * Builds the upgrade texts from localisation keys. Lines with values go through Fill, which passes
 * the key and arguments to the shared formatter, while fixed words are read directly by Text.
 */
#include "Game/Battle/UI/UpgradeTexts.h"

#include "Game/Tycoon/UI/BuildingTexts.h"
#include "Quillfern/Localization/LocalizedFormat.h"
#include "Quillfern/Localization/Localizator.h"

namespace Game::Battle::UI::UpgradeTexts {

namespace UpgradeTextsDetail {

// Keeps one caller name, "UpgradeTexts", for all formatted lines. Arguments must follow the order
// of the placeholders in the key's format.
template <class... Args>
std::string Fill(std::string_view key, const Args&... args) {
  return Quillfern::Localization::FormatLocalized("UpgradeTexts", key, args...);
}

}  // namespace UpgradeTextsDetail

std::string Text(std::string_view key) { return Quillfern::Localization::Localizator::Get(key); }

std::string Level(int level) { return UpgradeTextsDetail::Fill("upgrade_level", level); }

std::string Limit(int limit) { return UpgradeTextsDetail::Fill("upgrade_limit", limit); }

// With the English format, 1.5 gives "x1.50".
std::string Multiplier(float modifier) { return UpgradeTextsDetail::Fill("upgrade_multiplier", modifier); }

// The format drops decimals: a price of 120 after the tag reads "<tag> 120".
std::string Price(std::string_view coinTag, float price) {
  return UpgradeTextsDetail::Fill("upgrade_price", coinTag, price);
}

std::string LimitProgress(int current, int next) {
  return UpgradeTextsDetail::Fill("warrior_limit_progress", current, next);
}

std::string LimitCount(int maxCount) { return UpgradeTextsDetail::Fill("warrior_limit_count", maxCount); }

// The same price line as a building's button.
std::string LimitPrice(const std::vector<Economy::Data::KeyValueItem>& price) {
  return Tycoon::UI::BuildingTexts::Price(price);
}

std::string ProduceMore(const std::vector<Economy::Data::KeyValueItem>* price) {
  std::string text = Text("warrior_limit_produce_more") + "\n";
  if (price != nullptr) {
    for (const Economy::Data::KeyValueItem& item : *price) text += "<sprite name=" + item.Id + ">" + item.Id + ",";
  }
  // Each item ends in a comma, so this removes the last one. The text is never empty here, since
  // it holds at least the line break added at the start.
  text.pop_back();
  return text + "\n" + Text("warrior_limit_in_camp");
}

}  // namespace Game::Battle::UI::UpgradeTexts
