// What saving costs next to its hand-written peers, in the same run: a slot of about 5 KB
// written to its plain file bytes against nlohmann's dump of the same members built by hand,
// and a durable save pass of six such slots against a loop of exactly the system calls that
// pass makes, on the same folder.
//
// The folder is MERGECAMP_BENCH_SAVE_FOLDER when set, else one under the temporary folder; use
// a folder on the disk the game saves to, since the pass is mostly fsync.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Persistence/LocalDistributor.h"
#include "Quillfern/Persistence/NameUtility.h"
#include "Quillfern/Persistence/SlotBase.h"
#include "Quillfern/Persistence/State.h"
#include "Quillfern/Persistence/Storage.h"
#include "Quillfern/Persistence/StorageSettings.h"

namespace {

using Quillfern::Helpers::Reactive::ReactiveDictionary;
using Quillfern::Helpers::Reactive::ReactiveList;
using Quillfern::Helpers::Reactive::ReactiveValue;

struct Building {
  std::string Id;
  int Level = 0;
  double Progress = 0;
  bool Unlocked = false;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &Building::Id), Engine::Field("Level", &Building::Level),
                      Engine::Field("Progress", &Building::Progress), Engine::Field("Unlocked", &Building::Unlocked)};
  }
};

// A camp as the game saves it: resources, a merge board, buildings and a few plain values.
class CampSlot final : public Quillfern::Persistence::SlotBase<CampSlot> {
 public:
  ReactiveValue<std::string> Title;
  ReactiveDictionary<std::string, ReactiveValue<double>> Resources;
  ReactiveList<int> Cells;
  std::vector<Building> Buildings;
  ReactiveValue<int> Sequence{0};
  int Visits = 0;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Title", &CampSlot::Title), Engine::Field("Resources", &CampSlot::Resources),
                      Engine::Field("Cells", &CampSlot::Cells), Engine::Field("Buildings", &CampSlot::Buildings),
                      Engine::Field("Sequence", &CampSlot::Sequence), Engine::Field("Visits", &CampSlot::Visits)};
  }
};

constexpr std::array<const char*, 6> CampNames{"Meadow", "Forest", "Lake", "Quarry", "Ridge", "Harbour"};

// About 5 KB as an indented file.
void Fill(CampSlot& camp, int seed) {
  camp.Title = "Camp by the river " + std::to_string(seed);
  for (int i = 0; i < 24; ++i) {
    *camp.Resources.Get("resource_" + std::to_string(i), true) = 1000.25 * (i + 1) + seed;
  }
  for (int i = 0; i < 320; ++i) camp.Cells.Add((i * 37 + seed) % 211);
  for (int i = 0; i < 18; ++i) {
    camp.Buildings.push_back({"building_" + std::to_string(i), i % 7 + 1, 0.125 * (i % 8), i % 3 != 0});
  }
  camp.Sequence = seed;
  camp.Visits = 40 + seed;
}

Quillfern::Persistence::StorageSettings PlainSettings() {
  Quillfern::Persistence::StorageSettings settings;
  settings.Security = Quillfern::Persistence::SecurityBehaviour::Never;
  settings.SecurityKey = "b7e1a0c4-39d2-4f8e-a6b5-0c1d2e3f4a5b";
  settings.CipherIv = "0f0e0d0c0b0a09080706050403020100";
  return settings;
}

std::filesystem::path SaveFolder() {
  if (const char* chosen = std::getenv("MERGECAMP_BENCH_SAVE_FOLDER"); chosen != nullptr && *chosen != '\0') {
    return chosen;
  }
  return std::filesystem::temp_directory_path() / "mergecamp-bench-saves";
}

// The game's persistence on one folder: a storage with six named camps and one local channel
// saving every 1000 s, so only the benchmark runs passes.
struct Saving {
  Saving() : app(Engine::ApplicationSettings{}), folder(SaveFolder()) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    storage = std::make_unique<Quillfern::Persistence::Storage>(app, PlainSettings());
    auto local = std::make_unique<Quillfern::Persistence::LocalDistributor>(app, 1000.0, ".slot", folder);
    distributor = local.get();
    auto initializer = storage->InitBegin();
    initializer.AddSlot<CampSlot>([](const std::string&) { return std::make_unique<CampSlot>(); });
    initializer.AddDistributor(std::move(local));
    initializer.InitEnd();
    Quillfern::Persistence::State* state = storage->GetState();
    if (state == nullptr) std::abort();
    for (std::size_t i = 0; i < CampNames.size(); ++i) {
      CampSlot* camp = state->Get<CampSlot>(CampNames[i]);
      if (camp == nullptr) std::abort();
      Fill(*camp, static_cast<int>(i));
      camps.push_back(camp);
    }
  }
  // Two passes, so every target and every backup exists: in play each pass replaces the
  // backup, which costs more than making the first one.
  void WarmUp() {
    for (int i = 0; i < 2; ++i) {
      ChangeAll();
      distributor->SavePass();
    }
  }
  void ChangeAll() {
    for (CampSlot* camp : camps) camp->Sequence = camp->Sequence.Value() + 1;
  }

  ~Saving() {
    storage.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  Engine::Application app;
  std::filesystem::path folder;
  std::unique_ptr<Quillfern::Persistence::Storage> storage;
  Quillfern::Persistence::LocalDistributor* distributor = nullptr;
  std::vector<CampSlot*> camps;
};

