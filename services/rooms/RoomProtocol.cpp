/*
 * Turns room messages into wire bytes and back. Encoding writes the kind byte and then walks the
 * message's fields through Put; decoding reads the kind byte, finds the variant alternative that
 * carries it and fills its fields through Get. Both directions are driven by the same Each member
 * of a message struct, so one field list fixes the order for writer and reader. Errors are not
 * reported field by field: the reader or writer holds the failure, and the public functions turn
 * it into an empty result. A message larger than a packet is encoded whole first and then cut into
 * Fragment messages.
 */
#include "services/rooms/RoomProtocol.h"

#include <algorithm>
#include <type_traits>

#include "services/rooms/WireReader.h"
#include "services/rooms/WireWriter.h"

namespace services::rooms {
namespace {

// Met by structs that list their fields through Each. Vectors lack that member, which is how Put
// and Get tell a struct from a list.
template <class T>
concept HasFields = requires(T t) { t.Each([](auto&...) {}); };

template <class T>
void Put(WireWriter& w, const T& v);
template <class T>
void Get(WireReader& r, T& v);

// Picks the encoding from the exact static type. String and PropertyTable must be matched before
// the final branch, because they too have size() and iterators and would otherwise go out as plain
// lists. An enumeration is written at the width of its underlying type, so ErrorCode takes the
// 16-bit path and RpcTarget the 8-bit one.
template <class T>
void Put(WireWriter& w, const T& v) {
  if constexpr (std::is_same_v<T, std::uint8_t>) w.U8(v);
  else if constexpr (std::is_same_v<T, std::uint16_t>) w.U16(v);
  else if constexpr (std::is_same_v<T, std::int32_t>) w.I32(v);
  else if constexpr (std::is_same_v<T, std::uint32_t>) w.U32(v);
  else if constexpr (std::is_same_v<T, bool>) w.Bool(v);
  else if constexpr (std::is_same_v<T, std::string>) w.Text(v);
  else if constexpr (std::is_same_v<T, Vec3>) w.Vector(v);
  else if constexpr (std::is_same_v<T, Quat>) w.Rotation(v);
  else if constexpr (std::is_same_v<T, Value>) w.TypedValue(v);
  else if constexpr (std::is_same_v<T, PropertyTable>) w.Table(v);
  else if constexpr (std::is_same_v<T, RawBytes>) w.Raw(v.bytes);
  else if constexpr (std::is_enum_v<T>) Put(w, static_cast<std::underlying_type_t<T>>(v));
  else if constexpr (HasFields<T>) v.Each([&w](const auto&... fields) { (Put(w, fields), ...); });
  else {
    w.Count(v.size());
    for (const auto& item : v) Put(w, item);
  }
}

// Mirror of Put: a type added to one needs the same branch in the other. After a failed read the
// value is meaningless, so the caller must test r.ok() before using it.
template <class T>
void Get(WireReader& r, T& v) {
  if constexpr (std::is_same_v<T, std::uint8_t>) v = r.U8();
  else if constexpr (std::is_same_v<T, std::uint16_t>) v = r.U16();
  else if constexpr (std::is_same_v<T, std::int32_t>) v = r.I32();
  else if constexpr (std::is_same_v<T, std::uint32_t>) v = r.U32();
  else if constexpr (std::is_same_v<T, bool>) v = r.Bool();
  else if constexpr (std::is_same_v<T, std::string>) v = r.Text();
  else if constexpr (std::is_same_v<T, Vec3>) v = r.Vector();
  else if constexpr (std::is_same_v<T, Quat>) v = r.Rotation();
  else if constexpr (std::is_same_v<T, Value>) v = r.TypedValue();
  else if constexpr (std::is_same_v<T, PropertyTable>) v = r.Table();
  else if constexpr (std::is_same_v<T, RawBytes>) v.bytes = r.Rest();
  else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    Get(r, raw);
    // The cast accepts numbers that name no member; Valid runs later, on the finished message.
    v = static_cast<T>(raw);
  } else if constexpr (HasFields<T>) {
    // The comma fold runs left to right, so fields are read in their listed order.
    v.Each([&r](auto&... fields) { (Get(r, fields), ...); });
  } else {
    const std::size_t n = r.Count();
    v.clear();
    v.reserve(n);
    // Testing r.ok() ends the loop at the first failed read, however many items the count
    // promised.
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
      typename T::value_type item{};
      Get(r, item);
      v.push_back(std::move(item));
    }
  }
}

// Enumerations whose wire byte must name one of their members.
bool Valid(const Message& message) {
  // The bounds are the highest members, OthersBuffered (5) and RandomMatching (2), and must rise
  // with a new member. For a Fragment, offset is compared with totalLength before the unsigned
  // subtraction, which therefore cannot wrap: with total 100 and offset 90, a chunk of 1 to 10
  // bytes passes and 11 fails.
  return std::visit(
      [](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, Rpc>) return static_cast<std::uint8_t>(m.target) <= 5;
        else if constexpr (std::is_same_v<T, JoinRandomRoom>) return static_cast<std::uint8_t>(m.matchMode) <= 2;
        else if constexpr (std::is_same_v<T, Fragment>)
          return !m.chunk.bytes.empty() && m.offset < m.totalLength && m.chunk.bytes.size() <= m.totalLength - m.offset;
        else return true;
      },
      message);
}

