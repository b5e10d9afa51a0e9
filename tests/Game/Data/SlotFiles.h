#pragma once
// What the game-slot tests share: the real slot serializer (plain and secure forms) and a
// running application whose console errors are collected, for the records that report misuse.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Quillfern/Persistence/JsonSlotSerializer.h"
#include "Quillfern/Persistence/SlotBase.h"

namespace GameDataTesting {

class SlotFiles : public testing::Test {
 protected:
  SlotFiles() : serializer("slot-test-secret", Quillfern::Persistence::SlotCipher::Block{}, fileLog) {
    app.GetLogger().OnLogMessage.Add([this](const Engine::LogMessage& message) {
      if (message.Type == Engine::LogType::Error) errors.push_back(message.Message);
    });
  }

  std::string Write(const Quillfern::Persistence::Slot& slot, bool secure = false) {
    std::string bytes;
    EXPECT_TRUE(serializer.Serialize(slot, bytes, secure));
    return bytes;
  }
  // A new slot of type T filled from the bytes; a rejected file fails the test.
  template <class T>
  std::unique_ptr<T> Read(std::string_view bytes) {
    auto slot = Quillfern::Persistence::MakeSlot<T>();
    EXPECT_TRUE(serializer.Deserialize(bytes, *slot, false));
    return slot;
  }
  // Written and read back in both forms, the slot gives the same plain file again.
  template <class T>
  void ExpectBothFormsReadBack(const T& slot) {
    const std::string plain = Write(slot);
    EXPECT_EQ(Write(*Read<T>(plain)), plain);
    EXPECT_EQ(Write(*Read<T>(Write(slot, true))), plain);
  }

  Engine::Logger fileLog;
  Quillfern::Persistence::JsonSlotSerializer serializer;
  Engine::Application app{Engine::ApplicationSettings{}};
  std::vector<std::string> errors;
};

}  // namespace GameDataTesting
