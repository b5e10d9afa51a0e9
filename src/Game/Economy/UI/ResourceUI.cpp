#include "Game/Economy/UI/ResourceUI.h"

#include "Engine/Text/Format.h"

namespace Game::Economy::UI {

void ResourceUI::Init(std::string_view resourceId, double value) {
  resource.assign(resourceId);
  amount = value;
  if (Engine::UI::RichText* text = label.Get()) {
    // Formatted into a kept buffer: a reused label writes its text without allocating.
    written.clear();
    Engine::Text::AppendFormat(written, format, resource, amount);
    text->AssignText(written);
  }
}

}  // namespace Game::Economy::UI
