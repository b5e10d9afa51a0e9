/*
 * Simulates a disk with two name tables that share their file nodes: the live entries and those
 * that would survive a power cut. Operations first take a step, which counts up and may return the
 * armed fault, and change something only if it passes. Write fills a node's data, a sync copies
 * that data to its durable part, and SyncDirectory copies the names across. A test puts files in
 * place, arms a fault, runs the code and calls Revive before loading again. Nothing here locks, so
 * calls must not overlap between threads.
 */
#include "FakeFileSystem.h"

#include <cerrno>

namespace PersistenceTest {

namespace {

std::error_code Code(int value) { return {value, std::generic_category()}; }

}  // namespace

// Restarting the count makes armedAt relative to this call. Arming None with step 0 injects
// nothing and just counts, which is how a test learns how many steps a pass takes. A dead process
// is not revived.
void FakeFileSystem::Arm(Fault kind, int step) {
  fault = kind;
  armedAt = step;
  steps = 0;
}

void FakeFileSystem::Disarm() {
  fault = Fault::None;
  armedAt = -1;
}

// Files, folders and the read-only setting stay, so the next session finds exactly what the fault
// left.
void FakeFileSystem::Revive() {
  Disarm();
  dead = false;
  steps = 0;
}

void FakeFileSystem::Put(const std::filesystem::path& file, const std::string& bytes) {
  // Both tables get the same node, with equal live and durable data, so a power cut right after
  // changes nothing. No step is taken.
  auto node = std::make_shared<Node>(Node{bytes, bytes, Clock::now()});
  entries[file.string()] = node;
  durableEntries[file.string()] = node;
  folders.insert(file.parent_path().string());
}

// A missing file and an empty one both give an empty string; Has tells them apart.
std::string FakeFileSystem::Contents(const std::filesystem::path& file) const {
  const auto node = Find(file);
  return node != nullptr ? node->Data : std::string();
}

std::vector<std::string> FakeFileSystem::Names(const std::filesystem::path& folder) const {
  std::vector<std::string> names;
  for (const auto& [path, node] : entries) {
    const std::filesystem::path entry(path);
    if (entry.parent_path() == folder) names.push_back(entry.filename().string());
  }
  return names;
}

// Returning a shared pointer keeps the node alive after its entry is erased, which Rename relies
// on.
std::shared_ptr<FakeFileSystem::Node> FakeFileSystem::Find(const std::filesystem::path& file) const {
  const auto found = entries.find(file.string());
  return found == entries.end() ? nullptr : found->second;
}

std::error_code FakeFileSystem::Step() {
  if (dead) return Code(EIO);
  // Calls made while dead are not counted. With a fault armed at 2, steps 0 and 1 pass; a one-time
  // fault strikes step 2 alone, a lasting one step 2 and all after it.
  const int current = steps++;
  if (fault == Fault::DiskFullForever && current >= armedAt) return Code(ENOSPC);
  if (fault == Fault::DeviceErrorForever && current >= armedAt) return Code(EIO);
  if (fault == Fault::None || current != armedAt) return {};
  switch (fault) {
    case Fault::Die:
      dead = true;
      return Code(EIO);
    case Fault::PowerLoss:
    case Fault::PowerLossKeepingEntries:
      CutPower(fault == Fault::PowerLossKeepingEntries);
      dead = true;
      return Code(EIO);
    case Fault::DeviceError: return Code(EIO);
    case Fault::DiskFullOnce: return Code(ENOSPC);
    case Fault::Denied: return Code(EACCES);
    // These are dealt with before the switch and are listed to make it complete.
    case Fault::None:
    case Fault::DeviceErrorForever:
    case Fault::DiskFullForever: break;
  }
  return {};
}

// Both tables are walked because a node may be in just one: a new file in the live entries, a
// deleted or renamed one under its old name in the durable ones.
void FakeFileSystem::CutPower(bool keepEntries) {
  for (auto& [path, node] : entries) node->Data = node->Durable;
  for (auto& [path, node] : durableEntries) node->Data = node->Durable;
  if (!keepEntries) entries = durableEntries;
}

std::error_code FakeFileSystem::List(const std::filesystem::path& folder, std::vector<std::string>& names) {
  // Cleared before the step, so a failed call leaves the caller no old names.
  names.clear();
  if (const auto error = Step()) return error;
  if (!folders.contains(folder.string())) return Code(ENOENT);
  names = Names(folder);
  return {};
}

std::error_code FakeFileSystem::Read(const std::filesystem::path& file, std::string& bytes) {
  bytes.clear();
  if (const auto error = Step()) return error;
  const auto node = Find(file);
  if (node == nullptr) return Code(ENOENT);
  bytes = node->Data;
  return {};
}

std::error_code FakeFileSystem::Write(const std::filesystem::path& file, std::string_view bytes, bool sync) {
  // Checked before the step, so a refusal neither counts nor sets off the armed fault.
  if (readOnly) return Code(EACCES);
  if (const auto error = Step()) return error;
  if (!folders.contains(file.parent_path().string())) return Code(ENOENT);
  auto& node = entries[file.string()];
  if (node == nullptr) node = std::make_shared<Node>();
  // Truncating an existing file changes that very file, wherever else its contents are named.
  node->Data.assign(bytes.substr(0, bytes.size() / 2));
  node->Written = Clock::now();
  if (const auto error = Step()) return error;
  node->Data.assign(bytes);
  if (sync) {
    // Holds the node apart from the map, whose entries a power cut in the next step may replace. A
    // failure there leaves the data written but not durable.
    const auto synced = node;
    if (const auto error = Step()) return error;
    synced->Durable = synced->Data;
  }
  return {};
}

std::error_code FakeFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (readOnly) return Code(EACCES);
  if (const auto error = Step()) return error;
  const auto node = Find(from);
  if (node == nullptr) return Code(ENOENT);
  entries.erase(from.string());
  // An existing target loses its name to the moved node. The durable names still show the state
  // before the rename until SyncDirectory.
  entries[to.string()] = node;
  return {};
}

