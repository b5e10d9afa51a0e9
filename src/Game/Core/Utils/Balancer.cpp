/*
 * Runs the balance start screen, or passes straight through it when the run did not ask for one.
 * Start binds the buttons and tables; from then on fetch reports drive the PLAY button, while row
 * clicks set selectedSnapshot, which alone decides whether PlayClick opens the game or restores a
 * snapshot. Snapshots are folders of raw slot file copies, so making, restoring and removing them
 * is plain file work. Awake has to come first, since it supplies the default file system and
 * clock. Listing, reading, writing and deleting report their failures through AddLog.
 */
#include "Game/Core/Utils/Balancer.h"

#include <cmath>
#include <system_error>
#include <utility>

#include "Engine/Application.h"
#include "Engine/Core/ServiceStore.h"
#include "Engine/IO/FileSystem.h"
#include "Engine/IO/PosixFileSystem.h"
#include "Engine/Log/Logger.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Text/CalendarTime.h"
#include "Engine/Text/Format.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Game/Core/Utils/BalancerSnapshot.h"
#include "Quillfern/Helpers/Utils/RemoteData.h"
#include "Quillfern/Localization/Localizator.h"
#include "Quillfern/Persistence/LocalDistributor.h"
#include "Quillfern/Persistence/NameUtility.h"

