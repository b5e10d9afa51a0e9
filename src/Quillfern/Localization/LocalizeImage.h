#pragma once
// Picks the sprite of its object's Image by language: the sprite at the position of the current
// language in the languages list, else the default sprite.
//
//   {"type": "LocalizeImage", "languages": ["Russian"], "sprites": ["banner_ru"], "defaultSprite": "banner_en"}
//
// While enabled it follows OnLanguageChanged, and enabling it updates once. The Image is found
// on the same object on first use; without one nothing happens. A language whose position has
// no sprite (the two lists authored with different lengths) shows the default.

#include <string>
#include <tuple>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Image.h"
#include "Quillfern/Localization/DeviceLanguage.h"

namespace Quillfern::Localization {

class LocalizeImage : public Engine::Component {
 public:
  const std::vector<DeviceLanguage>& Languages() const { return mLanguagesInternal; }
  const std::vector<std::string>& Sprites() const { return mSpritesInternal; }
  const std::string& DefaultSprite() const { return mDefaultSprite; }
  void SetDefaultSprite(std::string value) { mDefaultSprite = std::move(value); }

  void UpdateImage();

  // Editor helpers.
  // Position of language in Languages(), -1 when it has no entry.
  int HasTranslations(DeviceLanguage language) const;
  // The languages list always exists here; kept for the editor's menu.
  void CheckLanguages() {}
  std::vector<DeviceLanguage> GetNotLocalizedLanguages() const;
  // Russian when it has no entry, else the first language without one, with no sprite.
  void AddLanguage();
  void AddLanguage(DeviceLanguage language, std::string sprite);
  void RemoveLanguage(DeviceLanguage language);

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("languages", &LocalizeImage::mLanguagesInternal),
                      Engine::Field("sprites", &LocalizeImage::mSpritesInternal),
                      Engine::Field("defaultSprite", &LocalizeImage::mDefaultSprite)};
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<DeviceLanguage> mLanguagesInternal;
  std::vector<std::string> mSpritesInternal;
  std::string mDefaultSprite;
  Engine::Ref<Engine::UI::Image> mImage;
  Engine::Subscription languageChanged;
};

}  // namespace Quillfern::Localization
