#include "Quillfern/Persistence/LocalDistributor.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "Engine/Application.h"
#include "Engine/IO/FileSystem.h"
#include "Engine/IO/PosixFileSystem.h"
#include "Engine/Log/Logger.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Persistence/NameUtility.h"
#include "Quillfern/Persistence/Slot.h"
#include "Quillfern/Persistence/State.h"

namespace Quillfern::Persistence {

namespace {

constexpr std::string_view Separator = "_";

bool IsDiskFull(const std::error_code& error) { return error.value() == ENOSPC || error.value() == EDQUOT; }
bool IsDeviceFailure(const std::error_code& error) { return error.value() == EIO; }

// ".slot" of "Economy_Home.slot"; empty without a dot.
std::string_view ExtensionOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
}

}  // namespace

LocalDistributor::LocalDistributor(Engine::Application& app, double period, std::string_view slotFileExtension,
                                   std::filesystem::path slotsPath, std::shared_ptr<Engine::FileSystem> fileSystem)
    : Distributor(app), savePeriod(period), fileExtensionTarget(slotFileExtension),
      files(fileSystem != nullptr ? std::move(fileSystem) : std::make_shared<Engine::PosixFileSystem>()) {
  if (fileExtensionTarget.empty() || fileExtensionTarget.front() != '.') fileExtensionTarget.insert(0, ".");
  targetPath = NameUtility::IsEmptyOrWhiteSpace(slotsPath.native()) ? app.PersistentDataPath() : std::move(slotsPath);
  if (targetPath.empty()) {
    GetLogger().LogException(Engine::Text::Format("{0}: no folder for the slot files", TypeName()));
    return;
  }
  if (const std::error_code error = files->CreateDirectories(targetPath)) {
    GetLogger().LogException(
        Engine::Text::Format("Cannot create folder '{0}': {1}", targetPath.string(), error.message()));
  }
}

std::string_view LocalDistributor::ToString(FileIntent intent) {
  switch (intent) {
    case FileIntent::Target: return "Target";
    case FileIntent::Backup: return "Backup";
    case FileIntent::Buffer: return "Buffer";
  }
  return "FileIntent";
}

std::string_view LocalDistributor::GetFileExtension(FileIntent intent) const {
  switch (intent) {
    case FileIntent::Target: return fileExtensionTarget;
    case FileIntent::Backup: return FileExtensionBackup;
    case FileIntent::Buffer: return FileExtensionBuffer;
  }
  throw std::out_of_range(Engine::Text::Format("{0} {1}", "FileIntent", static_cast<int>(intent)));
}

const std::filesystem::path& LocalDistributor::GetPath(std::string_view slotName, FileIntent intent) {
  const std::string_view extension = GetFileExtension(intent);
  auto& paths = cachedPaths[std::string(slotName)];
  std::filesystem::path& path = paths[static_cast<std::size_t>(intent)];
  if (path.empty()) {
    path = targetPath / (std::string(slotName) + std::string(extension));
    LogInfo(Engine::Text::Format("Path for {0}/{1} is '{2}'", slotName, ToString(intent), path.string()));
  }
  return path;
}

Engine::Routine LocalDistributor::LoadAsync() {
  Load();
  co_return;
}

Engine::Routine LocalDistributor::SaveAsync() {
  SavePass();
  co_return;
}

Engine::Routine LocalDistributor::DeleteAsync() {
  DeleteTargets();
  co_return;
}

void LocalDistributor::Load() {
  LogInfo("loading slots");
  if (state == nullptr || targetPath.empty()) return;
  state->RenewAll();
  trustedTargets.clear();
  FinishJournal();

  std::vector<std::string> names;
  if (const std::error_code error = files->List(targetPath, names)) {
    GetLogger().LogException(Engine::Text::Format("Cannot list '{0}': {1}", targetPath.string(), error.message()));
    return;
  }
  std::vector<std::string> targets;
  std::vector<std::string> backups;
  for (auto& name : names) {
    const std::string_view extension = ExtensionOf(name);
    if (extension == fileExtensionTarget) {
      targets.push_back(std::move(name));
    } else if (extension == FileExtensionBackup) {
      backups.push_back(std::move(name));
    }
  }
  std::sort(targets.begin(), targets.end());
  std::sort(backups.begin(), backups.end());

  std::set<std::string, std::less<>> loaded;
  const auto loadGroup = [&](const std::vector<std::string>& group, FileIntent intent) {
    for (const std::string& name : group) {
      const std::string baseName = name.substr(0, name.size() - ExtensionOf(name).size());
      if (loaded.contains(baseName)) continue;
      std::string typeName;
      std::string slotName;
      NameUtility::SeparateFullName(baseName, Separator, typeName, slotName);
      try {
        const std::filesystem::path& path = GetPath(baseName, intent);
        LogInfo("loading " + path.string());
        if (const std::error_code error = files->Read(path, bytes)) {
          throw std::system_error(error, "Cannot read '" + path.string() + "'");
        }
        state->Deserialize(typeName, slotName, bytes, true);
        Engine::FileSystem::Clock::time_point written;
        if (!files->LastWriteTime(path, written) && written > state->ChangeTime) state->ChangeTime = written;
        loaded.insert(baseName);
        if (intent == FileIntent::Target) {
          trustedTargets.insert(baseName);
        } else if (Slot* slot = state->Find(slotName)) {
          // Memory now holds the backup while the target is missing or bad: write it again.
          slot->SetDirty(DirtyBitIndex);
        }
      } catch (const std::exception& failure) {
        GetLogger().LogException(failure.what());
        if (intent == FileIntent::Target) trustedTargets.erase(baseName);
        state->Renew(slotName);
      }
    }
  };
  loadGroup(targets, FileIntent::Target);
  loadGroup(backups, FileIntent::Backup);
}

