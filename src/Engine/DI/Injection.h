#pragma once
// How the container fills an object's dependencies: a public Construct(Resolver&) and a public
// Inject(Resolver&), when the type has them, are called in that order. Kept apart from
// ContainerBuilder so that component headers can record an injector without pulling in the
// container.
//
// An object that is injected once only (a scene component: the registration that names it and
// its scene's scope could both reach it) offers a ClaimInjection(T&) found by argument-dependent
// lookup, true the first time; the second injection then does nothing.

#include <concepts>

namespace Engine::DI {

class Resolver;

namespace Detail {

template <class T>
concept HasConstruct = requires(T& object, Resolver& resolver) { object.Construct(resolver); };
template <class T>
concept HasInject = requires(T& object, Resolver& resolver) { object.Inject(resolver); };
template <class T>
concept ClaimsInjection = requires(T& object) {
  { ClaimInjection(object) } -> std::same_as<bool>;
};

template <class T>
void InjectInto(void* object, Resolver& resolver) {
  T& target = *static_cast<T*>(object);
  if constexpr (ClaimsInjection<T>) {
    if (!ClaimInjection(target)) return;
  }
  if constexpr (HasConstruct<T>) target.Construct(resolver);
  if constexpr (HasInject<T>) target.Inject(resolver);
}

template <class T>
constexpr void (*InjectorFor())(void*, Resolver&) {
  if constexpr (HasConstruct<T> || HasInject<T>) {
    return &InjectInto<T>;
  } else {
    return nullptr;
  }
}

}  // namespace Detail
}  // namespace Engine::DI
