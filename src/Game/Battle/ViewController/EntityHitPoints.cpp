#include "Game/Battle/ViewController/EntityHitPoints.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Tween/ColorTweens.h"
#include "Game/Battle/Controller/IBattleEntityRegistry.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/EntityStatsModifier.h"

namespace Game::Battle::ViewController {

void EntityHitPoints::Inject(Engine::DI::Resolver& resolver) {
  battleEntityController = resolver.TryResolve<Controller::IBattleEntityRegistry>();
}

float EntityHitPoints::MaxHitPoints() const {
  const EntityStatsModifier* modifier = entity != nullptr ? entity->StatsModifier() : nullptr;
  if (modifier == nullptr) modifier = GetComponent<EntityStatsModifier>();
  const float hitPointsModifier = modifier != nullptr ? modifier->HitPointsModifier() : 1.0f;
  // Through the entity once it is set up: it skips the search while no buff can have come.
  // Going away, the entity's Ref reads null while the buff is still there to the finders.
  const EntityBuff* buff = entity != nullptr && entity->IsInitialised() ? entity->Buff() : nullptr;
  if (buff == nullptr && (entity == nullptr || !entity->IsInitialised() || IsDestroyed())) {
    buff = GetComponent<EntityBuff>();
  }
  return baseHitPoints * hitPointsModifier * EntityBuff::GetMultiplayer(Data::EntityBuffType::HitPoints, buff);
}

void EntityHitPoints::Awake() {
  entity = GetComponent<BattleEntity>();
  if (Engine::Rendering::Visual* renderer = meshRenderer.Get()) baseColor = renderer->GetColor();
}

void EntityHitPoints::Start() {
  currentHitPoints = MaxHitPoints();
  isAlreadyDead = false;
  subscribedModifier = entity != nullptr ? entity->StatsModifier() : nullptr;
  if (subscribedModifier == nullptr) subscribedModifier = GetComponent<EntityStatsModifier>();
  if (subscribedModifier != nullptr) {
    subscribedModifier->OnStatsChanged.Add(this, &EntityHitPoints::OnStatsChangedListener);
  }
}

void EntityHitPoints::OnDestroy() {
  if (flash.IsActive()) flash.Kill();
  if (subscribedModifier != nullptr) {
    subscribedModifier->OnStatsChanged.Remove(this, &EntityHitPoints::OnStatsChangedListener);
    subscribedModifier = nullptr;
  }
}

void EntityHitPoints::Damage(float amount) {
  currentHitPoints -= amount;
  OnHitReceived();
  currentHitPoints = std::max(currentHitPoints, 0.0f);
  OnHealthChanged.Invoke();
  OnDamaged.Invoke();
  if (currentHitPoints <= 0) Dead();
}

void EntityHitPoints::Heal(float amount) {
  currentHitPoints = std::min(currentHitPoints + amount, MaxHitPoints());
  OnHealReceived();
  OnHealthChanged.Invoke();
}

void EntityHitPoints::Dead() {
  if (isAlreadyDead) return;
  isAlreadyDead = true;
  if (tryDeadAnimation && tryDeadAnimation(deadDuration)) {
    GetApplication().Routines().Invoke(this, deadDuration, [this] { OnEntityDead(); });
  } else {
    OnEntityDead();
  }
}

void EntityHitPoints::OnEntityDead() {
  if (battleEntityController != nullptr && entity != nullptr) {
    battleEntityController->DespawnEntity(*entity);
  } else {
    Engine::Object::Destroy(&GetGameObject());
  }
  OnDead.Invoke();
}

void EntityHitPoints::OnStatsChangedListener() {
  if (isInBattle && isInBattle()) return;
  currentHitPoints = MaxHitPoints();
}

void EntityHitPoints::TemporarilyChangeColor(const Engine::Color& temporaryColor, float duration) {
  Engine::Rendering::Visual* renderer = meshRenderer.Get();
  if (renderer == nullptr) return;
  // A new flash starts from its own colour rather than racing the previous fade.
  if (flash.IsActive()) flash.Kill();
  renderer->SetColor(temporaryColor);
  flashColor = temporaryColor;
  // The renderer may sit on another object; the tween reads it through the Ref so a gone one is
  // left alone. The handlers hold only this (the flash ends with the object and in OnDestroy),
  // so making them allocates nothing on every hit.
  flash = Engine::TweenColor(
              GetApplication().Tweens(),
              [this] {
                const Engine::Rendering::Visual* visual = meshRenderer.Get();
                return visual != nullptr ? visual->GetColor() : flashColor;
              },
              [this](Engine::Color color) {
                if (Engine::Rendering::Visual* visual = meshRenderer.Get()) visual->SetColor(color);
              },
              baseColor, duration)
              .SetEase(Engine::Ease::InQuint)
              .SetLink(GetGameObject().GetId());
}

}  // namespace Game::Battle::ViewController
