#pragma once
// Something that reports when it has finished setting itself up (a storage that has loaded its
// files, a table that has parsed): IsInitialized, and OnInitialized raised with the flag each
// time it is set. Implementations usually answer IsInitialized with InitIndicator's set and
// call InitIndicator::SetInitialized when they are ready.

#include <memory>
#include <unordered_set>

#include "Engine/Core/Event.h"

namespace Quillfern::Helpers::Initialization {

class IInitIndicator;

namespace Detail {
using InitializedSet = std::unordered_set<const IInitIndicator*>;
}

class IInitIndicator {
 public:
  // Leaves the set it is in, so a later indicator at the same address starts afresh.
  virtual ~IInitIndicator();

  virtual bool IsInitialized() const = 0;
  virtual Engine::Event<bool>& OnInitialized() = 0;

 protected:
  IInitIndicator() = default;
  // A copy is a new indicator: it has not been initialized.
  IInitIndicator(const IInitIndicator&) {}
  IInitIndicator& operator=(const IInitIndicator&) { return *this; }

 private:
  friend class InitIndicator;
  std::weak_ptr<Detail::InitializedSet> enteredIn;
};

}  // namespace Quillfern::Helpers::Initialization
