/*
 * Keeps one entity's bar in step with it: hit points in battle, level and buff mark outside it.
 * Init binds the entity and caches its components, then Update polls them through Refresh, which
 * writes only what differs from what is shown. ShowHitPointsChange works apart from that: it takes
 * a number from the shared pool or copies the indicator, and Animate floats the number and hands
 * it back at the end.
 */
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

// The indicator serves only as the template for the copies, so it stays hidden itself.
void EntityInfoBar::Awake() {
  if (Engine::UI::Text* indicator = hitPointsChangeIndicator.Get()) indicator->GetGameObject().SetActive(false);
}

void EntityInfoBar::Init(BattleEntity* entity) {
  battleEntity = entity;
  cachedEntityStateMachine = entity != nullptr ? entity->GetComponent<ViewController::EntityBaseStateMachine>() : nullptr;
  cachedEntityHitPoints = entity != nullptr ? entity->GetComponent<ViewController::EntityHitPoints>() : nullptr;
  isUnit = entity != nullptr && entity->GetComponent<ViewController::UnitStateMachine>() != nullptr;
  // Makes the Refresh below write the level even when the new entity has the same one as the last.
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
  // Refresh comes here every frame, so SetActive is called only when the object's own flag really
  // changes.
  if (object.ActiveSelf() != shown) object.SetActive(shown);
}

void EntityInfoBar::SetSprite(Engine::UI::Image* image, const std::string& sprite) {
  if (image != nullptr && image->Sprite() != sprite) image->SetSprite(sprite);
}

