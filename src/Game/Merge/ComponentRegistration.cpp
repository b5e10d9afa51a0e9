/*
 * Binds six component classes to fixed text names through the registry's Register template. Each
 * name is spelled like its class without the namespace. The text is a separate literal, so
 * renaming a class leaves its registered name as it was, while editing the text changes what data
 * must say.
 */
#include "Game/Merge/ComponentRegistration.h"

#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Merge/UI/SpawnUnitButton.h"
#include "Game/Merge/UI/SpawnUnitsPanel.h"
#include "Game/Merge/View/CreatureEntityBehaviour.h"
#include "Game/Merge/View/MergeCellHighlightView.h"
#include "Game/Merge/ViewController/MergeDragViewController.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"

namespace Game::Merge {

void RegisterComponents(Engine::ComponentRegistry& registry) {
  registry.Register<ViewController::MergeGridViewController>("MergeGridViewController");
  registry.Register<ViewController::MergeDragViewController>("MergeDragViewController");
  registry.Register<View::MergeCellHighlightView>("MergeCellHighlightView");
  registry.Register<View::CreatureEntityBehaviour>("CreatureEntityBehaviour");
  registry.Register<UI::SpawnUnitsPanel>("SpawnUnitsPanel");
  registry.Register<UI::SpawnUnitButton>("SpawnUnitButton");
}

}  // namespace Game::Merge
