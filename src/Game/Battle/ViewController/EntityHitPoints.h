#pragma once
// EntityHitPoints: an entity's health. It flashes red on hits and green on heals, dies once at
// 0 and, after its death animation, leaves the battle and says so through OnDead.
//
// MaxHitPoints = baseHitPoints x hit-point modifier x hit-point buff multiplier, read live.
// 1. Inject: the battle entity registry (none: the dead object is destroyed directly).
// 2. Awake: finds its BattleEntity and remembers the renderer's own colour.
// 3. Start (after the spawn wrote baseHitPoints): full health; listens to its statistic
//    modifier, so a purchase refills a unit that is not fighting. Fighters keep their damage.
// 4. Hits keep arriving during the death animation: health stays at 0, death runs once.
//
// Two hooks stand in for the entity's behaviour parts until they are attached: whether the
// entity is in battle (default: never), and the animator's death (returns false when the entity
// has no animator, and the entity then leaves at once).

#include <functional>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Rendering/Visual.h"
#include "Engine/Tween/Tween.h"
#include "Game/Battle/Data/BattleEntityInfo.h"

namespace Game::Battle::Controller {
class IBattleEntityRegistry;
}

namespace Game::Battle::ViewController {

class BattleEntity;
class EntityStatsModifier;

class EntityHitPoints : public Engine::Component {
 public:
  static constexpr float FlashDuration = 0.3f;
  static constexpr Engine::Color HitColor{1, 0, 0, 1};
  static constexpr Engine::Color HealColor{0, 1, 0, 1};

  void Inject(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools).
  void SetRegistry(Controller::IBattleEntityRegistry* registry) { battleEntityController = registry; }
  // Before the object wakes, as the template would author it.
  void SetMeshRenderer(Engine::Rendering::Visual* renderer) { meshRenderer = renderer; }
  void SetDeadDuration(float seconds) { deadDuration = seconds; }
  void SetInBattleQuery(std::function<bool()> query) { isInBattle = std::move(query); }
  void SetDeathAnimation(std::function<bool(float)> tryDead) { tryDeadAnimation = std::move(tryDead); }

  float MaxHitPoints() const;
  float CurrentHitPoints() const { return currentHitPoints; }
  bool IsDead() const { return currentHitPoints <= 0; }
  float BaseHitPoints() const { return baseHitPoints; }

  void Init(const Data::BattleEntityInfo& info) { baseHitPoints = info.HP; }
  void Damage(float amount);
  void Heal(float amount);
  void Dead();
  void OnEntityDead();
  void ResetOnDeadAction() { OnDead.Clear(); }
  void OnStatsChangedListener();
  void OnHitReceived() { TemporarilyChangeColor(HitColor, FlashDuration); }
  void OnHealReceived() { TemporarilyChangeColor(HealColor, FlashDuration); }
  void TemporarilyChangeColor(const Engine::Color& temporaryColor, float duration);

  Engine::Event<> OnHealthChanged;
  Engine::Event<> OnDamaged;
  Engine::Event<> OnDead;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("baseHitPoints", &EntityHitPoints::baseHitPoints),
                      Engine::Field("deadDuration", &EntityHitPoints::deadDuration),
                      Engine::Field("meshRenderer", &EntityHitPoints::meshRenderer)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  float baseHitPoints = 10;
  float deadDuration = 1;
  Engine::Ref<Engine::Rendering::Visual> meshRenderer;
  Controller::IBattleEntityRegistry* battleEntityController = nullptr;
  std::function<bool()> isInBattle;
  std::function<bool(float)> tryDeadAnimation;
  float currentHitPoints = 0;
  BattleEntity* entity = nullptr;
  // Held as given, so the subscription can be dropped while the scene unloads.
  EntityStatsModifier* subscribedModifier = nullptr;
  bool isAlreadyDead = false;
  Engine::Color baseColor;
  Engine::Tween flash;
  Engine::Color flashColor;
};

}  // namespace Game::Battle::ViewController