bool LocalDistributor::Rename(const Written& slot, IoFailure& failure) {
  const std::filesystem::path& buffer = GetPath(slot.FullName, FileIntent::Buffer);
  const std::filesystem::path& target = GetPath(slot.FullName, FileIntent::Target);
  if (slot.Rotate) {
    if (std::error_code error = files->ReplaceWithBackup(buffer, target, GetPath(slot.FullName, FileIntent::Backup))) {
      failure = {"replace", target, error};
      return false;
    }
  } else if (std::error_code error = files->Rename(buffer, target)) {
    failure = {"rename", buffer, error};
    return false;
  }
  return true;
}

void LocalDistributor::FinishJournal() {
  const std::filesystem::path journal = JournalPath();
  bool exists = false;
  if (files->Exists(journal, exists) || !exists) return;
  std::string text;
  if (const std::error_code error = files->Read(journal, text)) {
    GetLogger().LogException(Describe({"read", journal, error}));
    return;
  }
  // Whole lines only, ending with "end": anything else was cut short before a single rename.
  std::vector<std::pair<bool, std::string>> renames;
  bool complete = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line == "end") {
      complete = start == text.size();
      break;
    }
    const bool rotate = line.starts_with("rotate ");
    if (!rotate && !line.starts_with("rename ")) break;
    const std::string_view name = line.substr(7);
    // A name becomes a path in this folder only: nothing that could climb out of it.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos ||
        name.starts_with(".")) {
      break;
    }
    renames.emplace_back(rotate, std::string(name));
  }
  if (complete) {
    int finished = 0;
    for (const auto& [rotate, name] : renames) {
      bool buffered = false;
      if (files->Exists(GetPath(name, FileIntent::Buffer), buffered) || !buffered) continue;  // renamed already
      bool targetExists = false;
      files->Exists(GetPath(name, FileIntent::Target), targetExists);
      IoFailure failure;
      if (!Rename({name, nullptr, rotate && targetExists, {}}, failure)) {
        GetLogger().LogException(Describe(failure));
      } else {
        ++finished;
      }
    }
    LogInfo(Engine::Text::Format("finished an interrupted save pass: {0} slots", finished));
  } else {
    LogInfo("dropped the journal of a save pass cut short before its renames");
  }
  files->SyncDirectory(targetPath);
  if (const std::error_code error = files->Delete(journal)) {
    GetLogger().LogException(Describe({"delete", journal, error}));
  }
  files->SyncDirectory(targetPath);
}

std::string LocalDistributor::Describe(const IoFailure& failure) {
  return Engine::Text::Format("Cannot {0} '{1}': {2}", failure.Operation, failure.Path.string(),
                              failure.Error.message());
}

