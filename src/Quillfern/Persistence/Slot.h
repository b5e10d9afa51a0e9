#pragma once
// Slot: one saved record of the game (economy, merge, battle, ...). A slot knows which of its
// channels still have to write it (one dirty bit per distributor, eight at most), its data
// version (saved under "#") and its key in its state (Name).
//
// Game slots derive from SlotBase<T> and list their saved members once in a static Fields()
// table; the table drives the save file and the dirty wiring: every reactive member marks the
// slot dirty on all channels when it changes, plain members need an explicit SetDirty(). A slot
// wires itself as it is made (its constructor ends with WireMembers()), wherever it is made.

#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Serialization/FieldJson.h"

namespace Quillfern::Persistence {

class Slot {
 public:
  static constexpr int DirtyBitCount = 8;
  // The key of Version in a save file.
  static constexpr std::string_view VersionKey = "#";

  virtual ~Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  // Data version of the slot; 0 for a new one.
  std::int32_t Version = 0;
  // The slot's key in its state, set by the factory.
  std::string Name;

  // "ProgressSlot:Progress={IsFirstStart=False;CurrentLocation=2;...;#=0}"
  virtual std::string ToString() const;
  virtual bool IsInitial() const { return false; }
  virtual bool IsFutureOf(const Slot& past) const;

  // All eight bits.
  void SetDirty() { dirtyBits = 0xFF; }
  // bitIndex is 0 to 7; anything else is std::out_of_range.
  void SetDirty(int bitIndex);
  void UnsetDirty(int bitIndex);
  bool IsDirty(int bitIndex) const;
  std::uint8_t DirtyBits() const { return dirtyBits; }

  // The slot type's own name ("ProgressSlot").
  virtual std::string_view TypeName() const = 0;
  // Adds the saved members to a JSON object in table order, leaving out absent (null) values;
  // Version is not among them. The context says how numbers JSON cannot hold are written.
  virtual void WriteMembers(Engine::Json& object, Engine::JsonWriteContext& context) const = 0;
  // Fills the saved members named by the object's keys; "#", null values and keys the slot does
  // not have are skipped. Problems go to context; what was read before a problem stays read.
  virtual void ReadMembers(const Engine::Json& object, Engine::JsonReadContext& context) = 0;
  // Adds or removes SetDirty() as the untyped listener of every reactive member; adding twice
  // adds once. The factory calls it for every slot it makes (see MakeSlot for others).
  virtual void ListenReactiveMembers(bool listen) = 0;
  // After loading: members may have been replaced, so the listener is removed and added again.
  void Resubscribe();
  // Takes the saved members, Version and dirty bits of fresh, a new slot of the same type that
  // is used up by it; this slot stays the object its holders know, wired as before. Lists and
  // dictionaries are cleared and refilled with their events, values are stored silently (as
  // loading does). False, changing nothing, when fresh is of another type.
  bool TakeContentsOf(Slot& fresh);

 protected:
  Slot() = default;
  // The "name=value" texts of the saved members joined by ";", for ToString.
  virtual void AppendMemberTexts(std::string& out) const = 0;
  // Moves every saved member of fresh (of this very type, not listening) into this slot.
  virtual void TakeMembersOf(Slot& fresh) = 0;

 private:
  std::uint8_t dirtyBits = 0;
};

}  // namespace Quillfern::Persistence
