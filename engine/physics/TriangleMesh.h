#pragma once

#include "engine/Math.h"

#include <memory>
#include <vector>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

// Triangles for mesh colliders and navigation baking: corner positions and three indices per
// triangle. Immutable once shared; the collision tree is built on first use and shared by
// every collider that uses the mesh.
class TriangleMesh {
 public:
  TriangleMesh(std::vector<Vector3> vertices, std::vector<int> indices);
  ~TriangleMesh();
  TriangleMesh(const TriangleMesh&) = delete;
  TriangleMesh& operator=(const TriangleMesh&) = delete;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  // False for an empty mesh or one with an index outside the vertex list.
  bool IsValid() const { return valid_; }

  // The shared collision tree (main thread); nullptr for an invalid mesh.
  btBvhTriangleMeshShape* BulletShape() const;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
  bool valid_ = false;
  mutable std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  mutable std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace engine
