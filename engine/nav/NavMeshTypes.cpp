#include "engine/nav/NavMeshTypes.h"

namespace engine {

float NavMeshPath::Length() const {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
  return length;
}

void NavMeshSource::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavMeshSource::AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& size) {
  const Vector3 half = size * 0.5f;
  // Each face: its outward normal n and two edges u, v with u x v = n, so that the triangles
  // (c-u-v, c+u+v, c-u+v) and (c-u-v, c+u-v, c+u+v) face outward.
  const Vector3 axes[3] = {rotation * Vector3(half.x, 0, 0), rotation * Vector3(0, half.y, 0),
                           rotation * Vector3(0, 0, half.z)};
  for (int axis = 0; axis < 3; ++axis) {
    for (const float sign : {1.0f, -1.0f}) {
      const Vector3 n = axes[axis] * sign;
      Vector3 u = axes[(axis + 1) % 3];
      Vector3 v = axes[(axis + 2) % 3];
      if (Dot(Cross(u, v), n) < 0.0f) std::swap(u, v);
      const Vector3 c = center + n;
      AddTriangle(c - u - v, c + u + v, c - u + v);
      AddTriangle(c - u - v, c + u - v, c + u + v);
    }
  }
}

}  // namespace engine
