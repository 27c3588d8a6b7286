/*
 * Passes static queries to the navigation mesh of the current world. Where there is no world or no
 * mesh, calls still return a defined answer, so callers need no check of their own. Output objects
 * for paths and hits are reset first, which keeps results of an earlier query from showing
 * through.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavWorld.h"

namespace engine {

namespace {

// The pointer does not own the mesh, so use it within one call and do not store it.
NavMeshData* CurrentMesh() {
  NavWorld* world = NavWorld::Current();
  return world ? world->mesh().get() : nullptr;
}

}  // namespace

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
  path.ClearCorners();
  NavMeshData* mesh = CurrentMesh();
  return mesh && mesh->CalculatePath(source, target, areaMask, path);
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  NavMeshData* mesh = CurrentMesh();
  return mesh && mesh->SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  NavMeshData* mesh = CurrentMesh();
  // Without a mesh the ray counts as blocked at its start, so a caller that reads false as a free
  // way does not walk on.
  if (!mesh) {
    hit.position = source;
    hit.hit = true;
    return true;
  }
  return mesh->Raycast(source, target, hit, areaMask);
}

bool NavMesh::GroundHeight(const Vector3& position, float below, float above, float& height, int areaMask) {
  NavMeshData* mesh = CurrentMesh();
  return mesh && mesh->GroundHeight(position, below, above, height, areaMask);
}

bool NavMesh::Bake() {
  NavWorld* world = NavWorld::Current();
  return world && world->Bake();
}

bool NavMesh::HasMesh() { return CurrentMesh() != nullptr; }

void NavMesh::ClearCache() {
  if (NavWorld* world = NavWorld::Current()) world->ClearCache();
}

// Returns a reference, so the fallback must be static to outlive the call.
const NavMeshBuildSettings& NavMesh::settings() {
  static const NavMeshBuildSettings defaults;
  NavWorld* world = NavWorld::Current();
  return world ? world->settings() : defaults;
}

void NavMesh::SetSettings(const NavMeshBuildSettings& settings) {
  if (NavWorld* world = NavWorld::Current()) world->SetSettings(settings);
}

}  // namespace engine
