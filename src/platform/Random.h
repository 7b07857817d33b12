#pragma once
#include <deque>
#include <random>

namespace wr::platform {

// Uniform random integers from the half-open range [minInclusive, maxExclusive).
class Random {
public:
  virtual ~Random() = default;
  virtual int Range(int minInclusive, int maxExclusive) = 0;
};

class SystemRandom final : public Random {
public:
  SystemRandom();
  int Range(int minInclusive, int maxExclusive) override;

private:
  std::mt19937 engine_;
};

// Test double: returns scripted values (clamped into the range), then the range's minimum.
class ScriptedRandom final : public Random {
public:
  void Push(int value) { values_.push_back(value); }
  int Range(int minInclusive, int maxExclusive) override;

private:
  std::deque<int> values_;
};

}  // namespace wr::platform
