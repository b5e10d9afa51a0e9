#pragma once
// EconomySlot: the player's stock, resource id -> amount. Every add and spend goes through
// TryAddResource, which refuses to take an amount below zero; views follow the dictionary's
// item events (through ResourcesController), and any change of an amount marks the slot dirty
// because the dictionary passes its values' changes on.
//
// Ids match exactly (ordinal). An id that is not in the stock reads as 0 everywhere.

#include <string>
#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace Game::Economy::Data {

class EconomySlot final : public Quillfern::Persistence::SlotBase<EconomySlot> {
 public:
  EconomySlot() { WireMembers(); }
  using Amount = Quillfern::Helpers::Reactive::ReactiveValue<double>;

  Quillfern::Helpers::Reactive::ReactiveDictionary<std::string, Amount> Resources;

  static constexpr auto Fields() { return std::tuple{Engine::Field("Resources", &EconomySlot::Resources)}; }

  // 0 for an id that is not in the stock.
  double GetResource(const std::string& id) const;
  // False with 0 when the id is not in the stock.
  bool TryGetResource(const std::string& id, double& amount) const;
  // Stores the amount (a change is raised only when it differs), adding the id when needed.
  // A NaN or infinite amount is ignored: it would poison every later sum.
  void SetResource(const std::string& id, double amount);
  // Adds a positive or subtracts a negative amount. False, changing nothing, when the stock
  // would drop below 0, when a negative amount names an id not in the stock, or when the
  // amount or the sum is not finite. Adding 0 to an absent id creates it with 0.
  bool TryAddResource(const std::string& id, double amount);
  // True for amount <= 0; otherwise whether the stock holds at least that much.
  bool HasResource(const std::string& id, double amount) const;
  // Empties the stock (each id's removal is announced) and marks the slot dirty.
  void ResetData();
};

}  // namespace Game::Economy::Data
