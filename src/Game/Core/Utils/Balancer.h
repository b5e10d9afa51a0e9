#pragma once
// The balance start screen: a developer's door into the game that reloads the balance tables
// and swaps whole sets of save files ("snapshots", folders "snap_..." of .slot copies directly
// under the data folder). A player never sees it: unless the run asked for it
// (`mergecamp --balancer`, EnableScreen) it performs PlayClick as it starts.
//
// With the screen shown:
//  1. Start listens to every table of remoteBalances, reloads them all (ReloadBalance), lists
//     the snapshots (UpdateSnapshots) with the current save selected.
//  2. Each table that ends a fetch logs "Balance <name> is loaded" or "Unable to load balance
//     <name>" on the screen. PLAY (playButton) is interactable, captioned "PLAY", once every
//     listed table loaded since the last reload; until then it reads "PLAY (balance loaded
//     n/m)". A table is counted once per reload however often it reports.
//  3. PLAY with the current save loads nextSceneName and destroys the screen. PLAY with a
//     snapshot (selectButton, shown instead while one is selected) reads the snapshot's .slot
//     files, deletes the save, buffer and backup files of the data folder, writes the
//     snapshot's files in their place and quits: the next launch plays the restored save.
//     Nothing is deleted unless every snapshot file could be read first.
//  4. MakeSnapshot proposes "snap_yyyy-MM-dd-h-mm" (local time) in the name dialog;
//     MakeSnapshotFinally copies the data folder's .slot files into "snap_" + the name.
//
// Snapshot names come from outside (typed, or folder names listed from the disk), so a name
// that could reach outside the data folder is refused with the reason on the screen's log:
// blank, holding "/", "\", "..", a NUL or another control character. Removing only ever
// deletes a "snap_" folder directly in the data folder.
//
// The screen's log label shows the newest line first, each "mm:ss <text>" with the real time
// since the application started. File operations go through Engine::FileSystem, so every
// failure reaches the log with the system's reason.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Assets/AssetRef.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Quillfern/Helpers/Utils/RemoteData.h"

namespace Engine {
class Application;
class FileSystem;
}  // namespace Engine

namespace Game::Core::Utils {

class BalancerSnapshot;

class Balancer : public Engine::Component {
 public:
  static constexpr const char* DefaultNextScene = "Game";
  static constexpr std::string_view SnapshotPrefix = "snap_";
  static constexpr std::string_view SlotExtension = ".slot";

  // Whether this run shows the screen (per application; off unless asked for).
  static void EnableScreen(Engine::Application& app, bool show = true);
  static bool IsScreenEnabled(Engine::Application& app);

  void PlayClick();
  void ReloadBalance();
  void MakeSnapshot();
  void MakeSnapshotFinally();
  void SelectSnapshot(const std::string& snapshotId);
  void RemoveSnapshot(const std::string& snapshotId);
  void UpdateSnapshots();
  void CheckPlayButton();
  void AddLog(std::string_view text);
  void SelectSnapshotView(const std::string& snapshotId);

  // The name MakeSnapshot proposes for a moment of local time.
  static std::string ProposedSnapshotName(std::chrono::system_clock::time_point now);
  // Empty when "snap_" + typed may name a snapshot folder, else why not.
  static std::string SnapshotNameProblem(std::string_view typed);
  // Whether folder may name a folder directly in the data folder (no separators, no "." or "..").
  static bool IsPlainFolderName(std::string_view folder);

  const std::string& NextSceneName() const { return nextSceneName; }
  const std::string& SelectedSnapshot() const { return selectedSnapshot; }
  int BalancesLoaded() const { return balancesLoaded; }
  const std::vector<Engine::Ref<BalancerSnapshot>>& Rows() const { return rows; }
  Engine::GameObject* SnapshotDialog() const { return snapshotDialog.Get(); }
  Engine::UI::InputField* SnapshotDialogInput() const { return snapshotDialogInput.Get(); }

  // For tests: the clock of proposed names and the file operations (the real ones by default).
  void SetClock(std::function<std::chrono::system_clock::time_point()> value) { clock = std::move(value); }
  void SetFileSystem(std::shared_ptr<Engine::FileSystem> value);

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("showInEditor", &Balancer::showInEditor),
                      Engine::Field("nextSceneName", &Balancer::nextSceneName),
                      Engine::Field("logs", &Balancer::logs),
                      Engine::Field("playButtonLabel", &Balancer::playButtonLabel),
                      Engine::Field("playButton", &Balancer::playButton),
                      Engine::Field("selectButton", &Balancer::selectButton),
                      Engine::Field("remoteBalances", &Balancer::remoteBalances),
                      Engine::Field("snapshotsParent", &Balancer::snapshotsParent),
                      Engine::Field("snapshotTemplate", &Balancer::snapshotTemplate),
                      Engine::Field("snapshotDialog", &Balancer::snapshotDialog),
                      Engine::Field("snapshotDialogInput", &Balancer::snapshotDialogInput),
                      Engine::Field("reloadButton", &Balancer::reloadButton),
                      Engine::Field("snapshotButton", &Balancer::snapshotButton),
                      Engine::Field("snapshotConfirmButton", &Balancer::snapshotConfirmButton),
                      Engine::Field("snapshotCancelButton", &Balancer::snapshotCancelButton)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void OnTableLoaded(std::size_t index, bool withFetching);
  void Listen();
  void AddRow(const std::string& snapshotId);
  std::filesystem::path DataFolder() const;
  bool FolderExists(const std::filesystem::path& folder);

  // Authoring flag of the original tool; nothing reads it.
  bool showInEditor = false;
  std::string nextSceneName = DefaultNextScene;
  Engine::Ref<Engine::UI::Text> logs;
  Engine::Ref<Engine::UI::Text> playButtonLabel;
  Engine::Ref<Engine::UI::Button> playButton;
  Engine::Ref<Engine::UI::Button> selectButton;
  std::vector<Engine::AssetRef<Quillfern::Helpers::Utils::RemoteData>> remoteBalances;
  Engine::Ref<Engine::GameObject> snapshotsParent;
  // The row template (data/templates/, "Balancer/Snapshot"), a BalancerSnapshot on its root.
  std::string snapshotTemplate;
  Engine::Ref<Engine::GameObject> snapshotDialog;
  Engine::Ref<Engine::UI::InputField> snapshotDialogInput;
  // The screen's other buttons, bound to ReloadBalance, MakeSnapshot, MakeSnapshotFinally and
  // closing the dialog.
  Engine::Ref<Engine::UI::Button> reloadButton;
  Engine::Ref<Engine::UI::Button> snapshotButton;
  Engine::Ref<Engine::UI::Button> snapshotConfirmButton;
  Engine::Ref<Engine::UI::Button> snapshotCancelButton;

  int balancesLoaded = 0;
  // Which tables of remoteBalances reported loaded since the last reload.
  std::vector<bool> loaded;
  std::string selectedSnapshot;
  std::vector<Engine::Ref<BalancerSnapshot>> rows;
  std::vector<Engine::Subscription> listeners;
  std::function<std::chrono::system_clock::time_point()> clock;
  std::shared_ptr<Engine::FileSystem> files;
};

}  // namespace Game::Core::Utils
