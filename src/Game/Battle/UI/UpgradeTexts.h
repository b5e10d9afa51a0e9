#pragma once
// UpgradeTexts: every text of the upgrade window and the warrior limits popup, each taken from
// the general localisation table and filled through the shared composite format:
//
//   key                          English                              filled with
//   upgrade_level                lvl {0}                              statistic level
//   upgrade_limit                limit {0}                            worker count, party limit
//   upgrade_multiplier           x{0:F2}                              statistic multiplier
//   upgrade_step                 +1
//   upgrade_max                  MAX
//   upgrade_price                {0} {1:F0}                           coin sprite tag, price
//   upgrade_workers ...          Workers, Party Limit, Attack, Attack Rate, Hit Points
//   warrior_limit_progress       {0} <sprite name=ArrowRight> {1}     limit, limit + 1
//   warrior_limit_count          {0}                                  the maximum
//   warrior_limit_max            Max
//   warrior_limit_maximum_level  it is maximum level
//   warrior_limit_produce_more   Produce more                         first line of a refusal
//   warrior_limit_in_camp        in camp                              its last line
//
// A translation whose format does not fit its arguments is logged and shown unfilled.

#include <string>
#include <string_view>
#include <vector>

#include "Game/Economy/Data/KeyValueItem.h"

namespace Game::Battle::UI::UpgradeTexts {

std::string Text(std::string_view key);
std::string Level(int level);
std::string Limit(int limit);
std::string Multiplier(float modifier);
std::string Price(std::string_view coinTag, float price);
std::string LimitProgress(int current, int next);
std::string LimitCount(int maxCount);
// " <sprite name=coin> 10 <sprite name=wood> 5": each item after a blank.
std::string LimitPrice(const std::vector<Economy::Data::KeyValueItem>& price);
// "Produce more\n<sprite name=coin>coin,<sprite name=wood>wood\nin camp"; with no items the
// first line break goes with the dropped last character.
std::string ProduceMore(const std::vector<Economy::Data::KeyValueItem>* price);

}  // namespace Game::Battle::UI::UpgradeTexts
