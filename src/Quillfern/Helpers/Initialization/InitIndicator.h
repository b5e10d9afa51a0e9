#pragma once
// The set of initialized indicators, one per application (an indicator that is an engine
// object uses its own application, any other the thread's current one).
//
// SetInitialized(self, true) enters self and logs "<Type> is initialized", or the warning
// "<Type> is initialized again" when it already was; false takes it out. Either way
// self.OnInitialized() is raised with the flag afterwards.

#include "Engine/Application.h"
#include "Quillfern/Helpers/Initialization/IInitIndicator.h"

namespace Quillfern::Helpers::Initialization {

class InitIndicator {
 public:
  static void SetInitialized(IInitIndicator& self, bool isInitialized);
  static bool IsInitialized(const IInitIndicator& self);

  // The application whose set self belongs in.
  static Engine::Application& ApplicationOf(const IInitIndicator& self);
};

}  // namespace Quillfern::Helpers::Initialization
