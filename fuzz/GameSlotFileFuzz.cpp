// Feeds arbitrary bytes to the six game slots' readers. The first byte picks the slot (its
// value modulo 6, in registration order); the rest is the file, or, when it starts with 'B', a
// BSON document that is encrypted first so the secure form's reader is reached too. A slot
// that was read must save, read back and save again to the very same bytes in both forms, or
// a load and a save would change the player's data; the operations the location reset runs
// must then leave a slot that saves and reads back as well.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Log/Logger.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Merge/Data/MergeSlot.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Quillfern/Persistence/JsonSlotSerializer.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace {

Quillfern::Persistence::SlotCipher::Block Vector() {
  Quillfern::Persistence::SlotCipher::Block block{};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0xB0 + i);
  return block;
}

Quillfern::Persistence::JsonSlotSerializer& Serializer() {
  static Engine::Logger logger;
  static Quillfern::Persistence::JsonSlotSerializer serializer("fuzz secret", Vector(), logger);
  return serializer;
}

template <class T>
void SavesAsRead(const T& slot) {
  auto& serializer = Serializer();
  for (const bool secure : {false, true}) {
    std::string saved;
    if (!serializer.Serialize(slot, saved, secure)) std::abort();
    auto reread = Quillfern::Persistence::MakeSlot<T>();
    if (!serializer.Deserialize(saved, *reread, false)) std::abort();
    std::string resaved;
    if (!serializer.Serialize(*reread, resaved, secure) || resaved != saved) std::abort();
  }
}

template <class T>
void Run(std::string_view file) {
  auto slot = Quillfern::Persistence::MakeSlot<T>();
  if (!Serializer().Deserialize(file, *slot, false)) return;
  SavesAsRead(*slot);
  slot->ResetData();
  SavesAsRead(*slot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Quillfern::Persistence::SlotCipher cipher("fuzz secret", Vector());
  if (size == 0) return 0;
  const int kind = data[0] % 6;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string file;
  if (!input.empty() && input.front() == 'B') {
    file = "\x5D";
    cipher.Encrypt(input.substr(1), file);
  } else {
    file = input;
  }
  switch (kind) {
    case 0: Run<Game::Economy::Data::EconomySlot>(file); break;
    case 1: Run<Game::Merge::Data::MergeSlot>(file); break;
    case 2: Run<Game::Battle::Data::BattleSlot>(file); break;
    case 3: Run<Game::Tycoon::Data::TycoonSlot>(file); break;
    case 4: Run<Game::Data::ProgressSlot>(file); break;
    default: Run<Game::Tutorial::Data::TutorialSlot>(file); break;
  }
  return 0;
}
