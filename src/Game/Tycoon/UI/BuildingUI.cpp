/*
 * Passes display values to the widgets of a building's panel and the player's presses to whoever
 * listens. Awake adds the three click handlers and OnDestroy takes them off, with the wired flag
 * keeping the two balanced. In between, Init ties the panel to a building, and the other calls
 * each update one part of it. Widget references are looked up at the moment of use and skipped
 * when null, so a panel lacking some widgets still updates the rest.
 */
#include "Game/Tycoon/UI/BuildingUI.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "Core/Logger/Log.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Game/Tycoon/UI/BuildingTexts.h"

namespace Game::Tycoon::UI {

using Controller::BuildingState;

void BuildingUI::Awake() {
  // Without this guard a repeated Awake would add the handlers again, and one press could be
  // reported twice.
  if (wired) return;
  wired = true;
  if (::Core::UI::ButtonView* view = buttonView.Get()) view->SetButtonClickAction(this, &BuildingUI::OnButtonClick);
  if (Engine::UI::Button* plus = workerPlusButton.Get()) plus->onClick.Add(this, &BuildingUI::OnWorkerPlusClick);
  if (Engine::UI::Button* minus = workerMinusButton.Get()) minus->onClick.Add(this, &BuildingUI::OnWorkerMinusClick);
}

void BuildingUI::OnDestroy() {
  // Nothing was added if Awake never ran, so there is nothing to remove. Clearing the flag lets a
  // later Awake wire the panel again.
  if (!wired) return;
  wired = false;
  // The button view forgets its action itself when it goes; the plus and minus buttons are
  // left alone when they are already gone (the panel unloads with its children).
  if (::Core::UI::ButtonView* view = buttonView.Get()) view->RemoveButtonClickAction(this, &BuildingUI::OnButtonClick);
  if (Engine::UI::Button* plus = workerPlusButton.Get()) plus->onClick.Remove(this, &BuildingUI::OnWorkerPlusClick);
  if (Engine::UI::Button* minus = workerMinusButton.Get()) {
    minus->onClick.Remove(this, &BuildingUI::OnWorkerMinusClick);
  }
}

void BuildingUI::Init(Engine::Transform* target, const std::string& buildingIdText, const std::string& iconName) {
  buildingId = buildingIdText;
  if (::Core::UI::WorldAnchor* anchor = worldAnchor.Get()) anchor->SetAnchor(target);
  // An empty name leaves the image untouched, so on a second Init the sprite set before stays.
  if (Engine::UI::Image* image = icon.Get(); image != nullptr && !iconName.empty()) image->SetSprite(iconName);
  if (::Core::UI::TooltipView* tooltip = buyBuildingTooltipView.Get()) tooltip->HideAnimated();
  if (::Core::UI::TooltipView* tooltip = assignTooltipView.Get()) tooltip->HideAnimated();
  ::Core::Logger::Log::Trace(::Core::Logger::LogTag::Tycoon, this, "BuildingUI for " + buildingIdText + " is inited!");
}

void BuildingUI::RefreshButton(const std::string& header, const std::string& desc) {
  if (::Core::UI::ButtonView* view = buttonView.Get()) {
    view->SetHeaderLabel(header);
    view->SetPriceLabel(desc);
  }
}

void BuildingUI::DisableButton() {
  // The first argument selects the enabled look and the third the alternative one, as
  // UpdateButtonState passes them.
  if (::Core::UI::ButtonView* view = buttonView.Get()) view->SetButtonInteractableColor(false, false, false);
}

void BuildingUI::UpdateButtonState(BuildingState state) {
  ::Core::UI::ButtonView* view = buttonView.Get();
  if (view == nullptr) return;
  // ReadyForRankUp gives true, false, true; MaxLevel gives false, false, false, the same colour as
  // DisableButton; NotBuilt gives true, false, false.
  const bool isAlt = state == BuildingState::ReadyForRankUp || state == BuildingState::RankUpInProgress;
  view->SetButtonInteractableColor(state != BuildingState::MaxLevel, false, isAlt);
}

void BuildingUI::RefreshWindow(bool isBuilt) {
  if (Engine::GameObject* panel = infoPanel.Get()) panel->SetActive(isBuilt);
  if (Engine::GameObject* panel = workersPanel.Get()) panel->SetActive(isBuilt);
  // The panel fits the rows it shows.
  Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void BuildingUI::RefreshProgressPanel(bool isShown) {
  if (Engine::GameObject* panel = progressPanel.Get()) panel->SetActive(isShown);
  // Showing or hiding the progress panel changes what the layout has to fit, so the rebuild is
  // requested after the switch, as in RefreshWindow.
  Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void BuildingUI::RefreshProgress(float fill) {
  // The fill is handed on as given, with no range check at this point.
  if (Engine::UI::Image* image = progressFill.Get()) image->SetFillAmount(fill);
}

void BuildingUI::RefreshAmount(int amount) {
  Engine::UI::Text* label = amountLabel.Get();
  if (label == nullptr) return;
  // Written on every delivery of the product, so it is printed on the stack, not through a
  // formatted string.
  std::array<char, 16> digits{};
  // A 32-bit int needs at most 11 characters, as in -2147483648, so 16 are enough and the error
  // code is not checked. to_chars writes no terminator, so the length comes from written.ptr: for
  // 250 it points 3 past the start, giving a view of 3 characters.
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), amount);
  label->AssignText(std::string_view(digits.data(), static_cast<std::size_t>(written.ptr - digits.data())));
}

void BuildingUI::RefreshSpeed(float speed) {
  // The localised text is built only when there is a label to take it.
  if (Engine::UI::Text* label = speedLabel.Get()) label->SetText(BuildingTexts::Speed(speed));
}

void BuildingUI::RefreshWorkersInfo(const std::string& info) {
  // Unlike the speed, this text arrives finished; the caller does the formatting.
  if (Engine::UI::Text* label = workersLabel.Get()) label->SetText(info);
}

void BuildingUI::ShowAnimatedBuyTooltip() {
  if (::Core::UI::TooltipView* tooltip = buyBuildingTooltipView.Get()) tooltip->ShowAnimated();
}

void BuildingUI::HideAnimatedBuyTooltip() {
  if (::Core::UI::TooltipView* tooltip = buyBuildingTooltipView.Get()) tooltip->HideAnimated();
}

void BuildingUI::ShowAnimatedAssignTooltip() {
  if (::Core::UI::TooltipView* tooltip = assignTooltipView.Get()) tooltip->ShowAnimated();
}

void BuildingUI::HideAnimatedAssignTooltip() {
  if (::Core::UI::TooltipView* tooltip = assignTooltipView.Get()) tooltip->HideAnimated();
}

// The press is passed on whatever the button's colour, so the listener has to decide whether the
// current state allows it.
void BuildingUI::OnButtonClick() { onButtonClick.Invoke(); }

// The event carries a change, not a new total. The panel knows neither the current count nor the
// maximum, so keeping within the limits is up to the listener.
void BuildingUI::OnWorkerPlusClick() { onChangeWorkersCountClick.Invoke(1); }

void BuildingUI::OnWorkerMinusClick() { onChangeWorkersCountClick.Invoke(-1); }

}  // namespace Game::Tycoon::UI
