#pragma once
// Collects the registrations of one scope and builds it (see Scope for what building runs).
//
//   ContainerBuilder builder;
//   builder.Register<BattleController>().AsImplementedInterfaces<IBattle>().AsSelf();
//   builder.Register<MergeGridUnitsController>().AsSelf().WithParameter("mergeSound", clip);
//   builder.RegisterInstance(balance).AsSelf();
//   builder.RegisterComponent(mainController);
//   builder.RegisterBuildCallback([](Resolver& r) { r.Resolve<BattleController>(); });
//   std::unique_ptr<Scope> location = builder.Build(rootScope);
//
// How an object gets its dependencies: a constructor taking Resolver& is preferred over a
// default constructor; then a public Construct(Resolver&) and a public Inject(Resolver&), when
// the type has them, are called in that order. Scene components (RegisterComponent*,
// template components) are not constructed by the container, only Construct/Inject-ed, and
// only once: a component its registration injected is skipped by its scene's scope.
// Existing instances (RegisterInstance) are taken as they are.

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Engine/DI/Errors.h"
#include "Engine/DI/Injection.h"
#include "Engine/DI/Registration.h"
#include "Engine/DI/RegistrationBuilder.h"
#include "Engine/DI/Resolver.h"
#include "Engine/DI/Scope.h"
#include "Engine/DI/TypeName.h"

namespace Engine::DI {

namespace Detail {

template <class T>
Created Construct(Resolver& resolver) {
  std::unique_ptr<T> object;
  if constexpr (std::is_constructible_v<T, Resolver&>) {
    object = std::make_unique<T>(resolver);
  } else {
    object = std::make_unique<T>();
  }
  void* pointer = object.get();
  return {pointer, std::shared_ptr<void>(std::move(object))};
}

template <class>
constexpr bool IsStdFunction = false;
template <class R, class... A>
constexpr bool IsStdFunction<std::function<R(A...)>> = true;

template <class>
constexpr bool IsUniquePtr = false;
template <class U, class D>
constexpr bool IsUniquePtr<std::unique_ptr<U, D>> = true;

// Runs a caller's factory or finder, with the resolver if it takes one.
template <class T, class F>
Created Produce(F& produce, Resolver& resolver) {
  auto call = [&]() -> decltype(auto) {
    if constexpr (std::is_invocable_v<F&, Resolver&>) {
      return produce(resolver);
    } else {
      return produce();
    }
  };
  using Result = std::remove_cvref_t<decltype(call())>;
  if constexpr (IsUniquePtr<Result>) {
    static_assert(std::is_convertible_v<typename Result::pointer, T*>, "the factory makes something that is not a T");
    std::unique_ptr<T, typename Result::deleter_type> object = call();
    T* pointer = object.get();
    return {pointer, pointer != nullptr ? std::shared_ptr<void>(std::move(object)) : nullptr};
  } else {
    static_assert(std::is_convertible_v<Result, T*>, "the factory or finder must return a T* or a std::unique_ptr<T>");
    return {static_cast<T*>(call()), nullptr};
  }
}

}  // namespace Detail

class ContainerBuilder {
 public:
  ContainerBuilder() = default;
  ContainerBuilder(const ContainerBuilder&) = delete;
  ContainerBuilder& operator=(const ContainerBuilder&) = delete;
  ContainerBuilder(ContainerBuilder&&) = default;
  ContainerBuilder& operator=(ContainerBuilder&&) = default;

  // A singleton of the scope, created on first resolve (or while building, with Eager()).
  template <class T>
  RegistrationBuilder<T> Register() {
    static_assert(std::is_constructible_v<T, Resolver&> || std::is_default_constructible_v<T>,
                  "a registered type needs a public constructor taking Resolver& or a default one");
    Detail::Registration& entry = Add<T>(Detail::Activation::OnFirstResolve);
    entry.Create = &Detail::Construct<T>;
    entry.Inject = Detail::InjectorFor<T>();
    return RegistrationBuilder<T>(entry);
  }

  // A singleton driven through every entry-point interface it implements.
  template <class T>
  RegistrationBuilder<T> RegisterEntryPoint() {
    return Register<T>().AsEntryPoint();
  }

  // An existing object the scope does not own.
  template <class T>
  RegistrationBuilder<T> RegisterInstance(T& instance) {
    return Given<T>(&instance, nullptr);
  }
  // An existing object the scope owns from now on (released when the scope is disposed).
  template <class T>
  RegistrationBuilder<T> RegisterInstance(std::unique_ptr<T> instance) {
    T* pointer = instance.get();
    return Given<T>(pointer, std::shared_ptr<void>(std::move(instance)));
  }
  template <class T>
  RegistrationBuilder<T> RegisterInstance(std::shared_ptr<T> instance) {
    T* pointer = instance.get();
    return Given<T>(pointer, std::move(instance));
  }

