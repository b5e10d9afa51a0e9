#include "Quillfern/Helpers/Singletons/SingletonAsset.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneReader.h"

namespace Quillfern::Helpers::Singletons::Detail {

namespace {

Engine::Application*& ConstructingApplication() {
  thread_local Engine::Application* app = nullptr;
  return app;
}

// Configuration assets are small; a bigger file is not one.
constexpr std::uintmax_t MaxAssetFileSize = 16u * 1024u * 1024u;

}  // namespace

Engine::Application& AssetApplication() {
  if (Engine::Application* app = ConstructingApplication()) return *app;
  return Utils::CurrentApplication("SingletonAsset");
}

AssetConstructionScope::AssetConstructionScope(Engine::Application& app) : outer(ConstructingApplication()) {
  ConstructingApplication() = &app;
}

AssetConstructionScope::~AssetConstructionScope() { ConstructingApplication() = outer; }

bool ReadAssetDocument(Engine::Application& app, const std::string& path, Engine::Json& document, std::string& file) {
  if (!Engine::SceneManager::IsValidContentName(path)) return false;
  const std::filesystem::path location = app.ContentPath() / "assets" / (path + ".json");
  file = location.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(location, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(location, error);
  if (error || size > MaxAssetFileSize) {
    app.GetLogger().LogWarning(file + ": cannot read the file: " +
                               (error ? error.message() : "it is larger than " + std::to_string(MaxAssetFileSize) +
                                                              " bytes"));
    return false;
  }
  std::ifstream in(location, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    app.GetLogger().LogWarning(file + ": cannot read the file");
    return false;
  }
  std::string parseError;
  if (!Engine::SceneReader::Parse(text, file, document, parseError)) {
    app.GetLogger().LogWarning(parseError);
    return false;
  }
  if (!document.is_object()) {
    app.GetLogger().LogWarning(file + ": expected an object of the asset's fields");
    return false;
  }
  return true;
}

void ReportAssetProblems(Engine::Application& app, const std::string& file,
                         const std::vector<Engine::JsonProblem>& problems) {
  for (const Engine::JsonProblem& problem : problems) {
    std::string text = file + ": ";
    if (!problem.Location.empty()) text += problem.Location + ": ";
    app.GetLogger().LogWarning(text + problem.Message);
  }
}

}  // namespace Quillfern::Helpers::Singletons::Detail
