#pragma once
// What the event system hands to scene components under the pointer, and the raycasters it
// asks what is there. Screen positions are in pixels with the origin at the bottom-left corner
// and y up (the front end converts window coordinates).
//
// A component receives a pointer event by implementing the handler interface; the event goes
// to the first handler on the hit object or, failing that, on its nearest parent that has one.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Input/RaycasterRegistry.h"
#include "Engine/Object/Ref.h"

namespace Engine {

class GameObject;
class Camera;

struct RaycastResult {
  Ref<GameObject> Object;
  glm::vec3 WorldPosition{0.0f};
  glm::vec3 WorldNormal{0.0f};
  float Distance = 0;
  // UI hits: canvas sorting order and the graphic's depth (drawn later = higher); world hits: 0.
  int SortingOrder = 0;
  int Depth = 0;
  bool IsUI = false;

  bool IsValid() const { return static_cast<bool>(Object); }
};

struct PointerEventData {
  // -1 for the mouse's primary button, touch indices from 0.
  int PointerId = -1;
  glm::vec2 Position{0.0f};
  glm::vec2 PressPosition{0.0f};
  glm::vec2 Delta{0.0f};
  bool Dragging = false;
  bool EligibleForClick = false;
  // The object that received the press, the drag, and the one under the pointer.
  Ref<GameObject> PointerPress;
  Ref<GameObject> PointerDrag;
  Ref<GameObject> PointerEnter;
  RaycastResult PressRaycast;
  RaycastResult CurrentRaycast;
  // A handler that consumes the event sets this; the event system does not look further.
  bool Used = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

// Selection: the event system holds one selected object (the last selectable pressed) and
// tells it when it gains and loses that; a Selectable shows its Selected state by it.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// Something the event system asks what lies under a pointer: a UI canvas's graphics, or the
// world's colliders seen through a camera.
class IRaycaster {
 public:
  virtual ~IRaycaster() = default;
  // Appends what lies under the pointer, in no particular order.
  virtual void Raycast(const PointerEventData& event, std::vector<RaycastResult>& results) = 0;
  // UI raycasters come before world ones; among UI raycasters the higher canvas sorting order
  // comes first.
  virtual bool IsUI() const = 0;
};

}  // namespace Engine
