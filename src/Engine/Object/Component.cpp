/*
 * Takes a component through its life cycle by comparing the state it should have with the one it
 * has. Refresh does this: it injects, wakes, then calls OnEnable or OnDisable when enabled and the
 * object's activity no longer match on, while Start is only queued with the loop. The component's
 * own code runs through InjectFrom and Call, which log exceptions instead of passing them on. That
 * code may destroy the component, so destroyed is checked again before the next stage.
 */
#include "Engine/Object/Component.h"

#include <stdexcept>

#include "Engine/Application.h"
#include "Engine/DI/Scope.h"
#include "Engine/Reflection/TypeName.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

GameObject& Component::ConstructingOwner() {
  GameObject* owner = GameObject::ConstructingOwner();
  if (owner == nullptr) throw std::logic_error("components are made by GameObject::AddComponent, not directly");
  return *owner;
}

// The base is built before gameObject is set, so the owner is looked up for each argument.
Component::Component()
    : Object(ConstructingOwner().GetApplication(), ConstructingOwner().GetName()), gameObject(&ConstructingOwner()) {}

Component::~Component() { GetApplication().Loop().Forget(*this); }

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  Refresh();
}

std::string_view Component::TypeName() const {
  if (const auto* entry = GetApplication().Components().Find(*this)) return entry->Name;
  return DemangledName(typeid(*this));
}

void Component::SetName(std::string value) { gameObject->SetName(std::move(value)); }

Time& Component::GetTime() const { return GetApplication().GetTime(); }

Logger& Component::GetLogger() const { return GetApplication().GetLogger(); }

GameObject* Component::Instantiate(std::string_view templateName, Transform* parent) const {
  return GetApplication().Scenes().Instantiate(templateName, parent);
}

namespace {

// A graphic that catches the pointer or a canvas switching on or off changes what raycasters
// keep of their canvases.
void MarkIfRaycastTarget(const Component& component) {
  const auto* graphic = ComponentCast<const UI::Graphic>(&component);
  if ((graphic != nullptr && graphic->RaycastTarget()) || ComponentCast<const UI::Canvas>(&component) != nullptr) {
    component.GetApplication().Changes().MarkRaycastTargets();
  }
}

}  // namespace

void Component::Refresh() {
  if (!lifeCycle || destroyed) return;
  if (!awoken) {
    // Leaves awoken false, so a later Refresh tries again. The enabled flag plays no part here, as
    // Awake also runs for a disabled component.
    if (!gameObject->ActiveInHierarchy()) return;
    if (injector != nullptr && !injected) {
      if (DI::Scope* scope = gameObject->GetScene().InjectingScope()) InjectFrom(*scope);
      if (destroyed) return;
    }
    // Set before the call, so a SetEnabled inside Awake, which comes back into Refresh, cannot run
    // Awake a second time.
    awoken = true;
    Call(&Component::Awake, "Awake");
    if (destroyed) return;
  }
  // Worked out after Awake, which may have disabled the component: then wanted and on are both
  // false and OnEnable is not called.
  const bool wanted = enabled && gameObject->ActiveInHierarchy();
  if (wanted != on) MarkIfRaycastTarget(*this);
  if (wanted && !on) {
    // Set before OnEnable runs, so a SetEnabled(false) inside it finds the component on and calls
    // OnDisable.
    on = true;
    gameObject->MarkStructureChanged(gameObject->IsUiElement());
    Call(&Component::OnEnable, "OnEnable");
    // A component that is switched off and on again after its Start is not queued a second time.
    if (!started) GetApplication().Loop().QueueStart(*this);
  } else if (!wanted && on) {
    on = false;
    gameObject->MarkStructureChanged(gameObject->IsUiElement());
    Call(&Component::OnDisable, "OnDisable");
  }
}

void Component::InjectFrom(DI::Scope& scope) noexcept {
  if (injector == nullptr || injected || scope.IsDisposed()) return;
  // A template registration that is making this component injects it itself, with its
  // named values, once its factory returns.
  if (scope.IsCreating(typeid(*this))) return;
  try {
    scope.InjectUnregistered([this](DI::Resolver& resolver) { injector(*this, resolver); });
  } catch (const std::exception& failure) {
    GetApplication().GetLogger().LogException(
        std::string(TypeName()) + ".Inject: " + std::string(DemangledName(typeid(failure))) + ": " + failure.what(), this);
  } catch (...) {
    GetApplication().GetLogger().LogException(std::string(TypeName()) + ".Inject: unknown exception", this);
  }
}

// callName serves only the log text, which reads like "ButtonView.Awake: " followed by the
// exception's type and message. As the function is noexcept, an exception that got past both
// handlers would end the program.
void Component::Call(void (Component::*call)(), const char* callName) noexcept {
  try {
    (this->*call)();
  } catch (const std::exception& failure) {
    GetApplication().GetLogger().LogException(
        std::string(TypeName()) + "." + callName + ": " + std::string(DemangledName(typeid(failure))) + ": " + failure.what(), this);
  } catch (...) {
    GetApplication().GetLogger().LogException(std::string(TypeName()) + "." + callName + ": unknown exception", this);
  }
}

}  // namespace Engine
