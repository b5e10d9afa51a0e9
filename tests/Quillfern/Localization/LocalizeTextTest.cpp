/*
 * Checks how localised texts and images follow the current language, using a small tab-separated
 * table with English and Russian columns. A binding looks its id up in that table, fills in its
 * arguments and sets the result on whichever text component a wrapper finds on the object.
 * Language changes go through Localizator, so a test switches the language there and then reads
 * the component. The fixture's constructor writes the table before a test body runs, and the
 * bindings depend on its keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Rendering/Visual.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RichText.h"
#include "Quillfern/Localization/LocalizeImage.h"
#include "Quillfern/Localization/LocalizeText.h"
#include "Quillfern/Localization/Localizator.h"
#include "Quillfern/Localization/TextComponentWrapper.h"
#include "Quillfern/Localization/LocalizationFixture.h"

namespace LocalizationTests {

using Quillfern::Localization::CaseType;
using Quillfern::Localization::DeviceLanguage;
using Quillfern::Localization::LocalizeImage;
using Quillfern::Localization::LocalizeText;
using Quillfern::Localization::Localizator;
using Quillfern::Localization::TextComponentWrapper;
using testing::ElementsAre;
using testing::HasSubstr;

class LocalizeTextTest : public LocalizationApp {
 protected:
  // The odd rows serve particular cases: "hello" has two placeholders, "bad" an opening brace that
  // nothing closes, and "blank" a single space as its English text. There is no German column,
  // although the device is German, and labels start with the English text.
  LocalizeTextTest() {
    WriteTable("general",
               "key\tEnglish\tRussian\n"
               "coin\tCoins\tМонеты\n"
               "hello\tHello {0} and {1}\tПривет, {0} и {1}\n"
               "play\tplay\tиграть\n"
               "bad\tBroken {\tСломано {\n"
               "blank\t \tпусто\n");
  }

  // The arguments go in before the id, so the text that appears with the id is already formatted
  // with them and a test can check the label at once.
  LocalizeText& Bind(Engine::GameObject& object, const std::string& id, std::vector<std::string> arguments = {}) {
    auto& binding = object.AddComponent<LocalizeText>();
    binding.SetArguments(std::move(arguments));
    binding.SetID(id);
    return binding;
  }
};

TEST_F(LocalizeTextTest, ShowsTheKeysTextAndFollowsTheLanguage) {
  Engine::GameObject& label = MakeLabel();
  LocalizeText& binding = Bind(label, "coin");
  int localized = 0;
  // The counter is hooked up after Bind, so the first update is not in it: the switch to Russian
  // makes 1 and the change of letters 2.
  binding.OnLocalized.Add([&localized] { ++localized; });
  EXPECT_EQ(TextOf(label), "Coins");

  Localizator::SetLanguage(DeviceLanguage::Russian);
  EXPECT_EQ(TextOf(label), "Монеты");
  binding.SetLetters(CaseType::UpperCase);
  EXPECT_EQ(TextOf(label), "МОНЕТЫ");
  EXPECT_EQ(localized, 2);

  // Disabled, it stops following; enabling it catches up.
  binding.SetEnabled(false);
  Localizator::SetLanguage(DeviceLanguage::English);
  EXPECT_EQ(TextOf(label), "МОНЕТЫ");
  binding.SetEnabled(true);
  // The letter case set earlier outlives the time spent disabled, so the text comes back as COINS
  // and not Coins.
  EXPECT_EQ(TextOf(label), "COINS");
}

TEST_F(LocalizeTextTest, AnIdWithoutATextIsAPhraseOfKeys) {
  struct Case {
    std::string Id;
    std::vector<std::string> Arguments;
    std::string Shown;
  };
  // In the last case "{coin}: {0}" is no key itself, so {coin} gives way to that key's text and
  // {0} to the argument, which makes "Coins: 5". An argument without a placeholder, like "c", is
  // dropped.
  const std::vector<Case> cases = {
      {"Reward {coin}", {}, "Reward Coins"},
      {"hello", {"you"}, "Hello you and "},  // the arguments grew to ten, empty ones at the end
      {"hello", {}, "Hello {0} and {1}"},     // no arguments: shown with its placeholders
      {"hello", {"a", "b", "c"}, "Hello a and b"},
      {"no such key", {}, "no such key"},
      {"blank", {}, "blank"},  // a blank text is no text: the key shows
      {"   ", {}, "Undefined"},
      {"", {}, "Undefined"},
      {"{coin}: {0}", {"5"}, "Coins: 5"},
  };
  for (const Case& c : cases) {
    // A new label for each case keeps padded arguments from carrying over into the next one.
    Engine::GameObject& label = MakeLabel();
    LocalizeText& binding = Bind(label, c.Id, c.Arguments);
    EXPECT_EQ(TextOf(label), c.Shown) << c.Id;
    // "hello" also needs {1}, so a single argument would be too few; the padding gives {1} an
    // empty value instead of a format fault.
    if (c.Id == "hello" && c.Arguments.size() == 1) {
      EXPECT_EQ(binding.Arguments().size(), 10u);
    }
  }
  // An unknown key, a blank text and too few or too many arguments are all ordinary input here,
  // not errors to log.
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LocalizeTextTest, AFormatFaultShowsTheTextUnformattedAndIsLogged) {
  Engine::GameObject& label = MakeLabel();
  // The argument makes the formatting run. Without one the text is shown as it stands, and the
  // unclosed brace would not matter.
  Bind(label, "bad", {"x"});
  EXPECT_EQ(TextOf(label), "Broken {");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], HasSubstr("LocalizeText \"bad\""));
  // The context is the id of the binding component, which leads from the log entry to the binding
  // at fault.
  EXPECT_EQ(log.messages.back().Context, label.GetComponent<LocalizeText>()->GetId());
}

TEST_F(LocalizeTextTest, SetArgumentGrowsToTheCapacityAsked) {
  Engine::GameObject& label = MakeLabel();
  LocalizeText& binding = Bind(label, "hello", {"a"});
  binding.SetArgument(1, "b");
  EXPECT_EQ(TextOf(label), "Hello a and b");
  // Emptying the list first lets the capacity asked for decide its size: it grows from none to 6,
  // with "d" at index 3 and the other five empty.
  binding.SetArguments({});
  binding.SetArgument(3, "d", 6);
  EXPECT_THAT(binding.Arguments(), ElementsAre("", "", "", "d", "", ""));
  // {0} and {1} get empty values and "d" has no placeholder to fill, which leaves two spaces after
  // Hello.
  EXPECT_EQ(TextOf(label), "Hello  and ");
}

TEST_F(LocalizeTextTest, WrappersResolveInOrderAndReadEmptyOnceTheirTextIsGone) {
  Engine::GameObject& nothing = app.Scenes().CreateGameObject("Nothing");
  EXPECT_EQ(TextComponentWrapper::Resolve(nothing), nullptr);
  // Without a text to set, an update stops before raising anything.
  int localized = 0;
  auto& unbound = nothing.AddComponent<LocalizeText>();
  unbound.OnLocalized.Add([&localized] { ++localized; });
  unbound.SetID("coin");
  EXPECT_EQ(localized, 0);

  Engine::GameObject& world = app.Scenes().CreateGameObject("World Canvas");
  world.AddComponent<Engine::UI::Canvas>().SetRenderMode(Engine::UI::RenderMode::WorldSpace);
  // The world-space canvas above it makes this RichText resolve to the mesh wrapper; the same
  // component without a canvas gets the UI one.
  Engine::GameObject& worldRich = app.Scenes().CreateGameObject("Rich", &world.GetTransform());
  worldRich.AddComponent<Engine::UI::RichText>();
  Engine::GameObject& screenRich = app.Scenes().CreateGameObject("Screen Rich");
  screenRich.AddComponent<Engine::UI::RichText>();
  // Holds a label's text and a Visual, to show that the UI text wins even though the Visual was
  // added later.
  Engine::GameObject& both = MakeLabel("Both");
  both.AddComponent<Engine::Rendering::Visual>();
  Engine::GameObject& mesh = app.Scenes().CreateGameObject("Mesh");
  auto& visual = mesh.AddComponent<Engine::Rendering::Visual>();

  EXPECT_NE(dynamic_cast<Quillfern::Localization::RichTextMeshWrapper*>(TextComponentWrapper::Resolve(worldRich).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<Quillfern::Localization::RichTextUIWrapper*>(TextComponentWrapper::Resolve(screenRich).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<Quillfern::Localization::TextUIWrapper*>(TextComponentWrapper::Resolve(both).get()), nullptr);
  // Resolved before the binding exists and kept to the end, so the later checks show that a
  // wrapper reads its component's current state, not a copy from when it was made.
  const auto wrapper = TextComponentWrapper::Resolve(mesh);
  ASSERT_NE(dynamic_cast<Quillfern::Localization::TextMeshWrapper*>(wrapper.get()), nullptr);

  Bind(mesh, "coin");
  EXPECT_EQ(visual.Label(), "Coins");
  EXPECT_EQ(wrapper->Text(), "Coins");
  EXPECT_TRUE(wrapper->IsVisible());
  wrapper->SetVisible(false);
  EXPECT_FALSE(visual.IsEnabled());
  EXPECT_EQ(wrapper->Component(), &visual);

  // The wrapper outlives its component here. It must then report no component, ignore a text set
  // on it and read as empty.
  Engine::Object::Destroy(&visual);
  EXPECT_EQ(wrapper->Component(), nullptr);
  EXPECT_FALSE(wrapper->IsVisible());
  wrapper->SetText("ignored");
  EXPECT_EQ(wrapper->Text(), "");
}

TEST_F(LocalizeTextTest, LocalizeImagePicksTheSpriteOfTheLanguage) {
  Engine::GameObject& banner = app.Scenes().CreateGameObject("Banner");
  auto& image = banner.AddComponent<Engine::UI::Image>();
  auto& localize = banner.AddComponent<LocalizeImage>();
  localize.SetDefaultSprite("banner_en");
  localize.AddLanguage();  // Russian first, with no sprite
  localize.AddLanguage(DeviceLanguage::German, "banner_de");
  // The two lists run in parallel: index 1 in both belongs to German.
  EXPECT_THAT(localize.Languages(), ElementsAre(DeviceLanguage::Russian, DeviceLanguage::German));
  EXPECT_THAT(localize.Sprites(), ElementsAre("", "banner_de"));
  EXPECT_EQ(localize.GetNotLocalizedLanguages().size(), 42u);
  localize.AddLanguage();  // the first language without one
  EXPECT_EQ(localize.Languages().back(), DeviceLanguage::Afrikaans);
  // The second removal finds no entry and must leave Russian and German in place.
  localize.RemoveLanguage(DeviceLanguage::Afrikaans);
  localize.RemoveLanguage(DeviceLanguage::Afrikaans);

  localize.UpdateImage();  // the German device
  EXPECT_EQ(image.Sprite(), "banner_de");
  // The image follows the switch without another UpdateImage. English has no entry, which
  // HasTranslations reports as -1, so the default sprite shows.
  Localizator::SetLanguage(DeviceLanguage::English);
  EXPECT_EQ(image.Sprite(), "banner_en");
  EXPECT_EQ(localize.HasTranslations(DeviceLanguage::English), -1);
  // Russian has an entry, though without a sprite, and the entry wins: the image does not fall
  // back to the default.
  Localizator::SetLanguage(DeviceLanguage::Russian);
  EXPECT_EQ(image.Sprite(), "");
}

}  // namespace LocalizationTests
