#pragma once
// Where the game reads its shipped tables, as an application service. Unset or empty: the
// content folder's tables/. The simulator points it at a second set of tables to compare.

#include <filesystem>

namespace Engine {

struct TablesFolder {
  std::filesystem::path Folder;
};

}  // namespace Engine
