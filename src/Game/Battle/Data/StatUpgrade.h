#pragma once
// StatUpgrade: one level of a statistic or party-limit upgrade: the coins it costs to reach it
// and the multiplier (or, for the party limit, the value) it gives.

namespace Game::Battle::Data {

class StatUpgrade final {
 public:
  StatUpgrade(float upgradePrice, float upgradeMultiplier) : price(upgradePrice), multiplier(upgradeMultiplier) {}

  float Price() const { return price; }
  float Multiplier() const { return multiplier; }

 private:
  float price;
  float multiplier;
};

}  // namespace Game::Battle::Data
