#pragma once
// Turns one slot into the bytes of its file and back.

#include <optional>
#include <string>
#include <string_view>

namespace Quillfern::Persistence {

class Slot;

class ISlotSerializer {
 public:
  virtual ~ISlotSerializer() = default;

  // Which form Serialize writes when it is not told.
  virtual void SetPreferSecure(bool preferSecure) = 0;
  // Replaces destination with the slot's file bytes. A failure is not thrown; false then, and
  // destination must not be written anywhere. It is logged, or, when failure is given, described
  // there in one line instead (for a caller that reports lasting failures once).
  virtual bool Serialize(const Slot& source, std::string& destination, std::optional<bool> secure = std::nullopt,
                         std::string* failure = nullptr) = 0;
  // Fills the slot from file bytes of either form. A failure is logged; with throwOnError it is
  // then passed on, else false is returned. What was read before the failure stays in the slot.
  virtual bool Deserialize(std::string_view source, Slot& destination, bool throwOnError) = 0;
};

}  // namespace Quillfern::Persistence
