/*
 * Keeps a slot's dirty mask and lets a slot take over a fresh one's contents without changing its
 * identity. Access to a single bit passes one range check, and both rewiring paths go through the
 * deriving type's ListenReactiveMembers.
 */
#include "Quillfern/Persistence/Slot.h"

#include <stdexcept>
#include <typeinfo>

namespace Quillfern::Persistence {

namespace {

std::uint8_t Bit(int bitIndex) {
  // Checked before the shift; index 3 gives 0x08.
  if (bitIndex < 0 || bitIndex >= Slot::DirtyBitCount) {
    throw std::out_of_range("dirty bit index " + std::to_string(bitIndex) + " is not within 0 to 7");
  }
  return static_cast<std::uint8_t>(1u << bitIndex);
}

}  // namespace

std::string Slot::ToString() const {
  std::string text(TypeName());
  text += ':';
  text += Name;
  text += "={";
  AppendMemberTexts(text);
  if (text.back() != '{') text += ';';
  text += VersionKey;
  text += '=';
  text += std::to_string(Version);
  text += '}';
  return text;
}

bool Slot::IsFutureOf(const Slot&) const { return true; }

void Slot::SetDirty(int bitIndex) { dirtyBits = static_cast<std::uint8_t>(dirtyBits | Bit(bitIndex)); }

void Slot::UnsetDirty(int bitIndex) { dirtyBits = static_cast<std::uint8_t>(dirtyBits & ~Bit(bitIndex)); }

bool Slot::IsDirty(int bitIndex) const { return (dirtyBits & Bit(bitIndex)) != 0; }

void Slot::Resubscribe() {
  // SlotBase ignores a call that matches its listening flag, so the listener must go off before it
  // can be added again.
  ListenReactiveMembers(false);
  ListenReactiveMembers(true);
}

bool Slot::TakeContentsOf(Slot& fresh) {
  // Taking from itself would clear a list before its items were copied, so that is refused like a
  // foreign type.
  if (typeid(*this) != typeid(fresh) || this == &fresh) return false;
  // Members fresh gives away must not keep fresh's listener, and taking them is no change.
  fresh.ListenReactiveMembers(false);
  ListenReactiveMembers(false);
  TakeMembersOf(fresh);
  Version = fresh.Version;
  dirtyBits = fresh.dirtyBits;
  ListenReactiveMembers(true);
  return true;
}

}  // namespace Quillfern::Persistence
