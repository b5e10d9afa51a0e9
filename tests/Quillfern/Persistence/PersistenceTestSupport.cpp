/*
 * Builds the scaffolding for the persistence tests. A Session starts an application, hooks up log
 * and error capture, and only then registers the slots and a local distributor, so what goes wrong
 * in the first load is recorded too. Tests then change slots through their stamps and run save
 * passes by hand. FileOf takes a shorter way, with no distributor, to get the bytes one slot is
 * saved as.
 */
#include "PersistenceTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <tuple>

#include "Quillfern/Persistence/JsonSlotSerializer.h"

namespace PersistenceTest {

Quillfern::Persistence::StorageSettings TestSettings(bool secure) {
  Quillfern::Persistence::StorageSettings settings;
  settings.Security =
      secure ? Quillfern::Persistence::SecurityBehaviour::Release : Quillfern::Persistence::SecurityBehaviour::Never;
  settings.SecurityKey = TestSecret;
  settings.CipherIv = TestVector;
  return settings;
}

LogCapture::LogCapture(Engine::Logger& logger) {
  // The listener keeps this object's address, so the capture has to stay where it is while the
  // logger can call it.
  logger.OnLogMessage.Add(std::function<void(const Engine::LogMessage&)>(
      [this](const Engine::LogMessage& message) { messages.push_back(message); }));
}

std::vector<std::string> LogCapture::Of(Engine::LogType type) const {
  std::vector<std::string> texts;
  for (const auto& message : messages) {
    if (message.Type == type) texts.push_back(message.Message);
  }
  return texts;
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& message : messages) {
    if (message.Message == text) return true;
  }
  return false;
}

bool LogCapture::Mentions(std::string_view text) const {
  for (const auto& message : messages) {
    if (message.Message.find(text) != std::string::npos) return true;
  }
  return false;
}

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps parallel test processes apart, and the counter keeps folders within one
  // process apart.
  std::string name = "persist_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  if (test != nullptr) name += std::string("_") + test->name();
  // Names of parameterized tests contain slashes, which would turn the name into nested folders.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  path = std::filesystem::path(testing::TempDir()) / name;
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  // The overload with an error code reports a failed removal instead of throwing, and an exception
  // leaving a destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

Session::Session(std::filesystem::path folder, SessionOptions options)
    : App(Engine::ApplicationSettings{}), Log(App.GetLogger()) {
  Storage = std::make_unique<Quillfern::Persistence::Storage>(App, TestSettings(options.Secure));
  Storage->OnError.Add(std::function<void(Quillfern::Persistence::Distributor::Error)>(
      [this](Quillfern::Persistence::Distributor::Error error) { Errors.push_back(error); }));
  auto distributor = std::make_unique<Quillfern::Persistence::LocalDistributor>(
      App, options.SavePeriod, ".slot", std::move(folder), std::move(options.Files));
  // Borrowed before ownership moves to the initializer, since the unique_ptr is empty afterwards.
  Distributor = distributor.get();
  auto initializer = Storage->InitBegin();
  AddSlots(initializer);
  if (options.WithFragile) initializer.AddSlot<FragileSlot>();
  initializer.AddDistributor(std::move(distributor));
  initializer.InitEnd();
}

// Errors is declared after Storage and would be destroyed first, so the storage goes here, while
// its error listener still has a vector to write to.
Session::~Session() { Storage.reset(); }

Stamped& Session::Slot(const std::string& key) const {
  Stamped* slot = StampedOf(State(), key);
  if (slot == nullptr) throw std::logic_error("no slot " + key);
  return *slot;
}

std::vector<int> Session::Stamps() const {
  std::vector<int> stamps;
  for (const auto& key : SlotKeys()) stamps.push_back(Slot(key).StampOf());
  return stamps;
}

void Session::StampAll(int n) const {
  for (const auto& key : SlotKeys()) Slot(key).Stamp(n);
}

std::string FileOf(const std::string& key, int n, bool secure) {
  // Made once each: the fault tests ask for the same few files hundreds of times.
  static std::map<std::tuple<std::string, int, bool>, std::string> made;
  // The cache key includes secure, so plain and secure bytes of the same slot and stamp are kept
  // apart.
  const auto cached = made.find({key, n, secure});
  if (cached != made.end()) return cached->second;
  Engine::Application app(Engine::ApplicationSettings{});
  Quillfern::Persistence::Storage storage(app, TestSettings(secure));
  auto initializer = storage.InitBegin();
  AddSlots(initializer);
  initializer.InitEnd();
  // No distributor: a state made by hand holds one slot of each type.
  Quillfern::Persistence::State state(storage.GetSlotsFactory(), storage.GetSlotSerializer(), nullptr,
                                      app.GetLogger());
  // The result is used unchecked, so key has to be one that AddSlots registers.
  auto* slot = StampedOf(state, key);
  slot->Stamp(n);
  std::string bytes;
  state.Serialize(*state.Find(key), bytes);
  made.emplace(std::tuple{key, n, secure}, bytes);
  return bytes;
}

}  // namespace PersistenceTest
