#pragma once
// EntityInfoBar: the floating bar over one unit or enemy. Outside a fight it shows the
// entity's level on its side's background and the buff mark (a sword for an attack buff, a
// heart for a hit-point buff); in a fight those go and the hit-point bar shows, its background
// and fill in the side's look. Hit-point changes float up as numbers ("+5" green, "-3" and "0"
// red) that fade in, move, fade out and hide, kept with their animation for the next change.
//
// The holder creates one per entity and calls Init; the bar then reads the entity each frame
// and only writes what changed (a fight has dozens of bars). The change-number template, the
// start and end markers are expected under one parent, so a number moves with the bar.

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include <glm/vec3.hpp>

#include "Core/UI/WorldAnchor.h"
#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Game/Battle/UI/ChangeNumberPool.h"

namespace Game::Battle::ViewController {
class BattleEntity;
class EntityBaseStateMachine;
class EntityHitPoints;
}  // namespace Game::Battle::ViewController

namespace Game::Battle::UI {

class EntityInfoBar : public Engine::Component {
 public:
  static constexpr Engine::Color GainColor{0, 1, 0, 0};
  static constexpr Engine::Color LossColor{1, 0, 0, 0};
  static constexpr const char* ChangeFormat = "+#;-#;0";
  static constexpr const char* AttackBuffMark = "<sprite name=sword>";
  static constexpr const char* HitPointsBuffMark = "<sprite name=heart>";

  void Init(ViewController::BattleEntity* entity);
  // Shares the finished change numbers with the other bars of pool. Before the first change.
  void UseChangeNumberPool(std::shared_ptr<ChangeNumberPool> pool) {
    if (pool != nullptr) changeNumbers = std::move(pool);
  }
  // Floats value from the start marker to the end marker over duration; the copy shows for
  // 1.5 x duration (its fade-out follows the move), then waits hidden for the next change.
  void ShowHitPointsChange(int value, float duration);
  // The text a change number shows.
  static std::string FormatChange(int value);
  // Brings the bar up to date with its entity; the frame's update calls it.
  void Refresh();

  ViewController::BattleEntity* Entity() const { return battleEntity.Get(); }
  bool IsUnit() const { return isUnit; }
  Engine::UI::Text* LevelLabel() const { return levelLabel.Get(); }
  Engine::UI::Text* BuffMarkLabel() const { return buffMarkLabel.Get(); }
  Engine::UI::Image* LevelLabelBg() const { return levelLabelBg.Get(); }
  Engine::UI::Image* HitPointsBarBg() const { return hitPointsBarBg.Get(); }
  Engine::UI::Image* HitPointsBarFill() const { return hitPointsBarFill.Get(); }
  Engine::UI::Text* HitPointsChangeIndicator() const { return hitPointsChangeIndicator.Get(); }
  ::Core::UI::WorldAnchor* GetWorldAnchor() const { return worldAnchor.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("levelLabel", &EntityInfoBar::levelLabel),
                      Engine::Field("buffMarkLabel", &EntityInfoBar::buffMarkLabel),
                      Engine::Field("levelLabelBg", &EntityInfoBar::levelLabelBg),
                      Engine::Field("enemyLevelSprite", &EntityInfoBar::enemyLevelSprite),
                      Engine::Field("unitLevelSprite", &EntityInfoBar::unitLevelSprite),
                      Engine::Field("hitPointsBarBg", &EntityInfoBar::hitPointsBarBg),
                      Engine::Field("enemyHitPointsBarBgSprite", &EntityInfoBar::enemyHitPointsBarBgSprite),
                      Engine::Field("unitHitPointsBarBgSprite", &EntityInfoBar::unitHitPointsBarBgSprite),
                      Engine::Field("hitPointsBarFill", &EntityInfoBar::hitPointsBarFill),
                      Engine::Field("enemyHitPointsBarFillSprite", &EntityInfoBar::enemyHitPointsBarFillSprite),
                      Engine::Field("unitHitPointsBarFillSprite", &EntityInfoBar::unitHitPointsBarFillSprite),
                      Engine::Field("hitPointsChangeIndicator", &EntityInfoBar::hitPointsChangeIndicator),
                      Engine::Field("hitPointsChangeIndicatorStart", &EntityInfoBar::hitPointsChangeIndicatorStart),
                      Engine::Field("hitPointsChangeIndicatorEnd", &EntityInfoBar::hitPointsChangeIndicatorEnd),
                      Engine::Field("worldAnchor", &EntityInfoBar::worldAnchor)};
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  // A hidden copy kept from an earlier change (this bar's or another's, moved under this one),
  // else a new one; null without a template.
  ChangeNumberPool::Number* TakeChangeNumber();
  void Animate(ChangeNumberPool::Number& number, const glm::vec3& from, const glm::vec3& to, float duration);
  static void Show(Engine::Component* part, bool shown);
  static void SetSprite(Engine::UI::Image* image, const std::string& sprite);

  Engine::Ref<Engine::UI::Text> levelLabel;
  Engine::Ref<Engine::UI::Text> buffMarkLabel;
  Engine::Ref<Engine::UI::Image> levelLabelBg;
  std::string enemyLevelSprite = "level_enemy";
  std::string unitLevelSprite = "level_unit";
  Engine::Ref<Engine::UI::Image> hitPointsBarBg;
  std::string enemyHitPointsBarBgSprite = "bar_bg_enemy";
  std::string unitHitPointsBarBgSprite = "bar_bg_unit";
  Engine::Ref<Engine::UI::Image> hitPointsBarFill;
  std::string enemyHitPointsBarFillSprite = "bar_fill_enemy";
  std::string unitHitPointsBarFillSprite = "bar_fill_unit";
  Engine::Ref<Engine::UI::Text> hitPointsChangeIndicator;
  Engine::Ref<Engine::Transform> hitPointsChangeIndicatorStart;
  Engine::Ref<Engine::Transform> hitPointsChangeIndicatorEnd;
  Engine::Ref<::Core::UI::WorldAnchor> worldAnchor;

  Engine::Ref<ViewController::BattleEntity> battleEntity;
  Engine::Ref<ViewController::EntityBaseStateMachine> cachedEntityStateMachine;
  Engine::Ref<ViewController::EntityHitPoints> cachedEntityHitPoints;
  bool isUnit = false;
  // The level last written, so a steady bar allocates nothing.
  int shownLevel = -1;
  // The holder's pool, shared by its bars; a bar on its own keeps its numbers to itself. A
  // number lives under a bar, which keeps the pool its number's animation hands it back to.
  std::shared_ptr<ChangeNumberPool> changeNumbers = std::make_shared<ChangeNumberPool>();
  std::string formatted;
};

}  // namespace Game::Battle::UI
