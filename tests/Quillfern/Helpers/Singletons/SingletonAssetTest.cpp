/*
 * Exercises a settings asset that exists once per application and is read from a JSON file at a
 * path built from its full type name. Instance(app) loads the file on first use and returns the
 * same object afterwards; SetInstance puts another object in its place, tells the listeners and
 * frees the old one. The asset registry shares the loaded object, so a load by path and the
 * singleton lookup must agree. The fixture supplies the application, a temporary content folder
 * and the captured log that the failure tests read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Object/Ref.h"
#include "Quillfern/Helpers/HelpersFixture.h"
#include "Quillfern/Helpers/Ranges/FloatRange.h"
#include "Quillfern/Helpers/Singletons/SingletonAsset.h"

namespace HelpersTests::Assets {

using Quillfern::Helpers::Ranges::FloatRange;
using Quillfern::Helpers::Singletons::SingletonAsset;
using testing::ElementsAre;
using testing::HasSubstr;

// The member initialisers are the defaults that remain when the file leaves a field out.
class GameSettings : public SingletonAsset<GameSettings> {
 public:
  int startCoins = 100;
  std::string title = "Camp";
  FloatRange spawnDelay{1, 2};

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("startCoins", &GameSettings::startCoins),
                      Engine::Field("title", &GameSettings::title),
                      Engine::Field("spawnDelay", &GameSettings::spawnDelay)};
  }
};

// Registered, so a settings file can name it; it is not a GameSettings.
class OtherAsset : public Engine::Asset {
 public:
  // The field has the same name as in GameSettings, so a file holding startCoins fits both classes
  // and only its $type tells them apart.
  int startCoins = 0;
  static constexpr auto Fields() { return std::tuple{Engine::Field("startCoins", &OtherAsset::startCoins)}; }
};

class SingletonAssets : public HelpersApp {
 protected:
  void WriteAsset(const std::string& text) { dir.Write("assets/HelpersTests/Assets/GameSettings.json", text); }
  std::string AssetFile() const { return (dir.Path() / "assets/HelpersTests/Assets/GameSettings.json").string(); }
};

TEST_F(SingletonAssets, ReadFromTheContentFolderOnFirstUse) {
  // The text mixes three cases: title is absent, spawnDelay has its min above its max, and colour
  // matches no field. The load still succeeds, with a single warning for the unknown field.
  WriteAsset(R"({"startCoins": 250, "spawnDelay": {"min": 3, "max": 0.5}, "colour": "red"})");
  EXPECT_FALSE(GameSettings::IsInstanced(app));
  GameSettings* settings = GameSettings::Instance(app);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->startCoins, 250);
  EXPECT_EQ(settings->title, "Camp");  // absent: the default stays
  // Authored ends are taken as written.
  EXPECT_EQ(settings->spawnDelay.Min(), 3.0f);
  EXPECT_EQ(settings->spawnDelay.Max(), 0.5f);
  EXPECT_EQ(settings->GetName(), "GameSettings");
  EXPECT_EQ(&settings->GetApplication(), &app);
  EXPECT_THAT(log.Warnings(), ElementsAre(AssetFile() + ": colour: unknown field \"colour\" of GameSettings"));
  EXPECT_TRUE(GameSettings::IsInstanced(app));
  EXPECT_EQ(GameSettings::Instance(app), settings);
}

TEST_F(SingletonAssets, UnreadableAssetCannotBeInstanced) {
  // The missing case has to come first, because a file written by a later case stays in the folder
  // for the rest of the loop.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"missing", nullptr}, {"malformed", "{\"startCoins\": "}, {"not an object", "[1, 2]"}};
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    if (text != nullptr) WriteAsset(text);
    log.messages.clear();
    EXPECT_EQ(GameSettings::Instance(app), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("GameSettings cannot be instanced."));
    // A missing file leaves only the error, while a file that exists but cannot be read also gets
    // a warning that names it.
    if (text == nullptr) {
      EXPECT_TRUE(log.Warnings().empty());
    } else {
      EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr(AssetFile())));
    }
  }
}

TEST_F(SingletonAssets, NothingIsReadWhileQuitting) {
  WriteAsset("{}");
  GameSettings::IsInstanced(app);
  app.Quitting.Invoke();
  // The file is present and valid, so the null comes from quitting alone, and unlike a failed load
  // it logs no error.
  EXPECT_EQ(GameSettings::Instance(app), nullptr);
  EXPECT_TRUE(log.messages.empty());
}

TEST_F(SingletonAssets, AHandedOverAssetReplacesAndFreesTheLoadedOne) {
  WriteAsset("{}");
  // A Ref does not keep the asset alive; it only reports whether it still exists, which is how the
  // test sees the old one freed.
  const Engine::Ref<GameSettings> loaded = GameSettings::Instance(app);
  std::vector<GameSettings*> heard;
  const Engine::Subscription subscription =
      Engine::Subscribe(GameSettings::OnInstanceChanged(app), [&heard, &loaded](GameSettings* value) {
        // Listeners hear of the successor while the old asset still exists.
        EXPECT_TRUE(loaded.IsAlive());
        heard.push_back(value);
      });
  auto replacement = std::make_unique<GameSettings>();
  replacement->startCoins = 5;
  // The pointer is taken before ownership moves into SetInstance, since the unique_ptr is empty
  // afterwards.
  GameSettings* raw = replacement.get();
  GameSettings::SetInstance(std::move(replacement));
  EXPECT_THAT(heard, ElementsAre(raw));
  EXPECT_FALSE(loaded.IsAlive());
  EXPECT_EQ(GameSettings::Instance(app)->startCoins, 5);
}

TEST_F(SingletonAssets, TheInstanceIsTheAssetAtItsPath) {
  WriteAsset(R"({"startCoins": 7})");
  const std::string path = GameSettings::AssetPath();
  // Read first through the registry, as a scene's reference would.
  Engine::Asset* referenced = app.Assets().Load(path, app.Assets().Implied<GameSettings>()).Value;
  ASSERT_NE(referenced, nullptr);
  EXPECT_EQ(GameSettings::Instance(app), referenced);
  EXPECT_EQ(app.Assets().Loaded(path), referenced);
  // Replaced, it is freed as before, and the next reader reads the file again.
  const Engine::Ref<Engine::Asset> old = referenced;
  GameSettings::SetInstance(std::make_unique<GameSettings>());
  EXPECT_FALSE(old.IsAlive());
  // The replacement does not take over the path: the registry holds nothing there until the file
  // is loaded again.
  EXPECT_EQ(app.Assets().Loaded(path), nullptr);
  EXPECT_THAT(log.Warnings(), testing::IsEmpty());
}

TEST_F(SingletonAssets, AFileOfAnotherTypeCannotBeInstanced) {
  // With the name registered, $type resolves to a real class, so the load fails on the type
  // mismatch and not on an unknown name.
  app.Assets().Register<OtherAsset>("OtherAsset");
  WriteAsset(R"({"$type": "OtherAsset", "startCoins": 7})");
  EXPECT_EQ(GameSettings::Instance(app), nullptr);
  EXPECT_THAT(log.Warnings(), ElementsAre(AssetFile() + ": $type: OtherAsset is not a GameSettings"));
  EXPECT_THAT(log.Errors(), ElementsAre("GameSettings cannot be instanced."));
}

}  // namespace HelpersTests::Assets
