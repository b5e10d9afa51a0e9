/*
 * Keeps the slots of a state as files in one folder. A save pass has three steps: PreparePass
 * serialises the dirty slots into writes, WritePass does the disk work, on the worker if there is
 * one, and TakeResults carries the outcome back into dirty bits, trusted targets and the report.
 * While inFlight is set, the pass still owns writes, so loading, deleting and preparing first call
 * FinishSaving. A slot goes to a buffer file that is then renamed over its target, and a journal
 * lets the next Load finish a group of renames that was interrupted.
 */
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

// Stands between type name and slot name in file names, for saving and loading alike; with another
// value, files already saved would no longer be split correctly.
constexpr std::string_view Separator = "_";

// A used-up quota counts as a full disk; TakeResults reports both as OutOfMemory.
bool IsDiskFull(const std::error_code& error) { return error.value() == ENOSPC || error.value() == EDQUOT; }
// The one kind of error after which FailWrite writes straight to the target.
bool IsDeviceFailure(const std::error_code& error) { return error.value() == EIO; }

// ".slot" of "Economy_Home.slot"; empty without a dot.
std::string_view ExtensionOf(std::string_view fileName) {
  // The last dot counts, and the result includes it. It is a view into the argument and must not
  // outlive that.
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
}

}  // namespace

LocalDistributor::LocalDistributor(Engine::Application& app, double period, std::string_view slotFileExtension,
                                   std::filesystem::path slotsPath, std::shared_ptr<Engine::FileSystem> fileSystem)
    : Distributor(app), savePeriod(period), fileExtensionTarget(slotFileExtension),
      files(fileSystem != nullptr ? std::move(fileSystem) : std::make_shared<Engine::PosixFileSystem>()) {
  // "slot" and ".slot" mean the same. The dot is needed because Load compares this with what
  // ExtensionOf returns, which starts with one.
  if (fileExtensionTarget.empty() || fileExtensionTarget.front() != '.') fileExtensionTarget.insert(0, ".");
  // Without a worker, SaveAsync runs the whole pass inline.
  if (files->IsSafeOffMainThread()) worker = std::make_unique<Engine::BackgroundWorker>();
  targetPath = NameUtility::IsEmptyOrWhiteSpace(slotsPath.native()) ? app.PersistentDataPath() : std::move(slotsPath);
  // An empty targetPath stays as the mark that there is nowhere to store: loading, saving and
  // deleting return early on it.
  if (targetPath.empty()) {
    GetLogger().LogException(Engine::Text::Format("{0}: no folder for the slot files", TypeName()));
    return;
  }
  if (const std::error_code error = files->CreateDirectories(targetPath)) {
    GetLogger().LogException(
        Engine::Text::Format("Cannot create folder '{0}': {1}", targetPath.string(), error.message()));
  }
}

LocalDistributor::~LocalDistributor() {
  // The worker's job uses this object; its results are of no use any more.
  if (worker != nullptr) worker->Wait(ticket);
  // The collecting routine would otherwise resume later and use this object after its end.
  GetApplication().Routines().Stop(collectTask);
}

std::string_view LocalDistributor::ToString(FileIntent intent) {
  switch (intent) {
    case FileIntent::Target: return "Target";
    case FileIntent::Backup: return "Backup";
    case FileIntent::Buffer: return "Buffer";
  }
  return "FileIntent";
}

// The view points into this object or at a constant. A value outside the enum throws rather than
// yielding a wrong file name.
std::string_view LocalDistributor::GetFileExtension(FileIntent intent) const {
  switch (intent) {
    case FileIntent::Target: return fileExtensionTarget;
    case FileIntent::Backup: return FileExtensionBackup;
    case FileIntent::Buffer: return FileExtensionBuffer;
  }
  throw std::out_of_range(Engine::Text::Format("{0} {1}", "FileIntent", static_cast<int>(intent)));
}

// Built on first use and cached, an empty path meaning "not built yet". The key is the full name,
// such as "Economy_Home". WritePass does not call this: it uses the copies in SlotWrite, so the
// cache stays with the calling thread.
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

