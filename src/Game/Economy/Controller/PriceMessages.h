#pragma once
// What a price payment writes when it fails, per caller: the refusal when the price (or the
// caller's own condition) is not met, and the prefix of the line "<prefix><id> resource
// problem!" for an item that could not be taken.

#include <string_view>

namespace Game::Economy::Controller {

struct PriceMessages {
  std::string_view Refusal;
  std::string_view ItemPrefix;

  // Buying, upgrading and ranking up a building.
  static const PriceMessages Building;
  // Hiring a worker.
  static const PriceMessages Worker;
  // The unit spawn button.
  static const PriceMessages UnitSpawn;
  // The unit-limit panel.
  static const PriceMessages UnitLimit;
};

inline constexpr PriceMessages PriceMessages::Building{"not enough resources or workers count is MAX",
                                                      "RemovePriceResource(): Removing "};
inline constexpr PriceMessages PriceMessages::Worker{"not enough resources or workers count is MAX",
                                                    "OnBuyClick(): Removing "};
inline constexpr PriceMessages PriceMessages::UnitSpawn{"not enough resources", "RemovePriceResource(): Removing "};
inline constexpr PriceMessages PriceMessages::UnitLimit{"not enough resources", "RemovePriceResource(): Removing "};

}  // namespace Game::Economy::Controller