// The peer's members: plain containers holding what the slot holds, in the slot's order.
struct PlainCamp {
  std::string Title;
  std::vector<std::pair<std::string, double>> Resources;
  std::vector<int> Cells;
  std::vector<Building> Buildings;
  int Sequence = 0;
  int Visits = 0;
  int Version = 0;

  explicit PlainCamp(const CampSlot& camp)
      : Title(camp.Title.Value()), Cells(camp.Cells.begin(), camp.Cells.end()), Buildings(camp.Buildings),
        Sequence(camp.Sequence.Value()), Visits(camp.Visits), Version(camp.Version) {
    for (const auto& [key, value] : camp.Resources) Resources.emplace_back(key, value->Value());
  }

  // Written by hand with nlohmann, as a program without the field tables would.
  std::string Dump() const {
    Engine::Json object = Engine::Json::object();
    object["Title"] = Title;
    Engine::Json& resources = object["Resources"] = Engine::Json::object();
    for (const auto& [key, value] : Resources) resources[key] = value;
    object["Cells"] = Cells;
    Engine::Json& buildings = object["Buildings"] = Engine::Json::array();
    for (const Building& building : Buildings) {
      Engine::Json& entry = buildings.emplace_back(Engine::Json::object());
      entry["Id"] = building.Id;
      entry["Level"] = building.Level;
      entry["Progress"] = building.Progress;
      entry["Unlocked"] = building.Unlocked;
    }
    object["Sequence"] = Sequence;
    object["Visits"] = Visits;
    object["#"] = Version;
    return object.dump(2, ' ', false, Engine::Json::error_handler_t::replace);
  }
};

void SlotSerialize(benchmark::State& state) {
  Saving saving;
  Quillfern::Persistence::ISlotSerializer& serializer = saving.storage->GetSlotSerializer();
  const CampSlot& camp = *saving.camps.front();
  std::string bytes;
  for (auto _ : state) {
    if (!serializer.Serialize(camp, bytes)) state.SkipWithError("the slot cannot be serialised");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(SlotSerialize);

void NlohmannDump(benchmark::State& state) {
  Saving saving;
  std::string expected;
  saving.storage->GetSlotSerializer().Serialize(*saving.camps.front(), expected);
  const PlainCamp camp(*saving.camps.front());
  // Only a peer that writes the very same bytes measures the same work.
  if (camp.Dump() != expected) {
    state.SkipWithError("the hand-written form differs from the slot's file");
    return;
  }
  std::string bytes;
  for (auto _ : state) {
    bytes = camp.Dump();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(NlohmannDump);

// One pass with all six camps changed since the last.
void SavePass(benchmark::State& state) {
  Saving saving;
  saving.WarmUp();
  for (auto _ : state) {
    saving.ChangeAll();
    saving.distributor->SavePass();
  }
  for (CampSlot* camp : saving.camps) {
    if (camp->IsDirty(0)) state.SkipWithError("a camp was not saved");
  }
}
// A few passes per repetition, the same for both rows: a pass lasts milliseconds, mostly in
// fsync, and how long varies with what the disk is doing, so many short repetitions
// interleaved with the peer's are what makes the two comparable.
BENCHMARK(SavePass)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3);

// Exactly what the pass asks of the system for each dirty slot whose target exists (strace of
// SavePass): write and fsync the buffer, move the target to the backup and the buffer to the
// target; then fsync the folder.
void SaveSystemCalls(benchmark::State& state) {
  Saving saving;
  saving.WarmUp();
  struct Files {
    std::string Buffer, Target, Backup, Bytes;
  };
  std::vector<Files> files;
  for (CampSlot* camp : saving.camps) {
    const std::string fullName = Quillfern::Persistence::NameUtility::GetFullName(camp->TypeName(), camp->Name, "_");
    const std::string base = (saving.folder / fullName).string();
    Files slot{base + ".buffer", base + ".slot", base + ".backup", {}};
    saving.storage->GetSlotSerializer().Serialize(*camp, slot.Bytes);
    files.push_back(std::move(slot));
  }
  const std::string folder = saving.folder.string();
  const auto fail = [&state](const char* what) {
    state.SkipWithError(what);
    return false;
  };
  const auto writeAll = [&]() {
    for (const Files& slot : files) {
      const int fd = ::open(slot.Buffer.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) return fail("open");
      const bool written = ::write(fd, slot.Bytes.data(), slot.Bytes.size()) == static_cast<ssize_t>(slot.Bytes.size());
      const bool synced = ::fsync(fd) == 0;
      if (::close(fd) != 0 || !written || !synced) return fail("write");
      struct stat info {};
      if (::stat(slot.Target.c_str(), &info) != 0) return fail("stat");
      if (::rename(slot.Target.c_str(), slot.Backup.c_str()) != 0) return fail("rename");
      if (::rename(slot.Buffer.c_str(), slot.Target.c_str()) != 0) return fail("rename");
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail("open folder");
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced || fail("fsync folder");
  };
  for (auto _ : state) {
    if (!writeAll()) break;
  }
}
BENCHMARK(SaveSystemCalls)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
