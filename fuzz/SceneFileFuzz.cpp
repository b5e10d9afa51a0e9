// Feeds arbitrary bytes to the scene and template reader: as a scene file, as a template,
// and as a scene that places the fixture templates. Every outcome must be a load or a
// logged message; nothing may crash, leak or throw.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Core/CoreComponents.h"
#include "Engine/Application.h"
#include "Engine/Assets/AssetRef.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/SceneManager.h"

namespace {

enum class Mood { Calm, Angry = 5 };
constexpr auto EnumEntries(Mood) {
  return std::array{Engine::EnumEntry{"Calm", Mood::Calm}, Engine::EnumEntry{"Angry", Mood::Angry}};
}

struct Price {
  std::string id;
  std::int64_t amount = 0;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("id", &Price::id), Engine::Field("amount", &Price::amount)};
  }
};

// A configuration asset that refers to others (and may close a cycle).
class Tuning : public Engine::Asset {
 public:
  int coins = 0;
  Engine::AssetRef<Tuning> next;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("coins", &Tuning::coins), Engine::Field("next", &Tuning::next)};
  }
};

// One of every kind of field the codec knows.
class Everything : public Engine::Component {
 public:
  bool flag = false;
  std::uint8_t small = 0;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Mood mood = Mood::Calm;
  glm::vec2 size{0};
  glm::vec3 offset{0};
  glm::ivec2 cell{0};
  glm::quat turn{1, 0, 0, 0};
  Engine::Color tint;
  std::vector<Price> prices;
  std::vector<bool> switches;
  Engine::Ref<Engine::GameObject> target;
  Engine::Ref<Everything> peer;
  std::vector<Engine::Ref<Engine::Transform>> stops;
  Engine::AssetRef<Tuning> tuning;
  std::vector<Engine::AssetRef<Engine::Asset>> assets;

  static constexpr auto Fields() {
    using Engine::Field;
    return std::tuple{Field("flag", &Everything::flag),       Field("small", &Everything::small),
                      Field("count", &Everything::count),     Field("speed", &Everything::speed),
                      Field("precise", &Everything::precise), Field("label", &Everything::label),
                      Field("mood", &Everything::mood),       Field("size", &Everything::size),
                      Field("offset", &Everything::offset),   Field("cell", &Everything::cell),
                      Field("turn", &Everything::turn),       Field("tint", &Everything::tint),
                      Field("prices", &Everything::prices),   Field("switches", &Everything::switches),
                      Field("target", &Everything::target),   Field("peer", &Everything::peer),
                      Field("stops", &Everything::stops),     Field("tuning", &Everything::tuning),
                      Field("assets", &Everything::assets)};
  }

 protected:
  // Exercise the life cycle of what was built.
  void Update() override {
    if (peer) peer->count += 1;
    if (target && count > 3) Destroy(target.Get());
  }
};

class Plain : public Engine::Component {};

struct World {
  std::filesystem::path content;
  Engine::Application* app;

  World() {
    content = std::filesystem::temp_directory_path() / ("mergecamp-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content / "templates");
    std::filesystem::create_directories(content / "assets");
    Write("assets/Tuning.json", R"({"coins": 3, "next": "Other"})");
    Write("assets/Other.json", R"({"$type": "Tuning", "next": "Tuning"})");
    Write("templates/Box.json", R"({"name": "Box", "components": [{"type": "Everything", "peer": ":Everything"}],
                                    "children": [{"name": "Lid", "components": [{"type": "Plain"}]}]})");
    Write("templates/Crate.json", R"({"template": "Box", "overrides": {"Lid": {"active": false}}})");
    Engine::ApplicationSettings settings;
    settings.ContentDir = content;
    settings.DataDir = content / "data";
    // Kept for the whole run: libFuzzer never returns to tear it down.
    app = new Engine::Application(settings);
    // The shared toolkit's types too, as the game registers them ("RoundedRect").
    Core::RegisterCoreComponents(app->Components());
    app->Components().Register<Everything>("Everything");
    app->Components().Register<Plain>("Plain");
    app->Assets().Register<Tuning>("Tuning");
  }

  void Write(const std::string& relative, std::string_view text) const {
    std::ofstream(content / relative, std::ios::binary) << text;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  Engine::Application& app = *world.app;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  app.Scenes().LoadSceneFromText("Fuzz", text, "Fuzz.json");
  app.Step(0.05f);
  if (Engine::GameObject* instance = app.Scenes().InstantiateFromText(text, "FuzzTemplate.json")) {
    Engine::Object::Instantiate(*instance);
  }
  app.Step(0.05f);
  // As a template file on disk, placed from a scene.
  app.Scenes().ClearTemplateCache();
  world.Write("templates/Input.json", text);
  app.Scenes().LoadSceneFromText(
      "Placed", R"({"objects": [{"template": "Input"}, {"template": "Crate", "name": "C"}]})", "Placed.json");
  app.Step(0.05f);
  return 0;
}
