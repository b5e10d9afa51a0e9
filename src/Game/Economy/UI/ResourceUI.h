#pragma once
// ResourceUI: one flying resource label, made from ResourcesInfo's template for a delivery,
// hidden when its flight ends and kept for a later one (FlyingResourcesController). Init writes the resource's icon
// and the amount through format ("<sprite name={0}> {1}": the id names the sprite, the amount
// in general number format).

#include <string>
#include <string_view>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/RichText.h"

namespace Game::Economy::UI {

class ResourceUI : public Engine::Component {
 public:
  void Init(std::string_view resource, double amount);

  const std::string& Resource() const { return resource; }
  double Amount() const { return amount; }
  Engine::UI::RichText* Label() const { return label.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("label", &ResourceUI::label), Engine::Field("format", &ResourceUI::format)};
  }

 private:
  Engine::Ref<Engine::UI::RichText> label;
  std::string format = "<sprite name={0}> {1}";
  std::string resource;
  double amount = 0;
  std::string written;
};

}  // namespace Game::Economy::UI
