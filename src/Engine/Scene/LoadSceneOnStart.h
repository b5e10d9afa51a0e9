#pragma once
// Opens another scene as soon as this one starts: a scene that only passes the player on
// (a splash, a hub that later grows content) names its successor in data instead of code.

#include <string>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"

namespace Engine {

class LoadSceneOnStart : public Component {
 public:
  const std::string& Scene() const { return scene; }
  void SetScene(std::string value) { scene = std::move(value); }

  static constexpr auto Fields() { return std::tuple{Field("scene", &LoadSceneOnStart::scene)}; }

 protected:
  void Start() override;

 private:
  std::string scene;
};

}  // namespace Engine