// Starts a pass and returns without waiting for the disk when there is a worker. If the previous
// pass is still writing, no new one is started.
Engine::Routine LocalDistributor::SaveAsync() {
  if (worker == nullptr) {
    SavePass();
    co_return;
  }
  if (inFlight) {
    // A slow device is not waited for on a frame: the slots of the pass still writing are saved
    // by it or are dirty again for the next pass.
    if (!worker->IsDone(ticket)) co_return;
    // The finished pass has to be taken in before PreparePass refills writes.
    TakeResults();
  }
  if (!PreparePass()) co_return;
  // From here until the ticket is done, writes and the result fields belong to the worker.
  ticket = worker->Post([this] { WritePass(); });
  collectTask = GetApplication().Routines().Start(nullptr, CollectAsync(ticket));
}

// The ticket is passed by value because the member may have moved on. If a load took in pass 1 and
// pass 2 was posted since, inFlight is true but ticket differs from job, so this routine leaves
// pass 2 alone.
Engine::Routine LocalDistributor::CollectAsync(Engine::BackgroundWorker::Ticket job) {
  auto done = worker->Completion(job);
  co_await done;
  // Someone who could not wait for frames (a load, SavePass) may have taken it in already.
  if (inFlight && ticket == job) TakeResults();
}

// Blocks until the pass in flight is written and taken in. Afterwards writes is free for reuse,
// and the dirty bits and trusted targets are up to date.
void LocalDistributor::FinishSaving() {
  if (!inFlight) return;
  if (worker != nullptr) {
    // TakeResults reads what the worker writes, so the wait must come first.
    worker->Wait(ticket);
    // Its routine has nothing left to do; ended now, it does not end in some later frame.
    GetApplication().Routines().Stop(collectTask);
  }
  TakeResults();
}

Engine::Routine LocalDistributor::DeleteAsync() {
  DeleteTargets();
  co_return;
}

// Replaces the state's contents with what the files hold. Targets are read first; a backup is used
// just where its target is missing or could not be read.
void LocalDistributor::Load() {
  FinishSaving();
  LogInfo("loading slots");
  if (state == nullptr || targetPath.empty()) return;
  state->RenewAll();
  trustedTargets.clear();
  // Before the folder is listed, because finishing the renames changes which targets exist and
  // what they contain.
  FinishJournal();

  std::vector<std::string> names;
  if (const std::error_code error = files->List(targetPath, names)) {
    GetLogger().LogException(Engine::Text::Format("Cannot list '{0}': {1}", targetPath.string(), error.message()));
    return;
  }
  std::vector<std::string> targets;
  std::vector<std::string> backups;
  // Names with any other extension, such as buffers left by an interrupted pass, are ignored.
  for (auto& name : names) {
    const std::string_view extension = ExtensionOf(name);
    if (extension == fileExtensionTarget) {
      targets.push_back(std::move(name));
    } else if (extension == FileExtensionBackup) {
      backups.push_back(std::move(name));
    }
  }
  // The load order then does not depend on the order in which the folder is listed.
  std::sort(targets.begin(), targets.end());
  std::sort(backups.begin(), backups.end());

  // Base names read successfully; a backup with such a name is skipped.
  std::set<std::string, std::less<>> loaded;
  const auto loadGroup = [&](const std::vector<std::string>& group, FileIntent intent) {
    for (const std::string& name : group) {
      const std::string baseName = name.substr(0, name.size() - ExtensionOf(name).size());
      if (loaded.contains(baseName)) continue;
      std::string typeName;
      std::string slotName;
      NameUtility::SeparateFullName(baseName, Separator, typeName, slotName);
      // Caught per file, so one damaged file costs its own slot and the others still load.
      try {
        const std::filesystem::path& path = GetPath(baseName, intent);
        LogInfo("loading " + path.string());
        if (const std::error_code error = files->Read(path, bytes)) {
          throw std::system_error(error, "Cannot read '" + path.string() + "'");
        }
        state->Deserialize(typeName, slotName, bytes, true);
        Engine::FileSystem::Clock::time_point written;
        // ChangeTime moves forward only and ends up no older than any loaded file whose write time
        // could be read.
        if (!files->LastWriteTime(path, written) && written > state->ChangeTime) state->ChangeTime = written;
        loaded.insert(baseName);
        if (intent == FileIntent::Target) {
          // Trusted means this object has read the target without failure or has written it
          // itself. Such a target alone may later be rotated into the backup.
          trustedTargets.insert(baseName);
        } else if (Slot* slot = state->Find(slotName)) {
          // Memory now holds the backup while the target is missing or bad: write it again.
          slot->SetDirty(DirtyBitIndex);
        }
      } catch (const std::exception& failure) {
        GetLogger().LogException(failure.what());
        if (intent == FileIntent::Target) trustedTargets.erase(baseName);
        // A failed read can leave some members filled; the slot starts afresh before its backup is
        // tried or it is used as it is.
        state->Renew(slotName);
      }
    }
  };
  loadGroup(targets, FileIntent::Target);
  loadGroup(backups, FileIntent::Backup);
}

