#pragma once
// ResourcesInfoPanel: the amount of one resource (currentResource, the coins) at the top of the
// screen. It listens to the location's ResourcesController from Start to OnDestroy:
//
//   1. Start: subscribe, then show the amount through format ("<sprite name={0}> {1}");
//   2. the resource added or changed: show the label with the new amount;
//   3. the resource removed (the location reset): hide the label until it is added again.
//
// Other resources are ignored (ids compared exactly).

#include <string>
#include <tuple>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/RichText.h"

namespace Game::Economy::Controller {
class ResourcesController;
}

namespace Game::Economy::UI {

class ResourcesInfoPanel : public Engine::Component {
 public:
  void Construct(Engine::DI::Resolver& resolver);

  const std::string& CurrentResource() const { return currentResource; }
  Engine::UI::RichText* CoinsLabel() const { return coinsLabel.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("currentResource", &ResourcesInfoPanel::currentResource),
                      Engine::Field("coinsLabel", &ResourcesInfoPanel::coinsLabel),
                      Engine::Field("format", &ResourcesInfoPanel::format)};
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnResourceShown(const std::string& resource, double amount);
  void OnResourceRemoved(const std::string& resource, double amount);
  void UpdateLabel();

  std::string currentResource = "coin";
  Engine::Ref<Engine::UI::RichText> coinsLabel;
  std::string format = "<sprite name={0}> {1}";
  std::string written;
  Controller::ResourcesController* resourcesController = nullptr;
  bool subscribed = false;
};

}  // namespace Game::Economy::UI
