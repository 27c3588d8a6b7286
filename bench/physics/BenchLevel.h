#pragma once

// The benchmark level: rolling ground of 20,000 triangles over 200 x 200 m.

#include "engine/Math.h"

#include <cmath>
#include <random>
#include <vector>

namespace bench {

constexpr int kGridCells = 100;  // per side: 100 x 100 quads, two triangles each
constexpr float kGridSize = 200.0f;

inline float GroundHeight(float x, float z) { return 0.6f * std::sin(x * 0.15f) * std::cos(z * 0.11f); }

struct Ground {
  std::vector<engine::Vector3> vertices;
  std::vector<int> indices;
};

inline Ground MakeGround() {
  Ground g;
  const float step = kGridSize / kGridCells;
  const float origin = -kGridSize * 0.5f;
  for (int j = 0; j <= kGridCells; ++j)
    for (int i = 0; i <= kGridCells; ++i) {
      const float x = origin + i * step;
      const float z = origin + j * step;
      g.vertices.emplace_back(x, GroundHeight(x, z), z);
    }
  const int row = kGridCells + 1;
  for (int j = 0; j < kGridCells; ++j)
    for (int i = 0; i < kGridCells; ++i) {
      // Corners clockwise seen from above, so the faces look up.
      const int a = j * row + i, b = a + 1, c = a + row, d = c + 1;
      g.indices.insert(g.indices.end(), {a, c, d, a, d, b});
    }
  return g;
}

// Feet positions of the standing capsules, spread over the middle of the ground.
inline std::vector<engine::Vector3> CapsuleFeet(int count, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> spread(-60.0f, 60.0f);
  std::vector<engine::Vector3> feet;
  for (int i = 0; i < count; ++i) {
    const float x = spread(random), z = spread(random);
    feet.emplace_back(x, GroundHeight(x, z) + 0.02f, z);
  }
  return feet;
}

}  // namespace bench
