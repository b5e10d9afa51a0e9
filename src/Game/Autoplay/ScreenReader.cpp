#include "Game/Autoplay/ScreenReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "Core/UI/TooltipView.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Camera/CameraRegistry.h"
#include "Engine/Camera/Screen.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/PointerEvents.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"

namespace Game::Autoplay {

namespace ScreenReading {

// Where the centre of a UI object is on screen: overlay canvases lay out in screen pixels,
// world-space ones are seen through their camera. None for an object behind the camera.
std::optional<glm::vec2> ScreenPointOf(Engine::Application& app, const Engine::GameObject& object) {
  const auto* rect = object.GetComponent<Engine::UI::RectTransform>();
  if (rect == nullptr) return std::nullopt;
  std::array<glm::vec3, 4> corners{};
  rect->GetWorldCorners(corners);
  const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
  const auto* canvas = object.GetComponentInParent<Engine::UI::Canvas>(true);
  const Engine::UI::Canvas* root = canvas != nullptr ? canvas->RootCanvas() : nullptr;
  if (root == nullptr || root->GetRenderMode() == Engine::UI::RenderMode::ScreenSpaceOverlay) {
    return glm::vec2(centre.x, centre.y);
  }
  const Engine::Camera* camera = root->WorldCamera();
  if (camera == nullptr) camera = app.Cameras().Main();
  if (camera == nullptr) return std::nullopt;
  const glm::vec3 screen = camera->WorldToScreenPoint(centre);
  if (screen.z <= 0) return std::nullopt;
  return glm::vec2(screen.x, screen.y);
}

bool Inside(const glm::vec2& point, int width, int height) {
  return point.x >= 0 && point.y >= 0 && point.x <= static_cast<float>(width) && point.y <= static_cast<float>(height);
}

std::string KindName(Battle::ViewController::EntityType type) {
  for (const auto& entry : EnumEntries(Battle::ViewController::EntityType{})) {
    if (entry.Value == type) return std::string(entry.Name);
  }
  return "?";
}

// A tooltip hides by shrinking to nothing: one whose rectangle has no size is not shown.
bool Shown(const Engine::GameObject& object) {
  const auto* rect = object.GetComponent<Engine::UI::RectTransform>();
  if (rect == nullptr) return true;
  std::array<glm::vec3, 4> corners{};
  rect->GetWorldCorners(corners);
  return std::abs(corners[2].x - corners[0].x) > 1.0f && std::abs(corners[2].y - corners[0].y) > 1.0f;
}

bool Within(const Engine::GameObject* hit, const Engine::GameObject& control) {
  for (const Engine::GameObject* at = hit; at != nullptr; at = at->GetParent()) {
    if (at == &control) return true;
  }
  return false;
}

// Where a press reaches the control: its centre, else one of four inner points, as a player
// taps the visible part of a half-covered button. None when something covers all of them.
std::optional<glm::vec2> ReachablePoint(ScreenHitTester& tester, const Engine::GameObject& control, glm::vec2 centre) {
  const auto* rect = control.GetComponent<Engine::UI::RectTransform>();
  std::array<glm::vec3, 4> corners{};
  if (rect != nullptr) rect->GetWorldCorners(corners);
  const glm::vec2 offset = rect != nullptr ? glm::vec2(corners[2] - corners[0]) * 0.3f : glm::vec2(0.0f);
  const glm::vec2 candidates[] = {centre, centre + glm::vec2(-offset.x, -offset.y), centre + glm::vec2(offset.x, -offset.y),
                                  centre + glm::vec2(-offset.x, offset.y), centre + glm::vec2(offset.x, offset.y)};
  for (const glm::vec2& point : candidates) {
    if (Within(tester.FirstHit(point), control)) return point;
  }
  return std::nullopt;
}

bool UnderButton(const Engine::GameObject& object) {
  for (const Engine::GameObject* at = &object; at != nullptr; at = at->GetParent()) {
    if (at->GetComponent<Engine::UI::Button>() != nullptr) return true;
  }
  return false;
}

}  // namespace ScreenReading

std::string ScreenReader::PathOf(const Engine::GameObject& object) {
  // Panels made from one template share their names; "#k" (the k-th of that name among its
  // siblings) tells them apart, so the bot remembers each control on its own.
  const auto part = [](const Engine::GameObject& at) {
    const Engine::GameObject* parent = at.GetParent();
    if (parent == nullptr) return at.GetName();
    int same = 0;
    int index = 0;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
      const Engine::GameObject& sibling = parent->GetChild(i);
      if (&sibling == &at) index = same;
      if (sibling.GetName() == at.GetName()) ++same;
    }
    return same > 1 ? at.GetName() + "#" + std::to_string(index + 1) : at.GetName();
  };
  std::string path = part(object);
  for (const Engine::GameObject* parent = object.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    path = part(*parent) + "/" + path;
  }
  return path;
}

