#pragma once
// FormatLocalized: a text of the general table filled with arguments through the shared
// formatting module ("{0}/{1}", "+{0:0}/min", "x{0:F2}"). A format the arguments do not fit is
// an authoring fault of the table: it is logged with the key and the raw format is shown, so the
// panel still reads something.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Log/Logger.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Localization/Localizator.h"

namespace Quillfern::Localization {

// `owner` names the caller in the log line ("BuildingTexts").
template <class... Args>
std::string FormatLocalized(std::string_view owner, std::string_view key, const Args&... args) {
  const std::string format = Localizator::Get(key);
  const std::array<Engine::Text::FormatArg, sizeof...(Args)> list{Engine::Text::FormatArg(args)...};
  std::string shown;
  if (std::optional<Engine::Text::FormatError> error = Engine::Text::TryAppendFormatArgs(shown, format, list)) {
    Engine::Logger::ErrorToCurrent(std::string(owner) + " \"" + std::string(key) + "\": " + error->what());
    return format;
  }
  return shown;
}

}  // namespace Quillfern::Localization
