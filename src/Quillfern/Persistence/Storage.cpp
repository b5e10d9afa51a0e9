/*
 * Ties settings, slot factory, serializer and distributors together and picks the state the game
 * uses. Registration through the Initializer has to finish first, because InitEnd gives each
 * distributor a new State built from the registered unique types. Once started, distributors
 * report back through events: loaded states arrive in AddState, which adopts the first one from a
 * primary channel, and errors are passed on by RelayError.
 */
#include "Quillfern/Persistence/Storage.h"

#include <exception>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Persistence/JsonSlotSerializer.h"
#include "Quillfern/Persistence/SlotsFactory.h"

namespace Quillfern::Persistence {

namespace {

SlotCipher::Block VectorOf(const StorageSettings& settings) {
  // The settings are checked before the vector is read from them; the exception leaves through the
  // Storage constructor.
  if (std::string problem = settings.Problem(); !problem.empty()) throw std::invalid_argument(problem);
  SlotCipher::Block vector{};
  settings.InitializationVector(vector);
  return vector;
}

}  // namespace

Storage::Storage(Engine::Application& app, const StorageSettings& settings)
    : application(app), version(settings.Version), security(settings.Security),
      slotsFactory(std::make_unique<SlotsFactory>(settings.Version, app.GetLogger())) {
  auto serializer = std::make_unique<JsonSlotSerializer>(settings.SecurityKey, VectorOf(settings), app.GetLogger());
  serializer->SetPreferSecure(UseSecureSerialization());
  slotSerializer = std::move(serializer);
}

Storage::~Storage() {
  // The channels' loops and quit hooks go first; they use the states and the serializer.
  distributors.clear();
}

std::unique_ptr<Storage> Storage::Create(Engine::Application& app, std::string& error) {
  const auto settings = StorageSettings::Load(StorageSettings::FilePath(app.ContentPath()), error);
  // Null covers settings that fail to load; an invalid_argument from the constructor below still
  // reaches the caller.
  if (!settings) return nullptr;
  return std::make_unique<Storage>(app, *settings);
}

bool Storage::UseSecureSerialization() const {
  // Tests the Release bit alone, so other bits set in security do not affect the result.
  return (static_cast<int>(security) & static_cast<int>(SecurityBehaviour::Release)) != 0;
}

void Storage::LogInfo(std::string_view message) {
  application.GetLogger().Log(Engine::Text::Format("{0}: {1}", "Storage", message));
}

void Storage::LogError(std::string_view message) {
  application.GetLogger().LogError(Engine::Text::Format("{0}: {1}", "Storage", message));
}

Storage::Initializer Storage::InitBegin() {
  if (IsInitialized()) throw std::logic_error("Storage is initialized already");
  return Initializer(*this);
}

void Storage::InitEnd() {
  std::string line = "Progress distributing is started for:";
  for (std::size_t i = 0; i < distributors.size(); ++i) {
    Distributor& distributor = *distributors[i];
    // The position becomes the channel's bit in every slot: three distributors get 0, 1 and 2. The
    // order of AddDistributor calls therefore decides the bits.
    distributor.DirtyBitIndex = static_cast<int>(i);
    distributor.SetState(std::make_shared<State>(*slotsFactory, *slotSerializer, &distributor, application.GetLogger()),
                         false);
    // The handlers are attached before Start, because a channel may load at once and its first
    // state would otherwise go unnoticed.
    distributor.OnStateLoaded.Add(this, &Storage::AddState);
    distributor.OnErrorOccurred.Add(this, &Storage::RelayError);
    distributor.Start();
    line += distributor.IsPrimary() ? " Primary" : " Secondary";
  }
  LogInfo(line);
}

void Storage::AddState(const std::shared_ptr<State>& arrived) {
  if (arrived == nullptr) return;
  Distributor* source = arrived->Source();
  // Compares identity, not contents, so a state handed over again is not listed twice in states.
  if (arrived == state) {
    // The channel's loop started again after a failure and handed the adopted state over anew:
    // it keeps saving it.
    if (source != nullptr) source->SetState(arrived, true);
  } else {
    states.push_back(arrived);
    if (state == nullptr && source != nullptr && source->IsPrimary()) {
      state = arrived;
      source->SetState(arrived, true);
      // Raised last, when state and states are both filled, so a listener can already use GetState
      // and Get.
      isInitialized.SetValue(true);
    } else {
      LogError("Multiple states resolution is not implemented");
    }
  }
  // Also raised when the adopted state comes back after a reload, so that views can re-read its
  // slots; a null arrival never gets this far.
  OnStatesChanged.Invoke(states);
}

void Storage::RelayError(Distributor::Error error) { OnError.Invoke(error); }

Distributor::Error Storage::SavingError() const {
  for (const auto& distributor : distributors) {
    // The first failing channel in registration order decides the answer, even when others fail
    // differently.
    if (distributor->IsSavingFailing()) return distributor->SavingError();
  }
  return Distributor::Error::None;
}

void Storage::FinishSaving() {
  for (const auto& distributor : distributors) distributor->FinishSaving();
}

Storage::Initializer::~Initializer() {
  // Null after an explicit InitEnd or a move, so the distributors are not started a second time.
  if (storage == nullptr) return;
  // Kept as a reference because InitEnd clears storage before it does its work, and the handler
  // below still needs the logger.
  Storage& owner = *storage;
  try {
    InitEnd();
  } catch (const std::exception& failure) {
    // A destructor must not throw; the failure is still reported.
    owner.application.GetLogger().LogException(failure.what());
  }
}

Storage::Initializer& Storage::Initializer::AddMigrator(std::unique_ptr<VersionMigrator> migrator) {
  // Read before the migrator is moved into the map. Like the other registration calls, this one
  // must come before InitEnd or a move, after which storage is null.
  const int from = migrator->FromVersion();
  if (storage->migrators.contains(from)) {
    throw std::invalid_argument("An item with the same key has already been added. Key: " + std::to_string(from));
  }
  storage->migrators.emplace(from, std::move(migrator));
  return *this;
}

Storage::Initializer& Storage::Initializer::AddDistributor(std::unique_ptr<Distributor> distributor) {
  // Each distributor needs a dirty bit of its own: with eight bits the indices run from 0 to 7,
  // and a ninth is refused.
  if (storage->distributors.size() >= static_cast<std::size_t>(Slot::DirtyBitCount)) {
    throw std::length_error("A storage takes at most 8 distributors");
  }
  storage->distributors.push_back(std::move(distributor));
  return *this;
}

void Storage::Initializer::InitEnd() {
  // Cleared before the start, so a repeated call or the destructor does nothing, even if this
  // start throws.
  Storage* owner = std::exchange(storage, nullptr);
  if (owner != nullptr) owner->InitEnd();
}

}  // namespace Quillfern::Persistence
