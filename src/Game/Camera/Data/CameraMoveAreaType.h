#pragma once
// CameraMoveAreaType: the kinds of camera area a location has. Other features ask the camera
// to go to an area by this kind (the battle to Battle and back to Merge, the tutorial to
// Tycoon) and the merge units watch it, so the numbers are fixed.

#include <array>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Camera::Data {

enum class CameraMoveAreaType {
  Unknown = 0,
  Battle = 1,
  Merge = 2,
  Tycoon = 3,
};

inline constexpr int CameraMoveAreaTypeCount = 4;

constexpr auto EnumEntries(CameraMoveAreaType) {
  return std::array{Engine::EnumEntry{"Unknown", CameraMoveAreaType::Unknown},
                    Engine::EnumEntry{"Battle", CameraMoveAreaType::Battle},
                    Engine::EnumEntry{"Merge", CameraMoveAreaType::Merge},
                    Engine::EnumEntry{"Tycoon", CameraMoveAreaType::Tycoon}};
}

}  // namespace Game::Camera::Data
