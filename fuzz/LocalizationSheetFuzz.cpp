// Arbitrary bytes as a fetched localisation sheet, and as a bound text's id: the table keeps
// only rows with a key and a text, a lookup that succeeds never gives a blank text, and a
// phrase with any braces is shown (formatted, or unformatted with an error logged) without a
// crash, in either language.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Text.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Helpers/Utils/TableText.h"
#include "Quillfern/Localization/LocalizationTable.h"
#include "Quillfern/Localization/LocalizeText.h"
#include "Quillfern/Localization/Localizator.h"

namespace {

using Quillfern::Helpers::Extensions::ExtensionsString;
using Quillfern::Localization::DeviceLanguage;
using Quillfern::Localization::LocalizationTable;
using Quillfern::Localization::LocalizeText;
using Quillfern::Localization::Localizator;

struct World {
  World() : app(Settings()) {
    table = std::make_unique<LocalizationTable>();
    table->SetNewLineTokens({"\\n", "<br>"});
    table->Init();
    Engine::GameObject& object = app.Scenes().CreateGameObject("Label");
    object.AddComponent<Engine::UI::Text>();
    binding = &object.AddComponent<LocalizeText>();
  }
  static Engine::ApplicationSettings Settings() {
    Engine::ApplicationSettings settings;
    settings.ContentDir = "/nonexistent-mergecamp-fuzz-content";
    return settings;
  }
  Engine::Application app;
  std::unique_ptr<LocalizationTable> table;
  LocalizeText* binding = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: the engine's list of live applications may go before this file's statics.
  static World& world = *new World;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  LocalizationTable& table = *world.table;
  const bool russian = size % 2 == 1;
  Localizator::SetRunLanguage(world.app, russian ? DeviceLanguage::Russian : DeviceLanguage::English);

  table.OnData(Quillfern::Helpers::Utils::SplitTable(text, '\t'));
  table.MarkReady(true);
  for (const auto& row : table.Table()) {
    if (ExtensionsString::IsBlank(row.Key) || row.Values.empty()) std::abort();
    std::string found;
    if (table.TryGet(row.Key, found) && ExtensionsString::IsBlank(found)) std::abort();
    if (table.GetAll(row.Key).size() > table.AvailableLanguages().size()) std::abort();
  }

  world.binding->SetArguments(size % 3 == 0 ? std::vector<std::string>{} : std::vector<std::string>{"7"});
  world.binding->SetID(std::string(text));
  (void)Localizator::GetComplex(text);
  (void)Localizator::FormatString(text, static_cast<Quillfern::Localization::CaseType>(size % 5));
  return 0;
}