// Records why a slot was not saved and, after a device failure, tries to write the target in
// place. For other errors, such as a full disk, the old target is left alone, because an in-place
// write that fails could damage the last good copy. When the fallback succeeds, the slot counts as
// saved although Failure stays filled.
void LocalDistributor::FailWrite(SlotWrite& write, IoFailure failure) {
  write.Failure = std::move(failure);
  if (!IsDeviceFailure(write.Failure.Error)) return;
  // The buffer or the rotation fails on this device: the target itself is the last way.
  write.FellBack = true;
  if (const std::error_code error = files->Write(write.Target, write.Bytes, true)) {
    write.Fallback = {"write", write.Target, error};
  } else {
    write.Saved = true;
  }
}

// With rotate the old target becomes the backup; without it the buffer simply replaces whatever
// target exists and the backup stays as it was. failure is set just when false is returned.
bool LocalDistributor::Rename(const std::filesystem::path& buffer, const std::filesystem::path& target,
                              const std::filesystem::path& backup, bool rotate, IoFailure& failure) {
  if (rotate) {
    if (std::error_code error = files->ReplaceWithBackup(buffer, target, backup)) {
      failure = {"replace", target, error};
      return false;
    }
  } else if (std::error_code error = files->Rename(buffer, target)) {
    failure = {"rename", buffer, error};
    return false;
  }
  return true;
}

// Completes a pass that stopped among its renames. The journal is written after the buffers and
// before the first rename, so a complete one, such as "rotate Economy_Home", "end", means that the
// buffers it names were written in full.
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
    // A last line without its newline was cut off.
    if (end == std::string::npos) break;
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line == "end") {
      // Bytes after "end" also make the journal incomplete.
      complete = start == text.size();
      break;
    }
    const bool rotate = line.starts_with("rotate ");
    if (!rotate && !line.starts_with("rename ")) break;
    // "rotate " and "rename " are both 7 characters long, so one offset serves both.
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
    // A rename uses up its buffer, so a missing buffer marks a finished one. If three slots are
    // listed and the stop came after the first, that one is skipped and the other two are renamed.
    for (const auto& [rotate, name] : renames) {
      bool buffered = false;
      if (files->Exists(GetPath(name, FileIntent::Buffer), buffered) || !buffered) continue;  // renamed already
      bool targetExists = false;
      files->Exists(GetPath(name, FileIntent::Target), targetExists);
      IoFailure failure;
      // A target that is gone by now cannot be rotated, so a plain rename is used instead.
      if (!Rename(GetPath(name, FileIntent::Buffer), GetPath(name, FileIntent::Target),
                  GetPath(name, FileIntent::Backup), rotate && targetExists, failure)) {
        GetLogger().LogException(Describe(failure));
      } else {
        ++finished;
      }
    }
    LogInfo(Engine::Text::Format("finished an interrupted save pass: {0} slots", finished));
  } else {
    LogInfo("dropped the journal of a save pass cut short before its renames");
  }
  // The renames must reach the disk before the journal goes; otherwise a power cut could keep the
  // deletion and lose the renames.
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

