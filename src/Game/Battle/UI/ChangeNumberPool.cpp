#include "Game/Battle/UI/ChangeNumberPool.h"

namespace Game::Battle::UI {

ChangeNumberPool::Number* ChangeNumberPool::TakeIdle() {
  while (!idle.empty()) {
    Number* number = idle.back();
    idle.pop_back();
    if (number->Label.Get() != nullptr) return number;
  }
  return nullptr;
}

ChangeNumberPool::Number& ChangeNumberPool::MakeRecord() {
  // Only when a copy is about to be made, which costs far more than this walk. A record whose
  // copy went while it floated is in no idle list, so it is found here.
  for (const std::unique_ptr<Number>& number : numbers) {
    if (number->Label.Get() == nullptr && !number->Motion.IsActive()) {
      *number = Number{};
      return *number;
    }
  }
  return *numbers.emplace_back(std::make_unique<Number>());
}

}  // namespace Game::Battle::UI
