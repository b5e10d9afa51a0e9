#pragma once
// Where the game keeps its save files, as an application service. Unset (no Files): the real
// disk under the data folder. The simulator sets Files to a MemoryFileSystem and Folder to a
// name within it, so a simulated run saves through the player's code without touching disk.

#include <filesystem>
#include <memory>

#include "Engine/IO/FileSystem.h"

namespace Engine {

struct SaveFiles {
  std::shared_ptr<FileSystem> Files;
  std::filesystem::path Folder;
};

}  // namespace Engine
