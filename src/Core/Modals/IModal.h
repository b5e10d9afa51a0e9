#pragma once
// What the modal controller needs of a modal window: its object, its place in the drawing
// order, whether a request by behaviour may reuse it, and its hiding. CanvasModal is the one
// this game uses.
//
// Callbacks are told apart by the id their Listen call returns (a std::function has no identity
// of its own to remove it by).

#include <functional>

#include "Engine/Core/Event.h"

namespace Engine {
class GameObject;
}

namespace Core::Modals {

class IModal {
 public:
  virtual ~IModal() = default;

  virtual Engine::GameObject& ModalObject() const = 0;
  virtual int DrawOrder() const = 0;
  virtual void SetDrawOrder(int order) = 0;
  // Whether a request by behaviour type may return this open modal instead of a new one.
  virtual bool IsReusable() const = 0;
  // Runs once the modal is gone.
  virtual Engine::ListenerId ListenHidden(std::function<void()> hideReaction) = 0;
  virtual bool ForgetHidden(Engine::ListenerId hideReaction) = 0;
  // Runs when hiding begins.
  virtual Engine::ListenerId ListenWillHide(std::function<void()> hideReaction) = 0;
  virtual bool ForgetWillHide(Engine::ListenerId hideReaction) = 0;
  virtual void Hide() = 0;
};

}  // namespace Core::Modals