void EntityInfoBar::Refresh() {
  BattleEntity* entity = battleEntity.Get();
  // With no entity the bar is left as it is; nothing is hidden here.
  if (entity == nullptr) return;
  const ViewController::EntityBaseStateMachine* machine = cachedEntityStateMachine.Get();
  // An entity without a state machine counts as out of battle, so it shows its level rather than
  // the hit points bar.
  const bool inBattle = machine != nullptr && machine->EntityInBattle;

  Engine::UI::Image* barBg = hitPointsBarBg.Get();
  Engine::UI::Image* barFill = hitPointsBarFill.Get();
  Show(barBg, inBattle);
  Show(barFill, inBattle);
  if (inBattle && barFill != nullptr) {
    float fill = 0;
    if (const ViewController::EntityHitPoints* hitPoints = cachedEntityHitPoints.Get()) {
      const float maximum = hitPoints->MaxHitPoints();
      // 30 of 120 points gives 0.25. The cap holds the bar at full when the current value exceeds
      // the maximum, and a maximum of 0 gives an empty bar instead of a division by zero.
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
    // No buff and type None both leave this null; the label then keeps its old text but is hidden.
    const char* text = type == Data::EntityBuffType::Attack      ? AttackBuffMark
                       : type == Data::EntityBuffType::HitPoints ? HitPointsBuffMark
                                                                  : nullptr;
    if (text != nullptr && mark->GetText() != text) mark->SetText(text);
    Show(mark, text != nullptr && !inBattle);
  }
}

// Gives the same text that ShowHitPointsChange displays; that method fills a reused buffer instead
// of returning a new string.
std::string EntityInfoBar::FormatChange(int value) {
  std::string text;
  Engine::Text::AppendNumber(text, value, ChangeFormat);
  return text;
}

// Gives null when there is no template or its copy has no Text. The number returned is not in the
// idle list, so no other bar can take it until the callback in Animate releases it.
ChangeNumberPool::Number* EntityInfoBar::TakeChangeNumber() {
  Engine::UI::Text* indicator = hitPointsChangeIndicator.Get();
  if (indicator == nullptr) return nullptr;
  Engine::Transform* parent = indicator->GetTransform().Parent();
  if (ChangeNumberPool::Number* idle = changeNumbers->TakeIdle()) {
    Engine::Transform& moved = idle->Label->GetTransform();
    // Another bar's: local places are the template's, the same under every bar.
    if (moved.Parent() != parent) moved.SetParent(parent, false);
    return idle;
  }
  Engine::GameObject* made = Instantiate(indicator->GetGameObject(), parent);
  Engine::UI::Text* label = made != nullptr ? made->GetComponent<Engine::UI::Text>() : nullptr;
  if (label == nullptr) return nullptr;
  // The record is claimed only once the copy has proved usable, so a failed copy takes none from
  // the pool.
  ChangeNumberPool::Number& number = changeNumbers->MakeRecord();
  number.Label = label;
  return &number;
}

// Replays the number's kept sequence when path and duration are unchanged, and builds a new one
// otherwise. With a duration of 1 second the number moves from 0 to 1, fades in from 0 to 0.5 and
// fades out from 1 to 1.5, so it is released after one and a half durations.
void EntityInfoBar::Animate(ChangeNumberPool::Number& number, const glm::vec3& from, const glm::vec3& to,
                            float duration) {
  Engine::UI::Text* copy = number.Label.Get();
  if (number.Motion.IsActive() && number.Duration == duration && number.From == from && number.To == to) {
    // The tweens replay the values they took from the copy the first time: the same start
    // place and a clear colour (the fades change the alpha only).
    number.Motion.Restart();
    return;
  }
  // The old tweens hold another path or time and cannot be replayed. The values stored next are
  // what the following call compares against.
  number.Motion.Kill();
  number.From = from;
  number.To = to;
  number.Duration = duration;
  Engine::TweenManager& tweens = GetApplication().Tweens();
  Engine::Transform& moved = copy->GetTransform();
  // Both functions hold a bare pointer to the copy, which is why the sequence must be linked to
  // the copy's object below.
  auto get = [copy] { return copy->GetColor(); };
  auto set = [copy](Engine::Color colour) { copy->SetColor(colour); };
  number.Motion = tweens.CreateSequence()
                      .Append(Engine::TweenLocalMove(moved, to, duration).SetEase(Engine::Ease::OutQuad))
                      .Join(Engine::TweenFade(tweens, get, set, 1.0f, duration * 0.5f).SetEase(Engine::Ease::OutQuad))
                      .Append(Engine::TweenFade(tweens, get, set, 0.0f, duration * 0.5f).SetEase(Engine::Ease::InQuad))
                      .AppendCallback([pool = changeNumbers.get(), done = &number] {
                        // The pool, not the bar: the copy may have moved under another bar.
                        if (Engine::UI::Text* label = done->Label.Get()) label->GetGameObject().SetActive(false);
                        // A sequence killed before its end never gets here, so its record stays
                        // out of the idle list; MakeRecord picks it up once its label is gone.
                        pool->Release(*done);
                      });
  // Kept when it ends, for the copy's next change; it dies with the copy (the bar going).
  number.Motion.SetAutoKill(false);
  // The link is to the copy's object rather than to this bar, because the copy may have moved to
  // another bar and outlive this one.
  number.Motion.SetLink(copy->GetGameObject().GetId());
}

// Floats one number for a change, such as a loss of 12, from the start marker to the end marker. A
// value of 0 takes the loss colour, since only values above 0 count as gains.
void EntityInfoBar::ShowHitPointsChange(int value, float duration) {
  if (hitPointsChangeIndicator.Get() == nullptr) return;
  ChangeNumberPool::Number* number = TakeChangeNumber();
  if (number == nullptr) return;
  Engine::UI::Text* copy = number->Label.Get();
  Engine::GameObject& made = copy->GetGameObject();
  Engine::Transform& moved = made.GetTransform();
  // A reused number still lies where its last float ended, so it goes back to the start marker
  // before its position is read as the start of the path.
  if (const Engine::Transform* start = hitPointsChangeIndicatorStart.Get()) moved.SetLocalPosition(start->LocalPosition());
  moved.SetLocalRotation(glm::quat(1, 0, 0, 0));
  // The callback hid a reused number when its last float ended, so it has to be switched on again.
  made.SetActive(true);
  // AppendNumber adds to the text already there, so the kept buffer is emptied first.
  formatted.clear();
  Engine::Text::AppendNumber(formatted, value, ChangeFormat);
  copy->AssignText(formatted);
  const glm::vec3 from = moved.LocalPosition();
  // Without an end marker the path has no length, and the number only fades in and out on the
  // spot.
  const glm::vec3 to = hitPointsChangeIndicatorEnd.Get() != nullptr ? hitPointsChangeIndicatorEnd->LocalPosition() : from;
  Animate(*number, from, to, duration);
  // After a restart, which may show any of its tweens' first values at once: the number
  // starts clear, in its side's colour, whichever it showed last.
  copy->SetColor(value > 0 ? GainColor : LossColor);
}

}  // namespace Game::Battle::UI
