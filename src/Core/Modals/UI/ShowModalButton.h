#pragma once
// Opens a modal by behaviour from a button or a toggle on the same object: the template is
// the one modalsInfo registers for the behaviour named in modal (a SerializableType), and
// every press opens a new modal, even while a reusable one is open.
//
// Bound when created (Awake), only when modal names a type: a button's click shows, a toggle
// shows when it is switched on; any other selectable is the warning "{0} type is not
// supported". A type that does not resolve, or that modalsInfo knows no template for, is the
// error "Cannot show modal of type '{0}'" at the press.
//
//   {"type": "ShowModalButton", "modal": {"type": "Core.Modals.UI.CanvasModal, Core.Modals"},
//    "modalsInfo": "Modals/ModalsInfo"}

#include <tuple>

#include "Core/Modals/IModalsController.h"
#include "Core/Modals/ModalsInfo.h"
#include "Core/Serialization/SerializableType.h"
#include "Engine/Assets/AssetRef.h"
#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"

namespace Engine::DI {
class Resolver;
}

namespace Core::Modals::UI {

class ShowModalButton : public Engine::Component {
 public:
  void Inject(Engine::DI::Resolver& resolver);

  void Show();
  void Show(bool show);

  const Serialization::SerializableType& Modal() const { return modal; }
  void SetModal(Serialization::SerializableType value) { modal = std::move(value); }
  void SetModalsInfo(ModalsInfo* info) { modalsInfo = info; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("modal", &ShowModalButton::modal),
                      Engine::Field("modalsInfo", &ShowModalButton::modalsInfo)};
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowWhenOn(bool show) { Show(show); }

  Serialization::SerializableType modal;
  Engine::AssetRef<ModalsInfo> modalsInfo;
  IModalsController* modals = nullptr;
};

}  // namespace Core::Modals::UI
