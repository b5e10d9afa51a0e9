/*
 * Loads each scene and template into an application of its own, looks through the texts on the
 * live objects and collects those with no usable key. Problems are gathered per file and reported
 * together, so one run shows everything to be keyed. What counts as visible is decided by one
 * small scanner, which has its own test because a mistake there would hide texts from both content
 * checks. The last test turns to the table itself and checks its rows, its keys and the switch to
 * Russian.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Core/UI/TooltipOnClick.h"
#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Rendering/Visual.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Text.h"
#include "Game/GameComponents.h"
#include "Quillfern/Helpers/Utils/ShippedTable.h"
#include "Quillfern/Localization/LocalizeText.h"
#include "Quillfern/Localization/Localizator.h"
#include "Support/SceneFixture.h"

// Every text the game shows comes from the general localisation table: each scene and each
// template is loaded from the shipped content and every visible text on it must be bound to a
// key the table has (placeholders, numbers and tags aside).
namespace GameTextsTests {

namespace fs = std::filesystem;
using Quillfern::Localization::DeviceLanguage;
using Quillfern::Localization::LocalizeText;
using Quillfern::Localization::Localizator;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";
// Used in messages only. The table test loads the same table under its own name, so a move has to
// change both.
constexpr const char* GeneralRows = "data/tables/Localization/general.tsv";

// A text a player reads: a letter remains once the tags and the {0} placeholders are gone.
bool IsVisibleText(const std::string& text) {
  // Stays set until a closing bracket, so a "<" that is never closed hides the rest of the text.
  bool inTag = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of multi-byte characters can be negative as plain char, and the test for 0x80 and
    // above would then miss them.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '<') inTag = true;
    if (inTag) {
      inTag = c != '>';
      continue;
    }
    if (c == '{') {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      // A placeholder needs at least one digit and the closing brace. In "{0}" end stops at 2 and
      // the scan goes on after the brace; in "{coin}" it stops at 1, so the letters are read as
      // text.
      if (end > i + 1 && end < text.size() && text[end] == '}') {
        i = end;
        continue;
      }
    }
    // Letters; a multi-byte UTF-8 character counts as one.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80) return true;
  }
  return false;
}

TEST(GameTexts, TheVisibilityRuleSkipsOnlyPlaceholdersNumbersAndTags) {
  for (const std::string text : {"", "60%", "{0}", "{0} / {1}", "<sprite name=coin> 120", "  12.5 "}) {
    EXPECT_FALSE(IsVisibleText(text)) << text;
  }
  // Text around a tag or placeholder still counts: the "s" of "{0}s" is enough.
  for (const std::string text : {"Play", "x{0}", "<b>Loot</b>", "Лут", "{coin}", "{0}s"}) {
    EXPECT_TRUE(IsVisibleText(text)) << text;
  }
}

// Walks up to the root and puts each parent's name in front, giving "Root/Panel/Label", since an
// object's own name may occur many times in a scene.
std::string PathOf(const Engine::GameObject& object) {
  std::string path = object.GetName();
  for (const Engine::Transform* parent = object.GetTransform().Parent(); parent != nullptr; parent = parent->Parent()) {
    path = parent->GetGameObject().GetName() + "/" + path;
  }
  return path;
}

// "<what> on <object>: "<text>" ..." for every visible text without a key in the general table.
std::vector<std::string> UnkeyedTexts(Engine::SceneManager& scenes) {
  std::vector<std::string> problems;
  const auto check = [&problems](const Engine::Component& shown, std::string_view kind, const std::string& text) {
    if (!IsVisibleText(text)) return;
    const Engine::GameObject& object = shown.GetGameObject();
    // Disabled bindings don't count, and of several enabled ones the last decides which key is
    // checked.
    const LocalizeText* binding = nullptr;
    for (const LocalizeText* candidate : object.GetComponents<LocalizeText>()) {
      if (candidate->IsEnabled()) binding = candidate;
    }
    std::string why;
    if (binding == nullptr) {
      why = "no enabled LocalizeText";
    } else if (!Localizator::IsLocalizable(binding->ID())) {
      why = "its key \"" + binding->ID() + "\" has no text in the general table";
    } else {
      // A key the table knows ends the check here, so only the two failing branches reach the
      // report.
      return;
    }
    problems.push_back(PathOf(object) + ": " + std::string(kind) + " \"" + text + "\": " + why);
  };
  for (const Engine::UI::Text* text : scenes.FindObjectsOfType<Engine::UI::Text>(true)) {
    check(*text, text->TypeName(), text->GetText());
  }
  // Visual labels follow the same rule as UI texts and need a binding on their own object.
  for (const Engine::Rendering::Visual* visual : scenes.FindObjectsOfType<Engine::Rendering::Visual>(true)) {
    check(*visual, "Visual label", visual->Label());
  }
  // Tooltips look their text up when they show it.
  for (const Core::UI::TooltipOnClick* tooltip : scenes.FindObjectsOfType<Core::UI::TooltipOnClick>(true)) {
    // The tooltip's text is itself the key, so it is looked up directly and no LocalizeText is
    // asked for.
    if (IsVisibleText(tooltip->Text()) && !Localizator::IsLocalizable(tooltip->Text())) {
      problems.push_back(PathOf(tooltip->GetGameObject()) + ": TooltipOnClick text \"" + tooltip->Text() +
                         "\": not a key of the general table");
    }
  }
  return problems;
}

// Gives the names the scene and template loaders take: relative to the folder, with forward
// slashes and no extension, so "ui/Panel.json" becomes "ui/Panel". A missing folder throws.
std::vector<std::string> ContentNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    fs::path relative = entry.path().lexically_relative(folder);
    relative.replace_extension();
    names.push_back(relative.generic_string());
  }
  // Directory order is unspecified; sorting makes each run visit the files in the same order.
  std::sort(names.begin(), names.end());
  return names;
}

class GameTextsApp {
 public:
  GameTextsApp() : app(TestSupport::SettingsFor(ShippedContent, data.Path())) {
    // The game's types are registered before a test loads content, and the language is fixed so
    // the result doesn't depend on the machine.
    Game::RegisterGameTypes(app);
    Localizator::SetRunLanguage(app, DeviceLanguage::English);
  }
  // Declared before the application, whose construction needs its path. Members are destroyed in
  // reverse, so the folder also outlasts the application.
  TestSupport::TempDir data;
  Engine::Application app;
};

std::string Report(const std::map<std::string, std::vector<std::string>>& problems) {
  std::string text = "Visible texts without a key in the general table. Give each object a LocalizeText (or switch "
                     "on the template's) with a key, and add the key with its English and Russian texts to " +
                     std::string(GeneralRows) + ":\n";
  for (const auto& [file, lines] : problems) {
    for (const std::string& line : lines) text += "  " + file + ": " + line + "\n";
  }
  return text;
}

TEST(GameTexts, EverySceneShowsOnlyKeyedTexts) {
  std::map<std::string, std::vector<std::string>> problems;
  const std::vector<std::string> scenes = ContentNames(ShippedContent / "scenes");
  // With no files found, the loop would check nothing and the test would pass.
  ASSERT_FALSE(scenes.empty());
  for (const std::string& name : scenes) {
    // A new application each time keeps objects of the previous scene out of the search.
    GameTextsApp game;
    const auto loaded = game.app.Scenes().LoadSceneNow(name);
    ASSERT_TRUE(loaded.Loaded) << name << ": " << loaded.Error;
    std::vector<std::string> found = UnkeyedTexts(game.app.Scenes());
    // Only files with problems get an entry, so an empty map means success.
    if (!found.empty()) problems["data/scenes/" + name + ".json"] = std::move(found);
  }
  EXPECT_TRUE(problems.empty()) << Report(problems);
}

TEST(GameTexts, EveryTemplateShowsOnlyKeyedTexts) {
  std::map<std::string, std::vector<std::string>> problems;
  const std::vector<std::string> templates = ContentNames(ShippedContent / "templates");
  ASSERT_FALSE(templates.empty());
  for (const std::string& name : templates) {
    GameTextsApp game;
    // The template is created in a scene without objects, so every text found comes from the
    // template.
    ASSERT_TRUE(game.app.Scenes().LoadSceneFromText("Empty", R"({"objects": []})", "Empty.json").Loaded);
    ASSERT_NE(game.app.Scenes().Instantiate(name), nullptr) << name;
    std::vector<std::string> found = UnkeyedTexts(game.app.Scenes());
    if (!found.empty()) problems["data/templates/" + name + ".json"] = std::move(found);
  }
  EXPECT_TRUE(problems.empty()) << Report(problems);
}

TEST(GameTexts, TheGeneralTableHasEnglishAndRussianForEveryKey) {
  GameTextsApp game;
  const auto table = Quillfern::Helpers::Utils::ShippedTable::Load(game.app, "Localization/general");
  ASSERT_TRUE(table) << table.Error;
  // The heading and at least one row of texts; being fatal, it also protects the access to the
  // first row below.
  ASSERT_GE(table.Rows.size(), 2u);
  EXPECT_EQ(table.Rows[0], (Quillfern::Helpers::Utils::TableRow{"key", "English", "Russian"}));
  std::set<std::string> keys;
  std::vector<std::string> problems;
  for (std::size_t r = 1; r < table.Rows.size(); ++r) {
    const auto& row = table.Rows[r];
    // The line feed that ends the file leaves a last row with a single empty cell.
    if (row.size() == 1 && row[0].empty()) continue;  // the final line feed
    const std::string key = row.empty() ? "" : row[0];
    if (row.size() != 3 || row[1].empty() || row[2].empty()) {
      // Rows are reported counting from 1 with the heading included, so index 1 is shown as row 2.
      problems.push_back("row " + std::to_string(r + 1) + " (" + key + "): needs a key, an English and a Russian text");
    }
    // insert reports false for a key seen before. Malformed rows take part too, so one row can
    // give two problems.
    if (!keys.insert(key).second) problems.push_back("row " + std::to_string(r + 1) + ": key " + key + " repeats");
  }
  EXPECT_TRUE(problems.empty()) << GeneralRows << ":\n" << testing::PrintToString(problems);

  Localizator::SetLanguage(DeviceLanguage::Russian);
  // These lookups show that the language switch takes effect on a loaded table, and that a
  // placeholder comes back unfilled.
  EXPECT_EQ(Localizator::Get("play"), "Играть");
  EXPECT_EQ(Localizator::Get("location_title"), "Локация {0}");
}

}  // namespace GameTextsTests