namespace Game::Core::Utils {

namespace fs = std::filesystem;
using Quillfern::Persistence::NameUtility;

namespace BalancerDetail {

// Per application: whether the run asked for the screen.
struct ScreenSwitch {
  bool Shown = false;
};

// The screen's log keeps this many lines; older ones fall off the bottom.
constexpr std::size_t MaxLogLines = 60;

// The size test comes first because the subtraction would wrap round for a text shorter than the
// ending. "a.slot" against ".slot" is compared from position 1.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string Reason(const std::error_code& error) { return error.message(); }

// Moves at past one line break per kept line, then cuts from the last break found. "a\nb\nc" with
// 2 lines moves at to 2, then to 4, and erases from 3, leaving "a\nb". A text with fewer breaks
// comes back whole.
std::string KeepLines(std::string text, std::size_t lines) {
  std::size_t at = 0;
  for (std::size_t line = 0; line < lines; ++line) {
    at = text.find('\n', at);
    if (at == std::string::npos) return text;
    ++at;
  }
  text.erase(at == 0 ? 0 : at - 1);
  return text;
}

}  // namespace BalancerDetail

void Balancer::EnableScreen(Engine::Application& app, bool show) {
  app.Services().Get<BalancerDetail::ScreenSwitch>().Shown = show;
}

bool Balancer::IsScreenEnabled(Engine::Application& app) {
  // Find may give null, as when EnableScreen was not called for this application; that reads as
  // off.
  const auto* screen = app.Services().Find<BalancerDetail::ScreenSwitch>();
  return screen != nullptr && screen->Shown;
}

std::string Balancer::ProposedSnapshotName(std::chrono::system_clock::time_point now) {
  return Engine::Text::Format("snap_{0:yyyy-MM-dd-h-mm}", Engine::Text::CalendarTime::FromLocalTime(now));
}

std::string Balancer::SnapshotNameProblem(std::string_view typed) {
  if (NameUtility::IsEmptyOrWhiteSpace(typed)) return "Snapshot name is empty";
  const std::string quoted = "Snapshot name \"" + std::string(typed) + "\" is refused: ";
  if (typed.find('/') != std::string_view::npos || typed.find('\\') != std::string_view::npos) {
    return quoted + "it may not hold / or \\, a snapshot is one folder in the data folder";
  }
  // Refused anywhere in the name, so "a..b" fails here although IsPlainFolderName would accept it.
  if (typed.find("..") != std::string_view::npos) return quoted + "it may not hold \"..\"";
  for (const char c : typed) {
    // Where char is signed, the bytes of non-ASCII letters are negative and would pass for control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    // The typed name is left out of this message, so its control characters do not reach the log
    // label.
    if (byte < 0x20 || byte == 0x7F) return "Snapshot name is refused: it may not hold control characters";
  }
  return {};
}

bool Balancer::IsPlainFolderName(std::string_view folder) {
  // An empty name has to fail: joined to the data folder it would mean the data folder itself.
  if (folder.empty() || folder == "." || folder == "..") return false;
  for (const char c : folder) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

void Balancer::SetFileSystem(std::shared_ptr<Engine::FileSystem> value) { files = std::move(value); }

void Balancer::Awake() {
  // Only gaps are filled, so a file system or clock set before Awake is kept.
  if (!files) files = std::make_shared<Engine::PosixFileSystem>();
  if (!clock) clock = [] { return std::chrono::system_clock::now(); };
}

void Balancer::Start() {
  if (!IsScreenEnabled(GetApplication())) {
    PlayClick();
    return;
  }
  // Listening comes before ReloadBalance, so a table that reports during its FetchData call is
  // still counted.
  Listen();
  if (Engine::GameObject* dialog = snapshotDialog.Get()) dialog->SetActive(false);
  ReloadBalance();
  UpdateSnapshots();
}

// The callbacks hold this, so their subscriptions are dropped when the screen is disabled.
void Balancer::OnDisable() { listeners.clear(); }

void Balancer::Listen() {
  // Dropping the old subscriptions first keeps a second call from making each click act twice.
  listeners.clear();
  const auto onClick = [this](const Engine::Ref<Engine::UI::Button>& button, void (Balancer::*action)()) {
    if (Engine::UI::Button* target = button.Get()) {
      listeners.push_back(Engine::Subscribe(target->onClick, [this, action] { (this->*action)(); }));
    }
  };
  onClick(playButton, &Balancer::PlayClick);
  // Both buttons run the same action; PlayClick goes by selectedSnapshot, not by the button
  // pressed.
  onClick(selectButton, &Balancer::PlayClick);
  onClick(reloadButton, &Balancer::ReloadBalance);
  onClick(snapshotButton, &Balancer::MakeSnapshot);
  onClick(snapshotConfirmButton, &Balancer::MakeSnapshotFinally);
  if (Engine::UI::Button* cancel = snapshotCancelButton.Get()) {
    listeners.push_back(Engine::Subscribe(cancel->onClick, [this] {
      if (Engine::GameObject* dialog = snapshotDialog.Get()) dialog->SetActive(false);
    }));
  }
  if (Engine::UI::InputField* input = snapshotDialogInput.Get()) {
    listeners.push_back(Engine::Subscribe(input->onEndEdit, [this](const std::string&) { MakeSnapshotFinally(); }));
  }
  // Every fetch's end counts, not only a table's first ready moment: a reload of a table that
  // was ready before must be seen too.
  for (std::size_t i = 0; i < remoteBalances.size(); ++i) {
    if (Quillfern::Helpers::Utils::RemoteData* table = remoteBalances[i].Get()) {
      // The index is captured rather than the table, because the loaded flags are kept by position
      // in remoteBalances.
      listeners.push_back(
          Engine::Subscribe(table->OnDataUpdate, [this, i](bool withFetching) { OnTableLoaded(i, withFetching); }));
    }
  }
}

void Balancer::PlayClick() {
  Engine::Application& app = GetApplication();
  // A blank selection stands for the current save, which is left untouched on disk.
  if (NameUtility::IsEmptyOrWhiteSpace(selectedSnapshot)) {
    app.Scenes().LoadScene(nextSceneName);
    Destroy(&GetGameObject());
    return;
  }
  if (!IsPlainFolderName(selectedSnapshot) || DataFolder().empty()) return;
  const fs::path folder = DataFolder() / selectedSnapshot;
  // Checked again here because the folder may have gone since its row was clicked.
  if (!FolderExists(folder)) return;

  // Everything is read before anything is deleted, so an unreadable snapshot costs nothing.
  std::vector<std::string> names;
  if (const auto error = files->List(folder, names)) {
    AddLog("Cannot list " + folder.string() + ": " + BalancerDetail::Reason(error));
    return;
  }
  // Holds the whole contents in memory, so from here on the restore no longer depends on the
  // snapshot folder.
  std::vector<std::pair<std::string, std::string>> restored;
  for (const std::string& fileName : names) {
    if (!BalancerDetail::EndsWith(fileName, SlotExtension)) continue;
    std::string bytes;
    if (const auto error = files->Read(folder / fileName, bytes)) {
      AddLog("Cannot read " + (folder / fileName).string() + ": " + BalancerDetail::Reason(error));
      return;
    }
    restored.emplace_back(fileName, std::move(bytes));
  }

  const fs::path data = DataFolder();
  std::vector<std::string> saved;
  if (const auto error = files->List(data, saved)) {
    AddLog("Cannot list " + data.string() + ": " + BalancerDetail::Reason(error));
    return;
  }
  bool complete = true;
  for (const std::string& fileName : saved) {
    using Quillfern::Persistence::LocalDistributor;
    // Slots the snapshot lacks must go too, or two saves would mix: with a.slot and b.slot in the
    // data folder and only a.slot in the snapshot, just a.slot remains. Buffers and backups go
    // because they belong to the replaced save. Files with other endings stay.
    if (!BalancerDetail::EndsWith(fileName, SlotExtension) &&
        !BalancerDetail::EndsWith(fileName, LocalDistributor::FileExtensionBuffer) &&
        !BalancerDetail::EndsWith(fileName, LocalDistributor::FileExtensionBackup)) {
      continue;
    }
    if (const auto error = files->Delete(data / fileName)) {
      AddLog("Cannot delete " + (data / fileName).string() + ": " + BalancerDetail::Reason(error));
      complete = false;
    }
  }
  for (const auto& [fileName, bytes] : restored) {
    const fs::path source = folder / fileName;
    const fs::path target = data / fileName;
    // One failed write does not stop the others, but it clears complete, and the application then
    // does not quit.
    if (const auto error = files->Write(target, bytes, true)) {
      AddLog("Cannot write " + target.string() + ": " + BalancerDetail::Reason(error));
      complete = false;
      continue;
    }
    app.GetLogger().Log("Restore " + source.string() + " -> " + target.string());
  }
  (void)files->SyncDirectory(data);
  // A restore that went wrong stays on the screen, so the log says what is left to mend.
  if (complete) app.Quit();
}

void Balancer::ReloadBalance() {
  // Count and flags are cleared before the first fetch, as clearing them later could wipe out a
  // report that had already come in.
  balancesLoaded = 0;
  loaded.assign(remoteBalances.size(), false);
  CheckPlayButton();
  for (const auto& table : remoteBalances) {
    if (Quillfern::Helpers::Utils::RemoteData* remote = table.Get()) remote->FetchData();
  }
}

void Balancer::OnTableLoaded(std::size_t index, bool withFetching) {
  Quillfern::Helpers::Utils::RemoteData* table = index < remoteBalances.size() ? remoteBalances[index].Get() : nullptr;
  const std::string tableName = table != nullptr ? table->GetName() : std::string();
  if (!withFetching) {
    // A failed fetch leaves count and flags alone, so a table that loaded earlier in this round
    // still counts.
    AddLog("Unable to load balance " + tableName);
    return;
  }
  AddLog("Balance " + tableName + " is loaded");
  // A table may report before any reload has sized the flags, and loaded[index] below needs its
  // entry.
  if (loaded.size() != remoteBalances.size()) loaded.assign(remoteBalances.size(), false);
  // With three tables, a second report from the same one leaves the count at 1 of 3.
  if (!loaded[index]) {
    loaded[index] = true;
    ++balancesLoaded;
  }
  CheckPlayButton();
}

void Balancer::CheckPlayButton() {
  Engine::UI::Button* button = playButton.Get();
  Engine::UI::Text* label = playButtonLabel.Get();
  // Button and caption change together or not at all; with either one unassigned, neither is
  // touched.
  if (button == nullptr || label == nullptr) return;
  const auto count = static_cast<int>(remoteBalances.size());
  // An empty table list is ready at once, since 0 >= 0. Only playButton is held back: restoring a
  // snapshot does not wait for the tables.
  const bool ready = balancesLoaded >= count;
  button->SetInteractable(ready);
  using Quillfern::Localization::Localizator;
  label->SetText(ready ? Localizator::Get("play_caption")
                       : Engine::Text::Format(Localizator::Get("play_balance_loaded"), balancesLoaded, count));
}

void Balancer::AddLog(std::string_view text) {
  Engine::UI::Text* label = logs.Get();
  if (label == nullptr) return;
  const double since = GetApplication().GetTime().RealtimeSinceStartup();
  // Rounds down to whole seconds: 75.8 becomes 75 and prints as 01:15. Minutes run on past the
  // hour, so 3700 seconds print as 61:40.
  const auto whole = static_cast<long long>(std::floor(since));
  const std::string line = Engine::Text::Format("{0:00}:{1:00} {2}\n{3}", whole / 60, whole % 60, text, label->GetText());
  label->SetText(BalancerDetail::KeepLines(line, BalancerDetail::MaxLogLines));
}

void Balancer::MakeSnapshot() {
  if (Engine::UI::InputField* input = snapshotDialogInput.Get()) input->SetText(ProposedSnapshotName(clock()));
  if (Engine::GameObject* dialog = snapshotDialog.Get()) dialog->SetActive(true);
  // Selected last, once the dialog has been activated.
  if (Engine::UI::InputField* input = snapshotDialogInput.Get()) input->Select();
}

void Balancer::MakeSnapshotFinally() {
  Engine::UI::InputField* input = snapshotDialogInput.Get();
  // Without an input field the name counts as empty, so it is refused below and no folder is made.
  const std::string typed = input != nullptr ? input->GetText() : std::string();
  if (const std::string problem = SnapshotNameProblem(typed); !problem.empty()) {
    // The dialog stays open so the name can be mended.
    AddLog(problem);
    return;
  }
  if (Engine::GameObject* dialog = snapshotDialog.Get()) dialog->SetActive(false);
  const fs::path data = DataFolder();
  if (data.empty()) return;
  const fs::path folder = data / (std::string(SnapshotPrefix) + typed);
  if (const auto error = files->CreateDirectories(folder)) {
    AddLog("Cannot make " + folder.string() + ": " + BalancerDetail::Reason(error));
    return;
  }
  std::vector<std::string> names;
  if (const auto error = files->List(data, names)) {
    AddLog("Cannot list " + data.string() + ": " + BalancerDetail::Reason(error));
    return;
  }
  for (const std::string& file : names) {
    // Only slot files are copied; buffers and backups stay out of the snapshot.
    if (!BalancerDetail::EndsWith(file, SlotExtension)) continue;
    const fs::path source = data / file;
    const fs::path target = folder / file;
    std::string bytes;
    std::error_code error = files->Read(source, bytes);
    // Writing is skipped after a failed read, so no empty file takes the slot's place. The error
    // is logged and the next file is tried.
    if (!error) error = files->Write(target, bytes, true);
    if (error) {
      AddLog("Cannot copy " + source.string() + ": " + BalancerDetail::Reason(error));
      continue;
    }
    GetApplication().GetLogger().Log("Copy " + source.string() + " -> " + target.string());
  }
  UpdateSnapshots();
}

void Balancer::UpdateSnapshots() {
  if (Engine::GameObject* parent = snapshotsParent.Get()) {
    // The walk by index counts on Destroy leaving the child list unchanged until the loop is over.
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) Destroy(&parent->GetChild(i));
  }
  rows.clear();
  // The empty id is the row of the current save. It comes first and is added even when the folders
  // cannot be listed.
  AddRow(std::string());
  std::vector<std::string> folders;
  if (!DataFolder().empty()) {
    if (const auto error = files->ListFolders(DataFolder(), folders)) {
      AddLog("Cannot list snapshots: " + BalancerDetail::Reason(error));
    }
  }
  for (const std::string& folder : folders) {
    if (folder.starts_with(SnapshotPrefix)) AddRow(folder);
  }
  // The rows are new, so the selection has to be shown on them again.
  SelectSnapshotView(selectedSnapshot);
}

void Balancer::AddRow(const std::string& snapshotId) {
  Engine::GameObject* parent = snapshotsParent.Get();
  if (parent == nullptr || snapshotTemplate.empty()) return;
  Engine::GameObject* row = GetApplication().Scenes().Instantiate(snapshotTemplate, &parent->GetTransform());
  BalancerSnapshot* view = row != nullptr ? row->GetComponentInChildren<BalancerSnapshot>(true) : nullptr;
  // A row without a BalancerSnapshot is not tracked in rows, so selection changes pass it by.
  if (view == nullptr) return;
  view->Init(
      snapshotId, [this](const std::string& clicked) { SelectSnapshot(clicked); },
      [this](const std::string& clicked) { RemoveSnapshot(clicked); });
  rows.emplace_back(view);
}

void Balancer::SelectSnapshot(const std::string& snapshotId) {
  if (NameUtility::IsEmptyOrWhiteSpace(snapshotId)) {
    selectedSnapshot = snapshotId;
    SelectSnapshotView(snapshotId);
    return;
  }
  // An id that names no existing folder leaves the previous selection in place.
  if (!IsPlainFolderName(snapshotId) || DataFolder().empty() || !FolderExists(DataFolder() / snapshotId)) return;
  selectedSnapshot = snapshotId;
  SelectSnapshotView(snapshotId);
}

// Changes only what is shown; selectedSnapshot is the caller's to set. Exactly one of the two
// buttons is meant to be visible: play for a blank id, select for a snapshot.
void Balancer::SelectSnapshotView(const std::string& snapshotId) {
  for (const auto& row : rows) {
    if (BalancerSnapshot* view = row.Get()) view->Select(snapshotId);
  }
  const bool current = NameUtility::IsEmptyOrWhiteSpace(snapshotId);
  if (Engine::UI::Button* select = selectButton.Get()) select->GetGameObject().SetActive(!current);
  if (Engine::UI::Button* play = playButton.Get()) play->GetGameObject().SetActive(current);
}

void Balancer::RemoveSnapshot(const std::string& snapshotId) {
  // Only ever a snapshot folder directly in the data folder, whatever the snapshotId says.
  if (!IsPlainFolderName(snapshotId) || !snapshotId.starts_with(SnapshotPrefix) || DataFolder().empty()) return;
  const fs::path folder = DataFolder() / snapshotId;
  if (!FolderExists(folder)) return;
  if (const auto error = files->DeleteFolder(folder)) {
    AddLog("Cannot delete " + folder.string() + ": " + BalancerDetail::Reason(error));
  }
  // Cleared before UpdateSnapshots, which reads selectedSnapshot to mark the new rows and choose
  // the visible button.
  if (selectedSnapshot == snapshotId) selectedSnapshot.clear();
  UpdateSnapshots();
}

// Callers test for an empty path before joining a name to it: an empty path joined with "snap_a"
// is just "snap_a", which would resolve against the working directory.
fs::path Balancer::DataFolder() const { return GetApplication().PersistentDataPath(); }

bool Balancer::FolderExists(const fs::path& folder) {
  // A link named like a snapshot is not one: it could lead anywhere.
  std::error_code error;
  // symlink_status describes the link itself instead of its target. With the error overload a
  // missing or unreadable path gives false rather than an exception.
  return fs::is_directory(fs::symlink_status(folder, error));
}

}  // namespace Game::Core::Utils
