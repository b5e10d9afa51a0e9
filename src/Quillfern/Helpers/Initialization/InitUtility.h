#pragma once
// Waits until singletons exist and report themselves initialized, then hands them over:
//
//   class ShopPanel : public InitBehaviour<Storage, Balance> {
//     void Init(Storage& storage, Balance& balance) override { ... }   // once both are ready
//   };
//
// ListenSingletonInstance<T>(handler): handler(instance) at once when T has an instance, else
// on the first change of T's instance after which one exists (the listener then leaves).
// ListenInit<T>(handler): as above, then handler(instance) at once when the instance is
// initialized, else on its first OnInitialized(true). The instance must be an IInitIndicator;
// otherwise the error "(<Type>)<name> is not subclass of IInitIndicator" is logged.
// Init(self): self.Init(all instances) once every one of them is initialized, whatever the
// order they become so in, and only once.
//
// A handler that needs an object which may go first should check it: Init(self) does so for
// a self that is an engine object (nothing is called once it is gone) and for the instances it
// collected (one that is gone counts as missing).

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "Engine/Application.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Ref.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Helpers/Initialization/IInit.h"
#include "Quillfern/Helpers/Initialization/IInitIndicator.h"
#include "Quillfern/Helpers/Singletons/SingletonRegistry.h"
#include "Quillfern/Helpers/Utils/CurrentApplication.h"
#include "Quillfern/Helpers/Utils/TypeNames.h"

namespace Quillfern::Helpers::Initialization {

class InitUtility {
 public:
  template <Singletons::SingletonType T>
  static void ListenSingletonInstance(std::function<void(T&)> instanceHandler) {
    ListenSingletonInstance<T>(Utils::CurrentApplication("InitUtility"), std::move(instanceHandler));
  }
  template <Singletons::SingletonType T>
  static void ListenSingletonInstance(Engine::Application& app, std::function<void(T&)> instanceHandler);

  template <Singletons::SingletonType T>
  static void ListenInit(std::function<void(T&)> initializedInstanceHandler) {
    ListenInit<T>(Utils::CurrentApplication("InitUtility"), std::move(initializedInstanceHandler));
  }
  template <Singletons::SingletonType T>
  static void ListenInit(Engine::Application& app, std::function<void(T&)> initializedInstanceHandler);

  // The application of self when it is an engine object, else the current one.
  template <class... Ts>
  static void Init(IInit<Ts...>* self) {
    Init(AppFor(self), self);
  }
  template <class... Ts>
  static void Init(Engine::Application& app, IInit<Ts...>* self);

 private:
  template <class Self>
  static Engine::Application& AppFor(Self* self) {
    if (const auto* object = dynamic_cast<const Engine::Object*>(self)) return object->GetApplication();
    return Utils::CurrentApplication("InitUtility");
  }

  // Nothing may be called on self once it is gone, when it is an engine object.
  struct SelfGuard {
    Engine::Ref<Engine::Object> Object;
    bool Tracked = false;
    bool Alive() const { return !Tracked || Object.IsAlive(); }
  };
  template <class Self>
  static SelfGuard GuardFor(Self* self) {
    auto* object = dynamic_cast<Engine::Object*>(self);
    return SelfGuard{object, object != nullptr};
  }

  template <class... Ts, std::size_t... I>
  static void InitAll(Engine::Application& app, IInit<Ts...>* self, std::index_sequence<I...>);
};

template <Singletons::SingletonType T>
void InitUtility::ListenSingletonInstance(Engine::Application& app, std::function<void(T&)> instanceHandler) {
  if (!instanceHandler) return;
  // Only looks: waiting for a singleton never makes one.
  if (T::IsInstanced(app)) {
    instanceHandler(*T::Instance(app));
    return;
  }
  auto& event = T::OnInstanceChanged(app);
  auto id = std::make_shared<Engine::ListenerId>(0);
  *id = event.AddBaseListener([&app, &event, id, handler = std::move(instanceHandler)] {
    if (!T::IsInstanced(app)) return;
    event.Remove(*id);
    handler(*T::Instance(app));
  });
}

template <Singletons::SingletonType T>
void InitUtility::ListenInit(Engine::Application& app, std::function<void(T&)> initializedInstanceHandler) {
  if (!initializedInstanceHandler) return;
  ListenSingletonInstance<T>(app, [&app, handler = std::move(initializedInstanceHandler)](T& instance) {
    auto* indicator = dynamic_cast<IInitIndicator*>(&instance);
    if (indicator == nullptr) {
      const Engine::Object& object = instance;
      app.GetLogger().LogError(Engine::Text::Format("({0}){1} is not subclass of {2}",
                                                    Utils::ShortTypeName(typeid(instance)), object.GetName(),
                                                    "IInitIndicator"),
                               &object);
      return;
    }
    if (indicator->IsInitialized()) {
      handler(instance);
      return;
    }
    // The listener lives on the instance's own event, so it goes with the instance.
    auto& event = indicator->OnInitialized();
    auto id = std::make_shared<Engine::ListenerId>(0);
    *id = event.Add([&event, &instance, id, handler](bool initialized) {
      if (!initialized) return;
      event.Remove(*id);
      handler(instance);
    });
  });
}

template <class... Ts>
void InitUtility::Init(Engine::Application& app, IInit<Ts...>* self) {
  if (self == nullptr) return;
  if constexpr (sizeof...(Ts) == 1) {
    using T = std::tuple_element_t<0, std::tuple<Ts...>>;
    ListenInit<T>(app, [self, guard = GuardFor(self)](T& instance) {
      if (guard.Alive()) self->Init(instance);
    });
  } else {
    InitAll(app, self, std::index_sequence_for<Ts...>{});
  }
}

template <class... Ts, std::size_t... I>
void InitUtility::InitAll(Engine::Application& app, IInit<Ts...>* self, std::index_sequence<I...>) {
  // One place per singleton; a place whose instance has gone counts as empty.
  struct Places {
    std::tuple<Engine::Ref<Ts>...> Instances;
    bool Done = false;
  };
  auto places = std::make_shared<Places>();
  const SelfGuard guard = GuardFor(self);
  const auto setInstanceAndTryInit = [self, guard, places](auto index, auto& instance) {
    std::get<decltype(index)::value>(places->Instances) = &instance;
    if (places->Done || !guard.Alive()) return;
    const bool full = (std::get<I>(places->Instances).IsAlive() && ...);
    if (!full) return;
    places->Done = true;
    self->Init(*std::get<I>(places->Instances).Get()...);
  };
  (ListenInit<Ts>(app,
                  [setInstanceAndTryInit](Ts& instance) {
                    setInstanceAndTryInit(std::integral_constant<std::size_t, I>{}, instance);
                  }),
   ...);
}

}  // namespace Quillfern::Helpers::Initialization
