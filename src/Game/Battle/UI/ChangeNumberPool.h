#pragma once
// ChangeNumberPool: the hidden change numbers of every bar under one holder, for any bar's
// next change. A bar that shows more numbers at once than before takes a finished one from
// another bar (moving it under itself) before it makes a copy, so copies are made only when
// more numbers float over the whole fight at once than ever before, not whenever one bar's
// numbers overlap more than that bar's did. Each number keeps its animation for the next
// change (see EntityInfoBar::Animate).
//
// A number lives under the bar that showed it last and goes when that bar goes; its record is
// then taken for the next copy made.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Object/Ref.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Text.h"

namespace Game::Battle::UI {

class ChangeNumberPool {
 public:
  struct Number {
    Engine::Ref<Engine::UI::Text> Label;
    Engine::Sequence Motion;
    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};
    float Duration = -1;
  };

  // A finished number whose copy still lives, else null.
  Number* TakeIdle();
  // A record for a new copy: one whose copy is gone, else a new one.
  Number& MakeRecord();
  // Hands a finished number back.
  void Release(Number& number) { idle.push_back(&number); }
  std::size_t Size() const { return numbers.size(); }

 private:
  std::vector<std::unique_ptr<Number>> numbers;
  std::vector<Number*> idle;
};

}  // namespace Game::Battle::UI