std::error_code FakeFileSystem::ReplaceWithBackup(const std::filesystem::path& source,
                                                  const std::filesystem::path& target,
                                                  const std::filesystem::path& backup) {
  // If the second rename fails, the target name is gone, the old contents are under backup and the
  // new ones still under source. A missing target fails with ENOENT before source is touched.
  if (const auto error = Rename(target, backup)) return error;
  return Rename(source, target);
}

std::error_code FakeFileSystem::Delete(const std::filesystem::path& file) {
  if (readOnly) return Code(EACCES);
  if (const auto error = Step()) return error;
  // The durable entry stays, so a power cut before SyncDirectory brings the file back.
  if (entries.erase(file.string()) == 0) return Code(ENOENT);
  return {};
}

std::error_code FakeFileSystem::CreateDirectories(const std::filesystem::path& folder) {
  if (const auto error = Step()) return error;
  folders.insert(folder.string());
  return {};
}

std::error_code FakeFileSystem::SyncDirectory(const std::filesystem::path& folder) {
  if (const auto error = Step()) return error;
  // The folder's old durable names go first; otherwise deleted and renamed files would return
  // after a power cut. Names alone become durable here, so a file whose data was not synced comes
  // back empty.
  for (auto entry = durableEntries.begin(); entry != durableEntries.end();) {
    entry = std::filesystem::path(entry->first).parent_path() == folder ? durableEntries.erase(entry) : std::next(entry);
  }
  for (const auto& [path, node] : entries) {
    if (std::filesystem::path(path).parent_path() == folder) durableEntries[path] = node;
  }
  return {};
}

std::error_code FakeFileSystem::LastWriteTime(const std::filesystem::path& file, Clock::time_point& time) {
  if (const auto error = Step()) return error;
  const auto node = Find(file);
  if (node == nullptr) return Code(ENOENT);
  time = node->Written;
  return {};
}

std::error_code FakeFileSystem::Exists(const std::filesystem::path& file, bool& exists) {
  exists = false;
  if (const auto error = Step()) return error;
  // A missing file is an answer, not an error: exists is false and the code is clear.
  exists = Find(file) != nullptr;
  return {};
}

}  // namespace PersistenceTest
