#include "Engine/Math/Random.h"

#include <cmath>

namespace Engine {

namespace {

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The largest 24-bit value: the float draw divides by it so that 1 itself can come out.
constexpr float UnitSteps = 16777215.0f;

}  // namespace

void Random::SetSeed(std::uint64_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  state.Words = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
                 static_cast<std::uint32_t>(b >> 32)};
  if (state == RandomState{}) state.Words[0] = 1;
}

void Random::SetState(const RandomState& value) {
  if (value == RandomState{}) {
    SetSeed(0);
    return;
  }
  state = value;
}

std::uint32_t Random::NextBits() {
  auto& s = state.Words;
  const std::uint32_t result = RotateLeft(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

float Random::UnitFromBits(std::uint32_t bits) { return static_cast<float>(bits >> 8) / UnitSteps; }

float Random::RangeFromUnit(float min, float max, float unit) {
  // The ends are returned exactly: min + (max - min) * 1 can round away from max.
  if (unit <= 0) return min;
  if (unit >= 1) return max;
  const float value = min + (max - min) * unit;
  const float low = min < max ? min : max;
  const float high = min < max ? max : min;
  return value < low ? low : (value > high ? high : value);
}

float Random::Value() { return UnitFromBits(NextBits()); }

float Random::Range(float min, float max) { return RangeFromUnit(min, max, Value()); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
  // Multiply-shift with rejection of the few low products that would favour some results.
  std::uint64_t product = static_cast<std::uint64_t>(NextBits()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextBits()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

glm::vec2 Random::InsideUnitCircle() {
  // Rejection keeps the points uniform and needs no sin/cos, whose last bits vary by library.
  for (;;) {
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float z = Range(-1.0f, 1.0f);
    const float lengthSquared = x * x + y * y + z * z;
    // Points very near the centre would give a badly rounded direction.
    if (lengthSquared > 1.0f || lengthSquared < 1e-4f) continue;
    const float length = std::sqrt(lengthSquared);
    return {x / length, y / length, z / length};
  }
}

}  // namespace Engine
