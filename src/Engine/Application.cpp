/*
 * Builds the engine's services, wires them into the frame loop and takes them down in a fixed
 * order. The constructor subscribes routines, tweens, navigation, input and canvases to the loop's
 * events, and Step hands the frame's time to that loop, which drives them. Each thread keeps its
 * own list of living applications and a current one. The HTTP client and player prefs are created
 * on first use, while the setters swap in other backends and refuse null.
 */
#include "Engine/Application.h"

#include "Engine/IO/PlayerPrefs.h"

#include <algorithm>
#include <vector>

#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/EngineComponents.h"
#include "Engine/IO/LoggingClipboard.h"
#include "Engine/IO/LoggingUrlOpener.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Net/CurlHttpClient.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/CanvasSystem.h"

namespace Engine {

namespace {
// Both are per thread, so an application is found through Current() only on the thread that
// constructed it or called MakeCurrent. The list is in construction order and owns nothing.
thread_local Application* current = nullptr;
thread_local std::vector<Application*> alive;
}  // namespace

namespace {
// Folds the high half of the seed into the low half, so seeds differing only in their upper bits
// still differ here: 0x100000002 gives 2 ^ 1 = 3. A seed below 2^32 passes unchanged.
std::uint32_t TweenSeed(std::uint64_t seed) { return static_cast<std::uint32_t>(seed ^ (seed >> 32)); }
}  // namespace

Application::Application(ApplicationSettings applicationSettings)
    : settings(std::move(applicationSettings)),
      random(settings.Seed),
      routines(time, logger, objects),
      tweens(time, &objects, TweenSeed(settings.Seed)),
      canvases(std::make_unique<UI::CanvasSystem>(screen, changes, objects)),
      eventSystem(std::make_unique<EventSystem>(*this)),
      components(std::make_unique<ComponentRegistry>(*this)),
      loop(std::make_unique<PlayerLoop>(*this)),
      navMesh(std::make_unique<NavMesh>(*this)),
      audioBackend(std::make_unique<SilentAudioBackend>()),
      urlOpener(std::make_unique<IO::LoggingUrlOpener>(logger)),
      clipboard(std::make_unique<IO::LoggingClipboard>(logger)),
      assets(std::make_unique<AssetRegistry>(*this)),
      scenes(std::make_unique<SceneManager>(*this)),
      services(std::make_unique<ServiceStore>(*this)) {
  RegisterEngineComponents(*components);
  // Routines and timers run at their places in the frame. A routine stops with its owner's
  // object deactivated or marked for destruction, as the owner's updates do.
  loop->OnFixedUpdate.Add(&routines, &RoutineRunner::TickFixed);
  loop->OnAfterUpdate.Add(&routines, &RoutineRunner::Tick);
  loop->OnEndOfFrame.Add(&routines, &RoutineRunner::TickEndOfFrame);
  loop->OnAfterUpdate.Add(&tweens, &TweenManager::Update);
  // Agents move after every component's FixedUpdate of the step.
  loop->OnFixedUpdate.Add(navMesh.get(), &NavMesh::FixedStep);
  // Input first, then the canvases, so the event system picks what lies under this frame's
  // pointer with this frame's layout. The second layout pass readies the canvases for drawing.
  loop->OnBeginFrame.Add(&input, &InputState::BeginFrame);
  loop->OnBeginFrame.Add(canvases.get(), &UI::CanvasSystem::UpdateCanvases);
  loop->OnBeginFrame.Add(eventSystem.get(), &EventSystem::Process);
  loop->OnEndOfFrame.Add(canvases.get(), &UI::CanvasSystem::UpdateCanvases);
  // Destruction is tested first, so a destroyed component is not asked for its game object. An
  // owner that is neither a component nor a game object counts as active.
  routines.SetOwnerActivePredicate([](const Object& owner) {
    if (const auto* component = dynamic_cast<const Component*>(&owner)) {
      return !component->IsDestroyed() && component->GetGameObject().ActiveInHierarchy();
    }
    if (const auto* gameObject = dynamic_cast<const GameObject*>(&owner)) {
      return !gameObject->IsDestroyed() && gameObject->ActiveInHierarchy();
    }
    return true;
  });
  alive.push_back(this);
  current = this;
}

Application::~Application() {
  // Objects get OnDisable/OnDestroy while the loop, registry, time and log still exist.
  scenes->UnloadAll();
  scenes.reset();
  // Services outlive the scenes, so objects being destroyed above can still reach them.
  services.reset();
  // Freed while the registry can still answer what they are.
  assets->UnloadAll();
  assets.reset();
  // The loop holds raw pointers to the subscribers, so it goes while they still exist.
  loop.reset();
  components.reset();
  std::erase(alive, this);
  // With A, B and C created in turn, destroying C while it is current makes B current; destroying
  // A leaves C current.
  if (current == this) current = alive.empty() ? nullptr : alive.back();
}

Application* Application::Current() { return current; }

void Application::MakeCurrent() { current = this; }

std::string Application::Version() { return MERGECAMP_VERSION; }

PlayerPrefs& Application::GetPlayerPrefs() {
  if (playerPrefs == nullptr) {
    // Without a data directory the path stays empty. The directory is read only on the first call.
    std::filesystem::path file;
    if (!settings.DataDir.empty()) file = settings.DataDir / PlayerPrefs::FileName;
    playerPrefs = std::make_unique<PlayerPrefs>(std::move(file), &logger);
  }
  return *playerPrefs;
}

// Only sets a flag; the running frame continues.
void Application::Quit() { quitRequested = true; }

void Application::Step(float realDelta) { loop->Step(realDelta); }

HttpClient& Application::Http() {
  if (http == nullptr) {
    // A client set beforehand prevents this creation, and the headless address policy then does
    // not apply.
    http = std::make_unique<CurlHttpClient>(settings.Headless ? AddressPolicy::LoopbackOnly : AddressPolicy::Any);
  }
  return *http;
}

void Application::SetHttpClient(std::unique_ptr<HttpClient> client) {
  if (client == nullptr) {
    logger.LogError("SetHttpClient: a null client is refused; the current one stays");
    return;
  }
  // Destroys the previous client, so references obtained from Http() earlier become invalid.
  http = std::move(client);
}

void Application::PollHttp() {
  // Polling never creates a client.
  if (http != nullptr) http->Poll();
}

void Application::SetUrlOpener(std::unique_ptr<IO::UrlOpener> opener) {
  if (opener == nullptr) {
    logger.LogError("SetUrlOpener: a null opener is refused; the current one stays");
    return;
  }
  urlOpener = std::move(opener);
}

void Application::SetClipboard(std::unique_ptr<IO::Clipboard> value) {
  if (value == nullptr) {
    logger.LogError("SetClipboard: a null clipboard is refused; the current one stays");
    return;
  }
  clipboard = std::move(value);
}

void Application::SetAudioBackend(std::unique_ptr<IAudioBackend> backend) {
  if (backend == nullptr) {
    logger.LogError("SetAudioBackend: a null backend is refused; the current one stays");
    return;
  }
  audioBackend = std::move(backend);
  // Counts accepted replacements, so a changed number tells that the backend was swapped; a
  // refused null leaves it alone.
  ++audioBackendGeneration;
}

}  // namespace Engine
