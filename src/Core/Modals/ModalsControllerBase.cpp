/*
 * Creates modals from templates, gives each a dependency scope of its own and finds components by
 * behaviour type. A request by type first searches the open modals, then asks ModalsInfo for a
 * template and goes through the two template forms of Show, the innermost of which instantiates
 * and injects. The derived controller fills the modals list that the reuse search and the draw
 * orders read. A scope is kept beside its modal from creation until the hidden callback hands it
 * to the player loop for disposal.
 */
#include "Core/Modals/ModalsControllerBase.h"

#include <exception>
#include <string>

#include "Core/Logger/Log.h"
#include "Core/Modals/ArgumentRegistrationBuilder.h"
#include "Core/Serialization/TypeRegistry.h"
#include "Engine/Application.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Engine/DI/TypeName.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Quillfern/Helpers/Extensions/ExtensionsObject.h"

namespace Core::Modals {

using Logger::Log;
using Logger::LogTag;

ModalsControllerBase::ModalsControllerBase(Engine::DI::Resolver& resolver)
    : app(Engine::Application::Current()), container(&resolver.GetScope()), info(resolver.TryResolve<ModalsInfo>()) {
  if (info == nullptr) {
    // A scope without the registry (a test's, a tool's) still shows modals by template; by
    // behaviour it knows none, which Show(type) reports.
    fallbackInfo = std::make_unique<ModalsInfo>();
    info = fallbackInfo.get();
  }
  // Comes after info is settled, because without a current application the asset's own is used.
  if (app == nullptr) app = &info->GetApplication();
}

ModalsControllerBase::~ModalsControllerBase() = default;

void ModalsControllerBase::Start() {
  if (!info->InitialModalTemplate().empty()) Show(info->InitialModalTemplate(), ModalArguments{});
}

IModal* ModalsControllerBase::Show(std::string_view modalTemplate, const ModalArguments& arguments) {
  IModal* modal = nullptr;
  std::unique_ptr<Engine::DI::Scope> scope;
  Engine::GameObject* instance =
      app->Scenes().Instantiate(modalTemplate, nullptr, [&](Engine::GameObject& root) {
        // The callback fills modal and scope by reference; a root without an IModal leaves both
        // null, which is handled after Instantiate returns.
        modal = root.GetComponent<IModal>();
        if (modal == nullptr) return;
        try {
          Engine::DI::ContainerBuilder builder;
          RegisterModal(builder, *modal);
          ArgumentRegistrationBuilder::TypeMap types;
          std::vector<ArgumentRegistrationBuilder> registrations;
          registrations.reserve(arguments.size());
          for (std::size_t i = 0; i < arguments.size(); ++i) registrations.emplace_back(arguments[i], i, types);
          // Needs the finished map: if arguments 0 and 2 share a type, it becomes ambiguous only
          // when the third builder is constructed.
          for (const ArgumentRegistrationBuilder& registration : registrations) registration.Register(builder);
          scope = builder.Build(*container);
        } catch (const std::exception& failure) {
          Log::TraceError(LogTag::UI, "Modal " + std::string(modalTemplate) + ": its scope failed: " + failure.what());
          return;
        }
        Engine::Scene::InjectHierarchy(root, *scope);
      });
  if (instance == nullptr) return nullptr;
  if (modal == nullptr) {
    Log::TraceError(LogTag::UI, &*instance, "Modal " + std::string(modalTemplate) + " has no IModal");
    Engine::Object::Destroy(instance);
    return nullptr;
  }
  if (scope != nullptr) {
    // The scope is stored under the modal's address, which the hidden callback uses only to find
    // it again.
    scopes.emplace_back(modal, std::move(scope));
    modal->ListenHidden([this, modal] { RetireScope(modal); });
  }
  return modal;
}

Engine::Component* ModalsControllerBase::Show(std::string_view modalTemplate, std::type_index uniqueModalComponent,
                                              const ModalArguments& arguments) {
  IModal* modal = Show(modalTemplate, arguments);
  if (modal == nullptr) return nullptr;
  Engine::Component* component = FindComponent(*modal, uniqueModalComponent);
  if (component == nullptr) {
    Log::TraceError(LogTag::UI, "Modal " + std::string(modalTemplate) + " has no " +
                                    Engine::DI::TypeName(uniqueModalComponent));
    return nullptr;
  }
  // Reactions are keyed by the requested type exactly: asking for a base does not run those
  // registered for the derived type.
  if (const auto found = showReactions.find(uniqueModalComponent); found != showReactions.end()) {
    (*found->second)(*modal, *component);
  }
  return component;
}

Engine::Component* ModalsControllerBase::Show(std::type_index uniqueModalComponentType,
                                              const ModalArguments& arguments) {
  // A reused modal is returned as it stands: the arguments are dropped and no show reactions run.
  for (IModal* open : modals) {
    if (!open->IsReusable()) continue;
    if (Engine::Component* component = FindComponent(*open, uniqueModalComponentType)) return component;
  }
  std::string modalTemplate;
  if (info->TryGet(uniqueModalComponentType, modalTemplate)) {
    return Show(modalTemplate, uniqueModalComponentType, arguments);
  }
  Log::TraceError(LogTag::UI, "Unknown modal with behaviour '" + Engine::DI::TypeName(uniqueModalComponentType) + "'");
  return nullptr;
}

Engine::ListenerId ModalsControllerBase::ListenShowOf(std::type_index type,
                                                    std::function<void(IModal&, Engine::Component&)> showReaction) {
  auto& reactions = showReactions[type];
  if (reactions == nullptr) reactions = std::make_unique<Engine::Event<IModal&, Engine::Component&>>();
  return reactions->Add(std::move(showReaction));
}

// An id counts only together with the type it was issued for; a type nobody listened to answers
// false.
bool ModalsControllerBase::ForgetShowOf(std::type_index type, Engine::ListenerId showReaction) {
  const auto found = showReactions.find(type);
  return found != showReactions.end() && found->second->Remove(showReaction);
}

void ModalsControllerBase::RecalculateDrawOrder() {
  for (std::size_t i = 0; i < modals.size(); ++i) {
    // Every modal is renumbered, so a removal closes the gap: with the defaults, taking out index
    // 1 moves the modal at 1200 down to 1100.
    modals[i]->SetDrawOrder(info->ModalsOrderMin() + static_cast<int>(i) * info->ModalsOrderDelta());
    Quillfern::Helpers::Extensions::ExtensionsObject::SetNamePostfix(modals[i]->ModalObject(), std::to_string(i));
  }
}

Engine::Component* ModalsControllerBase::FindComponent(const IModal& modal, std::type_index type) {
  const std::vector<Engine::Component*> components = modal.ModalObject().GetComponents<Engine::Component>();
  // An exact type match anywhere on the object beats a derived one, even if the derived component
  // comes earlier.
  for (Engine::Component* component : components) {
    if (std::type_index(typeid(*component)) == type) return component;
  }
  const Serialization::TypeRegistry& registry = Serialization::TypeRegistry::Loaded();
  for (Engine::Component* component : components) {
    const Serialization::TypeInfo* known = registry.Find(typeid(*component));
    if (known != nullptr && known->IsAssignableTo(type)) return component;
  }
  return nullptr;
}

void ModalsControllerBase::RetireScope(const IModal* modal) {
  // The address is only compared, never dereferenced. A scope already retired is not found, so a
  // second call does nothing.
  const auto found = std::find_if(scopes.begin(), scopes.end(), [&](const auto& entry) { return entry.first == modal; });
  if (found == scopes.end()) return;
  // Disposed once the modal's objects are freed: their OnDestroy may still use what it gave.
  std::shared_ptr<Engine::DI::Scope> retired = std::move(found->second);
  scopes.erase(found);
  // Shared ownership keeps the lambda copyable and the scope alive until it runs; the check avoids
  // a second Dispose if the scope was disposed meanwhile.
  app->Loop().AfterDestruction([retired] {
    if (!retired->IsDisposed()) retired->Dispose();
  });
}

}  // namespace Core::Modals
