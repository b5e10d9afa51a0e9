/*
 * Draws a row from the buff table and attaches the result to a unit as an EntityBuff component.
 * TryAddRandomBuff picks the range and the value, PickBuff maps the value to a row, and
 * TryAddBuff, which can also be called directly with a chosen buff, writes it to the unit. Both
 * entry points check the location first.
 */
#include "Game/Battle/Controller/UnitBuffController.h"

#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Quillfern/Helpers/Utils/GameRandom.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Battle::Controller {

namespace UnitBuffRules {

const Game::Data::ProgressSlot* ProgressOf(Engine::DI::Resolver& resolver) {
  auto* storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
  return storage != nullptr ? storage->Get<Game::Data::ProgressSlot>() : nullptr;
}

}  // namespace UnitBuffRules

UnitBuffController::UnitBuffController(Engine::DI::Resolver& resolver)
    : balance(resolver.TryResolve<Core::Controller::Balance>()), progressSlot(UnitBuffRules::ProgressOf(resolver)) {}

UnitBuffController::UnitBuffController(const Core::Controller::Balance* balanceRegistry,
                                       const Game::Data::ProgressSlot* progress, Engine::Random* generator)
    : balance(balanceRegistry), progressSlot(progress), random(generator) {}

bool UnitBuffController::BuffsAllowed() const {
  // No progress slot reads as the first location, which has no buffs.
  const int location = progressSlot != nullptr ? progressSlot->CurrentLocation : 1;
  return location >= MinimumLocationLevel;
}

const Data::BuffInfo* UnitBuffController::PickBuff(const std::vector<Data::BuffInfo>& buffs,
                                                          float value, bool withChance) {
  float runningSum = 0;
  for (const Data::BuffInfo& buff : buffs) {
    runningSum += buff.Chance();
    // The comparison is strict, so a value on a boundary belongs to the next row: with chances 0.2
    // and 0.3, 0.1 takes the first row, 0.2 the second, and 0.5 passes both. A row with chance 0
    // is never taken here. The pointer refers into the caller's vector and lives no longer than
    // it.
    if (value < runningSum) return &buff;
  }
  if (withChance || buffs.empty()) return nullptr;
  return &buffs.back();
}

void UnitBuffController::TryAddRandomBuff(ViewController::BattleEntity& unit, bool withChance) {
  if (!BuffsAllowed() || balance == nullptr) return;
  const auto* info = balance->Get<Data::UnitBuffsInfo>();
  if (info == nullptr) return;
  float top = 1;
  if (!withChance) {
    top = 0;
    // Adds the chances in the same order as PickBuff, so both reach the same float total and a
    // value below top always finds its row in the loop.
    for (const Data::BuffInfo& buff : info->Buffs()) top += buff.Chance();
  }
  Engine::Random& generator = random != nullptr ? *random : Quillfern::Helpers::Utils::GameRandom();
  const float value = generator.Range(0.0f, top);
  if (const Data::BuffInfo* buff = PickBuff(info->Buffs(), value, withChance)) {
    TryAddBuff(unit, buff->Type(), buff->Multiplier());
  }
}

void UnitBuffController::TryAddBuff(ViewController::BattleEntity& unit, Data::EntityBuffType buffType,
                                    float multiplayer) {
  if (!BuffsAllowed()) return;
  auto* buff = unit.GetComponent<ViewController::EntityBuff>();
  // An existing component is initialised again instead of adding a second one, so repeated calls
  // leave the unit with a single EntityBuff from here.
  if (buff == nullptr) buff = &unit.GetGameObject().AddComponent<ViewController::EntityBuff>();
  buff->Init(buffType, multiplayer);
}

}  // namespace Game::Battle::Controller