  // An existing object whose type is known only at run time (the arguments a caller hands a
  // modal): registered as type, resolvable as exactly the given exposures, each of which
  // converts instance (a pointer to a whole object of that type) to its exposed type. Neither
  // injected nor owned. No exposures is a RegistrationError: the object would be reachable as
  // nothing.
  void RegisterErasedInstance(void* instance, std::type_index type, std::vector<Exposure> exposures);

  // An object of the loaded scene; the scene owns it, the scope injects it while building.
  template <class T>
  RegistrationBuilder<T> RegisterComponent(T* component) {
    if (component == nullptr) throw RegistrationError("RegisterComponent<" + TypeName<T>() + ">() with no component");
    Detail::Registration& entry = Add<T>(Detail::Activation::AtBuild);
    entry.Known = component;
    entry.Create = [component](Resolver&) { return Detail::Created{component, nullptr}; };
    entry.Inject = Detail::InjectorFor<T>();
    return RegistrationBuilder<T>(entry);
  }

  // A component looked up in the loaded scene while building: finder() or finder(Resolver&)
  // returns a T*. Nothing found throws ComponentNotFoundError from Build.
  template <class T, class F>
  RegistrationBuilder<T> RegisterComponentInScene(F finder) {
    return Produced<T>(std::move(finder), Detail::Activation::AtBuild, "No " + TypeName<T>() + " found in the loaded scene");
  }

  // A component made from an object template when first resolved: factory() or
  // factory(Resolver&) returns a T* (the scene owns it) or a std::unique_ptr<T> (the scope owns
  // it). A factory that makes nothing throws ComponentNotFoundError from that resolve.
  template <class T, class F>
  RegistrationBuilder<T> RegisterComponentFromTemplate(F factory) {
    return Produced<T>(std::move(factory), Detail::Activation::OnFirstResolve,
                       "The template factory of " + TypeName<T>() + " made no component");
  }

  // Runs with the scope while it is built, after the steps registered before it and before
  // Initialize (see Scope).
  void RegisterBuildCallback(std::function<void(Resolver&)> callback);

  // A root scope, or a child of parent that resolves from parent when it lacks a type.
  // A builder builds once.
  std::unique_ptr<Scope> Build();
  std::unique_ptr<Scope> Build(Scope& parent);

 private:
  template <class T>
  Detail::Registration& Add(Detail::Activation when) {
    if (built) throw RegistrationError("Registration of " + TypeName<T>() + " on a builder that was already built");
    steps.push_back({registrations.size(), nullptr});
    registrations.push_back(
        std::make_unique<Detail::Registration>(typeid(T), when, Detail::Exposure{typeid(T), &Detail::Upcast<T, T>}));
    return *registrations.back();
  }

  template <class T>
  RegistrationBuilder<T> Given(T* instance, std::shared_ptr<void> owner) {
    if (instance == nullptr) throw RegistrationError("RegisterInstance<" + TypeName<T>() + ">() with no instance");
    Detail::Registration& entry = Add<T>(Detail::Activation::Given);
    entry.Known = instance;
    entry.Instance = {instance, std::move(owner)};
    return RegistrationBuilder<T>(entry);
  }

  template <class T, class F>
  RegistrationBuilder<T> Produced(F produce, Detail::Activation when, std::string nothingMade) {
    static_assert(std::is_invocable_v<F&> || std::is_invocable_v<F&, Resolver&>,
                  "the callback must take no arguments or a Resolver&");
    if constexpr (std::is_pointer_v<F> || Detail::IsStdFunction<F>) {
      if (!static_cast<bool>(produce)) throw RegistrationError("Registration of " + TypeName<T>() + " with an empty callback");
    }
    Detail::Registration& entry = Add<T>(when);
    entry.Create = [produce = std::move(produce), nothingMade = std::move(nothingMade)](Resolver& resolver) mutable {
      Detail::Created made = Detail::Produce<T>(produce, resolver);
      if (made.Pointer == nullptr) throw ComponentNotFoundError(nothingMade);
      return made;
    };
    entry.Inject = Detail::InjectorFor<T>();
    return RegistrationBuilder<T>(entry);
  }

  std::unique_ptr<Scope> Make(Scope* parent);

  std::vector<std::unique_ptr<Detail::Registration>> registrations;
  std::vector<Detail::BuildStep> steps;
  bool built = false;
};

}  // namespace Engine::DI
