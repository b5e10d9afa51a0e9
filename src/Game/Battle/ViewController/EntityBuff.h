#pragma once
// EntityBuff: the one random buff a unit may carry (UnitBuffController gives it at spawn or
// merge). It lasts as long as the unit; a new buff replaces the old one.
//
// Every buff made counts itself, so a holder that found none can skip looking again until
// one has been made somewhere (the bars ask every frame, and most fighters have none).

#include <atomic>
#include <cstdint>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/Data/EntityBuffType.h"

namespace Game::Battle::ViewController {

class EntityBuff : public Engine::Component {
 public:
  EntityBuff() { made.fetch_add(1, std::memory_order_relaxed); }

  // How many buffs were made so far in this process; it only grows.
  static std::uint64_t MadeCount() { return made.load(std::memory_order_relaxed); }

  Data::EntityBuffType BuffType() const { return buffType; }
  float Multiplayer() const { return buffMultiplayer; }

  void Init(Data::EntityBuffType type, float multiplayer) {
    buffType = type;
    buffMultiplayer = multiplayer;
  }

  // The buff's multiplier when it raises type, otherwise 1 (no buff included).
  static float GetMultiplayer(Data::EntityBuffType type, const EntityBuff* buff) {
    return buff != nullptr && buff->buffType == type ? buff->buffMultiplayer : 1.0f;
  }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("buffType", &EntityBuff::buffType),
                      Engine::Field("buffMultiplayer", &EntityBuff::buffMultiplayer)};
  }

 private:
  static inline std::atomic<std::uint64_t> made{0};

  Data::EntityBuffType buffType = Data::EntityBuffType::None;
  float buffMultiplayer = 1.0f;
};

}  // namespace Game::Battle::ViewController
