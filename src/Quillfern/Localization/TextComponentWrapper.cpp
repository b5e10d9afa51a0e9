/*
 * Chooses the wrapper for an object's text, trying RichText first. LocalizeText keeps the result,
 * so a canvas that changes mode later does not lead to another wrapper.
 */
#include "Quillfern/Localization/TextComponentWrapper.h"

#include "Engine/Object/GameObject.h"
#include "Engine/UI/Canvas.h"

namespace Quillfern::Localization {

std::unique_ptr<TextComponentWrapper> TextComponentWrapper::Resolve(Engine::GameObject& object) {
  if (auto* rich = object.GetComponent<Engine::UI::RichText>()) {
    const Engine::UI::Canvas* canvas = rich->GetCanvas();
    if (canvas != nullptr && canvas->GetRenderMode() == Engine::UI::RenderMode::WorldSpace) {
      return std::make_unique<RichTextMeshWrapper>(*rich);
    }
    return std::make_unique<RichTextUIWrapper>(*rich);
  }
  // Reached only without a RichText, so on an object carrying both this Text is left alone.
  if (auto* text = object.GetComponent<Engine::UI::Text>()) return std::make_unique<TextUIWrapper>(*text);
  if (auto* visual = object.GetComponent<Engine::Rendering::Visual>()) return std::make_unique<TextMeshWrapper>(*visual);
  return nullptr;
}

}  // namespace Quillfern::Localization
