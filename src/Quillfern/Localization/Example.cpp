/*
 * Flips between two languages through Localizator, which stores the choice as a preference and
 * raises the language event.
 */
#include "Quillfern/Localization/Example.h"

#include "Quillfern/Localization/Localizator.h"

namespace Quillfern::Localization {

void Example::ToggleLanguage() {
  Localizator::SetLanguage(Localizator::Language() == DeviceLanguage::Russian ? DeviceLanguage::English
                                                                              : DeviceLanguage::Russian);
}

}  // namespace Quillfern::Localization
