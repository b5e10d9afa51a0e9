#pragma once
// The registry of modal templates (an asset, data/assets/Modals/ModalsInfo.json): every
// template the game's modals come from, the one shown at start, the draw orders of the stack,
// and which template carries a given behaviour, so a caller can ask for "the modal with a
// SettingsModal" without naming its template.
//
// The behaviour map is built from the templates' files the first time it is asked (and again
// by Refresh): the component types on each template's root object are counted over all
// templates, and a type seen exactly once maps to its template. A type on two templates, or
// twice on one, maps to none. Transforms are not behaviours and are not counted. A rebuild
// overwrites the entries it makes and removes none.

#include <map>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Reflection/Fields.h"

namespace Core::Modals {

class ModalsInfo : public Engine::Asset {
 public:
  ModalsInfo() = default;

  // Empty when none.
  const std::string& InitialModalTemplate() const { return initialModalTemplate; }
  const std::vector<std::string>& ModalTemplates() const { return modalTemplates; }
  int ModalsOrderMin() const { return modalsOrderMin; }
  int ModalsOrderDelta() const { return modalsOrderDelta; }

  void SetInitialModalTemplate(std::string value) { initialModalTemplate = std::move(value); }
  void SetModalTemplates(std::vector<std::string> value) {
    modalTemplates = std::move(value);
    built = false;
  }
  void SetDrawOrders(int orderMin, int orderDelta) {
    modalsOrderMin = orderMin;
    modalsOrderDelta = orderDelta;
  }

  bool TryGet(std::type_index modalComponentType, std::string& modalTemplate) const;
  template <class T>
  bool TryGet(std::string& modalTemplate) const {
    return TryGet(typeid(T), modalTemplate);
  }
  void Refresh() const;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("initialModalTemplate", &ModalsInfo::initialModalTemplate),
                      Engine::Field("modalTemplates", &ModalsInfo::modalTemplates),
                      Engine::Field("modalsOrderMin", &ModalsInfo::modalsOrderMin),
                      Engine::Field("modalsOrderDelta", &ModalsInfo::modalsOrderDelta)};
  }

 private:
  std::string initialModalTemplate;
  std::vector<std::string> modalTemplates;
  int modalsOrderMin = 1000;
  int modalsOrderDelta = 100;
  mutable std::map<std::type_index, std::string> uniqueBehaviouredModals;
  mutable bool built = false;
};

}  // namespace Core::Modals
