#pragma once
// A scene component that needs one to five initialized singletons: when it starts it asks
// InitUtility to call its Init once all of them are ready. A deriving type that overrides
// Start calls this one.

#include "Engine/Object/Component.h"
#include "Quillfern/Helpers/Initialization/IInit.h"
#include "Quillfern/Helpers/Initialization/InitUtility.h"

namespace Quillfern::Helpers::Initialization {

template <class... Singletons>
class InitBehaviour : public Engine::Component, public IInit<Singletons...> {
 protected:
  void Start() override { InitUtility::Init(GetApplication(), static_cast<IInit<Singletons...>*>(this)); }
};

}  // namespace Quillfern::Helpers::Initialization
