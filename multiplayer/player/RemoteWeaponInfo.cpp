/*
 * Holds the table that says how each weapon model is placed in a remote avatar's hand, and looks
 * rows up by weapon id. The rows are built on the first request and then kept for the life of the
 * program. Find compares normalised ids and hands out pointers into that list, so callers can hold
 * a row without owning it.
 */
#include "multiplayer/player/RemoteWeaponInfo.h"

#include <algorithm>
#include <cctype>

namespace {

// Works on a copy, so the caller's text is untouched. The casts to unsigned char are needed
// because isspace and tolower are undefined for negative char values.
std::string LowerTrimmed(std::string_view text) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The trailing defaults serve rows without a muzzle, such as the blades. Position, rotation and
// muzzle values are all vectors, so swapped arguments would compile unnoticed.
RemoteWeaponInfo Row(std::string id, std::string gun, bool rightHand, float scale, engine::Vector3 position,
                     engine::Vector3 rotation, engine::Vector3 muzzlePosition = {0, 0, 0},
                     engine::Vector3 muzzleRotation = {0, 0, 0}, std::string removeObject = {}) {
  RemoteWeaponInfo row;
  row.WeaponID = std::move(id);
  row.GunTransformName = std::move(gun);
  row.RemoveObject = std::move(removeObject);
  row.WeaponPosition = position;
  row.WeaponRotation = rotation;
  row.MuzzlePosition = muzzlePosition;
  row.MuzzleRotation = muzzleRotation;
  row.Scale = scale;
  row.IsRightHand = rightHand;
  return row;
}

// For weapons that share one placement: everything but the id is taken over, including the gun
// object's name, so the other template must contain an object of that name too.
RemoteWeaponInfo Copy(const RemoteWeaponInfo& from, std::string id) {
  RemoteWeaponInfo row = from;
  row.WeaponID = std::move(id);
  return row;
}

constexpr bool kLeft = false;
constexpr bool kRight = true;

}  // namespace

const engine::Vector3 RemoteWeaponInfo::MuzzlePos{0.005502039f, 0.01563557f, -0.2093622f};
const engine::Vector3 RemoteWeaponInfo::MuzzleRot{0.0f, 0.0f, 0.0f};

