/*
 * Fills each slot with contents computed from a number n and later works out from the contents
 * which n they came from. Stamp writes the members, then marks the slot dirty. StampOf takes n
 * from one member, rebuilds the rest by the same formulas and returns n only if they agree, so the
 * two must be changed together.
 */
#include "TestSlots.h"

namespace PersistenceTest {

namespace {

template <class T>
void Replace(ReactiveList<T>& list, const std::vector<T>& items) {
  list.Clear();
  list.AddRange(items);
}

std::vector<int> CellsOf(int n) { return n > 0 ? std::vector<int>{n, n + 1, n + 2} : std::vector<int>{}; }

}  // namespace

void EconomySlot::Stamp(int n) {
  Resources.Clear();
  if (n > 0) {
    Resources.Add("coin", std::make_shared<ReactiveValue<int>>(10 * n));
    Resources.Add("gem", std::make_shared<ReactiveValue<int>>(n % 7));
  }
  Sequence = n;
  SetDirty();
}

int EconomySlot::StampOf() const {
  const int n = Sequence.Value();
  // State 0 has no entries to look up, so anything left in the dictionary beside Sequence 0 gives
  // -1.
  if (n == 0) return Resources.Count() == 0 ? 0 : -1;
  const auto coin = Resources["coin"];
  const auto gem = Resources["gem"];
  // The count rejects an extra key that the two lookups would miss; the null checks must come
  // before the dereferences below.
  if (Resources.Count() != 2 || coin == nullptr || gem == nullptr) return -1;
  return coin->Value() == 10 * n && gem->Value() == n % 7 ? n : -1;
}

void MergeSlot::Stamp(int n) {
  Replace(Cells, CellsOf(n));
  Sequence = n;
  SetDirty();
}

// Cells 3, 4, 5 beside Sequence 4 give -1, since CellsOf(4) is 4, 5, 6.
int MergeSlot::StampOf() const { return Cells.Value() == CellsOf(Sequence) ? Sequence : -1; }

void BattleSlot::Stamp(int n) {
  Multiplier = 1.0f + 0.5f * static_cast<float>(n);
  Levels = n > 0 ? std::vector<int>{n, 2 * n} : std::vector<int>{};
  Sequence = n;
  SetDirty();
}

int BattleSlot::StampOf() const {
  const int n = Sequence.Value();
  const std::vector<int> levels = n > 0 ? std::vector<int>{n, 2 * n} : std::vector<int>{};
  // Exact float comparison works because Stamp uses the same expression: n = 3 gives 2.5 both
  // times.
  return Multiplier.Value() == 1.0f + 0.5f * static_cast<float>(n) && Levels == levels ? n : -1;
}

void TycoonSlot::Stamp(int n) {
  Title = n > 0 ? "Camp " + std::to_string(n) : std::string();
  Buildings = n > 0 ? std::vector<Building>{{"mill", n}, {"mine", n + 1}} : std::vector<Building>{};
  Workers.Clear();
  if (n > 0) Workers.Add(std::make_shared<Building>(Building{"worker", n}));
  Sequence = n;
  SetDirty();
}

int TycoonSlot::StampOf() const {
  const int n = Sequence;
  const std::string title = n > 0 ? "Camp " + std::to_string(n) : std::string();
  const std::vector<Building> buildings =
      n > 0 ? std::vector<Building>{{"mill", n}, {"mine", n + 1}} : std::vector<Building>{};
  // Compares the worker itself, not the pointer, since equal workers can be separate objects.
  const bool workers = n > 0 ? Workers.Count() == 1 && Workers[0] != nullptr && *Workers[0] == Building{"worker", n}
                             : Workers.Count() == 0;
  return Title.Value() == title && Buildings == buildings && workers ? n : -1;
}

void ProgressSlot::Stamp(int n) {
  IsFirstStart = n == 0;
  CurrentLocation = 1 + n;
  CurrentWave = n;
  WaveAttemptsCount = n % 4;
  BattleCount = 2 * n;
  SetDirty();
}

int ProgressSlot::StampOf() const {
  // CurrentWave carries n here. For n = 5 the location is 6, the attempts 1 and the battles 10.
  const int n = CurrentWave.Value();
  return IsFirstStart.Value() == (n == 0) && CurrentLocation == 1 + n && WaveAttemptsCount.Value() == n % 4 &&
                 BattleCount == 2 * n
             ? n
             : -1;
}

void TutorialSlot::Stamp(int n) {
  Step = n > 0 ? std::optional<std::string>("step " + std::to_string(n)) : std::nullopt;
  Replace(Done, n > 0 ? std::vector<std::string>{"intro " + std::to_string(n)} : std::vector<std::string>{});
  Sequence = n;
  SetDirty();
}

int TutorialSlot::StampOf() const {
  const int n = Sequence.Value();
  const auto step = n > 0 ? std::optional<std::string>("step " + std::to_string(n)) : std::nullopt;
  const auto done = n > 0 ? std::vector<std::string>{"intro " + std::to_string(n)} : std::vector<std::string>{};
  return Step.Value() == step && Done.Value() == done ? n : -1;
}

void AddSlots(Quillfern::Persistence::Storage::Initializer& initializer) {
  initializer.AddSlot<EconomySlot>()
      .AddSlot<MergeSlot>()
      .AddSlot<BattleSlot>()
      .AddSlot<TycoonSlot>()
      .AddSlot<ProgressSlot>()
      .AddSlot<TutorialSlot>();
}

Stamped* StampedOf(Quillfern::Persistence::State& state, const std::string& key) {
  // Casts across to the slot's other base, so a slot that does not derive from Stamped gives null.
  return dynamic_cast<Stamped*>(state.Find(key));
}

}  // namespace PersistenceTest
