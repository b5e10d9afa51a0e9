#pragma once
// Storage: the root of persistence. It owns the slot factory, the serializer, the distributors
// (channels that load and save a state) and the states they loaded; the first state of the
// primary channel becomes the one the game works on.
//
//   storage.InitBegin()
//       .AddSlot<EconomySlot>([] { return std::make_unique<EconomySlot>(); })
//       .AddDistributor(std::make_unique<LocalDistributor>(app));
//   // the initializer's end starts the channels; the local one loads at once
//   auto* progress = storage.Get<ProgressSlot>();
//
// Log lines read "Storage: <message>". The storage must go before its application.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Reflection/TypeName.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Persistence/Distributor.h"
#include "Quillfern/Persistence/ISlotSerializer.h"
#include "Quillfern/Persistence/ISlotsFactory.h"
#include "Quillfern/Persistence/State.h"
#include "Quillfern/Persistence/StorageSettings.h"
#include "Quillfern/Persistence/VersionMigrator.h"

namespace Engine {
class Application;
}

namespace Quillfern::Persistence {

class Storage {
 public:
  using SecurityBehaviour = Persistence::SecurityBehaviour;
  using StateList = std::vector<std::shared_ptr<State>>;
  class Initializer;

  // Throws std::invalid_argument when the settings are unusable (StorageSettings::Problem).
  Storage(Engine::Application& application, const StorageSettings& settings);
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // A storage made from the shipped settings (and the environment); null, with the reason in
  // error, when they are missing or damaged.
  static std::unique_ptr<Storage> Create(Engine::Application& application, std::string& error);

  bool IsInitialized() const { return isInitialized.Value(); }
  // Raised with true once a primary state is adopted.
  Helpers::Reactive::ReactiveValue<bool>::ChangeEvent& OnInitialized() { return isInitialized.OnChanged(); }
  Engine::Event<Distributor::Error> OnError;
  // Raised after every state that arrives, with all of them.
  Engine::Event<const StateList&> OnStatesChanged;

  int Version() const { return version; }
  SecurityBehaviour Security() const { return security; }
  bool UseSecureSerialization() const;

  ISlotsFactory& GetSlotsFactory() { return *slotsFactory; }
  ISlotSerializer& GetSlotSerializer() { return *slotSerializer; }
  // The state the game works on; null until the primary channel has loaded.
  State* GetState() const { return state.get(); }
  const StateList& States() const { return states; }
  const std::vector<std::unique_ptr<Distributor>>& Distributors() const { return distributors; }
  const std::map<int, std::unique_ptr<VersionMigrator>>& Migrators() const { return migrators; }

  // Whether a channel's saving is failing now, and how (None while every channel saves): a
  // front end draws its notice from this each frame; OnError tells when a failure starts.
  bool IsSavingFailing() const { return SavingError() != Distributor::Error::None; }
  Distributor::Error SavingError() const;
  // Blocks until every channel's save in flight is written and taken in (the local channel
  // writes on a worker): for whoever must see the files or the outcome of the passes so far.
  void FinishSaving();

  // Null before any state has arrived (nothing is made then); else the first state's slot. The
  // slot is the same object for the whole run: a reload (a restarted loop, Delete) renews its
  // contents in place. Loaded values are stored silently, so a view that shows a slot re-reads
  // it when OnStatesChanged is raised (after every load).
  template <class T>
  T* Get(std::string_view name = {}) {
    if (states.empty()) return nullptr;
    return states.front()->Get<T>(name);
  }

  // Starts registration; std::logic_error "Storage is initialized already" once initialized.
  Initializer InitBegin();

 private:
  void InitEnd();
  void AddState(const std::shared_ptr<State>& arrived);
  void RelayError(Distributor::Error error);
  void LogInfo(std::string_view message);
  void LogError(std::string_view message);

  Engine::Application& application;
  int version;
  SecurityBehaviour security;
  Helpers::Reactive::ReactiveValue<bool> isInitialized{false};
  std::unique_ptr<ISlotsFactory> slotsFactory;
  std::unique_ptr<ISlotSerializer> slotSerializer;
  std::map<int, std::unique_ptr<VersionMigrator>> migrators;
  StateList states;
  // After the states and the factory: channels stop their loops before those go.
  std::vector<std::unique_ptr<Distributor>> distributors;
  std::shared_ptr<State> state;
};

// Registration, bound to its storage; every call returns the initializer so calls chain, and
// its end (InitEnd or going out of scope) starts the distributors.
class Storage::Initializer {
 public:
  Initializer(Initializer&& other) noexcept : storage(std::exchange(other.storage, nullptr)) {}
  Initializer(const Initializer&) = delete;
  Initializer& operator=(const Initializer&) = delete;
  Initializer& operator=(Initializer&&) = delete;
  ~Initializer();

  // A creator taking no argument registers a unique slot type, one taking the name (const
  // std::string&) a named one. The same type twice is std::invalid_argument.
  template <class T, class F>
  Initializer& AddSlot(F creator) {
    if constexpr (std::is_invocable_v<F&>) {
      storage->LogInfo("Registering unique slot: " + std::string(Engine::TypeNameOf<T>()));
    } else {
      storage->LogInfo("Registering named slot: " + std::string(Engine::TypeNameOf<T>()));
    }
    storage->slotsFactory->template Register<T>(std::move(creator));
    return *this;
  }
  template <class T>
  Initializer& AddSlot() {
    return AddSlot<T>([] { return std::make_unique<T>(); });
  }
  // A second migrator with the same FromVersion is std::invalid_argument.
  Initializer& AddMigrator(std::unique_ptr<VersionMigrator> migrator);
  // At most eight: each one is a dirty bit of every slot.
  Initializer& AddDistributor(std::unique_ptr<Distributor> distributor);
  void InitEnd();

 private:
  friend class Storage;
  explicit Initializer(Storage& owner) : storage(&owner) {}
  Storage* storage;
};

}  // namespace Quillfern::Persistence
