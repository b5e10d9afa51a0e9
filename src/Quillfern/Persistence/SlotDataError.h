#pragma once
// A save file whose bytes do not make a slot. Trace lists where it went wrong, as " at ..."
// pieces (the JSON locations of the problems), for the log.

#include <stdexcept>
#include <string>
#include <utility>

namespace Quillfern::Persistence {

class SlotDataError : public std::runtime_error {
 public:
  explicit SlotDataError(const std::string& message, std::string where = {})
      : std::runtime_error(message), trace(std::move(where)) {}
  const std::string& Trace() const { return trace; }

 private:
  std::string trace;
};

}  // namespace Quillfern::Persistence
