/*
 * Logs a listener's exception under the control's type name, serving both catch branches of
 * RunGuarded.
 */
#include "Core/UI/ListenerGuard.h"

#include <string>

#include "Core/Logger/Log.h"
#include "Engine/Object/Object.h"

namespace Core::UI {

void LogListenerFailure(const Engine::Object& context, std::string_view what) {
  using Core::Logger::Log;
  using Core::Logger::LogTag;
  Log::Trace(LogTag::UI, Engine::LogType::Exception, &context,
             std::string(context.TypeName()) + ": a listener failed: " + std::string(what));
}

}  // namespace Core::UI
