#pragma once
// The concrete type of a component, as the finders see it. Asking "is this component a T"
// with dynamic_cast walks the class hierarchy and compares type names on every call, and the
// finders ask it for every component they pass. The answer depends only on the component's
// concrete type and on T, so each concrete type keeps the answers it has given: the first
// question of a kind costs one dynamic_cast, every later one is a table read.
//
// Queried types get small indices in the order they are first asked about; a program that
// asks about more than MaxQueries types gets plain dynamic_casts for the rest. The tables are
// shared by every thread: racing writers store the same answer.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class ComponentType {
 public:
  static constexpr std::size_t MaxQueries = 512;
  static constexpr std::size_t NoQuery = MaxQueries;

  ComponentType(const ComponentType&) = delete;
  ComponentType& operator=(const ComponentType&) = delete;

  // The one descriptor of concrete type T.
  template <class T>
  static const ComponentType& Of() {
    static const ComponentType type(typeid(T));
    return type;
  }

  // T's index among the queried types, or NoQuery once the table is full.
  template <class T>
  static std::size_t QueryIndex() {
    static const std::size_t index = NextQueryIndex();
    return index;
  }

  const std::type_info& Info() const { return info; }

  enum class Answer : std::uint8_t { Unknown, Yes, No };
  Answer Known(std::size_t query) const { return answers[query].load(std::memory_order_relaxed); }
  void Remember(std::size_t query, bool yes) const {
    answers[query].store(yes ? Answer::Yes : Answer::No, std::memory_order_relaxed);
  }

 private:
  explicit ComponentType(const std::type_info& type) : info(type) {}
  static std::size_t NextQueryIndex();

  const std::type_info& info;
  mutable std::array<std::atomic<Answer>, MaxQueries> answers{};
};

}  // namespace Engine
