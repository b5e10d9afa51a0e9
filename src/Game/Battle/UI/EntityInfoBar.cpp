#include "Game/Battle/UI/EntityInfoBar.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "Core/UI/WorldAnchor.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Text/Format.h"
#include "Engine/Tween/ColorTweens.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenManager.h"
#include "Game/Battle/Data/EntityBuffType.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Battle/ViewController/EntityBuff.h"
#include "Game/Battle/ViewController/EntityHitPoints.h"
#include "Game/Battle/ViewController/UnitStateMachine.h"

namespace Game::Battle::UI {

using ViewController::BattleEntity;

void EntityInfoBar::Awake() {
  if (Engine::UI::Text* indicator = hitPointsChangeIndicator.Get()) indicator->GetGameObject().SetActive(false);
}

void EntityInfoBar::Init(BattleEntity* entity) {
  battleEntity = entity;
  cachedEntityStateMachine = entity != nullptr ? entity->GetComponent<ViewController::EntityBaseStateMachine>() : nullptr;
  cachedEntityHitPoints = entity != nullptr ? entity->GetComponent<ViewController::EntityHitPoints>() : nullptr;
  isUnit = entity != nullptr && entity->GetComponent<ViewController::UnitStateMachine>() != nullptr;
  shownLevel = -1;
  // The side never changes for an entity, so its look is set here rather than every frame.
  SetSprite(hitPointsBarBg.Get(), isUnit ? unitHitPointsBarBgSprite : enemyHitPointsBarBgSprite);
  SetSprite(hitPointsBarFill.Get(), isUnit ? unitHitPointsBarFillSprite : enemyHitPointsBarFillSprite);
  SetSprite(levelLabelBg.Get(), isUnit ? unitLevelSprite : enemyLevelSprite);
  if (::Core::UI::WorldAnchor* anchor = worldAnchor.Get()) {
    anchor->SetAnchor(entity != nullptr ? &entity->GetTransform() : nullptr);
  }
  Refresh();
}

void EntityInfoBar::Update() { Refresh(); }

void EntityInfoBar::Show(Engine::Component* part, bool shown) {
  if (part == nullptr) return;
  Engine::GameObject& object = part->GetGameObject();
  if (object.ActiveSelf() != shown) object.SetActive(shown);
}

void EntityInfoBar::SetSprite(Engine::UI::Image* image, const std::string& sprite) {
  if (image != nullptr && image->Sprite() != sprite) image->SetSprite(sprite);
}

void EntityInfoBar::Refresh() {
  BattleEntity* entity = battleEntity.Get();
  if (entity == nullptr) return;
  const ViewController::EntityBaseStateMachine* machine = cachedEntityStateMachine.Get();
  const bool inBattle = machine != nullptr && machine->EntityInBattle;

  Engine::UI::Image* barBg = hitPointsBarBg.Get();
  Engine::UI::Image* barFill = hitPointsBarFill.Get();
  Show(barBg, inBattle);
  Show(barFill, inBattle);
  if (inBattle && barFill != nullptr) {
    float fill = 0;
    if (const ViewController::EntityHitPoints* hitPoints = cachedEntityHitPoints.Get()) {
      const float maximum = hitPoints->MaxHitPoints();
      fill = maximum > 0 ? std::min(1.0f, hitPoints->CurrentHitPoints() / maximum) : 0.0f;
    }
    if (barFill->FillAmount() != fill) barFill->SetFillAmount(fill);
  }

  if (Engine::UI::Text* label = levelLabel.Get(); label != nullptr && shownLevel != entity->Level()) {
    shownLevel = entity->Level();
    label->SetText(Engine::Text::Format("{0}", shownLevel));
  }
  Show(levelLabel.Get(), !inBattle);
  Engine::UI::Image* levelBg = levelLabelBg.Get();
  Show(levelBg, !inBattle);

  if (Engine::UI::Text* mark = buffMarkLabel.Get()) {
    const ViewController::EntityBuff* buff = entity->Buff();
    const Data::EntityBuffType type = buff != nullptr ? buff->BuffType() : Data::EntityBuffType::None;
    const char* text = type == Data::EntityBuffType::Attack      ? AttackBuffMark
                       : type == Data::EntityBuffType::HitPoints ? HitPointsBuffMark
                                                                  : nullptr;
    if (text != nullptr && mark->GetText() != text) mark->SetText(text);
    Show(mark, text != nullptr && !inBattle);
  }
}

std::string EntityInfoBar::FormatChange(int value) {
  std::string text;
  Engine::Text::AppendNumber(text, value, ChangeFormat);
  return text;
}

Engine::UI::Text* EntityInfoBar::TakeChangeNumber() {
  while (!idleChangeNumbers.empty()) {
    Engine::UI::Text* idle = idleChangeNumbers.back().Get();
    idleChangeNumbers.pop_back();
    if (idle != nullptr) return idle;
  }
  Engine::UI::Text* indicator = hitPointsChangeIndicator.Get();
  if (indicator == nullptr) return nullptr;
  Engine::GameObject* made = Instantiate(indicator->GetGameObject(), indicator->GetTransform().Parent());
  return made != nullptr ? made->GetComponent<Engine::UI::Text>() : nullptr;
}

void EntityInfoBar::ShowHitPointsChange(int value, float duration) {
  if (hitPointsChangeIndicator.Get() == nullptr) return;
  Engine::UI::Text* copy = TakeChangeNumber();
  if (copy == nullptr) return;
  Engine::GameObject& made = copy->GetGameObject();
  Engine::Transform& moved = made.GetTransform();
  if (const Engine::Transform* start = hitPointsChangeIndicatorStart.Get()) moved.SetLocalPosition(start->LocalPosition());
  moved.SetLocalRotation(glm::quat(1, 0, 0, 0));
  made.SetActive(true);
  formatted.clear();
  Engine::Text::AppendNumber(formatted, value, ChangeFormat);
  copy->AssignText(formatted);
  copy->SetColor(value > 0 ? GainColor : LossColor);

  Engine::TweenManager& tweens = GetApplication().Tweens();
  const glm::vec3 end = hitPointsChangeIndicatorEnd.Get() != nullptr ? hitPointsChangeIndicatorEnd->LocalPosition()
                                                                      : moved.LocalPosition();
  auto get = [copy] { return copy->GetColor(); };
  auto set = [copy](Engine::Color colour) { copy->SetColor(colour); };
  // A finished number is hidden and kept for the next change rather than destroyed: a fight
  // floats several a second over every bar. The sequence dies with the copy (the bar going).
  tweens.CreateSequence()
      .Append(Engine::TweenLocalMove(moved, end, duration).SetEase(Engine::Ease::OutQuad))
      .Join(Engine::TweenFade(tweens, get, set, 1.0f, duration * 0.5f).SetEase(Engine::Ease::OutQuad))
      .Append(Engine::TweenFade(tweens, get, set, 0.0f, duration * 0.5f).SetEase(Engine::Ease::InQuad))
      .AppendCallback([this, copy] {
        copy->GetGameObject().SetActive(false);
        idleChangeNumbers.emplace_back(copy);
      })
      .SetLink(made.GetId());
}

}  // namespace Game::Battle::UI
