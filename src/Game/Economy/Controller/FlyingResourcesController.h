#pragma once
// FlyingResourcesController: the label that pops out of a worker when it delivers. The
// resource is already in the stock when the label starts; this is feedback only. One per
// location, registered in the location scope; it takes the ResourcesInfo (the label template)
// and the location camera from the scope.
//
// Show(resource, amount, figure): the label is made from the template under resourcesParent,
// at the figure's screen point, and flies (all times from coinTime, default 0.5 s):
//
//   scale 0 -> 1 over 0.75 x coinTime (default ease), while the position rises by deltaUp
//   (default 200 screen units up) over coinTime (in-out-quad); then
//   coin:  after 0.5 s it flies to the coin panel over coinTime (in-back: a small pull back,
//          then into the panel), and the panel pulses: scale 1.2 -> 1 over 0.25 s, a pulse
//          that starts during another one restarts from 1.2;
//   other: it shrinks to 0 over 0.5 x coinTime (in-back);
//
// and the label is hidden and kept: the next delivery flies it again, so a label is made from
// the template only when more are in the air at once than ever before. Labels fly
// independently, each with its own tweens.

#include <string>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"

namespace Engine {
class Camera;
}
namespace Game::Economy::Data {
class ResourcesInfo;
}
namespace Game::Economy::UI {
class ResourceUI;
}

namespace Game::Economy::Controller {

class FlyingResourcesController : public Engine::Component {
 public:
  static constexpr float CoinWait = 0.5f;
  static constexpr float PulseScale = 1.2f;
  static constexpr float PulseDuration = 0.25f;

  void Construct(Engine::DI::Resolver& resolver);

  // Null when the label cannot be made (no template, camera or parent).
  UI::ResourceUI* Show(const std::string& resource, double amount, const Engine::Transform& worldTransform);
  void Fly(UI::ResourceUI& resourceUI, glm::vec3 startPos, glm::vec3 endPos, float time);

  Engine::Transform* CoinsPanel() const { return coinsPanel.Get(); }
  float CoinTime() const { return coinTime; }
  glm::vec3 DeltaUp() const { return deltaUp; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("coinsPanel", &FlyingResourcesController::coinsPanel),
                      Engine::Field("resourcesParent", &FlyingResourcesController::resourcesParent),
                      Engine::Field("coinTime", &FlyingResourcesController::coinTime),
                      Engine::Field("deltaUp", &FlyingResourcesController::deltaUp)};
  }

 protected:
  void OnDestroy() override;

 private:
  // Where a label in the air goes after its rise, and its flight's time.
  struct Flight {
    Engine::Ref<UI::ResourceUI> Label;
    glm::vec3 End{0};
    float Time = 0;
  };

  UI::ResourceUI* TakeLabel(Engine::Transform& parent);
  Flight* FindFlight(const UI::ResourceUI& resourceUI);
  void FlyOn(UI::ResourceUI& resourceUI);
  void Arrive(UI::ResourceUI& resourceUI);

  Engine::Ref<Engine::Transform> coinsPanel;
  Engine::Ref<Engine::Transform> resourcesParent;
  float coinTime = 0.5f;
  glm::vec3 deltaUp{0, 200, 0};
  Data::ResourcesInfo* resourcesInfo = nullptr;
  Engine::Camera* camera = nullptr;
  std::vector<Flight> flights;
  // Labels whose flight ended, hidden under resourcesParent.
  std::vector<Engine::Ref<UI::ResourceUI>> idleLabels;
};

}  // namespace Game::Economy::Controller
