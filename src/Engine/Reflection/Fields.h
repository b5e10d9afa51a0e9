#pragma once
// Field tables: a type that is saved, authored in data files or wired reactively lists its
// members once, and everything else (JSON and BSON files, scene data, reactive wiring) walks
// that list. A type opts in with a static Fields() returning a tuple of Field entries:
//
//   struct Worker {
//     int level = 1;
//     std::string name;
//     static constexpr auto Fields() {
//       return std::tuple{Engine::Field("level", &Worker::level), Engine::Field("name", &Worker::name)};
//     }
//   };
//
// A derived type extends its base's table with std::tuple_cat(Base::Fields(), std::tuple{...}).
// Fields() may name private members: it is a member of the type.

#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Owner, class Member>
struct FieldInfo {
  using OwnerType = Owner;
  using MemberType = Member;
  std::string_view Name;
  Member Owner::*Pointer;

  template <class Object>
  decltype(auto) Of(Object& object) const {
    return (object.*Pointer);
  }
};

template <class Owner, class Member>
constexpr FieldInfo<Owner, Member> Field(std::string_view name, Member Owner::*pointer) {
  return {name, pointer};
}

template <class T>
concept HasFields = requires { std::remove_cvref_t<T>::Fields(); };

// Calls visit(name, member) for every field of object, in table order; const objects give
// const members.
template <class T, class Visit>
  requires HasFields<T>
void ForEachField(T& object, Visit&& visit) {
  constexpr auto fields = std::remove_cvref_t<T>::Fields();
  std::apply([&](const auto&... field) { (visit(field.Name, object.*(field.Pointer)), ...); }, fields);
}

template <class T>
  requires HasFields<T>
constexpr std::size_t FieldCount() {
  return std::tuple_size_v<decltype(std::remove_cvref_t<T>::Fields())>;
}

}  // namespace Engine