void ScreenReader::Read(ScreenState& screen) {
  using namespace ScreenReading;
  screen.Controls.clear();
  screen.Labels.clear();
  screen.Units.clear();
  screen.FreeCells.clear();
  screen.HiddenCells.clear();
  screen.Pointers.clear();
  screen.PointerPaths.clear();
  screen.WavesWon = -1;
  screen.Width = app.GetScreen().Width();
  screen.Height = app.GetScreen().Height();
  screen.Time = app.GetTime().TimeSinceStart();
  auto& scenes = app.Scenes();

  // Nothing changes while the bot looks: the canvases' targets are taken once for every point.
  hitTester.Reset();
  for (Engine::UI::Button* button : scenes.FindObjectsOfType<Engine::UI::Button>()) {
    const Engine::GameObject& object = button->GetGameObject();
    const std::optional<glm::vec2> point = ScreenPointOf(app, object);
    ScreenControl control;
    control.Path = PathOf(object);
    control.Interactable = button->IsInteractable();
    control.Point = point.value_or(glm::vec2(-1.0f));
    control.OnScreen = point && Inside(*point, screen.Width, screen.Height);
    if (control.OnScreen) {
      // A control covered by another cannot be pressed: it reads as not reacting.
      if (const auto reachable = ReachablePoint(hitTester, object, control.Point)) {
        control.Point = *reachable;
      } else {
        control.Interactable = false;
      }
    }
    for (const Engine::UI::Text* text : object.GetComponentsInChildren<Engine::UI::Text>()) {
      if (!text->IsActiveAndEnabled() || text->GetText().empty()) continue;
      if (!control.Text.empty()) control.Text += " | ";
      control.Text += text->GetText();
    }
    for (const Engine::UI::Image* image : object.GetComponentsInChildren<Engine::UI::Image>()) {
      if (!image->IsActiveAndEnabled() || image->Sprite().empty()) continue;
      if (!control.Icons.empty()) control.Icons += ' ';
      control.Icons += image->Sprite();
    }
    screen.Controls.push_back(std::move(control));
  }
  for (Engine::UI::Text* text : scenes.FindObjectsOfType<Engine::UI::Text>()) {
    if (!text->IsActiveAndEnabled() || text->GetText().empty() || UnderButton(text->GetGameObject())) continue;
    screen.Labels.push_back({PathOf(text->GetGameObject()), text->GetText()});
  }
  // The wave bar's marks: one takes its success look for every wave won in this location.
  for (const Engine::UI::Image* image : scenes.FindObjectsOfType<Engine::UI::Image>()) {
    if (!image->IsActiveAndEnabled() || !ContainsWord(image->Sprite(), "wave_mark")) continue;
    screen.WavesWon = std::max(screen.WavesWon, 0) + (ContainsWord(image->Sprite(), "success") ? 1 : 0);
  }
  for (::Core::UI::TooltipView* tooltip : scenes.FindObjectsOfType<::Core::UI::TooltipView>()) {
    // A bubble on a button tells about that button; the tutorial's pointers stand apart.
    const Engine::GameObject& object = tooltip->GetGameObject();
    if (!object.ActiveInHierarchy() || !Shown(object) || UnderButton(object)) continue;
    if (auto point = ScreenPointOf(app, object)) {
      screen.Pointers.push_back(*point);
      screen.PointerPaths.push_back(PathOf(object));
    }
  }

  // The spawn panel's pointers are plain objects the tutorial switches on ("Spawn Pointer").
  for (Engine::UI::RectTransform* rect : scenes.FindObjectsOfType<Engine::UI::RectTransform>()) {
    const Engine::GameObject& object = rect->GetGameObject();
    if (!object.GetName().ends_with(" Pointer") || !object.ActiveInHierarchy()) continue;
    if (auto point = ScreenPointOf(app, object)) {
      screen.Pointers.push_back(*point);
      screen.PointerPaths.push_back(PathOf(object));
    }
  }

  const Engine::Camera* camera = app.Cameras().Main();
  if (camera == nullptr) return;
  for (Merge::ViewController::MergeGridViewController* grid :
       scenes.FindObjectsOfType<Merge::ViewController::MergeGridViewController>()) {
    for (const Merge::ViewController::MergeCell* cell : grid->Cells()) {
      const glm::vec3 seen = camera->WorldToScreenPoint(cell->CellWorldPosition);
      const glm::vec2 point(seen.x, seen.y);
      if (seen.z <= 0) continue;
      if (!Inside(point, screen.Width, screen.Height)) {
        screen.HiddenCells.push_back(point);
        continue;
      }
      if (const auto* unit = cell->CellObject()) {
        screen.Units.push_back({KindName(unit->Type()), unit->Level(), point});
      } else {
        screen.FreeCells.push_back(point);
      }
    }
  }
}

}  // namespace Game::Autoplay
