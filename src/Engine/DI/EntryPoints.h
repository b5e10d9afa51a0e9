#pragma once
// Operations a scope calls on the objects registered in it under these interfaces (see Scope
// for when). Exposing a registration as one of them, directly with As<>() or through
// AsEntryPoint()/AsImplementedInterfaces(), is what makes the scope drive it.

#include <type_traits>

namespace Engine::DI {

class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize() = 0;
};

class IStartable {
 public:
  virtual ~IStartable() = default;
  virtual void Start() = 0;
};

class ITickable {
 public:
  virtual ~ITickable() = default;
  virtual void Tick() = 0;
};

class ILateTickable {
 public:
  virtual ~ILateTickable() = default;
  virtual void LateTick() = 0;
};

class IFixedTickable {
 public:
  virtual ~IFixedTickable() = default;
  virtual void FixedTick() = 0;
};

// Called when the scope is disposed, before the object itself is destroyed. Must not throw:
// scopes are disposed from destructors.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

template <class T>
constexpr bool IsEntryPoint =
    std::is_base_of_v<IInitializable, T> || std::is_base_of_v<IStartable, T> || std::is_base_of_v<ITickable, T> ||
    std::is_base_of_v<ILateTickable, T> || std::is_base_of_v<IFixedTickable, T> || std::is_base_of_v<IDisposable, T>;

}  // namespace Engine::DI
