#pragma once
// One face for every kind of text a LocalizeText can set. Resolve takes the first of these on
// the object:
//
//   RichTextUIWrapper    a RichText on a screen canvas (or on none)
//   RichTextMeshWrapper  a RichText on a world-space canvas: the engine's rich text placed in
//                        the 3D scene
//   TextUIWrapper        a plain UI Text
//   TextMeshWrapper      the label of a Visual: the engine has no 3D text component of its own,
//                        and a world object's floating label is what stands for one
//
// Each holds a Ref, so a wrapper whose component is gone reads empty and writes nothing.
// IsVisible is the component's enabled flag; for the Visual label it is the Visual's (the
// renderer that draws the label).

#include <memory>
#include <string>

#include "Engine/Object/Ref.h"
#include "Engine/Rendering/Visual.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/Text.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace Quillfern::Localization {

class TextComponentWrapper {
 public:
  virtual ~TextComponentWrapper() = default;

  virtual std::string Text() const = 0;
  virtual void SetText(std::string value) = 0;
  virtual Engine::Component* Component() const = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool value) = 0;

  // Null when the object has none of the four.
  static std::unique_ptr<TextComponentWrapper> Resolve(Engine::GameObject& object);
};

// The three that wrap a UI text differ only in what they are called.
template <class T>
class UITextWrapperBase : public TextComponentWrapper {
 public:
  explicit UITextWrapperBase(T& text) : component(&text) {}

  std::string Text() const override { return component ? component->GetText() : std::string(); }
  void SetText(std::string value) override {
    if (component) component->SetText(std::move(value));
  }
  Engine::Component* Component() const override { return component.Get(); }
  bool IsVisible() const override { return component && component->IsEnabled(); }
  void SetVisible(bool value) override {
    if (component) component->SetEnabled(value);
  }

 private:
  Engine::Ref<T> component;
};

class RichTextUIWrapper final : public UITextWrapperBase<Engine::UI::RichText> {
  using UITextWrapperBase::UITextWrapperBase;
};

class RichTextMeshWrapper final : public UITextWrapperBase<Engine::UI::RichText> {
  using UITextWrapperBase::UITextWrapperBase;
};

class TextUIWrapper final : public UITextWrapperBase<Engine::UI::Text> {
  using UITextWrapperBase::UITextWrapperBase;
};

class TextMeshWrapper final : public TextComponentWrapper {
 public:
  explicit TextMeshWrapper(Engine::Rendering::Visual& visual) : component(&visual) {}

  std::string Text() const override { return component ? component->Label() : std::string(); }
  void SetText(std::string value) override {
    if (component) component->SetLabel(std::move(value));
  }
  Engine::Component* Component() const override { return component.Get(); }
  bool IsVisible() const override { return component && component->IsEnabled(); }
  void SetVisible(bool value) override {
    if (component) component->SetEnabled(value);
  }

 private:
  Engine::Ref<Engine::Rendering::Visual> component;
};

}  // namespace Quillfern::Localization
