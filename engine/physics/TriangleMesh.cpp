/*
 * Checks a triangle list once, on construction, and builds its Bullet collision tree the first
 * time BulletShape is called. Later calls return the same tree, which this object owns.
 */
#include "engine/physics/TriangleMesh.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace engine {

TriangleMesh::TriangleMesh(std::vector<Vector3> vertices, std::vector<int> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
  // Seven indices, for example, fail here because the last triangle would be incomplete.
  valid_ = !indices_.empty() && indices_.size() % 3 == 0;
  for (const int i : indices_)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size()) valid_ = false;
}

// Defined here because the header only forward-declares the Bullet types that the unique_ptrs must
// delete.
TriangleMesh::~TriangleMesh() = default;

btBvhTriangleMeshShape* TriangleMesh::BulletShape() const {
  if (!valid_) return nullptr;
  if (!shape_) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    btIndexedMesh part;
    part.m_numTriangles = triangleCount();
    // Bullet keeps these pointers and copies nothing, so both vectors must stay unchanged while
    // the shape exists. The shape in turn refers to arrays_, which is declared first and so
    // destroyed last.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    arrays_ = std::make_unique<btTriangleIndexVertexArray>();
    arrays_->addIndexedMesh(part, PHY_INTEGER);
    shape_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
  }
  return shape_.get();
}

}  // namespace engine
