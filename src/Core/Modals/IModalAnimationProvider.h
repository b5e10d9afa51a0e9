#pragma once
// A hide animation a modal can hand its closing to when it has no animator or clip list.

namespace Core::Modals {

class IModalAnimationProvider {
 public:
  virtual ~IModalAnimationProvider() = default;
  // Starts the hide animation; its length in seconds.
  virtual float Hide() = 0;
};

}  // namespace Core::Modals