// The list must not change after it is built: Find returns addresses of its elements, and a
// growing vector would move them.
const std::vector<RemoteWeaponInfo>& RemoteWeaponInfo::RemoteWeaponInfoList() {
  // Placements are fitted to our avatar's hands and weapon models: rifles rest in the left hand
  // holder, pistols and blades in the right.
  static const std::vector<RemoteWeaponInfo> list = [] {
    const engine::Vector3 rifleMuzzleRot{0, 4.960001f, 0};
    const engine::Vector3 pistolMuzzleRot{0, 4.690001f, 0};
    const engine::Vector3 rifleRot{11.67052f, 48.69996f, 28.43829f};
    const engine::Vector3 pistolRot{-13.29803f, 84.04001f, 71.18465f};
    std::vector<RemoteWeaponInfo> rows;
    // Scales are fitted per model and run from about 0.24 for the bat to about 57 for the PKM, so
    // a row's scale cannot be carried over to an unrelated model.
    rows.push_back(Row("Jackhammer", "GunAnim", kLeft, 4.745933f, {0.03f, -0.04f, 0.1f}, rifleRot,
                       {0.0f, 0.03f, -0.19f}, rifleMuzzleRot));
    rows.push_back(Row("Mossberg500", "Gun", kLeft, 2.985583f, {0.035f, -0.04f, 0.09f}, rifleRot,
                       {0.0f, 0.03f, -0.24f}, rifleMuzzleRot, "polySurface1"));
    rows.push_back(Row("KS23", "Gun", kLeft, 3.813519f, {0.035f, -0.04f, 0.09f}, rifleRot, {0.0f, 0.03f, -0.2f},
                       rifleMuzzleRot, "polySurface1"));
    // The muzzle hangs under the scaled gun, so its offset is multiplied by the scale: -0.012 at
    // 56.95 reaches about -0.68 in the holder's units, close to the KS23's -0.2 at 3.81, about
    // -0.76.
    const RemoteWeaponInfo pkm =
        Row("PKM", "Gun1", kLeft, 56.95419f, {0.03f, -0.045f, 0.1f}, rifleRot, {0.0f, 0.002f, -0.012f}, rifleMuzzleRot);
    rows.push_back(pkm);
    rows.push_back(Copy(pkm, "M249_Toxic"));
    rows.push_back(Copy(pkm, "M249_USA"));
    const RemoteWeaponInfo g3 =
        Row("G3SG1", "Gun1", kLeft, 45.36347f, {0.032f, -0.04f, 0.095f}, rifleRot, {0.0f, 0.002f, -0.015f}, rifleMuzzleRot);
    rows.push_back(g3);
    rows.push_back(Copy(g3, "FNC"));
    rows.push_back(Row("PPSH", "Gun", kLeft, 2.960327f, {0.033f, -0.039f, 0.094f}, rifleRot, {0.005f, 0.03f, -0.17f},
                       rifleMuzzleRot));
    rows.push_back(Row("ak47", "Gun", kLeft, 3.219707f, {0.033f, -0.039f, 0.094f}, rifleRot, {0.0052f, 0.0314f, -0.1705f},
                       rifleMuzzleRot));
    rows.push_back(Row("M4", "Gun1", kLeft, 44.28809f, {0.032f, -0.04f, 0.095f}, rifleRot, {0.0f, 0.002f, -0.014f},
                       rifleMuzzleRot));
    rows.push_back(Row("M16A2", "Gun1", kLeft, 44.28809f, {0.032f, -0.04f, 0.095f}, rifleRot, {0.0f, 0.002f, -0.014f},
                       rifleMuzzleRot));
    rows.push_back(Row("9A91", "group3", kLeft, 3.091266f, {0.033f, -0.039f, 0.094f}, rifleRot, {0.005f, 0.03f, -0.16f},
                       rifleMuzzleRot));
    rows.push_back(Row("DesertEagleGold", "GunAnim", kRight, 4.672111f, {-0.1326f, 0.0298f, 0.0362f}, pistolRot,
                       {-0.0015f, 0.0114f, -0.0515f}, pistolMuzzleRot));
    rows.push_back(Row("R870", "Gun", kLeft, 3.969273f, {0.035f, -0.04f, 0.09f}, rifleRot, {0.0f, 0.03f, -0.2f},
                       rifleMuzzleRot, "polySurface1"));
    rows.push_back(Row("AS_VAL", "Gun", kLeft, 3.419715f, {0.033f, -0.039f, 0.094f}, rifleRot, {0.005f, 0.03f, -0.17f},
                       rifleMuzzleRot));
    rows.push_back(Row("UZI9MM", "GunAnim", kRight, 0.6436603f, {-0.13f, 0.03f, 0.036f}, pistolRot,
                       {-0.01f, 0.08f, -0.35f}, pistolMuzzleRot));
    rows.push_back(Row("Baretta92", "GunAnim", kRight, 3.718613f, {-0.1326f, 0.0298f, 0.0362f}, pistolRot,
                       {-0.002f, 0.014f, -0.06f}, pistolMuzzleRot));
    rows.push_back(Row("USPMatch", "GunAnim", kRight, 4.737034f, {-0.1326f, 0.0298f, 0.0362f}, pistolRot,
                       {-0.0015f, 0.0114f, -0.05f}, pistolMuzzleRot));
    // The blades give no muzzle values; LoadWeaponModel skips the muzzle effect for melee weapons.
    rows.push_back(Row("Kabar", "Kabar", kRight, 0.6050513f, {-0.11f, 0.015f, 0.08f}, {0.7608954f, 356.4972f, 253.7146f}));
    rows.push_back(Row("Katana", "ninjato_opt", kRight, 0.4945742f, {-0.117f, 0.013f, 0.296f},
                       {0.7608954f, 356.4972f, 253.7146f}));
    rows.push_back(Row("BaseballBat", "flcl-bat_opt", kRight, 0.241792f, {-0.115f, 0.013f, 0.25f},
                       {0.7608954f, 356.4972f, 253.7146f}));
    return rows;
  }();
  return list;
}

// Walks the rows in order and returns the first match, so a second row with the same id in other
// case would be unreachable. For example "pkm " finds "PKM".
const RemoteWeaponInfo* RemoteWeaponInfo::Find(std::string_view weaponId) {
  const std::string key = LowerTrimmed(weaponId);
  for (const RemoteWeaponInfo& row : RemoteWeaponInfoList())
    if (LowerTrimmed(row.WeaponID) == key) return &row;
  return nullptr;
}