// Collects the dirty slots into writes so that WritePass needs neither the state nor the slots.
// Returns whether there is a pass to write or a failure to report.
bool LocalDistributor::PreparePass() {
  FinishSaving();
  writeCount = 0;
  tried = false;
  prepareFailure.clear();
  workFailure.clear();
  entriesChanged = false;
  syncError.clear();
  journalFailure = {};
  if (state == nullptr || targetPath.empty()) return false;
  try {
    // By index: a listener may have added slots to the state.
    for (std::size_t i = 0; i < state->Count(); ++i) {
      const State::Entry& entry = state->At(i);
      Slot& slot = *entry.Value;
      if (!slot.IsDirty(DirtyBitIndex)) continue;
      tried = true;
      // Entries are reused between passes to keep their buffers, and writeCount marks how many are
      // valid. After a pass of five slots, a pass of two leaves entries 2 to 4 stale and unread.
      // This is why the fields below are reset one by one.
      if (writeCount == writes.size()) writes.emplace_back();
      SlotWrite& write = writes[writeCount++];
      write.Key = entry.Key;
      write.FullName = NameUtility::GetFullName(slot.TypeName(), entry.Key, Separator);
      write.Buffered = false;
      write.Rotate = false;
      write.Saved = false;
      write.FellBack = false;
      write.Failure = {};
      write.Fallback = {};
      write.SerializeFailure.clear();
      // Serialised in memory first: a slot that cannot be written leaves its files alone.
      write.Serialized = state->Serialize(slot, write.Bytes, &write.SerializeFailure);
      // The dirty bit is still set here, so the slot is tried again in the next pass.
      if (!write.Serialized) continue;
      // Trust and paths are copied because the worker must not read trustedTargets or the path
      // cache.
      write.Trusted = trustedTargets.contains(write.FullName);
      write.Buffer = GetPath(write.FullName, FileIntent::Buffer);
      write.Target = GetPath(write.FullName, FileIntent::Target);
      write.Backup = GetPath(write.FullName, FileIntent::Backup);
      // What changes from now on belongs to the next pass; a failed write sets the bit again.
      slot.UnsetDirty(DirtyBitIndex);
    }
  } catch (const std::exception& failure) {
    prepareFailure = failure.what();
  }
  // A failure while preparing counts as a pass even with nothing to write, so that TakeResults
  // gets to report it.
  inFlight = writeCount > 0 || !prepareFailure.empty();
  return inFlight;
}

// Works in phases: buffers, journal, renames, folder sync, removal of the journal. It may run on
// the worker, so it leaves outcomes in writes and the result fields and touches no slot. Being
// noexcept, it keeps an exception's text in workFailure for TakeResults.
void LocalDistributor::WritePass() noexcept {
  try {
    std::size_t buffered = 0;
    for (std::size_t i = 0; i < writeCount; ++i) {
      SlotWrite& write = writes[i];
      if (!write.Serialized) continue;
      if (std::error_code error = files->Write(write.Buffer, write.Bytes, true)) {
        // A partial buffer is of no use, and on a full disk its space is wanted back.
        files->Delete(write.Buffer);
        FailWrite(write, {"write", write.Buffer, error});
        continue;
      }
      bool targetExists = false;
      if (std::error_code error = files->Exists(write.Target, targetExists)) {
        FailWrite(write, {"find", write.Target, error});
        continue;
      }
      // An untrusted target is overwritten rather than rotated; otherwise a damaged file would
      // push out the good backup that Load may have used.
      write.Rotate = targetExists && write.Trusted;
      write.Buffered = true;
      ++buffered;
    }
    // More than one buffer: the journal first, so that a stop among the renames is finished
    // by the next load instead of leaving slots of two passes side by side.
    bool journaled = false;
    const std::filesystem::path journal = JournalPath();
    // A single rename either happens or does not, so one buffer needs no journal.
    if (buffered > 1) {
      journalText.clear();
      for (std::size_t i = 0; i < writeCount; ++i) {
        if (!writes[i].Buffered) continue;
        journalText += writes[i].Rotate ? "rotate " : "rename ";
        journalText += writes[i].FullName;
        journalText += '\n';
      }
      // Lets FinishJournal tell a whole journal from one cut short.
      journalText += "end\n";
      std::error_code error = files->Write(journal, journalText, true);
      IoFailure failure{"write", journal, error};
      if (!error) {
        // The names of the journal and buffers must be on disk before the first rename, or a power
        // cut could leave renames without a journal.
        error = files->SyncDirectory(targetPath);
        failure = {"sync", targetPath, error};
      }
      if (error) {
        // Nothing renamed: every slot stays as it was and dirty for the next pass.
        files->Delete(journal);
        for (std::size_t i = 0; i < writeCount; ++i) {
          SlotWrite& write = writes[i];
          if (!write.Buffered) continue;
          files->Delete(write.Buffer);
          write.Buffered = false;
          // Set directly, not through FailWrite, whose in-place writes would put some slots ahead
          // of the others.
          write.Failure = failure;
        }
      } else {
        journaled = true;
      }
    }
    for (std::size_t i = 0; i < writeCount; ++i) {
      SlotWrite& write = writes[i];
      if (!write.Buffered) continue;
      IoFailure failure;
      if (Rename(write.Buffer, write.Target, write.Backup, write.Rotate, failure)) {
        write.Saved = true;
      } else {
        FailWrite(write, std::move(failure));
      }
    }
    for (std::size_t i = 0; i < writeCount; ++i) entriesChanged = entriesChanged || writes[i].Saved;
    // One sync covers the renames of the whole pass, and it comes before the journal is deleted.
    if (entriesChanged) syncError = files->SyncDirectory(targetPath);
    if (journaled) {
      // Synced away, or a later pass's buffers could be taken for this one's after a power cut.
      if (const std::error_code error = files->Delete(journal)) journalFailure = {"delete", journal, error};
      files->SyncDirectory(targetPath);
    }
  } catch (const std::exception& failure) {
    workFailure = failure.what();
  }
}

