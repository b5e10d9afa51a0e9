#pragma once
// Operations on lists (anything with size() and operator[]) and sequences.

#include <cstddef>
#include <ranges>
#include <stdexcept>
#include <utility>

#include "Engine/Math/Random.h"
#include "Quillfern/Helpers/Utils/GameRandom.h"

namespace Quillfern::Helpers::Extensions {

struct ExtensionsList {
  // The element at a uniformly drawn index, or the element type's default for an empty list.
  template <class List>
  static auto GetRandom(const List& list, Engine::Random& random) {
    using Value = std::ranges::range_value_t<List>;
    const std::size_t count = list.size();
    if (count == 0) return Value{};
    return Value(list[static_cast<std::size_t>(random.Range(0, static_cast<int>(count)))]);
  }
  template <class List>
  static auto GetRandom(const List& list) {
    return GetRandom(list, Utils::GameRandom());
  }

  // Swaps every index i with one drawn from the whole list, in order of i.
  template <class List>
  static void Shuffle(List& list, Engine::Random& random) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(random.Range(0, count))]);
    }
  }
  template <class List>
  static void Shuffle(List& list) {
    Shuffle(list, Utils::GameRandom());
  }

  // Over a list sorted by comparer (a three-way int: negative, 0, positive): the index of an
  // equal element, or the bitwise complement of the index where item would be inserted.
  // A null list throws std::invalid_argument naming "self".
  template <class List, class Item, class Comparer>
  static int BinarySearch(const List* self, const Item& item, Comparer comparer) {
    if (self == nullptr) throw std::invalid_argument("Value cannot be null. (Parameter 'self')");
    int low = 0;
    int high = static_cast<int>(self->size()) - 1;
    while (low <= high) {
      const int middle = low + ((high - low) >> 1);
      const int order = comparer((*self)[static_cast<std::size_t>(middle)], item);
      if (order == 0) return middle;
      if (order < 0) {
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    return ~low;
  }
  // With the element type's own ordering (operator<).
  template <class List, class Item>
  static int BinarySearch(const List* self, const Item& item) {
    return BinarySearch(self, item, [](const auto& a, const auto& b) { return a < b ? -1 : (b < a ? 1 : 0); });
  }

  template <class Sequence, class Iteration>
  static void ForEach(Sequence&& sequence, Iteration&& iteration) {
    for (auto&& element : sequence) iteration(element);
  }
};

}  // namespace Quillfern::Helpers::Extensions
