#pragma once
// Turns the primary pointer (the first touch, or else the mouse) into pointer events on the
// scene objects under it. One per application; the frame loop runs Process at the start of
// every frame, right after the input is latched (InputState::BeginFrame) and the canvases are
// laid out, before any Start, FixedUpdate or Update. So handlers run before this frame's
// Update and see the input of this frame.
//
// What is under the pointer: every registered IRaycaster (app.Raycasters()) adds its hits;
// UI hits come before world hits, then the higher canvas sorting order, then the graphic
// drawn later (higher depth), then the nearer hit; on a full tie the raycaster registered
// last wins (its canvas is drawn last). The first is the pointer's CurrentRaycast.
//
// Events, as a game engine's event system sends them:
// - enter/exit: to every object from the hit up through its parents that the pointer came
//   over or left (the mouse hovers all the time; a finger only while it is down).
// - press: OnPointerDown to the nearest object (from the hit up) with a down handler. The
//   pressed object (PointerPress) is that one, or else the nearest with a click handler.
//   Pressing deselects the selected object unless the press lands on it.
// - drag: the nearest drag handler from the pressed hit is the drag target. Once the pointer
//   is DragThresholdPixels() from where it was pressed, OnBeginDrag goes to it, then OnDrag
//   on every frame the pointer moves. If the drag target is not the pressed object, the
//   pressed object gets OnPointerUp at once and can no longer be clicked.
// - release: OnPointerUp to the pressed object; OnPointerClick to it when the pointer is
//   released over it (the nearest click handler from the release hit is that object); then
//   OnEndDrag to the drag target if a drag had begun.
// Every event goes to all enabled handlers on the target object, in component order, until
// one sets Used. A steady frame (nothing pressed or released, no change of hover) allocates
// nothing.
//
// A pointer that stands still (no move, press, release or scroll, not held down) is ray cast
// again only after something could have changed what lies under it: an object or component
// made, freed, activated, enabled or re-parented, a Transform moved, a UI layout or ray-cast
// value changed (see SceneChanges), or the screen resized. So an object that moves away from
// a resting mouse, or is destroyed or hidden under it, gets its exit in the next frame, and
// one that arrives gets its enter. A camera's lens or a collider's size changed on its own is
// not seen until one of those happens or the pointer moves.
//
// Drag threshold: 10 pixels at 160 dpi, scaled with the screen's dpi, so a finger travels
// the same physical distance (about 1.6 mm) before a drag begins on any phone.

#include <cstdint>
#include <vector>

#include "Engine/Input/PointerEvents.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"

namespace Engine {

class Application;

class EventSystem {
 public:
  static constexpr float DefaultDragThreshold = 10;

  explicit EventSystem(Application& application);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The current application's event system; null without one.
  static EventSystem* Current();

  bool IsEnabled() const { return enabled; }
  // A disabled event system sends nothing; disabling it lets go of the pointer silently.
  void SetEnabled(bool value);

  // In pixels at Screen::ReferenceDpi.
  float DragThreshold() const { return dragThreshold; }
  void SetDragThreshold(float pixels) { dragThreshold = pixels; }
  // The threshold on this screen.
  float DragThresholdPixels() const;

  // One frame of pointer processing (the frame loop calls it).
  void Process();

  // The primary pointer's hit is a UI element (as of the last Process).
  bool IsPointerOverUI() const;
  const PointerEventData& PrimaryPointer() const { return pointer; }

  GameObject* CurrentSelectedGameObject() const { return selected.Get(); }
  // Sends OnDeselect to the old selection and OnSelect to the new one.
  void SetSelectedGameObject(GameObject* object);

  // What every raycaster finds under the pointer, in the order described above.
  void RaycastAll(const PointerEventData& event, std::vector<RaycastResult>& results) const;

  // The nearest object from `from` up through its parents with an enabled H; null if none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* from);
  // Calls call(handler) for every enabled H on target, stopping once the event is used.
  template <class H, class F>
  static bool Execute(GameObject* target, PointerEventData& event, F&& call);
  // Execute on GetEventHandler<H>(from); returns the object that handled it.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* from, PointerEventData& event, F&& call);

 private:
  void UpdateHover(GameObject* over);
  void Press(GameObject* over);
  void Drag();
  void Release(GameObject* over);
  void LetGo();

  // What the last ray cast saw of the scene and the screen.
  struct CastInputs {
    std::uint64_t Structure = 0;
    std::uint64_t Moves = 0;
    std::uint64_t Layout = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    bool operator==(const CastInputs&) const = default;
  };
  CastInputs CurrentCastInputs() const;

  Application& app;
  PointerEventData pointer;
  CastInputs castFor;
  bool castValid = false;
  // The objects the pointer is over, the hit first, then its parents.
  std::vector<Ref<GameObject>> hovered;
  std::vector<RaycastResult> results;
  Ref<GameObject> selected;
  float dragThreshold = DefaultDragThreshold;
  bool enabled = true;
  bool pointerDown = false;
  bool pointerIsTouch = false;
  bool hasPosition = false;
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* from) {
  for (GameObject* object = from; object != nullptr; object = object->GetParent()) {
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
      Component& component = object->GetComponentAt(i);
      if (component.IsActiveAndEnabled() && ComponentCast<H>(&component) != nullptr) return object;
    }
  }
  return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* target, PointerEventData& event, F&& call) {
  if (target == nullptr) return false;
  bool handled = false;
  event.Used = false;
  // By index: a handler may add components (they join at the end).
  for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
    Component& component = target->GetComponentAt(i);
    if (!component.IsActiveAndEnabled()) continue;
    if (H* handler = ComponentCast<H>(&component)) {
      call(*handler);
      handled = true;
      if (event.Used) break;
    }
  }
  return handled;
}

template <class H, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* from, PointerEventData& event, F&& call) {
  GameObject* target = GetEventHandler<H>(from);
  if (target != nullptr) Execute<H>(target, event, std::forward<F>(call));
  return target;
}

}  // namespace Engine
