/*
 * Fills one list row from an id and passes its presses on. Init stores the id and the two
 * callbacks, and the press handlers read them only when a press arrives. Engine references that
 * resolve to null are skipped, so a row may lack a title, icon, background or button.
 */
#include "Game/Core/Utils/BalancerSnapshot.h"

#include <utility>

#include "Engine/Object/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Quillfern/Persistence/NameUtility.h"

namespace Game::Core::Utils {

using Quillfern::Persistence::NameUtility;

// Drops "snap_" wherever it occurs, not just at the front: "snap_a_snap_b" becomes "a_b". One
// pass, so a prefix formed by joining the remains stays in the title.
std::string BalancerSnapshot::TitleFor(std::string_view rowId) {
  if (NameUtility::IsEmptyOrWhiteSpace(rowId)) return std::string(CurrentSaveTitle);
  constexpr std::string_view prefix = "snap_";
  std::string title;
  for (std::size_t at = 0; at < rowId.size();) {
    if (rowId.substr(at, prefix.size()) == prefix) {
      at += prefix.size();
    } else {
      title += rowId[at++];
    }
  }
  return title;
}

void BalancerSnapshot::Init(std::string value, Callback click, Callback trashClick) {
  snapshotId = std::move(value);
  onClick = std::move(click);
  onTrashClick = std::move(trashClick);
  // Reads the member, since value has been moved from.
  if (Engine::UI::Text* label = title.Get()) label->SetText(TitleFor(snapshotId));
  if (Engine::GameObject* icon = trash.Get()) icon->SetActive(!NameUtility::IsEmptyOrWhiteSpace(snapshotId));
}

void BalancerSnapshot::Select(std::string_view selected) {
  const bool isActive =
      selected == snapshotId || (NameUtility::IsEmptyOrWhiteSpace(selected) && NameUtility::IsEmptyOrWhiteSpace(snapshotId));
  if (Engine::UI::Image* background = bg.Get()) background->SetColor(isActive ? active : normal);
}

void BalancerSnapshot::OnClick() {
  if (onClick) onClick(snapshotId);
}

void BalancerSnapshot::OnTrashClick() {
  if (!NameUtility::IsEmptyOrWhiteSpace(snapshotId) && onTrashClick) onTrashClick(snapshotId);
}

void BalancerSnapshot::OnEnable() {
  // The listeners capture this, so they are held only between OnEnable and OnDisable.
  if (Engine::UI::Button* press = button.Get()) clickListener = Engine::Subscribe(press->onClick, [this] { OnClick(); });
  if (Engine::UI::Button* press = trashButton.Get()) {
    trashListener = Engine::Subscribe(press->onClick, [this] { OnTrashClick(); });
  }
}

void BalancerSnapshot::OnDisable() {
  clickListener.Reset();
  trashListener.Reset();
}

}  // namespace Game::Core::Utils
