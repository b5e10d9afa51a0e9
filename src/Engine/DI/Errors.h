#pragma once
// What the container throws. Every message names the types involved in readable form.
//
// RegistrationError       a mistake while configuring a builder (null instance or callback,
//                         empty or repeated parameter name, a builder built twice, a
//                         registration changed after its scope was built, an exposure that
//                         needs an existing object used on a type registration, a parent scope
//                         that is already disposed).
// UnregisteredTypeError   Resolve<T>() when nothing in the scope chain is exposed as T.
// CircularDependencyError a type needed, directly or not, while it is itself being created.
// ParameterError          Parameter<T>(name) with no such named value on the registration, or
//                         a value of another type.
// ComponentNotFoundError  a scene finder or template factory that produced no component.
// DisposedScopeError      resolving from a scope that has been disposed.

#include <stdexcept>
#include <string>
#include <typeindex>

namespace Engine::DI {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RegistrationError : public Error {
 public:
  using Error::Error;
};

class UnregisteredTypeError : public Error {
 public:
  UnregisteredTypeError(std::type_index wanted, const std::string& message) : Error(message), type(wanted) {}
  std::type_index Type() const { return type; }

 private:
  std::type_index type;
};

class CircularDependencyError : public Error {
 public:
  using Error::Error;
};

class ParameterError : public Error {
 public:
  using Error::Error;
};

class ComponentNotFoundError : public Error {
 public:
  using Error::Error;
};

class DisposedScopeError : public Error {
 public:
  using Error::Error;
};

}  // namespace Engine::DI
