#pragma once
// The languages a table column or the device can name: the engine's SystemLanguage, whose
// number is what the forced-language preference stores, with the names tables spell.

#include <array>
#include <optional>
#include <string_view>

#include "Engine/IO/SystemLanguage.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

// The names tables and preferences spell the languages with (here, where lookup by the type
// finds them).
constexpr auto EnumEntries(SystemLanguage) {
  using L = SystemLanguage;
  return std::array{
      EnumEntry{"Afrikaans", L::Afrikaans},   EnumEntry{"Arabic", L::Arabic},
      EnumEntry{"Basque", L::Basque},         EnumEntry{"Belarusian", L::Belarusian},
      EnumEntry{"Bulgarian", L::Bulgarian},   EnumEntry{"Catalan", L::Catalan},
      EnumEntry{"Chinese", L::Chinese},       EnumEntry{"Czech", L::Czech},
      EnumEntry{"Danish", L::Danish},         EnumEntry{"Dutch", L::Dutch},
      EnumEntry{"English", L::English},       EnumEntry{"Estonian", L::Estonian},
      EnumEntry{"Faroese", L::Faroese},       EnumEntry{"Finnish", L::Finnish},
      EnumEntry{"French", L::French},         EnumEntry{"German", L::German},
      EnumEntry{"Greek", L::Greek},           EnumEntry{"Hebrew", L::Hebrew},
      EnumEntry{"Hungarian", L::Hungarian},   EnumEntry{"Icelandic", L::Icelandic},
      EnumEntry{"Indonesian", L::Indonesian}, EnumEntry{"Italian", L::Italian},
      EnumEntry{"Japanese", L::Japanese},     EnumEntry{"Korean", L::Korean},
      EnumEntry{"Latvian", L::Latvian},       EnumEntry{"Lithuanian", L::Lithuanian},
      EnumEntry{"Norwegian", L::Norwegian},   EnumEntry{"Polish", L::Polish},
      EnumEntry{"Portuguese", L::Portuguese}, EnumEntry{"Romanian", L::Romanian},
      EnumEntry{"Russian", L::Russian},       EnumEntry{"SerboCroatian", L::SerboCroatian},
      EnumEntry{"Slovak", L::Slovak},         EnumEntry{"Slovenian", L::Slovenian},
      EnumEntry{"Spanish", L::Spanish},       EnumEntry{"Swedish", L::Swedish},
      EnumEntry{"Thai", L::Thai},             EnumEntry{"Turkish", L::Turkish},
      EnumEntry{"Ukrainian", L::Ukrainian},   EnumEntry{"Vietnamese", L::Vietnamese},
      EnumEntry{"ChineseSimplified", L::ChineseSimplified}, EnumEntry{"ChineseTraditional", L::ChineseTraditional},
      EnumEntry{"Hindi", L::Hindi},           EnumEntry{"Unknown", L::Unknown}};
}

}  // namespace Engine

namespace Quillfern::Localization {

// The engine's enumeration itself: the device's answer needs no conversion.
using DeviceLanguage = Engine::SystemLanguage;

// The member's name ("Russian"); a number outside the list (a hand-edited preference) has none.
std::optional<std::string_view> LanguageName(DeviceLanguage language);

}  // namespace Quillfern::Localization
