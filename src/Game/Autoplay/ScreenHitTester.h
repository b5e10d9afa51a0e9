#pragma once
// ScreenHitTester: what a press at a point would reach first, for many points of one
// unchanged screen. The event system's cast walks every canvas and inverts every graphic's
// matrix for each point; the bot's look asks that of up to five points per control, so the
// tester takes the canvases' raycast targets and their matrices once per look and tests each
// point against that list with the same arithmetic and the same order as
// EventSystem::RaycastAll, so the first hit is the same object.
//
// Only UI raycasters are taken apart; a point no UI graphic holds is given to the other
// raycasters (the world's colliders) as the event system would. Valid only while nothing on
// the screen changes: Reset before each look.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "Engine/Application.h"
#include "Engine/Input/PointerEvents.h"
#include "Engine/UI/Rect.h"

namespace Engine {
class Camera;
}
namespace Engine::UI {
class Graphic;
}

namespace Game::Autoplay {

class ScreenHitTester {
 public:
  explicit ScreenHitTester(Engine::Application& application) : app(application) {}

  // Forgets the collected targets; the next FirstHit collects them anew.
  void Reset() { collected = false; }
  // The object a press at point reaches (the front of EventSystem::RaycastAll), null if none.
  const Engine::GameObject* FirstHit(glm::vec2 point);

 private:
  struct Layer {
    bool Overlay = true;
    // World-space layers: the camera whose rays reach them.
    const Engine::Camera* Camera = nullptr;
    int SortingOrder = 0;
    std::size_t First = 0;  // into targets
    std::size_t Count = 0;
  };
  struct Target {
    const Engine::UI::Graphic* Graphic = nullptr;
    glm::mat4 ToLocal{1.0f};
    Engine::UI::Rect LocalRect{};
    int Depth = 0;
    // -1 not asked yet, else whether its canvas groups let it block a press.
    mutable std::int8_t Blocks = -1;
  };

  void Collect();

  Engine::Application& app;
  bool collected = false;
  // A UI raycaster of another kind: its hits cannot be listed here, every point is cast.
  bool castEveryPoint = false;
  std::vector<Layer> layers;
  std::vector<Target> targets;
  std::vector<Engine::UI::Graphic*> graphics;
  std::vector<Engine::RaycastResult> hits;
};

}  // namespace Game::Autoplay
