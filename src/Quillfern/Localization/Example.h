#pragma once
// A sample binding for trying the package in a scene: a button calls ToggleLanguage, which
// forces English while the language is Russian and Russian otherwise, so every bound text on
// screen redraws in the other language.

#include "Engine/Object/Component.h"

namespace Quillfern::Localization {

class Example : public Engine::Component {
 public:
  void ToggleLanguage();
};

}  // namespace Quillfern::Localization
