#pragma once
// EntityAbility: an entity's special ability, tried every frame while it chases or attacks.
//
//   Explode   the nearest living opponent, when within the cast range: the explode effect at
//             it, then magic damage abilityPower to its side within abilityRadius of it (the
//             target alone for radius 0).
//   Heal      the nearest living wounded ally (the healer itself excluded) within the cast
//             range: the heal effect at it and a heal of abilityPower.
//   Backstab  the farthest living opponent within the cast range becomes the state machine's
//             target; the entity jumps one unit behind it (seen from where it stood), keeps
//             its own height and faces it, with the backstab effect at both ends. The jump
//             itself deals no damage.
//
// Not before the clock reaches nextAbilityUsageTime; a use that found nothing is tried again
// the next frame, a successful one waits abilityCooldown seconds.
//
// The effects are templates (data/templates/) instantiated in the entity's scene, so they are
// injected like any other spawn; an effect without a template is skipped.

#include <glm/vec3.hpp>
#include <string>
#include <tuple>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/Controller/IDamageSource.h"
#include "Game/Battle/Data/BattleAbilityType.h"
#include "Game/Battle/Data/BattleEntityInfo.h"
#include "Game/Battle/ViewController/InstancePool.h"

namespace Game::Battle::Controller {
class BattleEntityController;
class DamageController;
}  // namespace Game::Battle::Controller

namespace Game::Battle::ViewController {

class BattleEntity;

class EntityAbility : public Engine::Component, public Controller::IAbilityDamageSource {
 public:
  static constexpr float MinimumJumpDistance = 1e-5f;

  void Inject(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools).
  void SetServices(Controller::DamageController* damage, Controller::BattleEntityController* entities) {
    damageController = damage;
    battleEntityController = entities;
  }

  void Init(const Data::BattleEntityInfo& info);
  void TryUseAbility();
  bool TryUseExplodeAbility();
  bool TryUseHealAbility();
  bool TryUseBackstabAbility();

  Data::BattleAbilityType AbilityType() const { return abilityType; }
  float AbilityPower() const override { return abilityPower; }
  float AbilityRadius() const override { return abilityRadius; }
  float AbilityCooldown() const { return abilityCooldown; }
  float AbilityCastRange() const { return abilityCastRange; }
  double NextAbilityUsageTime() const { return nextAbilityUsageTime; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("abilityType", &EntityAbility::abilityType),
                      Engine::Field("abilityPower", &EntityAbility::abilityPower),
                      Engine::Field("abilityCooldown", &EntityAbility::abilityCooldown),
                      Engine::Field("abilityRadius", &EntityAbility::abilityRadius),
                      Engine::Field("abilityCastRange", &EntityAbility::abilityCastRange),
                      Engine::Field("explodeEffect", &EntityAbility::explodeEffect),
                      Engine::Field("healEffect", &EntityAbility::healEffect),
                      Engine::Field("backstabEffect", &EntityAbility::backstabEffect)};
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The spell effect of templateName at position; nothing without a template.
  void MakeEffect(const std::string& templateName, const glm::vec3& position);

  Data::BattleAbilityType abilityType = Data::BattleAbilityType::None;
  float abilityPower = 0;
  float abilityCooldown = 0;
  float abilityRadius = 0;
  float abilityCastRange = 0;
  std::string explodeEffect;
  std::string healEffect;
  std::string backstabEffect;

  Controller::DamageController* damageController = nullptr;
  Controller::BattleEntityController* battleEntityController = nullptr;
  Engine::Ref<BattleEntity> entity;
  double nextAbilityUsageTime = 0;
  InstancePool effects;
};

}  // namespace Game::Battle::ViewController
