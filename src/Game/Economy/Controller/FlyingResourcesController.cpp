#include "Game/Economy/Controller/FlyingResourcesController.h"

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Log/Logger.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Tween/TransformTweens.h"
#include "Game/Economy/Data/ResourcesInfo.h"
#include "Game/Economy/UI/ResourceUI.h"

namespace Game::Economy::Controller {

namespace FlyingResources {
constexpr const char* Coin = "coin";
}

void FlyingResourcesController::Construct(Engine::DI::Resolver& resolver) {
  resourcesInfo = resolver.TryResolve<Data::ResourcesInfo>();
  camera = resolver.TryResolve<Engine::Camera>();
}

UI::ResourceUI* FlyingResourcesController::Show(const std::string& resource, double amount,
                                                const Engine::Transform& worldTransform) {
  Engine::Transform* parent = resourcesParent.Get();
  if (resourcesInfo == nullptr || camera == nullptr || parent == nullptr || resourcesInfo->ResourceUI().empty()) {
    GetApplication().GetLogger().LogError("FlyingResourcesController: no label template, camera or parent", this);
    return nullptr;
  }
  const glm::vec3 start = camera->WorldToScreenPoint(worldTransform.Position());
  Engine::Transform* panel = coinsPanel.Get();
  const glm::vec3 end = resource == FlyingResources::Coin && panel != nullptr ? panel->Position() : start + deltaUp;
  UI::ResourceUI* label = TakeLabel(*parent);
  if (label == nullptr) return nullptr;
  label->Init(resource, amount);
  Fly(*label, start, end, coinTime);
  return label;
}

// A label whose flight ended if one is kept, else a new one from the template: every delivery
// flies one, and making it from its template costs dozens of allocations.
UI::ResourceUI* FlyingResourcesController::TakeLabel(Engine::Transform& parent) {
  while (!idleLabels.empty()) {
    UI::ResourceUI* kept = idleLabels.back().Get();
    idleLabels.pop_back();
    if (kept == nullptr) continue;
    Engine::GameObject& object = kept->GetGameObject();
    // Drawn over the labels still flying, as a new one would be.
    object.GetTransform().SetAsLastSibling();
    object.SetActive(true);
    return kept;
  }
  Engine::GameObject* made = Instantiate(resourcesInfo->ResourceUI(), &parent);
  UI::ResourceUI* label = made != nullptr ? made->GetComponent<UI::ResourceUI>() : nullptr;
  if (label == nullptr) {
    if (made != nullptr) Destroy(made);
    GetApplication().GetLogger().LogError("FlyingResourcesController: the label template has no ResourceUI", this);
  }
  return label;
}

void FlyingResourcesController::Fly(UI::ResourceUI& resourceUI, glm::vec3 startPos, glm::vec3 endPos, float time) {
  Engine::Transform& transform = resourceUI.GetTransform();
  GetApplication().Tweens().Kill(&transform);
  Flight* flight = FindFlight(resourceUI);
  if (flight == nullptr) flight = &flights.emplace_back();
  *flight = Flight{&resourceUI, endPos, time};
  transform.SetLocalScale(glm::vec3(0));
  transform.SetPosition(startPos);
  Engine::TweenScale(transform, 1.0f, time * 0.75f);
  // The callbacks hold two plain pointers, small enough to live inside the tween without an
  // allocation. The tweens are linked to the label, so they die with it; the controller kills
  // the ones still running when it goes (OnDestroy).
  UI::ResourceUI* label = &resourceUI;
  Engine::TweenMove(transform, startPos + deltaUp, time)
      .SetEase(Engine::Ease::InOutQuad)
      .OnComplete([this, label] { FlyOn(*label); });
}

void FlyingResourcesController::FlyOn(UI::ResourceUI& resourceUI) {
  const Flight* flight = FindFlight(resourceUI);
  if (flight == nullptr) return;
  UI::ResourceUI* label = &resourceUI;
  Engine::Transform& moved = resourceUI.GetTransform();
  const auto arrive = [this, label] { Arrive(*label); };
  if (resourceUI.Resource() == FlyingResources::Coin) {
    Engine::TweenMove(moved, flight->End, flight->Time).SetDelay(CoinWait).SetEase(Engine::Ease::InBack).OnComplete(arrive);
  } else {
    Engine::TweenScale(moved, 0.0f, flight->Time * 0.5f).SetEase(Engine::Ease::InBack).OnComplete(arrive);
  }
}

FlyingResourcesController::Flight* FlyingResourcesController::FindFlight(const UI::ResourceUI& resourceUI) {
  for (Flight& flight : flights) {
    if (flight.Label.Get() == &resourceUI) return &flight;
  }
  return nullptr;
}

void FlyingResourcesController::Arrive(UI::ResourceUI& resourceUI) {
  if (resourceUI.Resource() == FlyingResources::Coin) {
    if (Engine::Transform* panel = coinsPanel.Get()) {
      GetApplication().Tweens().Kill(panel);
      panel->SetLocalScale(glm::vec3(PulseScale));
      Engine::TweenScale(*panel, 1.0f, PulseDuration);
    }
  }
  std::erase_if(flights, [&resourceUI](const Flight& flight) {
    return flight.Label.Get() == &resourceUI || !flight.Label;
  });
  resourceUI.GetGameObject().SetActive(false);
  idleLabels.emplace_back(&resourceUI);
}

void FlyingResourcesController::OnDestroy() {
  // Labels still in the air would call back into this controller: they go with it.
  for (const Flight& flight : flights) {
    if (UI::ResourceUI* label = flight.Label.Get()) {
      GetApplication().Tweens().Kill(&label->GetTransform());
      Destroy(&label->GetGameObject());
    }
  }
  flights.clear();
  for (const Engine::Ref<UI::ResourceUI>& entry : idleLabels) {
    if (UI::ResourceUI* label = entry.Get()) Destroy(&label->GetGameObject());
  }
  idleLabels.clear();
}

}  // namespace Game::Economy::Controller
