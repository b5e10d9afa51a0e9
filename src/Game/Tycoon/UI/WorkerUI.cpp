/*
 * Ties a progress bubble to a figure's index, position and icon; Init ends by setting the fill to
 * 0, so a reused bubble drops its earlier progress.
 */
#include "Game/Tycoon/UI/WorkerUI.h"

namespace Game::Tycoon::UI {

void WorkerUI::Init(int value, Engine::Transform* target, const std::string& sprite) {
  index = value;
  if (::Core::UI::WorldAnchor* anchor = worldAnchor.Get()) anchor->SetAnchor(target);
  if (Engine::UI::Image* image = icon.Get(); image != nullptr && !sprite.empty()) image->SetSprite(sprite);
  RefreshProgress(0);
}

void WorkerUI::RefreshProgress(float value) {
  if (Engine::UI::Image* fill = process.Get()) fill->SetFillAmount(value);
}

}  // namespace Game::Tycoon::UI