// Brings the outcome of WritePass back to the state and reports it. It must run after the writing
// has ended.
void LocalDistributor::TakeResults() {
  // Cleared first, because a listener called below may start a new pass, whose FinishSaving must
  // find nothing in flight.
  inFlight = false;
  int saved = 0;
  // The first failure of the pass: a lasting one comes back every pass and is reported once.
  Error failed = Error::None;
  std::string cause;
  const auto fail = [&](Error kind, std::string text) {
    if (failed != Error::None) return;
    failed = kind;
    cause = std::move(text);
  };
  for (std::size_t i = 0; i < writeCount; ++i) {
    SlotWrite& write = writes[i];
    if (write.Saved) {
      // The target now holds what was just written, so the next pass may rotate it.
      trustedTargets.insert(write.FullName);
      ++saved;
      continue;
    }
    if (write.Serialized) {
      // Looked up again by key, because the slot may have been replaced or removed while the
      // worker was writing.
      if (Slot* slot = state != nullptr ? state->Find(write.Key) : nullptr) slot->SetDirty(DirtyBitIndex);
    }
    if (!write.Serialized) {
      fail(Error::CannotSerialize, write.SerializeFailure);
    } else if (write.Failure.Error && IsDiskFull(write.Failure.Error)) {
      fail(Error::OutOfMemory, Describe(write.Failure));
    } else if (write.FellBack) {
      fail(Error::CannotWrite, Describe(write.Fallback) + ", after " + Describe(write.Failure));
    } else if (write.Failure.Error) {
      fail(Error::CannotWrite, Describe(write.Failure));
    }
  }
  if (!prepareFailure.empty()) fail(Error::CannotWrite, prepareFailure);
  // Covers serialised slots that WritePass did not get to before an exception: they have no
  // failure of their own, but are dirty again.
  if (!workFailure.empty()) fail(Error::CannotWrite, workFailure);
  if (syncError) fail(Error::CannotWrite, Describe({"sync", targetPath, syncError}));
  if (journalFailure.Error) fail(Error::CannotWrite, Describe(journalFailure));
  // Last: an error listener may start the next pass, which refills writes.
  if (saved > 0) LogInfo(Engine::Text::Format("{0} slots are saved", saved));
  // A pass without failures is reported too, with Error::None.
  if (tried || failed != Error::None) ReportSavePass(failed, cause);
}

void LocalDistributor::SavePass() {
  // Inline even with a worker: the caller wants the files written when this returns.
  if (!PreparePass()) return;
  WritePass();
  TakeResults();
}

// Removes target files and nothing else: slots in memory stay, and so do backups, from which a
// later Load can fill the slots again. trustedTargets may keep the deleted names, because
// WritePass rotates a target only if it exists.
void LocalDistributor::DeleteTargets() {
  FinishSaving();
  if (targetPath.empty()) return;
  std::vector<std::string> names;
  if (const std::error_code error = files->List(targetPath, names)) {
    GetLogger().LogException(Engine::Text::Format("Cannot list '{0}': {1}", targetPath.string(), error.message()));
    return;
  }
  bool deleted = false;
  for (const std::string& name : names) {
    // The length is checked first, since the unsigned subtraction would wrap for a shorter name.
    // For "Economy_Home.slot" the comparison starts at 17 - 5 = 12.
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
