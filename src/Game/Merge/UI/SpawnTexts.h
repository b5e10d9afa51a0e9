#pragma once
// SpawnTexts: every text of the spawn panel and its buttons, each taken from the general
// localisation table and filled through the shared composite format:
//
//   key                       English                 filled with
//   spawn_party_limit         Party limit
//   spawn_party_full          Party is full!
//   spawn_counter             {0}/{1}                 spawns left, allowance
//   spawn_price_item          <sprite name={0}> {1}   a price item's id and amount
//   spawn_unit_limit          Unit limit reached
//   spawn_party_limit_reached Party limit reached
//   spawn_produce_more        Produce more
//   spawn_in_camp             in camp
//
// A translation whose format does not fit its arguments is logged and shown unfilled.

#include <string>
#include <string_view>
#include <vector>

#include "Game/Economy/Data/KeyValueItem.h"

namespace Game::Merge::UI::SpawnTexts {

inline constexpr std::string_view PartyLimitKey = "spawn_party_limit";
inline constexpr std::string_view PartyFullKey = "spawn_party_full";

std::string PartyLimit();
std::string PartyFull();
std::string Counter(int left, int allowance);
// " <sprite name=coin> 40 <sprite name=wood> 5": each item after a blank; empty for none.
std::string Price(const std::vector<Economy::Data::KeyValueItem>& price);
std::string UnitLimitReached();
std::string PartyLimitReached();
// Three lines: "Produce more", "<sprite name=coin>coin,<sprite name=wood>wood", "in camp".
// For an empty price the middle line is dropped with its line break.
std::string NotEnoughResources(const std::vector<Economy::Data::KeyValueItem>& price);

}  // namespace Game::Merge::UI::SpawnTexts
