#pragma once
// The application's random numbers. A seeded run must draw the same numbers on every build and
// standard library, so the generator (xoshiro128**, seeded through splitmix64) and every
// mapping from raw bits to a range are our own; std distributions are never used.
//
// Ranges follow what game code expects:
// - Value() and Range(float, float) include both ends.
// - Range(int, int) includes min and excludes max; it returns min when max <= min.

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// The whole generator state; save it to replay the same draws later.
struct RandomState {
  std::array<std::uint32_t, 4> Words{};
  friend bool operator==(const RandomState&, const RandomState&) = default;
};

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { SetSeed(seed); }

  void SetSeed(std::uint64_t seed);
  RandomState State() const { return state; }
  // An all-zero state would only ever produce zeros; it is replaced by the state of seed 0.
  void SetState(const RandomState& value);

  // 32 uniform bits: the raw generator output.
  std::uint32_t NextBits();

  // Uniform in [0, 1], both ends included (24 bits of resolution).
  float Value();
  // Uniform between min and max, both ends included. With min > max the draw lies in
  // [max, min] (the formula min + (max - min) * Value() works either way round).
  float Range(float min, float max);
  // Uniform integer in [min, max); min when max <= min. Unbiased for every span.
  int Range(int min, int max);

  // Uniform point inside (or on) the unit circle.
  glm::vec2 InsideUnitCircle();
  // Uniform direction: a point on the unit sphere.
  glm::vec3 OnUnitSphere();

  // The bits-to-value mappings, exposed so the exact ends can be checked.
  static float UnitFromBits(std::uint32_t bits);
  static float RangeFromUnit(float min, float max, float unit);

 private:
  RandomState state;
};

}  // namespace Engine
