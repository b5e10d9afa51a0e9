/*
 * Declares slot types that tests can fill and check without knowing which type they hold. Each
 * stampable slot derives from SlotBase, for persistence, and from Stamped, for the numbered
 * states, and lists its members in Fields(). AddSlots registers these types, SlotKeys gives the
 * keys to walk through, and StampedOf leads from a key to the Stamped side of a slot. FragileSlot
 * stands apart: it has no numbered states, AddSlots leaves it out, and its member has its own JSON
 * codec.
 */
#pragma once
// Six slots shaped like the game's (a dictionary, lists, plain and reactive numbers, nested
// records, an optional text), each able to take and recognise a numbered state: Stamp(n) puts
// the contents of state n, StampOf() tells which state the slot holds, or -1 when its contents
// match no state (a mix of two files, a partial read). State 0 is a new slot's contents.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Persistence/SlotBase.h"
#include "Quillfern/Persistence/Storage.h"

namespace PersistenceTest {

using Quillfern::Helpers::Reactive::ReactiveDictionary;
using Quillfern::Helpers::Reactive::ReactiveList;
using Quillfern::Helpers::Reactive::ReactiveValue;

class Stamped {
 public:
  virtual ~Stamped() = default;
  // n should be zero or more, because -1 is StampOf's answer for a mismatch, and small enough that
  // products such as 10 * n fit an int.
  virtual void Stamp(int n) = 0;
  virtual int StampOf() const = 0;
};

class EconomySlot final : public Quillfern::Persistence::SlotBase<EconomySlot>, public Stamped {
 public:
  // Called from the slot's own constructor because its members exist by then; while the SlotBase
  // constructor runs they do not.
  EconomySlot() { WireMembers(); }
  ReactiveDictionary<std::string, ReactiveValue<int>> Resources;
  ReactiveValue<int> Sequence{0};
  // The names are separate strings, so renaming a member in C++ does not change the name given
  // here.
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Resources", &EconomySlot::Resources),
                      Engine::Field("Sequence", &EconomySlot::Sequence)};
  }
  void Stamp(int n) override;
  int StampOf() const override;
};

class MergeSlot final : public Quillfern::Persistence::SlotBase<MergeSlot>, public Stamped {
 public:
  MergeSlot() { WireMembers(); }
  ReactiveList<int> Cells;
  // A plain int cannot announce its own change, so Stamp has to call SetDirty after writing it.
  int Sequence = 0;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Cells", &MergeSlot::Cells), Engine::Field("Sequence", &MergeSlot::Sequence)};
  }
  void Stamp(int n) override;
  int StampOf() const override;
};

class BattleSlot final : public Quillfern::Persistence::SlotBase<BattleSlot>, public Stamped {
 public:
  BattleSlot() { WireMembers(); }
  // Initial values must equal what Stamp(0) writes: 1.0 + 0.5 * 0 is 1.0. With any other start, a
  // new slot would answer -1 instead of 0.
  ReactiveValue<float> Multiplier{1.0f};
  std::vector<int> Levels;
  ReactiveValue<int> Sequence{0};
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Multiplier", &BattleSlot::Multiplier),
                      Engine::Field("Levels", &BattleSlot::Levels), Engine::Field("Sequence", &BattleSlot::Sequence)};
  }
  void Stamp(int n) override;
  int StampOf() const override;
};

struct Building {
  std::string Id;
  int Level = 0;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &Building::Id), Engine::Field("Level", &Building::Level)};
  }
  // Compares Id and Level, and takes in any member added later. TycoonSlot::StampOf relies on it
  // for both Buildings and Workers.
  friend bool operator==(const Building&, const Building&) = default;
};

class TycoonSlot final : public Quillfern::Persistence::SlotBase<TycoonSlot>, public Stamped {
 public:
  TycoonSlot() { WireMembers(); }
  ReactiveValue<std::string> Title;
  std::vector<Building> Buildings;
  ReactiveList<std::shared_ptr<Building>> Workers;
  int Sequence = 0;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Title", &TycoonSlot::Title), Engine::Field("Buildings", &TycoonSlot::Buildings),
                      Engine::Field("Workers", &TycoonSlot::Workers), Engine::Field("Sequence", &TycoonSlot::Sequence)};
  }
  void Stamp(int n) override;
  int StampOf() const override;
};

class ProgressSlot final : public Quillfern::Persistence::SlotBase<ProgressSlot>, public Stamped {
 public:
  ProgressSlot() { WireMembers(); }
  // True, like location 1 below, is what state 0 requires of a new slot.
  ReactiveValue<bool> IsFirstStart{true};
  int CurrentLocation = 1;
  ReactiveValue<int> CurrentWave{0};
  ReactiveValue<int> WaveAttemptsCount{0};
  int BattleCount = 0;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("IsFirstStart", &ProgressSlot::IsFirstStart),
                      Engine::Field("CurrentLocation", &ProgressSlot::CurrentLocation),
                      Engine::Field("CurrentWave", &ProgressSlot::CurrentWave),
                      Engine::Field("WaveAttemptsCount", &ProgressSlot::WaveAttemptsCount),
                      Engine::Field("BattleCount", &ProgressSlot::BattleCount)};
  }
  void Stamp(int n) override;
  int StampOf() const override;
};

class TutorialSlot final : public Quillfern::Persistence::SlotBase<TutorialSlot>, public Stamped {
 public:
  TutorialSlot() { WireMembers(); }
  // State 0 means no text at all; an empty string here would not match it and would give -1.
  ReactiveValue<std::optional<std::string>> Step;
  ReactiveList<std::string> Done;
  ReactiveValue<int> Sequence{0};
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Step", &TutorialSlot::Step), Engine::Field("Done", &TutorialSlot::Done),
                      Engine::Field("Sequence", &TutorialSlot::Sequence)};
  }
  void Stamp(int n) override;
  int StampOf() const override;
};

// A member whose writing fails on demand, to see what a failing serialisation does.
struct Fragile {
  bool Broken = false;
};

}  // namespace PersistenceTest

// Stands outside PersistenceTest because a specialisation must be declared in a namespace
// enclosing the template, and comes before FragileSlot so that it is known before any use there.
template <>
struct Engine::JsonCodec<PersistenceTest::Fragile> {
  // Leaves the value untouched whatever the JSON holds, so Broken is never restored from a file
  // and reading cannot fail here.
  static void Read(const Json&, PersistenceTest::Fragile&, JsonReadContext&) {}
  static Json Write(const PersistenceTest::Fragile& value, JsonWriteContext&) {
    if (value.Broken) throw std::runtime_error("the value cannot be written");
    return true;
  }
};

namespace PersistenceTest {

class FragileSlot final : public Quillfern::Persistence::SlotBase<FragileSlot> {
 public:
  FragileSlot() { WireMembers(); }
  Fragile Value;
  static constexpr auto Fields() { return std::tuple{Engine::Field("Value", &FragileSlot::Value)}; }
};

// The six types in the game's registration order, by their unified names.
inline const std::vector<std::string>& SlotKeys() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The order matches the calls in AddSlots, and a new slot type needs an entry in both.
  static const std::vector<std::string> keys{"Economy", "Merge", "Battle", "Tycoon", "Progress", "Tutorial"};
  return keys;
}

// Registers the six unique slot types.
void AddSlots(Quillfern::Persistence::Storage::Initializer& initializer);

// The slot under key as Stamped (null when missing).
Stamped* StampedOf(Quillfern::Persistence::State& state, const std::string& key);

}  // namespace PersistenceTest