// Tries the alternatives of Message one index at a time, so a new message type becomes decodable
// by joining that variant. Running past the last index means an unknown kind.
template <std::size_t I = 0>
std::optional<Message> DecodeKind(MessageKind kind, WireReader& r) {
  if constexpr (I == std::variant_size_v<Message>) {
    return std::nullopt;
  } else {
    using T = std::variant_alternative_t<I, Message>;
    if (T::kKind != kind) return DecodeKind<I + 1>(kind, r);
    T m;
    Get(r, m);
    // Leftover bytes are refused just like missing ones.
    if (!r.ok() || !r.AtEnd()) return std::nullopt;
    return Message(std::move(m));
  }
}

}  // namespace

std::vector<std::uint8_t> RoomProtocol::Encode(const Message& message) {
  WireWriter w;
  std::visit(
      [&w](const auto& m) {
        w.U8(static_cast<std::uint8_t>(m.kKind));
        Put(w, m);
      },
      message);
  // A successful encoding holds at least the kind byte, so an empty result can only mean failure.
  if (!w.ok()) return {};
  return std::move(w.bytes());
}

std::vector<std::vector<std::uint8_t>> RoomProtocol::EncodePackets(const Message& message, std::size_t maxPacketBytes) {
  std::vector<std::uint8_t> whole = Encode(message);
  if (whole.empty()) return {};
  std::vector<std::vector<std::uint8_t>> packets;
  if (whole.size() <= maxPacketBytes) {
    packets.push_back(std::move(whole));
    return packets;
  }
  // 1 + 4 + 4 bytes; the chunk needs no length because it runs to the end of the packet.
  constexpr std::size_t kHeader = 9;  // kind, whole length, offset
  // With 1200 bytes per packet a piece is 1191, so a 3000-byte message is cut at offsets 0, 1191
  // and 2382, the last piece holding 618. The comparison keeps the unsigned difference from
  // wrapping, and a piece of at least 1 keeps the loop advancing.
  const std::size_t piece = maxPacketBytes > kHeader ? maxPacketBytes - kHeader : 1;
  for (std::size_t offset = 0; offset < whole.size(); offset += piece) {
    const std::size_t n = std::min(piece, whole.size() - offset);
    // The slices come from the whole encoding, kind byte included, so the chunks joined in order
    // are again input for Decode.
    Fragment f{static_cast<std::uint32_t>(whole.size()), static_cast<std::uint32_t>(offset),
               RawBytes{std::vector<std::uint8_t>(whole.begin() + static_cast<std::ptrdiff_t>(offset),
                                                  whole.begin() + static_cast<std::ptrdiff_t>(offset + n))}};
    packets.push_back(Encode(f));
  }
  return packets;
}

std::optional<Message> RoomProtocol::Decode(std::span<const std::uint8_t> bytes) {
  WireReader r(bytes);
  const auto kind = static_cast<MessageKind>(r.U8());
  // Empty input stops here, before the kind is used.
  if (!r.ok()) return std::nullopt;
  auto message = DecodeKind(kind, r);
  if (message && !Valid(*message)) return std::nullopt;
  return message;
}

MessageKind RoomProtocol::KindOf(const Message& message) {
  return std::visit([](const auto& m) { return m.kKind; }, message);
}

// The views point at string literals and stay valid after the call. Without a default label, a
// compiler can warn when a new kind is not listed.
std::string_view RoomProtocol::KindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Hello: return "Hello";
    case MessageKind::Ping: return "Ping";
    case MessageKind::JoinLobby: return "JoinLobby";
    case MessageKind::LeaveLobby: return "LeaveLobby";
    case MessageKind::CreateRoom: return "CreateRoom";
    case MessageKind::JoinRoom: return "JoinRoom";
    case MessageKind::JoinRandomRoom: return "JoinRandomRoom";
    case MessageKind::LeaveRoom: return "LeaveRoom";
    case MessageKind::SetRoomProperties: return "SetRoomProperties";
    case MessageKind::SetRoomFlags: return "SetRoomFlags";
    case MessageKind::SetPlayerProperties: return "SetPlayerProperties";
    case MessageKind::Instantiate: return "Instantiate";
    case MessageKind::Destroy: return "Destroy";
    case MessageKind::Rpc: return "Rpc";
    case MessageKind::RemoveBufferedRpcs: return "RemoveBufferedRpcs";
    case MessageKind::Stream: return "Stream";
    case MessageKind::Welcome: return "Welcome";
    case MessageKind::Pong: return "Pong";
    case MessageKind::JoinedLobby: return "JoinedLobby";
    case MessageKind::LeftLobby: return "LeftLobby";
    case MessageKind::RoomList: return "RoomList";
    case MessageKind::LobbyStats: return "LobbyStats";
    case MessageKind::OperationFailed: return "OperationFailed";
    case MessageKind::JoinedRoom: return "JoinedRoom";
    case MessageKind::PlayerJoined: return "PlayerJoined";
    case MessageKind::PlayerLeft: return "PlayerLeft";
    case MessageKind::MasterChanged: return "MasterChanged";
    case MessageKind::RoomPropertiesChanged: return "RoomPropertiesChanged";
    case MessageKind::PlayerPropertiesChanged: return "PlayerPropertiesChanged";
    case MessageKind::RoomFlagsChanged: return "RoomFlagsChanged";
    case MessageKind::Instantiated: return "Instantiated";
    case MessageKind::Destroyed: return "Destroyed";
    case MessageKind::RpcCall: return "RpcCall";
    case MessageKind::StreamData: return "StreamData";
    case MessageKind::LeftRoom: return "LeftRoom";
    case MessageKind::RenewTicket: return "RenewTicket";
    case MessageKind::Fragment: return "Fragment";
    case MessageKind::TicketExpiring: return "TicketExpiring";
  }
  return {};
}

}  // namespace services::rooms
