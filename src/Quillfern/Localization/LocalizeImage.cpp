/*
 * Keeps an image's sprite in step with the current language through two lists paired by position.
 * Enabling subscribes and draws once; each language change then runs UpdateImage again, which
 * finds the position with HasTranslations. The editing methods change only the lists, so the
 * picture stays as it was until the next update.
 */
#include "Quillfern/Localization/LocalizeImage.h"

#include <algorithm>

#include "Quillfern/Localization/Localizator.h"

namespace Quillfern::Localization {

void LocalizeImage::OnEnable() {
  languageChanged = Engine::Subscribe(Localizator::OnLanguageChanged(), [this] { UpdateImage(); });
  UpdateImage();
}

void LocalizeImage::OnDisable() { languageChanged.Reset(); }

void LocalizeImage::UpdateImage() {
  if (!mImage) mImage = GetComponent<Engine::UI::Image>();
  if (!mImage) return;
  const int position = HasTranslations(Localizator::Language());
  // With two languages and one sprite, the second language gives position 1, which fails 1 < 1 and
  // takes the default instead of reading past the end.
  const bool has = position >= 0 && static_cast<std::size_t>(position) < mSpritesInternal.size();
  mImage->SetSprite(has ? mSpritesInternal[static_cast<std::size_t>(position)] : mDefaultSprite);
}

int LocalizeImage::HasTranslations(DeviceLanguage language) const {
  const auto found = std::find(mLanguagesInternal.begin(), mLanguagesInternal.end(), language);
  return found != mLanguagesInternal.end() ? static_cast<int>(found - mLanguagesInternal.begin()) : -1;
}

std::vector<DeviceLanguage> LocalizeImage::GetNotLocalizedLanguages() const {
  std::vector<DeviceLanguage> missing;
  for (const auto& entry : EnumEntries(DeviceLanguage{})) {
    if (HasTranslations(entry.Value) < 0) missing.push_back(entry.Value);
  }
  return missing;
}

void LocalizeImage::AddLanguage() {
  if (HasTranslations(DeviceLanguage::Russian) < 0) {
    AddLanguage(DeviceLanguage::Russian, {});
    return;
  }
  const std::vector<DeviceLanguage> missing = GetNotLocalizedLanguages();
  if (!missing.empty()) AddLanguage(missing.front(), {});
}

// With two languages and three sprites the resize drops the third, or the new language at position
// 2 would show that leftover.
void LocalizeImage::AddLanguage(DeviceLanguage language, std::string sprite) {
  // Both lists keep their positions paired, also when they were authored unevenly.
  mSpritesInternal.resize(mLanguagesInternal.size());
  mLanguagesInternal.push_back(language);
  mSpritesInternal.push_back(std::move(sprite));
}

void LocalizeImage::RemoveLanguage(DeviceLanguage language) {
  const int position = HasTranslations(language);
  if (position < 0) return;
  mLanguagesInternal.erase(mLanguagesInternal.begin() + position);
  // A shorter sprites list may have nothing at this position, and erasing past its end would be
  // undefined.
  if (static_cast<std::size_t>(position) < mSpritesInternal.size()) {
    mSpritesInternal.erase(mSpritesInternal.begin() + position);
  }
}

}  // namespace Quillfern::Localization
