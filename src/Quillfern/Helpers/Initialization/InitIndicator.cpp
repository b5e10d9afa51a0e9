/*
 * Tracks which indicators are initialized in one set per application, held as a service, and
 * raises an indicator's event when its flag is set. Each indicator keeps a weak link to the set it
 * entered; queries and the destructor go through that link, so neither has to look up an
 * application.
 */
#include "Quillfern/Helpers/Initialization/InitIndicator.h"

#include <memory>
#include <typeinfo>

#include "Engine/Object/Object.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Helpers/Utils/CurrentApplication.h"
#include "Quillfern/Helpers/Utils/TypeNames.h"

namespace Quillfern::Helpers::Initialization {

namespace {

struct InitializedIndicators {
  // Shared with the indicators, which leave it when they go, and outlive it harmlessly.
  std::shared_ptr<Detail::InitializedSet> Set = std::make_shared<Detail::InitializedSet>();
};

}  // namespace

IInitIndicator::~IInitIndicator() {
  if (auto set = enteredIn.lock()) set->erase(this);
}

Engine::Application& InitIndicator::ApplicationOf(const IInitIndicator& self) {
  // A cross-cast: it succeeds only when the concrete type also derives from Engine::Object.
  if (const auto* object = dynamic_cast<const Engine::Object*>(&self)) return object->GetApplication();
  return Utils::CurrentApplication("InitIndicator");
}

void InitIndicator::SetInitialized(IInitIndicator& self, bool isInitialized) {
  Engine::Application& app = ApplicationOf(self);
  const std::shared_ptr<Detail::InitializedSet>& set = app.Services().Get<InitializedIndicators>().Set;
  const auto* context = dynamic_cast<const Engine::Object*>(&self);
  const std::string_view typeName = Utils::ShortTypeName(typeid(self));
  if (isInitialized) {
    // An indicator moved to another application's set leaves the old one.
    if (auto previous = self.enteredIn.lock(); previous != nullptr && previous != set) previous->erase(&self);
    // insert reports false when the address is already in the set, which picks the warning; the
    // event is still raised below.
    if (set->insert(&self).second) {
      self.enteredIn = set;
      app.GetLogger().Log(Engine::Text::Format("{0} is initialized", typeName), context);
    } else {
      app.GetLogger().LogWarning(Engine::Text::Format("{0} is initialized again", typeName), context);
    }
  } else {
    set->erase(&self);
    self.enteredIn.reset();
  }
  // Raised after the set and link are updated, so a listener that asks IsInitialized gets the new
  // state.
  self.OnInitialized().Invoke(isInitialized);
}

bool InitIndicator::IsInitialized(const IInitIndicator& self) {
  // An indicator that never entered a set, or whose set is gone, has nothing to lock and counts as
  // not initialized.
  const auto set = self.enteredIn.lock();
  return set != nullptr && set->contains(&self);
}

}  // namespace Quillfern::Helpers::Initialization
