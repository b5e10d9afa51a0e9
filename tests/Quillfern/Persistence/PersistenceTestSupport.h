#pragma once
// What the persistence tests share: settings with a test secret, a log capture, a scratch
// folder, and a Session: one run of the game's persistence (application, storage with the six
// test slots, one local distributor) on a folder of the real or a fake file system.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Application.h"
#include "Engine/IO/FileSystem.h"
#include "Engine/Log/Logger.h"
#include "Quillfern/Persistence/LocalDistributor.h"
#include "Quillfern/Persistence/Storage.h"
#include "Quillfern/Persistence/StorageSettings.h"
#include "TestSlots.h"

namespace PersistenceTest {

inline constexpr std::string_view TestSecret = "4c0a5e1e-2d3b-4f6a-9b8c-7d6e5f4a3b2c";
inline constexpr std::string_view TestVector = "000102030405060708090a0b0c0d0e0f";

Quillfern::Persistence::StorageSettings TestSettings(bool secure = false);

class LogCapture {
 public:
  explicit LogCapture(Engine::Logger& logger);
  const std::vector<Engine::LogMessage>& Messages() const { return messages; }
  // Messages of this type, in order.
  std::vector<std::string> Of(Engine::LogType type) const;
  bool Contains(std::string_view text) const;
  // Whether any message has text anywhere in it.
  bool Mentions(std::string_view text) const;
  void Clear() { messages.clear(); }

 private:
  std::vector<Engine::LogMessage> messages;
};

// A fresh folder under the test temporary directory, removed afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

struct SessionOptions {
  bool Secure = false;
  double SavePeriod = 1000.0;  // long: tests run passes themselves unless they step time
  std::shared_ptr<Engine::FileSystem> Files;  // the real one when null
  bool WithFragile = false;                   // a FragileSlot beside the six
};

class Session {
 public:
  explicit Session(std::filesystem::path folder, SessionOptions options = {});
  ~Session();

  Engine::Application App;
  LogCapture Log;
  std::unique_ptr<Quillfern::Persistence::Storage> Storage;
  Quillfern::Persistence::LocalDistributor* Distributor = nullptr;
  std::vector<Quillfern::Persistence::Distributor::Error> Errors;

  Quillfern::Persistence::State& State() const { return *Storage->GetState(); }
  Stamped& Slot(const std::string& key) const;
  // StampOf of every slot, in SlotKeys order.
  std::vector<int> Stamps() const;
  void StampAll(int n) const;
  void Pass() const { Distributor->SavePass(); }
};

// The bytes a slot in state n is saved as (plain or secure), made by a scratch session.
std::string FileOf(const std::string& key, int n, bool secure = false);

}  // namespace PersistenceTest
