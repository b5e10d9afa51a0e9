#include "Engine/Object/ComponentType.h"

namespace Engine {

std::size_t ComponentType::NextQueryIndex() {
  static std::atomic<std::size_t> next{0};
  std::size_t index = next.load(std::memory_order_relaxed);
  // Stops counting at the limit, so the index cannot wrap round into the table.
  while (index < MaxQueries && !next.compare_exchange_weak(index, index + 1, std::memory_order_relaxed)) {
  }
  return index < MaxQueries ? index : NoQuery;
}

}  // namespace Engine
