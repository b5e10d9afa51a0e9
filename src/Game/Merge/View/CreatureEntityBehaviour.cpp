/*
 * Eases a model between two local rotations, picking the target anew each frame from the camera
 * flag and the unit's battle state. Start converts the authored angles and subscribes to area
 * changes, so the controller has to be supplied before it runs. The event handler only flips
 * isMerge and the battle state is polled, so a change of either shows from the next Update
 * onwards.
 */
#include "Game/Merge/View/CreatureEntityBehaviour.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Math/Euler.h"
#include "Engine/Time/Time.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Battle/ViewController/EntityBaseStateMachine.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"

namespace Game::Merge::View {

namespace CreatureTilt {

// Lerp, then normalise, along the shorter way round.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
  // A long frame can push the factor past 1: 0.25 s at TurnSpeed 10 gives 2.5, which is cut to 1
  // and lands on the target instead of swinging beyond it.
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation; blending across a negative dot would take the long way round
  // and could pass close to zero length, where normalising breaks down.
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace CreatureTilt

void CreatureEntityBehaviour::Construct(Engine::DI::Resolver& resolver) {
  cameraMoveController = resolver.TryResolve<Camera::Controller::CameraMoveController>();
}

void CreatureEntityBehaviour::Awake() { battleEntity = GetComponent<Battle::ViewController::BattleEntity>(); }

void CreatureEntityBehaviour::Start() {
  rotationNotInMergeQuaternion = Engine::EulerToQuat(rotationNotInMerge);
  rotationInMergeQuaternion = Engine::EulerToQuat(rotationInMerge);
  if (cameraMoveController == nullptr) return;
  // The flag is seeded from the area already current, because the subscription below cannot report
  // a change that came before it. No area counts as not merge.
  const Camera::ViewController::CameraMoveArea* area = cameraMoveController->CurrentCameraMoveArea();
  isMerge = area != nullptr && area->AreaType() == Camera::Data::CameraMoveAreaType::Merge;
  cameraMoveController->OnCameraMoveAreaTypeChangedEvent().Add(this, &CreatureEntityBehaviour::OnCameraMoveAreaTypeChanged);
  listening = true;
}

void CreatureEntityBehaviour::OnDestroy() {
  // listening stays false when Start left early or never ran, so Remove always has a matching Add.
  if (listening && cameraMoveController != nullptr) {
    cameraMoveController->OnCameraMoveAreaTypeChangedEvent().Remove(this,
                                                                    &CreatureEntityBehaviour::OnCameraMoveAreaTypeChanged);
  }
  listening = false;
}

void CreatureEntityBehaviour::OnCameraMoveAreaTypeChanged(Camera::Data::CameraMoveAreaType areaType) {
  isMerge = areaType == Camera::Data::CameraMoveAreaType::Merge;
}

bool CreatureEntityBehaviour::InBattle() const {
  const Battle::ViewController::BattleEntity* entity = battleEntity.Get();
  if (entity == nullptr) return false;
  const Battle::ViewController::EntityBaseStateMachine* machine = entity->StateMachine();
  if (machine == nullptr) machine = entity->GetComponent<Battle::ViewController::EntityBaseStateMachine>();  // before Init
  return machine != nullptr && machine->EntityInBattle;
}

void CreatureEntityBehaviour::Update() {
  Engine::Transform* model = rotatableTransform.Get();
  if (model == nullptr) return;
  const glm::quat& target = isMerge && !InBattle() ? rotationInMergeQuaternion : rotationNotInMergeQuaternion;
  const glm::quat& current = model->LocalRotation();
  // Within a fraction of a degree the lean is done: snap once and leave the model alone, so a
  // resting army does not rewrite every model's rotation each frame.
  if (std::abs(glm::dot(current, target)) >= SettledDot) {
    // The settled test ignores the quaternion's sign, but this comparison does not, so the model
    // ends on the target's exact components.
    if (current != target) model->SetLocalRotation(target);
    return;
  }
  // The step is a share of what remains: at 60 frames a second about a sixth, so the turn slows as
  // it closes in.
  model->SetLocalRotation(CreatureTilt::Nlerp(current, target, GetTime().DeltaTime() * TurnSpeed));
}

}  // namespace Game::Merge::View
