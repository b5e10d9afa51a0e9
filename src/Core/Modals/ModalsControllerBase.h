#pragma once
// What ModalsController does whatever its modal type: making modals in scopes of their own,
// the behaviour lookup, the show reactions and the draw orders. See ModalsController.h.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "Core/Modals/IModalsController.h"
#include "Core/Modals/ModalsInfo.h"
#include "Engine/Core/Event.h"
#include "Engine/DI/EntryPoints.h"

namespace Engine {
class Application;
class Component;
namespace DI {
class ContainerBuilder;
class Resolver;
class Scope;
}  // namespace DI
}  // namespace Engine

namespace Core::Modals {

class ModalsControllerBase : public IModalsController, public Engine::DI::IStartable {
 public:
  // Shows the registry's initial modal, if it names one.
  void Start() override;

  std::span<IModal* const> Stack() const override { return modals; }
  using IModalsController::Show;
  IModal* Show(std::string_view modalTemplate, const ModalArguments& arguments) override;
  Engine::Component* Show(std::string_view modalTemplate, std::type_index uniqueModalComponent,
                          const ModalArguments& arguments) override;
  Engine::Component* Show(std::type_index uniqueModalComponentType, const ModalArguments& arguments) override;

  const ModalsInfo& Info() const { return *info; }

 protected:
  // Takes the registered ModalsInfo (an empty one when there is none) and the
  // scope the controller lives in, the parent of every modal's scope.
  explicit ModalsControllerBase(Engine::DI::Resolver& resolver);
  ~ModalsControllerBase() override;

  Engine::ListenerId ListenShowOf(std::type_index type,
                                std::function<void(IModal&, Engine::Component&)> showReaction) override;
  bool ForgetShowOf(std::type_index type, Engine::ListenerId showReaction) override;

  // The modal instance as IModal and as its own concrete type.
  virtual void RegisterModal(Engine::DI::ContainerBuilder& builder, IModal& modal) = 0;

  // Draw orders from ModalsOrderMin up by ModalsOrderDelta, bottom first, and each object's
  // name postfix "(index)".
  void RecalculateDrawOrder();

  // The stack as IModal, kept by the typed stack of the derived controller.
  std::vector<IModal*> modals;

 private:
  // A component of exactly that type on the object, else one the type registry says is one.
  static Engine::Component* FindComponent(const IModal& modal, std::type_index type);
  void RetireScope(const IModal* modal);

  Engine::Application* app;
  Engine::DI::Scope* container;
  const ModalsInfo* info;
  std::unique_ptr<ModalsInfo> fallbackInfo;
  std::map<std::type_index, std::unique_ptr<Engine::Event<IModal&, Engine::Component&>>> showReactions;
  // Each live modal's scope, retired when the modal is gone.
  std::vector<std::pair<const IModal*, std::unique_ptr<Engine::DI::Scope>>> scopes;
};

}  // namespace Core::Modals