void LocalDistributor::SavePass() {
  if (state == nullptr || targetPath.empty()) return;
  int saved = 0;
  bool tried = false;
  bool entriesChanged = false;
  // The first failure of the pass: a lasting one comes back every pass and is reported once.
  Error failed = Error::None;
  std::string cause;
  const auto fail = [&](Error kind, std::string text) {
    if (failed != Error::None) return;
    failed = kind;
    cause = std::move(text);
  };
  const auto saveDone = [&](const std::string& fullName, Slot& slot) {
    trustedTargets.insert(fullName);
    entriesChanged = true;
    slot.UnsetDirty(DirtyBitIndex);
    ++saved;
  };
  // By system code: a full disk waits for room, a failing device gets the slot written straight
  // into its target, anything else is retried next pass.
  const auto failedIo = [&](const IoFailure& failure, const std::string& fullName, Slot& slot,
                             const std::string& slotBytes) {
    if (IsDiskFull(failure.Error)) {
      fail(Error::OutOfMemory, Describe(failure));
    } else if (IsDeviceFailure(failure.Error)) {
      const std::filesystem::path& target = GetPath(fullName, FileIntent::Target);
      if (const std::error_code error = files->Write(target, slotBytes, true)) {
        fail(Error::CannotWrite, Describe({"write", target, error}) + ", after " + Describe(failure));
      } else {
        saveDone(fullName, slot);
      }
    } else {
      fail(Error::CannotWrite, Describe(failure));
    }
  };
  pending.clear();
  try {
    // By index: an error listener may add slots to the state.
    for (std::size_t i = 0; i < state->Count(); ++i) {
      const State::Entry& entry = state->At(i);
      Slot& slot = *entry.Value;
      if (!slot.IsDirty(DirtyBitIndex)) continue;
      tried = true;
      const std::string fullName = NameUtility::GetFullName(slot.TypeName(), entry.Key, Separator);
      // Serialised in memory first: a slot that cannot be written leaves its files alone.
      std::string why;
      if (!state->Serialize(slot, bytes, &why)) {
        fail(Error::CannotSerialize, std::move(why));
        continue;
      }
      const std::filesystem::path& buffer = GetPath(fullName, FileIntent::Buffer);
      if (std::error_code error = files->Write(buffer, bytes, true)) {
        // A partial buffer is of no use, and on a full disk its space is wanted back.
        files->Delete(buffer);
        failedIo({"write", buffer, error}, fullName, slot, bytes);
        continue;
      }
      const std::filesystem::path& target = GetPath(fullName, FileIntent::Target);
      bool targetExists = false;
      if (std::error_code error = files->Exists(target, targetExists)) {
        failedIo({"find", target, error}, fullName, slot, bytes);
        continue;
      }
      pending.push_back({fullName, &slot, targetExists && trustedTargets.contains(fullName), bytes});
    }
    // More than one buffer: the journal first, so that a stop among the renames is finished
    // by the next load instead of leaving slots of two passes side by side.
    bool journaled = false;
    if (pending.size() > 1) {
      std::string journal;
      for (const Written& slot : pending) journal += (slot.Rotate ? "rotate " : "rename ") + slot.FullName + "\n";
      journal += "end\n";
      const std::filesystem::path path = JournalPath();
      std::error_code error = files->Write(path, journal, true);
      IoFailure failure{"write", path, error};
      if (!error) {
        error = files->SyncDirectory(targetPath);
        failure = {"sync", targetPath, error};
      }
      if (error) {
        // Nothing renamed: every slot stays as it was and dirty for the next pass.
        files->Delete(path);
        for (const Written& slot : pending) files->Delete(GetPath(slot.FullName, FileIntent::Buffer));
        fail(IsDiskFull(error) ? Error::OutOfMemory : Error::CannotWrite, Describe(failure));
        pending.clear();
      } else {
        journaled = true;
      }
    }
    for (const Written& slot : pending) {
      IoFailure failure;
      if (Rename(slot, failure)) {
        saveDone(slot.FullName, *slot.Value);
      } else {
        failedIo(failure, slot.FullName, *slot.Value, slot.Bytes);
      }
    }
    if (entriesChanged) {
      if (const std::error_code error = files->SyncDirectory(targetPath)) {
        fail(Error::CannotWrite, Describe({"sync", targetPath, error}));
      }
    }
    if (journaled) {
      // Synced away, or a later pass's buffers could be taken for this one's after a power cut.
      if (const std::error_code error = files->Delete(JournalPath())) {
        fail(Error::CannotWrite, Describe({"delete", JournalPath(), error}));
      }
      files->SyncDirectory(targetPath);
    }
  } catch (const std::exception& failure) {
    fail(Error::CannotWrite, failure.what());
  }
  pending.clear();
  if (saved > 0) LogInfo(Engine::Text::Format("{0} slots are saved", saved));
  if (tried || failed != Error::None) ReportSavePass(failed, cause);
}

void LocalDistributor::DeleteTargets() {
  if (targetPath.empty()) return;
  std::vector<std::string> names;
  if (const std::error_code error = files->List(targetPath, names)) {
    GetLogger().LogException(Engine::Text::Format("Cannot list '{0}': {1}", targetPath.string(), error.message()));
    return;
  }
  bool deleted = false;
  for (const std::string& name : names) {
    if (name.size() < fileExtensionTarget.size() ||
        name.compare(name.size() - fileExtensionTarget.size(), fileExtensionTarget.size(), fileExtensionTarget) != 0) {
      continue;
    }
    const std::filesystem::path path = targetPath / name;
    if (const std::error_code error = files->Delete(path)) {
      GetLogger().LogException(Describe({"delete", path, error}));
    } else {
      deleted = true;
    }
  }
  if (deleted) files->SyncDirectory(targetPath);
}

}  // namespace Quillfern::Persistence
