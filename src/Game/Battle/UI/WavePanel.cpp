/*
 * Shows wave progress as a stretching line and a row of marks. Start sizes both from the wave
 * count and then subscribes to the wave value. Each change works out the width and sprites afresh
 * from the wave number alone, so a skipped or repeated number needs no special handling.
 */
#include "Game/Battle/UI/WavePanel.h"

#include <algorithm>

#include "Engine/Object/GameObject.h"
#include "Game/Battle/Controller/IWaveController.h"

namespace Game::Battle::UI {

void WavePanel::Construct(Engine::DI::Resolver& resolver) {
  waveController = resolver.TryResolve<Controller::IWaveController>();
}

void WavePanel::Start() {
  // Read before the first update, which overwrites this same width.
  if (Engine::UI::RectTransform* line = completeLine.Get()) completeLineMaxWidth = line->SizeDelta().x;
  wavesCount = waveController != nullptr ? static_cast<float>(waveController->GetWavesCount()) : 0.0f;
  if (wavesCount <= 0) {
    GetGameObject().SetActive(false);
    return;
  }
  waveMarks.clear();
  if (Engine::UI::Image* mark = waveMark.Get()) {
    waveMarks.push_back(mark);
    Engine::Transform* parent = waveMarksContainer.Get();
    if (parent == nullptr) parent = mark->GetTransform().Parent();
    // With 5 waves i runs from 1 to 3, giving the template and 3 clones; with 1 or 2 waves no
    // clone is made.
    for (int i = 1; static_cast<float>(i) < wavesCount - 1; ++i) {
      Engine::GameObject* made = Instantiate(mark->GetGameObject(), parent);
      if (made == nullptr) break;
      if (auto* image = made->GetComponent<Engine::UI::Image>()) waveMarks.push_back(image);
    }
  }
  // A positive wave count can only have come from a controller, so the pointer is not null from
  // here on.
  if (!subscribed) {
    waveController->Wave().OnChanged().Add(this, &WavePanel::OnWaveChangedListener);
    subscribed = true;
  }
  OnWaveChangedListener(waveController->Wave().Value());
}

void WavePanel::OnDestroy() {
  if (subscribed) waveController->Wave().OnChanged().Remove(this, &WavePanel::OnWaveChangedListener);
  subscribed = false;
}

void WavePanel::OnWaveChangedListener(int wave) {
  if (Engine::UI::RectTransform* line = completeLine.Get()) {
    float width = 1.0f;
    if (wavesCount > 1) {
      // At wave 3 of 5 with an authored width of 200 this gives 200 * 2 / 4 = 100.
      width = wave < 1 ? 0.0f : completeLineMaxWidth * static_cast<float>(wave - 1) / (wavesCount - 1);
    }
    glm::vec2 size = line->SizeDelta();
    size.x = width;
    line->SetSizeDelta(size);
  }
  for (std::size_t i = 0; i < waveMarks.size(); ++i) {
    waveMarks[i]->SetSprite(static_cast<int>(i) < wave ? waveMarkSuccessSprite : waveMarkEmptySprite);
  }
}

}  // namespace Game::Battle::UI
