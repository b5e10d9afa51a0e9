#pragma once
// One row of the balance start screen's snapshot list (see Balancer): the current save (empty
// id) or one snapshot folder ("snap_..." under the data folder, the id being its name).
//
//  1. Init(id, onClick, onTrashClick) keeps the three, titles the row ("Current save" for a
//     blank id, else the id without its "snap_" prefixes) and shows the delete icon only for
//     a snapshot: the current save cannot be deleted from here.
//  2. A press on the row calls onClick(id); a press on its delete icon calls onTrashClick(id)
//     for a snapshot only.
//  3. Select(id) paints the background `active` when id is the row's (a blank id matches the
//     current save's row), else `normal`.

#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Game::Core::Utils {

class BalancerSnapshot : public Engine::Component {
 public:
  static constexpr std::string_view CurrentSaveTitle = "Current save";

  using Callback = std::function<void(const std::string& id)>;

  void Init(std::string snapshotId, Callback onClick, Callback onTrashClick);
  void Select(std::string_view selected);
  void OnClick();
  void OnTrashClick();

  const std::string& Id() const { return snapshotId; }
  Engine::UI::Text* Title() const { return title.Get(); }
  Engine::GameObject* Trash() const { return trash.Get(); }
  Engine::UI::Image* Background() const { return bg.Get(); }
  const Engine::Color& NormalColor() const { return normal; }
  const Engine::Color& ActiveColor() const { return active; }

  // The title a row shows for an id.
  static std::string TitleFor(std::string_view rowId);

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("title", &BalancerSnapshot::title), Engine::Field("trash", &BalancerSnapshot::trash),
                      Engine::Field("bg", &BalancerSnapshot::bg), Engine::Field("normal", &BalancerSnapshot::normal),
                      Engine::Field("active", &BalancerSnapshot::active),
                      Engine::Field("button", &BalancerSnapshot::button),
                      Engine::Field("trashButton", &BalancerSnapshot::trashButton)};
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Ref<Engine::UI::Text> title;
  Engine::Ref<Engine::GameObject> trash;
  Engine::Ref<Engine::UI::Image> bg;
  Engine::Color normal{1, 1, 1, 1};
  Engine::Color active{1, 1, 1, 1};
  // The row's own press target and its delete icon's.
  Engine::Ref<Engine::UI::Button> button;
  Engine::Ref<Engine::UI::Button> trashButton;

  std::string snapshotId;
  Callback onClick;
  Callback onTrashClick;
  Engine::Subscription clickListener;
  Engine::Subscription trashListener;
};

}  // namespace Game::Core::Utils
