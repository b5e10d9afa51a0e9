#pragma once
// The letter case a bound text is shown in (Localizator::FormatString). TitleCase is kept for
// authored data that names it and shows the text unchanged, as Normal does.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Quillfern::Localization {

enum class CaseType : int { Normal = 0, UpperCase = 1, Capitalize = 2, LowerCase = 3, TitleCase = 4 };

constexpr auto EnumEntries(CaseType) {
  return std::array{Engine::EnumEntry{"Normal", CaseType::Normal}, Engine::EnumEntry{"UpperCase", CaseType::UpperCase},
                    Engine::EnumEntry{"Capitalize", CaseType::Capitalize},
                    Engine::EnumEntry{"LowerCase", CaseType::LowerCase},
                    Engine::EnumEntry{"TitleCase", CaseType::TitleCase}};
}

}  // namespace Quillfern::Localization
