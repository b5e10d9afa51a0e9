#pragma once
// CreatureEntityBehaviour: tilts a unit's model towards the camera while the camera shows the
// merge grid, so the player sees the figures from the front; in the other areas and in battle
// the model stands upright. On every unit, beside its BattleEntity.
//
// Each frame the model part (rotatableTransform) turns a step towards its target rotation, a
// normalised linear interpolation with factor (frame time x 10): rotationInMerge while the
// camera's area is the merge area and the unit is not in battle, else rotationNotInMerge
// (Euler angles in degrees, local). The area is followed through the camera controller's
// area-type event from Start until the unit is destroyed.

#include <tuple>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Game/Camera/Data/CameraMoveAreaType.h"

namespace Game::Battle::ViewController {
class BattleEntity;
}
namespace Game::Camera::Controller {
class CameraMoveController;
}

namespace Game::Merge::View {

class CreatureEntityBehaviour : public Engine::Component {
 public:
  static constexpr float TurnSpeed = 10.0f;
  // |dot| of the model's and the target rotation from which the lean counts as done (about 0.1 deg).
  static constexpr float SettledDot = 0.9999995f;

  void Construct(Engine::DI::Resolver& resolver);
  // Without a scope (tests, tools); before Start.
  void SetCameraMoveController(Camera::Controller::CameraMoveController* controller) {
    cameraMoveController = controller;
  }

  bool IsMerge() const { return isMerge; }
  Engine::Transform* RotatableTransform() const { return rotatableTransform.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("rotatableTransform", &CreatureEntityBehaviour::rotatableTransform),
                      Engine::Field("rotationNotInMerge", &CreatureEntityBehaviour::rotationNotInMerge),
                      Engine::Field("rotationInMerge", &CreatureEntityBehaviour::rotationInMerge)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnCameraMoveAreaTypeChanged(Camera::Data::CameraMoveAreaType areaType);
  bool InBattle() const;

  Engine::Ref<Engine::Transform> rotatableTransform;
  glm::vec3 rotationNotInMerge{0.0f, 0.0f, 0.0f};
  glm::vec3 rotationInMerge{-30.0f, 0.0f, 0.0f};
  Camera::Controller::CameraMoveController* cameraMoveController = nullptr;
  glm::quat rotationNotInMergeQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat rotationInMergeQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
  bool isMerge = false;
  bool listening = false;
  Engine::Ref<Battle::ViewController::BattleEntity> battleEntity;
};

}  // namespace Game::Merge::View
