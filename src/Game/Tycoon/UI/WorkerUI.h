#pragma once
// WorkerUI: the progress bubble over a working figure: the product's icon and a fill that
// grows from 0 to 1 over one work circle. The building makes one when a figure's circle
// starts, finds it again by the figure's index for each progress step, and hides it when the
// circle is done, keeping it for a later circle. A WorldAnchor keeps it over the figure.

#include <string>
#include <tuple>

#include "Core/UI/WorldAnchor.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/Image.h"

namespace Game::Tycoon::UI {

class WorkerUI : public Engine::Component {
 public:
  // Anchors the bubble to target, shows the icon (a sprite name; empty keeps the template's)
  // and an empty fill.
  void Init(int index, Engine::Transform* target, const std::string& icon);
  // Clamped to 0..1.
  void RefreshProgress(float value);

  int Index() const { return index; }
  ::Core::UI::WorldAnchor* GetWorldAnchor() const { return worldAnchor.Get(); }
  Engine::UI::Image* Icon() const { return icon.Get(); }
  Engine::UI::Image* Process() const { return process.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("worldAnchor", &WorkerUI::worldAnchor), Engine::Field("icon", &WorkerUI::icon),
                      Engine::Field("process", &WorkerUI::process)};
  }

 private:
  Engine::Ref<::Core::UI::WorldAnchor> worldAnchor;
  Engine::Ref<Engine::UI::Image> icon;
  Engine::Ref<Engine::UI::Image> process;
  int index = 0;
};

}  // namespace Game::Tycoon::UI
