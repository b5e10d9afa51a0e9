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

#include <string>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "Core/UI/WorldAnchor.h"
#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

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
  // A copy of the change-number template with the animation made for it. The animation is
  // kept (not killed when it ends) and restarted for the copy's next change, so a fight's
  // steady stream of numbers allocates nothing; it is made again only when its duration or
  // markers differ from the ones it was made with.
  struct ChangeNumber {
    Engine::Ref<Engine::UI::Text> Label;
    Engine::Sequence Motion;
    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};
    float Duration = -1;
  };

  // The index of a hidden copy kept from an earlier change, else of a new one; -1 without a
  // template.
  int TakeChangeNumber();
  void Animate(int index, const glm::vec3& from, const glm::vec3& to, float duration);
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
  // Every copy made; a copy's index stays its own while the bar lives.
  std::vector<ChangeNumber> changeNumbers;
  // Indices of the finished ones, hidden, for reuse.
  std::vector<int> idleChangeNumbers;
  std::string formatted;
};

}  // namespace Game::Battle::UI
