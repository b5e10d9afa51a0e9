#pragma once
// BuildingTexts: every text of a building's panel, each taken from the general localisation
// table and filled through the shared composite format:
//
//   key                  English                  filled with
//   building_buy         Buy
//   building_upgrade     Upgrade
//   building_rank_up     Rank Up
//   building_max         MAX
//   building_speed       +{0:0}/min               resources a minute (rounded, no decimals)
//   building_workers     {0}/{1}                  workers on the building, its maximum
//   building_price_item  <sprite name={0}> {1}    a price item's id and amount
//
// A translation whose format does not fit its arguments is logged and shown unfilled rather
// than stopping the panel.

#include <string>
#include <vector>

#include "Game/Economy/Data/KeyValueItem.h"
#include "Game/Tycoon/Controller/BuildingState.h"

namespace Game::Tycoon::UI::BuildingTexts {

// "Buy", "Upgrade", "Rank Up" by state ("Upgrade" at MaxLevel); empty for the other states.
std::string Header(Controller::BuildingState state);
std::string Max();
std::string Speed(float resourcesPerMinute);
std::string Workers(int count, int countMax);
// " <sprite name=coin> 10 <sprite name=wood> 5": each item after a space; empty for none.
std::string Price(const std::vector<Economy::Data::KeyValueItem>& price);

}  // namespace Game::Tycoon::UI::BuildingTexts
