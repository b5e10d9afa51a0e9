#pragma once
// A particle effect reduced to what the game and its tests observe: when it plays, how many
// particles are alive, how old they are and their start colour. Nothing here draws; the
// front end shows the live particles as small markers around the object.
//
// A run lasts `duration` seconds: particles are emitted at `rateOverTime` per second and in
// `bursts`, each lives `startLifetime` seconds. A looping system starts the next run at once;
// a non-looping one stops emitting at the end of its run and stops playing when its last
// particle has died. It advances in Update with the frame's scaled time (unscaled with
// useUnscaledTime) × simulationSpeed. Nothing is random, so runs repeat exactly.
//
// Play / Stop / Clear act on the systems of the children as well unless told otherwise.
// With playOnAwake the system plays whenever it is enabled; disabling it stops and clears it.

#include <span>
#include <tuple>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

struct ParticleBurst {
  float Time = 0;  // seconds into the run
  int Count = 30;

  static constexpr auto Fields() {
    return std::tuple{Field("time", &ParticleBurst::Time), Field("count", &ParticleBurst::Count)};
  }
};

struct Particle {
  float Age = 0;
  float Lifetime = 0;
  Color StartColor;
};

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
 public:
  static constexpr auto Fields() {
    return std::tuple{Field("duration", &ParticleSystem::duration),
                      Field("loop", &ParticleSystem::loop),
                      Field("playOnAwake", &ParticleSystem::playOnAwake),
                      Field("startColor", &ParticleSystem::startColor),
                      Field("startLifetime", &ParticleSystem::startLifetime),
                      Field("rateOverTime", &ParticleSystem::rateOverTime),
                      Field("bursts", &ParticleSystem::bursts),
                      Field("maxParticles", &ParticleSystem::maxParticles),
                      Field("simulationSpeed", &ParticleSystem::simulationSpeed),
                      Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)};
  }

  // Starts a run (nothing when already playing).
  void Play(bool withChildren = true);
  // Ends emission; the living particles run out unless the behaviour clears them.
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Removes every living particle.
  void Clear(bool withChildren = true);
  // Emits count particles now, playing or not (up to maxParticles).
  void Emit(int count);

  // Between Play and Stop; a finished non-looping run stays playing until its particles die.
  bool IsPlaying() const { return playing; }
  bool IsEmitting() const { return emitting; }
  bool IsStopped() const { return !playing; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing || !particles.empty(); }

  int ParticleCount() const { return static_cast<int>(particles.size()); }
  std::span<const Particle> Particles() const { return particles; }
  // Seconds into the current run.
  float Time() const { return static_cast<float>(runTime); }
  // Particles emitted since the component was created.
  long long TotalEmitted() const { return totalEmitted; }

  float Duration() const { return duration; }
  void SetDuration(float seconds) { duration = seconds; }
  bool Loop() const { return loop; }
  void SetLoop(bool value) { loop = value; }
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }
  const Color& StartColor() const { return startColor; }
  // Applies to particles emitted from now on.
  void SetStartColor(const Color& value) { startColor = value; }
  float StartLifetime() const { return startLifetime; }
  void SetStartLifetime(float seconds) { startLifetime = seconds; }
  float RateOverTime() const { return rateOverTime; }
  void SetRateOverTime(float perSecond) { rateOverTime = perSecond; }
  std::span<const ParticleBurst> Bursts() const { return bursts; }
  void SetBursts(std::vector<ParticleBurst> value) { bursts = std::move(value); }
  int MaxParticles() const { return maxParticles; }
  void SetMaxParticles(int value);
  float SimulationSpeed() const { return simulationSpeed; }
  void SetSimulationSpeed(float value) { simulationSpeed = value; }
  bool UseUnscaledTime() const { return useUnscaledTime; }
  void SetUseUnscaledTime(bool value) { useUnscaledTime = value; }

  // Advances by seconds (as Update does with the frame time).
  void Simulate(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class Action>
  void ForEachSystem(bool withChildren, Action action);
  void EmitNow(int count);
  void EmitDuring(double from, double to, bool includeFrom);

  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  Color startColor;
  float startLifetime = 5;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;

  std::vector<Particle> particles;
  double runTime = 0;
  double rateCarry = 0;  // fraction of a particle owed by the rate
  long long totalEmitted = 0;
  bool playing = false;
  bool emitting = false;
  bool runStarted = false;  // the next advance includes time 0 of the run (bursts at 0)
};

}  // namespace Engine
