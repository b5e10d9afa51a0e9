#include "Engine/Input/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/Application.h"
#include "Engine/Camera/Screen.h"
#include "Engine/Input/InputState.h"

namespace Engine {

namespace {

// The order of RaycastAll: true when a comes before b.
bool Before(const RaycastResult& a, const RaycastResult& b) {
  if (a.IsUI != b.IsUI) return a.IsUI;
  if (a.IsUI) {
    if (a.SortingOrder != b.SortingOrder) return a.SortingOrder > b.SortingOrder;
    if (a.Depth != b.Depth) return a.Depth > b.Depth;
  }
  return a.Distance < b.Distance;
}

bool IsAncestorOrSelf(const GameObject* candidate, const GameObject* of) {
  for (const GameObject* object = of; object != nullptr; object = object->GetParent()) {
    if (object == candidate) return true;
  }
  return false;
}

}  // namespace

EventSystem::EventSystem(Application& application) : app(application) {
  hovered.reserve(32);
  results.reserve(32);
}

EventSystem* EventSystem::Current() {
  Application* current = Application::Current();
  return current != nullptr ? &current->GetEventSystem() : nullptr;
}

void EventSystem::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (!enabled) LetGo();
}

float EventSystem::DragThresholdPixels() const {
  return dragThreshold * app.GetScreen().Dpi() / Screen::ReferenceDpi;
}

bool EventSystem::IsPointerOverUI() const { return pointer.CurrentRaycast.IsValid() && pointer.CurrentRaycast.IsUI; }

