/*
 * Advances particle effects by ageing live particles and emitting new ones along a run's timeline.
 * Update scales the frame time and passes it to Simulate, which cuts the step at run boundaries
 * and gives each piece to EmitDuring; that works out the rate and bursts and adds particles
 * through EmitNow. Playing and emitting are separate states, so a finished run can stay playing
 * while its particles die out.
 */
#include "Engine/Effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Time/Time.h"

namespace Engine {

namespace {

// Frame times are floats summed into a double: a burst at 0.1 s must not slip a frame.
constexpr double TimeTolerance = 1e-5;
// Enough runs per advance for any sane duration; a near-zero duration cannot spin forever.
constexpr int MaximumRunsPerAdvance = 64;
// Limits only the memory reserved up front: a maxParticles of 1000000 reserves 100000, and the
// vector grows from there.
constexpr int MaximumReserve = 100000;

// Reaches descendants at every depth but not object's own components; ForEachSystem handles the
// calling system itself.
void VisitChildren(GameObject& object, const auto& visit) {
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    GameObject& child = object.GetChild(i);
    for (std::size_t c = 0; c < child.ComponentCount(); ++c) {
      if (auto* system = ComponentCast<ParticleSystem>(&child.GetComponentAt(c))) visit(*system);
    }
    VisitChildren(child, visit);
  }
}

}  // namespace

template <class Action>
void ParticleSystem::ForEachSystem(bool withChildren, Action action) {
  action(*this);
  if (withChildren) VisitChildren(GetGameObject(), action);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    if (system.playing) return;
    system.particles.reserve(static_cast<std::size_t>(std::clamp(system.maxParticles, 0, MaximumReserve)));
    system.playing = true;
    system.emitting = true;
    system.runTime = 0;
    system.rateCarry = 0;
    system.runStarted = true;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEachSystem(withChildren, [behavior](ParticleSystem& system) {
    system.playing = false;
    system.emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system.particles.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) { system.particles.clear(); });
}

void ParticleSystem::Emit(int count) {
  particles.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, MaximumReserve)));
  EmitNow(count);
}

void ParticleSystem::SetMaxParticles(int value) {
  maxParticles = std::max(0, value);
  if (particles.size() > static_cast<std::size_t>(maxParticles))
    particles.resize(static_cast<std::size_t>(maxParticles));
}

// The total grows by the full count even when the cap drops some: with 995 of 1000 alive, a count
// of 30 adds 5 particles and 30 to the total.
void ParticleSystem::EmitNow(int count) {
  if (count <= 0) return;
  totalEmitted += count;
  if (!(startLifetime > 0)) return;
  const std::size_t room = particles.size() < static_cast<std::size_t>(std::max(0, maxParticles))
                               ? static_cast<std::size_t>(maxParticles) - particles.size()
                               : 0;
  const std::size_t added = std::min(room, static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < added; ++i) particles.push_back(Particle{0, startLifetime, startColor});
}

void ParticleSystem::EmitDuring(double from, double to, bool includeFrom) {
  if (rateOverTime > 0 && to > from) {
    rateCarry += static_cast<double>(rateOverTime) * (to - from);
    // At 10 per second and 0.016 s steps the carry grows by 0.16; the seventh step reaches 1.12,
    // emits one and keeps 0.12. The small addend stops rounding from delaying a whole particle.
    const double whole = std::floor(rateCarry + 1e-6);
    rateCarry = std::max(0.0, rateCarry - whole);
    EmitNow(static_cast<int>(std::min(whole, 1e6)));
  }
  for (const ParticleBurst& burst : bursts) {
    const double at = burst.Time;
    // The start is normally excluded and the end included, so a burst at 0.1 fires in the step
    // 0.05 to 0.1 and not again in 0.1 to 0.15.
    const bool afterFrom = includeFrom ? at + TimeTolerance >= from : at > from + TimeTolerance;
    if (afterFrom && at <= to + TimeTolerance) EmitNow(burst.Count);
  }
}

void ParticleSystem::Simulate(float seconds) {
  const double delta = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
  const auto fdelta = static_cast<float>(delta);
  for (std::size_t i = 0; i < particles.size();) {
    particles[i].Age += fdelta;
    if (particles[i].Age >= particles[i].Lifetime) {
      // The last particle fills the gap, so order is not kept and i stays put to check the one
      // moved in.
      particles[i] = particles.back();
      particles.pop_back();
    } else {
      ++i;
    }
  }
  if (emitting) {
    double from = runTime;
    double to = runTime + delta;
    const double length = std::max(0.0f, duration);
    // With duration 5, runTime 4.9 and a step of 0.3, a looping system emits for 4.9 to 5, then
    // for 0 to 0.2, and ends at 0.2.
    for (int run = 0;; ++run) {
      EmitDuring(from, std::min(to, length), runStarted);
      runStarted = false;
      if (to + TimeTolerance < length) {
        runTime = to;
        break;
      }
      // A looping system that hits the run limit, or has no duration, drops the leftover time and
      // begins a new run on the next advance.
      if (!loop || run + 1 >= MaximumRunsPerAdvance || length <= 0) {
        if (loop) {
          runTime = 0;
          runStarted = true;
        } else {
          runTime = length;
          emitting = false;
        }
        break;
      }
      to = std::max(0.0, to - length);
      from = 0;
      runStarted = true;
    }
  }
  if (playing && !emitting && particles.empty()) playing = false;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Update() {
  // Qualified because the member function Time hides the class name here.
  const Engine::Time& clock = GetTime();
  Simulate((useUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime()) * simulationSpeed);
}

}  // namespace Engine
