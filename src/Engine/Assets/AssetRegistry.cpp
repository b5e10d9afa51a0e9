/*
 * Turns JSON files under the content folder into live assets and remembers them by path. A load
 * checks the path, answers from the cache while the asset is alive, and otherwise reads the file,
 * picks a type, builds the object, caches it and only then fills its fields. Filling can load
 * further assets through the same registry, so loads nest and share the cache, the serial counter
 * and the depth count. Failures to find, parse or type a file come back in the result, while
 * problems with single fields are logged and the asset is kept.
 */
#include "Engine/Assets/AssetRegistry.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneReader.h"

namespace Engine {

namespace {

// Kept per thread, so a registry reading on one thread does not redirect assets being constructed
// on another.
Application*& Reading() {
  thread_local Application* app = nullptr;
  return app;
}

class ReadingScope {
 public:
  // Remembers the former value instead of resetting to null, so when a constructor triggers a
  // nested read, the outer application is back in place afterwards.
  explicit ReadingScope(Application& app) : outer(Reading()) { Reading() = &app; }
  ~ReadingScope() { Reading() = outer; }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;

 private:
  Application* outer;
};

std::string_view LastPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The file's bytes; false with result's Error (and Missing) set when it cannot be used.
bool ReadFile(const std::filesystem::path& location, const std::string& file, std::uintmax_t limit, std::string& text,
              AssetRegistry::LoadResult& result) {
  std::error_code code;
  const auto status = std::filesystem::status(location, code);
  // Tested before code, which may be set as well when the file does not exist.
  if (status.type() == std::filesystem::file_type::not_found) {
    result.Error = file + ": cannot read the file: it does not exist";
    result.Missing = true;
    return false;
  }
  if (code || !std::filesystem::is_regular_file(status)) {
    result.Error = file + ": cannot read the file: " + (code ? code.message() : "it is not a regular file");
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(location, code);
  // Checked before any bytes are read; a file of exactly the limit still passes.
  if (code || size > limit) {
    result.Error = file + ": cannot read the file: " +
                   (code ? code.message() : "it is larger than " + std::to_string(limit) + " bytes");
    return false;
  }
  std::ifstream in(location, std::ios::binary);
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    result.Error = file + ": cannot read the file: it cannot be opened";
    return false;
  }
  return true;
}

}  // namespace

AssetRegistry::AssetRegistry(Application& application) : app(application) {}

AssetRegistry::~AssetRegistry() { UnloadAll(); }

// Newest read first, as the service store frees its services; taken out of the cache first, so
// an asset's destructor never sees a half-emptied registry.
void AssetRegistry::UnloadAll() {
  std::vector<std::pair<std::uint64_t, std::unique_ptr<Asset>>> owned;
  for (auto& [path, entry] : cache) {
    if (entry.Owned != nullptr) owned.emplace_back(entry.Serial, std::move(entry.Owned));
  }
  // Ascending, because the loop below frees from the back: serials 1, 2, 3 go as 3, 2, 1.
  std::sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  while (!owned.empty()) owned.pop_back();
}

Application* AssetRegistry::ReadingFor() { return Reading(); }

bool AssetRegistry::Add(Type type) {
  const auto named = byName.find(type.Name);
  const auto indexed = byIndex.find(type.Index);
  // Both lookups must reach the same entry; a known name paired with a different type falls
  // through to the errors below.
  if (named != byName.end() && indexed != byIndex.end() && named->second == indexed->second) return true;
  if (type.Name.empty() || type.Name.front() == '$') {
    app.GetLogger().LogError("Cannot register an asset type as \"" + type.Name + "\": not a usable name");
    return false;
  }
  if (named != byName.end()) {
    app.GetLogger().LogError("Cannot register " + std::string(DemangledName(type.Index)) + " as asset type \"" +
                             type.Name + "\": the name belongs to " + std::string(DemangledName(named->second->Index)));
    return false;
  }
  if (indexed != byIndex.end()) {
    app.GetLogger().LogError("Cannot register " + std::string(DemangledName(type.Index)) + " as asset type \"" +
                             type.Name + "\": it is registered as \"" + indexed->second->Name + "\"");
    return false;
  }
  // Each type has its own heap allocation, so the pointers held by both maps and handed out by
  // Find stay valid while the vector grows.
  types.push_back(std::make_unique<Type>(std::move(type)));
  const Type* added = types.back().get();
  byName.emplace(added->Name, added);
  byIndex.emplace(added->Index, added);
  return true;
}

const AssetRegistry::Type* AssetRegistry::Find(std::string_view name) const {
  const auto found = byName.find(name);
  return found != byName.end() ? found->second : nullptr;
}

const AssetRegistry::Type* AssetRegistry::Find(std::type_index type) const {
  const auto found = byIndex.find(type);
  return found != byIndex.end() ? found->second : nullptr;
}

std::string AssetRegistry::FileOf(std::string_view path) const {
  return (app.ContentPath() / "assets" / (std::string(path) + ".json")).string();
}

Asset* AssetRegistry::Loaded(std::string_view path) const {
  const auto found = cache.find(path);
  // An entry outlives its asset: once the asset is gone this yields null, and Load reads the file
  // again into the same entry.
  return found != cache.end() ? found->second.Value.Get() : nullptr;
}

std::vector<Asset*> AssetRegistry::LoadedAssets() const {
  std::vector<std::pair<std::uint64_t, Asset*>> alive;
  // The cache is ordered by path, so serials are needed to restore reading order. An asset comes
  // before those its fields pull in, since its serial is assigned first.
  for (const auto& [path, entry] : cache) {
    if (Asset* asset = entry.Value.Get()) alive.emplace_back(entry.Serial, asset);
  }
  std::sort(alive.begin(), alive.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Asset*> assets;
  assets.reserve(alive.size());
  for (const auto& [serial, asset] : alive) assets.push_back(asset);
  return assets;
}

std::unique_ptr<Asset> AssetRegistry::Release(const Asset& asset) {
  const auto found = cache.find(asset.GetPath());
  // Compares addresses, so a different asset carrying the same path is refused, and so is a second
  // release, when Owned is already null. The entry keeps its Value, which lets Loaded still find
  // the asset.
  if (found == cache.end() || found->second.Owned.get() != &asset) return nullptr;
  return std::move(found->second.Owned);
}

AssetRegistry::LoadResult AssetRegistry::Load(std::string_view path, const Type* implied) {
  LoadResult result;
  if (!SceneManager::IsValidContentName(path)) {
    result.Error = "\"" + std::string(path) + "\" is not a valid asset path";
    result.Missing = true;
    return result;
  }
  result.File = FileOf(path);
  if (Asset* cached = Loaded(path)) {
    result.Value = cached;
    return result;
  }
  const std::string& file = result.File;
  // The depth is 0 for an outermost load and grows by one per file being filled, so 32 can be open
  // at once and a 33rd is refused. Cached assets have already returned above, at whatever depth.
  if (depth >= MaxDepth) {
    result.Error = file + ": not read: assets refer to each other deeper than " + std::to_string(MaxDepth) + " levels";
    return result;
  }

  std::string text;
  if (!ReadFile(app.ContentPath() / "assets" / (std::string(path) + ".json"), file, MaxFileSize, text, result)) {
    return result;
  }
  Json document;
  if (!SceneReader::Parse(text, file, document, result.Error)) return result;
  if (!document.is_object()) {
    result.Error = file + ": expected an object of the asset's fields";
    return result;
  }

  const Type* type = implied;
  // A type named in the file wins over the implied one, and an unknown name is an error, not a
  // reason to fall back.
  if (const auto named = document.find("$type"); named != document.end()) {
    if (!named->is_string()) {
      result.Error = file + ": $type: expected the name of a registered asset type";
      return result;
    }
    type = Find(named->get_ref<const std::string&>());
    if (type == nullptr) {
      result.Error = file + ": $type: unknown asset type \"" + named->get<std::string>() + "\"";
      return result;
    }
  } else if (type == nullptr) {
    result.Error = file + ": no \"$type\" names the asset's type";
    return result;
  }

  std::unique_ptr<Asset> made;
  {
    // Covers construction alone, where the default Asset constructor asks ReadingFor which
    // application it belongs to.
    const ReadingScope scope(app);
    made = type->Create();
  }
  Asset* asset = made.get();
  // Release looks the asset up by this path, so it must equal the cache key.
  asset->assetPath = std::string(path);
  asset->SetName(std::string(LastPart(path)));
  // Cached before its fields are read, so a reference back to it finds it.
  Cached& entry = cache[std::string(path)];
  // If A refers to B and B back to A, the inner load of A returns this asset with its fields only
  // partly filled.
  entry.Value = asset;
  entry.Owned = std::move(made);
  entry.Serial = ++reads;

  JsonReadContext context;
  context.Assets = this;
  // Lowers the depth on every exit, exceptions included. It lives until Load returns, so assets
  // loaded from OnLoaded count as nested too.
  struct Nesting {
    int& level;
    explicit Nesting(int& value) : level(++value) {}
    ~Nesting() { --level; }
  } nesting(depth);
  type->Read(*asset, document, context);
  Report(file, context.Problems());
  try {
    asset->OnLoaded();
  } catch (const std::exception& exception) {
    app.GetLogger().LogError(file + ": " + exception.what());
  }
  result.Value = asset;
  return result;
}

std::vector<AssetRegistry::LoadResult> AssetRegistry::LoadAll(std::string_view folder, const Type* implied) {
  std::vector<LoadResult> results;
  if (!SceneManager::IsValidContentName(folder)) return results;
  const std::filesystem::path root = app.ContentPath() / "assets";
  std::error_code code;
  std::vector<std::string> paths;
  std::filesystem::recursive_directory_iterator walk(root / std::string(folder), code);
  // An error ends the walk without a message; the files found up to then are still loaded.
  for (const std::filesystem::recursive_directory_iterator end; !code && walk != end; walk.increment(code)) {
    const std::filesystem::directory_entry& entry = *walk;
    std::error_code ignored;
    if (!entry.is_regular_file(ignored) || entry.path().extension() != ".json") continue;
    // Turns assets/Tables/Buildings.json into "Tables/Buildings", with forward slashes on every
    // platform so that it matches the cache keys.
    std::filesystem::path relative = entry.path().lexically_relative(root);
    relative.replace_extension();
    paths.push_back(relative.generic_string());
  }
  // Directory order is unspecified; sorting makes the order of loads, and with it the serials,
  // repeatable.
  std::sort(paths.begin(), paths.end());
  results.reserve(paths.size());
  for (const std::string& path : paths) results.push_back(Load(path, implied));
  return results;
}

void AssetRegistry::Report(const std::string& file, const std::vector<JsonProblem>& problems) {
  for (const JsonProblem& problem : problems) {
    std::string text = file + ": ";
    if (!problem.Location.empty()) text += problem.Location + ": ";
    app.GetLogger().LogWarning(text + problem.Message);
  }
}

}  // namespace Engine
