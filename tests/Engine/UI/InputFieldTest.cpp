/*
 * Drives a text field the way a player would: mouse, typed text and keys go into the application's
 * input, and a frame is stepped so the field can react. The fixture puts one 200 x 40 field on a
 * canvas and gathers what it reports at the end of editing in a list the tests compare. A second
 * test loads a field from scene text and calls its typing method directly, with no selection or
 * frame in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Input/InputState.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFixture.h"

namespace InputFieldTests {

using Engine::KeyCode;
using Engine::UI::InputField;

constexpr glm::vec2 Centre{270, 480};

class InputFieldTest : public UITesting::UIFixture {
 protected:
  InputFieldTest()
      : canvas(MakeCanvas("Canvas")),
        field(MakeImage(canvas.GetGameObject(), "Field", {200, 40}).GetGameObject().AddComponent<InputField>()) {
    field.onEndEdit.Add([this](const std::string& text) { submitted.push_back(text); });
  }

  // Press and release each get a frame of their own, so the click arrives as two separate events.
  // Typing before this call is dropped.
  void Focus() {
    app.GetInput().SetMousePosition(Centre);
    app.GetInput().PressMouseButton(0);
    Step();
    app.GetInput().ReleaseMouseButton(0);
    Step();
  }
  void Type(const std::string& text) {
    app.GetInput().AddText(text);
    Step();
  }
  void Key(KeyCode key) {
    app.GetInput().PressKey(key);
    Step();
    app.GetInput().ReleaseKey(key);
    Step();
  }

  Engine::UI::Canvas& canvas;
  InputField& field;
  std::vector<std::string> submitted;
};

TEST_F(InputFieldTest, TakesTypingOnlyWhileSelected) {
  Type("ignored");
  EXPECT_EQ(field.GetText(), "");
  Focus();
  ASSERT_TRUE(field.HasSelection());
  Type("snap");
  Type("_\xD1\x8F");  // a Cyrillic letter, two bytes
  EXPECT_EQ(field.GetText(), "snap_\xD1\x8F");
  Key(KeyCode::Backspace);
  EXPECT_EQ(field.GetText(), "snap_") << "Backspace takes the whole last character";
  // The literal is split after \x7F because a hex escape would otherwise take the following d as
  // another digit.
  Type("a\tb\nc\x7F" "d");
  EXPECT_EQ(field.GetText(), "snap_abcd") << "control characters are never taken in";
  Key(KeyCode::Return);
  EXPECT_EQ(submitted, (std::vector<std::string>{"snap_abcd"}));

  field.SetInteractable(false);
  Type("x");
  EXPECT_EQ(field.GetText(), "snap_abcd");
}

// Authored: the label shows the text from the start, and the limit counts characters.
TEST_F(InputFieldTest, ShowsItsTextAndKeepsToItsLimit) {
  app.Scenes().LoadSceneFromText("Form", R"({"objects": [{"name": "F", "components": [
      {"type": "InputField", "textComponent": "F/Label:Text", "characterLimit": 3, "text": "ab"}],
      "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})",
                                 "Form.json");
  Step();
  auto* authored = app.Scenes().Find("F")->GetComponent<InputField>();
  ASSERT_NE(authored, nullptr);
  ASSERT_NE(authored->TextComponent(), nullptr);
  EXPECT_EQ(authored->TextComponent()->GetText(), "ab");
  // Two letters of two bytes each are offered with one place left, so the first goes in and the
  // second is dropped.
  authored->ApplyTyping("\xD1\x8F\xD1\x8F", false, false);
  EXPECT_EQ(authored->GetText(), "ab\xD1\x8F") << "three characters, the third one whole";
  authored->SetText("abcdef");
  EXPECT_EQ(authored->GetText(), "abc");
  EXPECT_EQ(authored->TextComponent()->GetText(), "abc");
  // Three deletions empty the field; the fourth meets the empty text.
  for (int i = 0; i < 4; ++i) authored->ApplyTyping("", true, false);
  EXPECT_EQ(authored->GetText(), "") << "Backspace on an empty field does nothing";
}

}  // namespace InputFieldTests
