#pragma once
// The languages a table column or the device can name. The members and numbers are the
// engine's SystemLanguage ones, so the device's answer converts by value, and the number is
// what the forced-language preference stores.

#include <array>
#include <optional>
#include <string_view>

#include "Engine/IO/SystemLanguage.h"
#include "Engine/Serialization/FieldJson.h"

namespace Quillfern::Localization {

enum class DeviceLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Hindi = 42,
  Unknown = 43,
};

constexpr auto EnumEntries(DeviceLanguage) {
  using L = DeviceLanguage;
  using Engine::EnumEntry;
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

constexpr DeviceLanguage FromSystemLanguage(Engine::SystemLanguage language) {
  return static_cast<DeviceLanguage>(static_cast<int>(language));
}

// The member's name ("Russian"); a number outside the list (a hand-edited preference) has none.
std::optional<std::string_view> LanguageName(DeviceLanguage language);

}  // namespace Quillfern::Localization
