/*
 * Binds each component type of the toolkit to the string that scene and template files use for it.
 * These strings are part of the file format: changing one here means changing the files that use
 * it, while a C++ class can be renamed freely.
 */
#include "Core/UI/ComponentRegistration.h"

#include "Core/UI/ButtonFX.h"
#include "Core/UI/ButtonPlus.h"
#include "Core/UI/ButtonView.h"
#include "Core/UI/RoundedRectGraphic.h"
#include "Core/UI/ScaleTween.h"
#include "Core/UI/Switch.h"
#include "Core/UI/TogglePlus.h"
#include "Core/UI/TooltipOnClick.h"
#include "Core/UI/TooltipView.h"
#include "Core/UI/WorldAnchor.h"
#include "Core/UI/WorldAnchorScaleEffect.h"
#include "Engine/Scene/ComponentRegistry.h"

namespace Core::UI {

void RegisterComponents(Engine::ComponentRegistry& registry) {
  registry.Register<ButtonPlus>("ButtonPlus");
  registry.Register<TogglePlus>("TogglePlus");
  registry.Register<ButtonFX>("ButtonFX");
  registry.Register<ButtonView>("ButtonView");
  registry.Register<Switch>("Switch");
  registry.Register<ScaleTween>("ScaleTween");
  registry.Register<WorldAnchor>("WorldAnchor");
  registry.Register<WorldAnchorScaleEffect>("WorldAnchorScaleEffect");
  registry.Register<TooltipView>("TooltipView");
  registry.Register<TooltipOnClick>("TooltipOnClick");
  // The one entry whose registered name differs from its class name, so search the files for
  // RoundedRect.
  registry.Register<RoundedRectGraphic>("RoundedRect");
}

}  // namespace Core::UI
