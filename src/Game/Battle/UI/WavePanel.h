#pragma once
// WavePanel: how far the location's waves have come. A row of marks, one per wave boundary
// (the template mark is the first; wavesCount - 1 in all, at least one), each showing the
// success sprite once its wave is behind, and a line whose width grows from 0 at the first
// wave to its authored width at the last.
//
// Built once in Start (the line's authored width is read then): no waves hides the panel;
// otherwise the marks are cloned from the template under waveMarksContainer and the panel
// follows IWaveController::Wave (delivered at once) until it is destroyed. The line is expected
// to have its horizontal anchors together, so its width is sizeDelta.x.

#include <string>
#include <tuple>
#include <vector>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

namespace Game::Battle::Controller {
class IWaveController;
}

namespace Game::Battle::UI {

class WavePanel : public Engine::Component {
 public:
  void Construct(Engine::DI::Resolver& resolver);
  void Construct(Controller::IWaveController* waves) { waveController = waves; }
  // For panels built in code (tests): what the file's references give.
  void AssignParts(Engine::UI::RectTransform* line, Engine::UI::Image* templateMark, Engine::Transform* marksContainer) {
    completeLine = line;
    waveMark = templateMark;
    waveMarksContainer = marksContainer;
  }

  void OnWaveChangedListener(int wave);

  float CompleteLineMaxWidth() const { return completeLineMaxWidth; }
  float WavesCount() const { return wavesCount; }
  const std::vector<Engine::UI::Image*>& WaveMarks() const { return waveMarks; }
  Engine::UI::RectTransform* CompleteLine() const { return completeLine.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("completeLine", &WavePanel::completeLine),
                      Engine::Field("waveMark", &WavePanel::waveMark),
                      Engine::Field("waveMarksContainer", &WavePanel::waveMarksContainer),
                      Engine::Field("waveMarkEmptySprite", &WavePanel::waveMarkEmptySprite),
                      Engine::Field("waveMarkSuccessSprite", &WavePanel::waveMarkSuccessSprite)};
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::UI::RectTransform> completeLine;
  Engine::Ref<Engine::UI::Image> waveMark;
  Engine::Ref<Engine::Transform> waveMarksContainer;
  std::string waveMarkEmptySprite = "wave_mark_empty";
  std::string waveMarkSuccessSprite = "wave_mark_success";
  Controller::IWaveController* waveController = nullptr;
  float completeLineMaxWidth = 0;
  float wavesCount = 0;
  // The panel's own marks (the template and its clones), destroyed only with the panel.
  std::vector<Engine::UI::Image*> waveMarks;
  bool subscribed = false;
};

}  // namespace Game::Battle::UI
