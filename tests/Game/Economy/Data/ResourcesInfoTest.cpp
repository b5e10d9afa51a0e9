/*
 * Checks that the resource catalogue finds ids in any letter case and keeps an unknown id apart
 * from one listed without an icon.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Application.h"
#include "Game/Economy/Data/ResourcesInfo.h"

namespace ResourcesInfoTests {

using Game::Economy::Data::ResourceInfo;
using Game::Economy::Data::ResourcesInfo;

TEST(ResourcesCatalogue, LooksIdsUpIgnoringCaseAndTellsAMissingIcon) {
  Engine::Application app{Engine::ApplicationSettings{}};
  ResourcesInfo info;
  // Of two entries with one id the first wins, so coin keeps its own icon and not "other".
  info.SetResources({{"coin", "coin"}, {"Wood", ""}, {"coin", "other"}});

  const ResourceInfo* entry = nullptr;
  ASSERT_TRUE(info.TryGetResourceInfo("COIN", entry));
  EXPECT_EQ(entry->icon, "coin");
  EXPECT_FALSE(info.TryGetResourceInfo("gem", entry));
  // A miss clears the pointer left by the earlier hit.
  EXPECT_EQ(entry, nullptr);

  std::string icon = "stale";
  EXPECT_TRUE(info.TryGetIcon("Coin", icon));
  EXPECT_EQ(icon, "coin");
  // Listed without an icon: found, but no icon to show.
  EXPECT_FALSE(info.TryGetIcon("wood", icon));
  EXPECT_TRUE(info.TryGetResourceInfo("wood", entry));
  EXPECT_FALSE(info.TryGetIcon("gem", icon));
  EXPECT_EQ(icon, "");
}

}  // namespace ResourcesInfoTests
