// Feeds arbitrary bytes to the slot file reader. Input starting with 'B' is taken as a BSON
// document and encrypted first, so the fuzzer reaches the secure form's reader too; anything
// else is read as a file as it stands (plain, secure or neither). Besides never crashing, a
// slot that was read must save, read back and save again to the very same bytes in both forms,
// or a load and a save would change the player's data.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Log/Logger.h"
#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Persistence/JsonSlotSerializer.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace {

using Quillfern::Helpers::Reactive::ReactiveDictionary;
using Quillfern::Helpers::Reactive::ReactiveList;
using Quillfern::Helpers::Reactive::ReactiveValue;

enum class Kind : int { None = 0, Coin = 1, Wood = 2 };

struct Record {
  std::string Id;
  int Level = 0;
  std::vector<float> Values;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &Record::Id), Engine::Field("Level", &Record::Level),
                      Engine::Field("Values", &Record::Values)};
  }
};

// One member of every kind the game's slots hold.
class FuzzSlot final : public Quillfern::Persistence::SlotBase<FuzzSlot> {
 public:
  FuzzSlot() { WireMembers(); }
  ReactiveValue<bool> Flag{true};
  ReactiveValue<int> Number{1};
  ReactiveValue<float> Ratio{0.5f};
  ReactiveValue<std::string> Text;
  ReactiveValue<std::optional<std::string>> Maybe;
  ReactiveList<int> Numbers;
  ReactiveList<std::string> Words;
  ReactiveList<std::shared_ptr<Record>> Records;
  ReactiveDictionary<std::string, ReactiveValue<double>> Amounts;
  ReactiveDictionary<int, ReactiveValue<bool>> Flags;
  std::vector<Record> Plain;
  std::int64_t Big = 0;
  std::uint16_t Small = 0;
  double Real = 0;
  Kind Resource = Kind::None;
  Record Nested;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Flag", &FuzzSlot::Flag),         Engine::Field("Number", &FuzzSlot::Number),
                      Engine::Field("Ratio", &FuzzSlot::Ratio),       Engine::Field("Text", &FuzzSlot::Text),
                      Engine::Field("Maybe", &FuzzSlot::Maybe),       Engine::Field("Numbers", &FuzzSlot::Numbers),
                      Engine::Field("Words", &FuzzSlot::Words),       Engine::Field("Records", &FuzzSlot::Records),
                      Engine::Field("Amounts", &FuzzSlot::Amounts),   Engine::Field("Flags", &FuzzSlot::Flags),
                      Engine::Field("Plain", &FuzzSlot::Plain),       Engine::Field("Big", &FuzzSlot::Big),
                      Engine::Field("Small", &FuzzSlot::Small),       Engine::Field("Real", &FuzzSlot::Real),
                      Engine::Field("Resource", &FuzzSlot::Resource), Engine::Field("Nested", &FuzzSlot::Nested)};
  }
};

Quillfern::Persistence::SlotCipher::Block Vector() {
  Quillfern::Persistence::SlotCipher::Block block{};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0xA0 + i);
  return block;
}

std::unique_ptr<FuzzSlot> NewSlot() {
  auto slot = Quillfern::Persistence::MakeSlot<FuzzSlot>();
  slot->Name = "Fuzz";
  return slot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Engine::Logger logger;
  static Quillfern::Persistence::JsonSlotSerializer serializer("fuzz secret", Vector(), logger);
  static Quillfern::Persistence::SlotCipher cipher("fuzz secret", Vector());

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string file;
  if (!input.empty() && input.front() == 'B') {
    file = "\x5D";
    cipher.Encrypt(input.substr(1), file);
  } else {
    file = input;
  }
  auto slot = NewSlot();
  if (!serializer.Deserialize(file, *slot, false)) return 0;

  for (const bool secure : {false, true}) {
    std::string saved;
    if (!serializer.Serialize(*slot, saved, secure)) std::abort();
    auto reread = NewSlot();
    if (!serializer.Deserialize(saved, *reread, false)) std::abort();
    std::string resaved;
    if (!serializer.Serialize(*reread, resaved, secure) || resaved != saved) std::abort();
  }
  return 0;
}
