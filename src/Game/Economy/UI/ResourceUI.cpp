#include "Game/Economy/UI/ResourceUI.h"

#include <utility>

#include "Engine/Text/Format.h"

namespace Game::Economy::UI {

void ResourceUI::Init(std::string resourceId, double value) {
  resource = std::move(resourceId);
  amount = value;
  if (Engine::UI::RichText* text = label.Get()) text->SetText(Engine::Text::Format(format, resource, amount));
}

}  // namespace Game::Economy::UI
