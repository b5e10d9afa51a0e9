/*
 * Shows one resource's amount in a label and keeps it current from the controller's events.
 * Construct has to run before Start, which subscribes only when a controller was found. Both the
 * first display and later updates go through UpdateLabel, which reads the stock afresh.
 */
#include "Game/Economy/UI/ResourcesInfoPanel.h"

#include "Engine/Text/Format.h"
#include "Game/Economy/Controller/ResourcesController.h"

namespace Game::Economy::UI {

using Controller::ResourcesController;

void ResourcesInfoPanel::Construct(Engine::DI::Resolver& resolver) {
  resourcesController = resolver.TryResolve<ResourcesController>();
}

void ResourcesInfoPanel::Start() {
  if (resourcesController != nullptr && !subscribed) {
    resourcesController->OnResourceAdded().Add(this, &ResourcesInfoPanel::OnResourceShown);
    resourcesController->OnResourceChanged().Add(this, &ResourcesInfoPanel::OnResourceShown);
    resourcesController->OnResourceRemoved().Add(this, &ResourcesInfoPanel::OnResourceRemoved);
    subscribed = true;
  }
  UpdateLabel();
}

void ResourcesInfoPanel::OnDestroy() {
  // The flag is set only with a non-null controller, so the lines below need no null test, but the
  // controller must still be alive here.
  if (!subscribed) return;
  resourcesController->OnResourceAdded().Remove(this, &ResourcesInfoPanel::OnResourceShown);
  resourcesController->OnResourceChanged().Remove(this, &ResourcesInfoPanel::OnResourceShown);
  resourcesController->OnResourceRemoved().Remove(this, &ResourcesInfoPanel::OnResourceRemoved);
  subscribed = false;
}

void ResourcesInfoPanel::OnResourceShown(const std::string& resource, double) {
  if (resource != currentResource) return;
  if (Engine::UI::RichText* label = coinsLabel.Get()) label->SetEnabled(true);
  // The event's amount is left unused; UpdateLabel asks the controller for the current one.
  UpdateLabel();
}

void ResourcesInfoPanel::OnResourceRemoved(const std::string& resource, double) {
  if (resource != currentResource) return;
  if (Engine::UI::RichText* label = coinsLabel.Get()) label->SetEnabled(false);
}

void ResourcesInfoPanel::UpdateLabel() {
  Engine::UI::RichText* label = coinsLabel.Get();
  if (label == nullptr) return;
  // Without a controller the label shows 0. With the default format, 12 coins give "<sprite
  // name=coin> 12".
  const double amount = resourcesController != nullptr ? resourcesController->GetResource(currentResource) : 0.0;
  // Written on every coin delivery: into a kept buffer, so the label is set without allocating.
  written.clear();
  Engine::Text::AppendFormat(written, format, currentResource, amount);
  label->AssignText(written);
}

}  // namespace Game::Economy::UI