void EventSystem::RaycastAll(const PointerEventData& event, std::vector<RaycastResult>& out) const {
  out.clear();
  // Newest first: of two canvases with the same sorting order the one enabled later is drawn
  // over the other, so it must also win the tie below.
  const std::vector<IRaycaster*>& raycasters = app.Raycasters().All();
  for (std::size_t i = raycasters.size(); i-- > 0;) raycasters[i]->Raycast(event, out);
  // Insertion sort: stable (raycasters and their hits keep their order on ties) and it needs
  // no buffer, so a steady frame allocates nothing. The lists are short.
  for (std::size_t i = 1; i < out.size(); ++i) {
    for (std::size_t j = i; j > 0 && Before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
  }
}

void EventSystem::Process() {
  if (!enabled) return;
  const InputState& input = app.GetInput();

  glm::vec2 position = pointer.Position;
  bool pressed = false;
  bool released = false;
  bool touch = false;
  int id = -1;
  if (input.TouchCount() > 0) {
    const Touch& first = input.GetTouch(0);
    const bool ending = first.Phase == TouchPhase::Ended || first.Phase == TouchPhase::Canceled;
    touch = true;
    id = first.FingerId;
    position = first.Position;
    // A tap that began and ended between two frames shows only as ended.
    pressed = !pointerDown && (first.Phase == TouchPhase::Began || ending);
    released = ending;
    if (pointerDown && pointerIsTouch && id != pointer.PointerId) {
      // The finger that pressed is gone without an end (a new one is first now): let it go.
      Release(pointer.CurrentRaycast.Object.Get());
      UpdateHover(nullptr);
      pressed = first.Phase == TouchPhase::Began;
    }
  } else if (pointerDown && pointerIsTouch) {
    released = true;
    touch = true;
    id = pointer.PointerId;
  } else {
    position = input.MousePosition();
    const bool down = input.GetMouseButtonDown(0);
    const bool up = input.GetMouseButtonUp(0);
    // Down and up in one frame: a click if the button was up before, else a release
    // followed by a new press.
    pressed = down && (!pointerDown || up);
    released = up && (pointerDown || pressed);
  }
  const bool releaseFirst = pointerDown && pressed && released;

  const CastInputs scene = CurrentCastInputs();
  const bool still = hasPosition && position == pointer.Position && !pressed && !released && !pointerDown && !touch &&
                     input.MouseScrollDelta() == glm::vec2(0.0f);
  if (still && castValid && scene == castFor) {
    // Nothing under the resting pointer can have changed: the last cast and hover stand.
    pointer.PointerId = id;
    pointer.Delta = glm::vec2(0.0f);
    return;
  }

  pointer.PointerId = id;
  pointer.Delta = hasPosition ? position - pointer.Position : glm::vec2(0.0f);
  pointer.Position = position;
  hasPosition = true;
  RaycastAll(pointer, results);
  pointer.CurrentRaycast = results.empty() ? RaycastResult{} : results.front();
  castFor = scene;
  castValid = true;
  GameObject* over = pointer.CurrentRaycast.Object.Get();

  // A finger hovers only while it is down.
  if (!touch || pressed || pointerDown) UpdateHover(over);
  if (releaseFirst) Release(over);
  if (pressed) {
    pointerIsTouch = touch;
    Press(over);
  } else if (pointerDown) {
    Drag();
  }
  if (released && pointerDown && !releaseFirst) {
    Release(over);
    if (touch) UpdateHover(nullptr);
  }
}

EventSystem::CastInputs EventSystem::CurrentCastInputs() const {
  const SceneChanges& changes = app.Changes();
  const Screen& screen = app.GetScreen();
  return CastInputs{changes.Structure(), changes.Moves(), changes.Layout(), screen.Width(), screen.Height()};
}

void EventSystem::UpdateHover(GameObject* over) {
  if (over == pointer.PointerEnter.Get() && (over == nullptr) == hovered.empty()) return;
  // Exits first, to everything the pointer left (the old hit and parents it no longer shares).
  std::size_t kept = 0;
  for (std::size_t i = 0; i < hovered.size(); ++i) {
    GameObject* object = hovered[i].Get();
    if (object == nullptr) continue;
    if (over != nullptr && IsAncestorOrSelf(object, over)) {
      hovered[kept++] = hovered[i];
      continue;
    }
    Execute<IPointerExitHandler>(object, pointer, [this](IPointerExitHandler& h) { h.OnPointerExit(pointer); });
  }
  hovered.resize(kept);
  pointer.PointerEnter = over;
  // Then enters, from the new hit up to the first object that was already hovered.
  const std::size_t before = hovered.size();
  for (GameObject* object = over; object != nullptr; object = object->GetParent()) {
    bool already = false;
    for (std::size_t i = 0; i < before; ++i) already = already || hovered[i].Get() == object;
    if (already) break;
    hovered.emplace_back(object);
  }
  for (std::size_t i = before; i < hovered.size(); ++i) {
    if (GameObject* object = hovered[i].Get()) {
      Execute<IPointerEnterHandler>(object, pointer, [this](IPointerEnterHandler& h) { h.OnPointerEnter(pointer); });
    }
  }
  // Keep the hit first and parents after it.
  std::rotate(hovered.begin(), hovered.begin() + static_cast<std::ptrdiff_t>(before), hovered.end());
}

void EventSystem::Press(GameObject* over) {
  pointer.PressPosition = pointer.Position;
  pointer.PressRaycast = pointer.CurrentRaycast;
  pointer.Delta = glm::vec2(0.0f);
  pointer.EligibleForClick = true;
  pointer.Dragging = false;
  pointerDown = true;

  if (GetEventHandler<ISelectHandler>(over) != selected.Get()) SetSelectedGameObject(nullptr);
  GameObject* pressTarget =
      ExecuteHierarchy<IPointerDownHandler>(over, pointer, [this](IPointerDownHandler& h) { h.OnPointerDown(pointer); });
  if (pressTarget == nullptr) pressTarget = GetEventHandler<IPointerClickHandler>(over);
  pointer.PointerPress = pressTarget;
  pointer.PointerDrag = GetEventHandler<IDragHandler>(over);
}

void EventSystem::Drag() {
  GameObject* dragTarget = pointer.PointerDrag.Get();
  if (dragTarget == nullptr) return;
  if (!pointer.Dragging && glm::length(pointer.Position - pointer.PressPosition) >= DragThresholdPixels()) {
    pointer.Dragging = true;
    Execute<IBeginDragHandler>(dragTarget, pointer, [this](IBeginDragHandler& h) { h.OnBeginDrag(pointer); });
    GameObject* pressTarget = pointer.PointerPress.Get();
    if (pressTarget != nullptr && pressTarget != dragTarget) {
      Execute<IPointerUpHandler>(pressTarget, pointer, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
      pointer.EligibleForClick = false;
      pointer.PointerPress = nullptr;
    }
  }
  if (pointer.Dragging && (pointer.Delta.x != 0.0f || pointer.Delta.y != 0.0f)) {
    Execute<IDragHandler>(dragTarget, pointer, [this](IDragHandler& h) { h.OnDrag(pointer); });
  }
}

void EventSystem::Release(GameObject* over) {
  GameObject* pressTarget = pointer.PointerPress.Get();
  if (pressTarget != nullptr) {
    Execute<IPointerUpHandler>(pressTarget, pointer, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
    if (pointer.EligibleForClick && GetEventHandler<IPointerClickHandler>(over) == pressTarget) {
      Execute<IPointerClickHandler>(pressTarget, pointer,
                                    [this](IPointerClickHandler& h) { h.OnPointerClick(pointer); });
    }
  }
  GameObject* dragTarget = pointer.PointerDrag.Get();
  if (pointer.Dragging && dragTarget != nullptr) {
    Execute<IEndDragHandler>(dragTarget, pointer, [this](IEndDragHandler& h) { h.OnEndDrag(pointer); });
  }
  pointer.PointerPress = nullptr;
  pointer.PointerDrag = nullptr;
  pointer.Dragging = false;
  pointer.EligibleForClick = false;
  pointerDown = false;
}

void EventSystem::LetGo() {
  pointer.PointerPress = nullptr;
  pointer.PointerDrag = nullptr;
  pointer.PointerEnter = nullptr;
  pointer.Dragging = false;
  pointer.EligibleForClick = false;
  pointer.CurrentRaycast = {};
  hovered.clear();
  pointerDown = false;
  castValid = false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* old = selected.Get();
  if (old == object) return;
  selected = object;
  PointerEventData& event = pointer;
  if (old != nullptr) Execute<IDeselectHandler>(old, event, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (object != nullptr && selected.Get() == object) {
    Execute<ISelectHandler>(object, event, [](ISelectHandler& h) { h.OnSelect(); });
  }
}

}  // namespace Engine
