/*
 * Converts chat messages to and from their wire bytes: a kind byte, then the fields in a fixed
 * order, integers high byte first and texts behind a 16-bit length. Encode takes the kind and the
 * Write overload from the variant's current type; Decode reads the kind and passes the rest to the
 * matching Read through ReadWhole. Nothing on the wire labels a field, so a Write and its Read
 * must change together. Failure shows as an empty string when encoding and as nullopt when
 * decoding. Packets cuts an encoded message that exceeds one packet into fragments.
 */
#include "services/chat/ChatCodec.h"

#include "services/common/Utf8Validator.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace services::chat {
namespace {

// The largest length or count the 16-bit prefixes can carry, 65535; a longer text or list fails
// the whole message instead of being cut.
constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();

// Collects the bytes and remembers a failure in ok_ instead of reporting it field by field, so the
// Write overloads can ignore it. The buffer may be incomplete after a failure, and Take then
// withholds it.
class Writer {
 public:
  void U8(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
  void U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value >> 8));
    U8(static_cast<std::uint8_t>(value));
  }
  // Shifts the unsigned bits, so negative values keep their two's complement form: -2 goes out as
  // FF FF FF FE.
  void I32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    U16(static_cast<std::uint16_t>(bits >> 16));
    U16(static_cast<std::uint16_t>(bits));
  }
  void Text(std::string_view text) {
    if (text.size() > kMaxCount) {
      ok_ = false;
      return;
    }
    U16(static_cast<std::uint16_t>(text.size()));
    out_.append(text);
  }
  void Texts(const std::vector<std::string>& texts) {
    if (!Count(texts.size())) return;
    for (const auto& text : texts) Text(text);
  }
  // Writes the count that precedes a list. On false nothing was written, and the caller must skip
  // the elements too.
  bool Count(std::size_t count) {
    if (count > kMaxCount) {
      ok_ = false;
      return false;
    }
    U16(static_cast<std::uint16_t>(count));
    return true;
  }
  // Moves the buffer out, so it is meant to be the last call. Empty can stand for failure because
  // Encode always writes a kind byte first.
  std::string Take() { return ok_ ? std::move(out_) : std::string(); }

 private:
  std::string out_;
  bool ok_ = true;
};

// Walks a view it does not own, so the bytes must outlive it. pos_ never passes the end, which
// keeps the unsigned subtractions below from wrapping. After a false the cursor may have moved and
// outputs may be half filled, so the caller has to drop the message.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool U8(std::uint8_t& value) {
    if (pos_ >= bytes_.size()) return false;
    value = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
  }
  // Bytes other than 0 and 1 are refused, so a flag has exactly one encoding.
  bool Bool(bool& value) {
    std::uint8_t raw = 0;
    if (!U8(raw) || raw > 1) return false;
    value = raw == 1;
    return true;
  }
  bool U16(std::uint16_t& value) {
    std::uint8_t hi = 0, lo = 0;
    if (!U8(hi) || !U8(lo)) return false;
    value = static_cast<std::uint16_t>((hi << 8) | lo);
    return true;
  }
  bool I32(std::int32_t& value) {
    std::uint16_t hi = 0, lo = 0;
    if (!U16(hi) || !U16(lo)) return false;
    // Widened to unsigned before the shift, because hi would otherwise be promoted to a signed int
    // and a high bit would land on its sign.
    value = static_cast<std::int32_t>((static_cast<std::uint32_t>(hi) << 16) | lo);
    return true;
  }
  bool Text(std::string& text) {
    std::uint16_t length = 0;
    // Compares with what is left after the prefix: a length of 5 with 3 bytes remaining is refused
    // before substr could quietly return a shorter text.
    if (!U16(length) || bytes_.size() - pos_ < length) return false;
    const std::string_view view = bytes_.substr(pos_, length);
    if (!ChatCodec::IsValidUtf8(view)) return false;
    text.assign(view);
    pos_ += length;
    return true;
  }
  // With 5 bytes left a count of 3 is refused, since 5 / 2 gives 2; a count of 2 goes on and is
  // settled by the texts themselves.
  bool Texts(std::vector<std::string>& texts) {
    std::uint16_t count = 0;
    // Every text takes at least its two length bytes, so a count the rest cannot hold is
    // refused before anything is reserved for it.
    if (!U16(count) || (bytes_.size() - pos_) / 2 < count) return false;
    texts.resize(count);
    for (auto& text : texts)
      if (!Text(text)) return false;
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  // Takes the remainder without a length or a UTF-8 check, as a fragment may begin or end in the
  // middle of a character.
  void Rest(std::string& out) {
    out.assign(bytes_.substr(pos_));
    pos_ = bytes_.size();
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Gives the kind byte for a message type at compile time. The last branch catches every type not
// listed, so a new message needs its own line here or it is sent as Error.
template <class T>
constexpr ChatMessageKind KindOf() {
  if constexpr (std::is_same_v<T, ChatHello>) return ChatMessageKind::Hello;
  else if constexpr (std::is_same_v<T, ChatSubscribe>) return ChatMessageKind::Subscribe;
  else if constexpr (std::is_same_v<T, ChatUnsubscribe>) return ChatMessageKind::Unsubscribe;
  else if constexpr (std::is_same_v<T, ChatPublish>) return ChatMessageKind::Publish;
  else if constexpr (std::is_same_v<T, ChatPrivateSend>) return ChatMessageKind::PrivateSend;
  else if constexpr (std::is_same_v<T, ChatAddFriends>) return ChatMessageKind::AddFriends;
  else if constexpr (std::is_same_v<T, ChatRemoveFriends>) return ChatMessageKind::RemoveFriends;
  else if constexpr (std::is_same_v<T, ChatWelcome>) return ChatMessageKind::Welcome;
  else if constexpr (std::is_same_v<T, ChatSubscribed>) return ChatMessageKind::Subscribed;
  else if constexpr (std::is_same_v<T, ChatUnsubscribed>) return ChatMessageKind::Unsubscribed;
  else if constexpr (std::is_same_v<T, ChatChannelMessages>) return ChatMessageKind::ChannelMessages;
  else if constexpr (std::is_same_v<T, ChatPrivateMessage>) return ChatMessageKind::PrivateMessage;
  else if constexpr (std::is_same_v<T, ChatStatus>) return ChatMessageKind::Status;
  else if constexpr (std::is_same_v<T, ChatRenew>) return ChatMessageKind::Renew;
  else if constexpr (std::is_same_v<T, ChatFragment>) return ChatMessageKind::Fragment;
  else if constexpr (std::is_same_v<T, ChatTicketExpiring>) return ChatMessageKind::TicketExpiring;
  else return ChatMessageKind::Error;
}

void Write(Writer& w, const ChatHello& m) {
  w.U8(m.protocolVersion);
  w.Text(m.appId);
  w.Text(m.appVersion);
  w.Text(m.userId);
  w.Text(m.ticket);
}
void Write(Writer& w, const ChatSubscribe& m) {
  w.U16(m.historyLength);
  w.Texts(m.channels);
}
void Write(Writer& w, const ChatUnsubscribe& m) { w.Texts(m.channels); }
void Write(Writer& w, const ChatPublish& m) {
  w.Text(m.channel);
  w.Text(m.message);
}
void Write(Writer& w, const ChatPrivateSend& m) {
  w.Text(m.target);
  w.Text(m.message);
}
void Write(Writer& w, const ChatAddFriends& m) { w.Texts(m.userIds); }
void Write(Writer& w, const ChatRemoveFriends& m) { w.Texts(m.userIds); }
void Write(Writer& w, const ChatWelcome& m) { w.Text(m.userId); }
void Write(Writer& w, const ChatSubscribed& m) {
  // Once the count is refused the message has already failed, so the channels are not worth
  // writing.
  if (!w.Count(m.channels.size())) return;
  for (const auto& c : m.channels) {
    w.Text(c.channel);
    w.U8(c.ok ? 1 : 0);
    w.Texts(c.senders);
    w.Texts(c.messages);
  }
}
void Write(Writer& w, const ChatUnsubscribed& m) { w.Texts(m.channels); }
void Write(Writer& w, const ChatChannelMessages& m) {
  w.Text(m.channel);
  w.Texts(m.senders);
  w.Texts(m.messages);
}
void Write(Writer& w, const ChatPrivateMessage& m) {
  w.Text(m.sender);
  w.Text(m.message);
  w.Text(m.channel);
}
void Write(Writer& w, const ChatStatus& m) {
  w.Text(m.user);
  w.I32(m.status);
  w.U8(m.gotMessage ? 1 : 0);
  w.Text(m.message);
}
void Write(Writer& w, const ChatError& m) {
  w.U16(static_cast<std::uint16_t>(m.code));
  w.Text(m.detail);
}

void Write(Writer& w, const ChatRenew& m) { w.Text(m.ticket); }
void Write(Writer& w, const ChatFragment& m) {
  w.I32(m.totalLength);
  w.I32(m.offset);
  // The chunk has no length of its own and runs to the end of the packet, so it must stay the last
  // field. It also escapes the 65535 limit of Text.
  for (const char c : m.chunk) w.U8(static_cast<std::uint8_t>(c));
}
void Write(Writer& w, const ChatTicketExpiring& m) { w.I32(m.secondsLeft); }

bool Read(Reader& r, ChatRenew& m) { return r.Text(m.ticket); }
bool Read(Reader& r, ChatFragment& m) {
  if (!r.I32(m.totalLength) || !r.I32(m.offset)) return false;
  r.Rest(m.chunk);
  // The offset is checked before the subtraction, so the difference is positive when cast. With a
  // total of 20 and an offset of 11, a chunk of 1 to 9 bytes passes and one of 10 is refused.
  return !m.chunk.empty() && m.offset >= 0 && m.offset < m.totalLength &&
         m.chunk.size() <= static_cast<std::size_t>(m.totalLength - m.offset);
}
bool Read(Reader& r, ChatTicketExpiring& m) { return r.I32(m.secondsLeft); }

bool Read(Reader& r, ChatHello& m) {
  return r.U8(m.protocolVersion) && r.Text(m.appId) && r.Text(m.appVersion) && r.Text(m.userId) &&
         r.Text(m.ticket);
}
bool Read(Reader& r, ChatSubscribe& m) { return r.U16(m.historyLength) && r.Texts(m.channels); }
bool Read(Reader& r, ChatUnsubscribe& m) { return r.Texts(m.channels); }
bool Read(Reader& r, ChatPublish& m) { return r.Text(m.channel) && r.Text(m.message); }
bool Read(Reader& r, ChatPrivateSend& m) { return r.Text(m.target) && r.Text(m.message); }
bool Read(Reader& r, ChatAddFriends& m) { return r.Texts(m.userIds); }
bool Read(Reader& r, ChatRemoveFriends& m) { return r.Texts(m.userIds); }
bool Read(Reader& r, ChatWelcome& m) { return r.Text(m.userId); }
// Senders and messages are parallel lists, so a channel where their sizes differ fails the whole
// message; users may index both with one counter.
bool Read(Reader& r, ChatSubscribed& m) {
  std::uint16_t count = 0;
  // Nothing is reserved for the count: one the bytes cannot hold fails when they run out.
  if (!r.U16(count)) return false;
  m.channels.clear();
  for (std::uint16_t i = 0; i < count; ++i) {
    ChatSubscribedChannel c;
    if (!(r.Text(c.channel) && r.Bool(c.ok) && r.Texts(c.senders) && r.Texts(c.messages)) ||
        c.senders.size() != c.messages.size())
      return false;
    m.channels.push_back(std::move(c));
  }
  return true;
}
bool Read(Reader& r, ChatUnsubscribed& m) { return r.Texts(m.channels); }
bool Read(Reader& r, ChatChannelMessages& m) {
  return r.Text(m.channel) && r.Texts(m.senders) && r.Texts(m.messages) && m.senders.size() == m.messages.size();
}
bool Read(Reader& r, ChatPrivateMessage& m) { return r.Text(m.sender) && r.Text(m.message) && r.Text(m.channel); }
bool Read(Reader& r, ChatStatus& m) {
  return r.Text(m.user) && r.I32(m.status) && r.Bool(m.gotMessage) && r.Text(m.message);
}
bool Read(Reader& r, ChatError& m) {
  std::uint16_t code = 0;
  if (!r.U16(code)) return false;
  // No code is refused here, so a switch over it needs a path for values without a name.
  m.code = static_cast<ChatErrorCode>(code);
  return r.Text(m.detail);
}

// Expects the kind byte to be consumed already. Bytes left over after the last field make the
// message invalid, just as missing ones do.
template <class T>
std::optional<ChatMessage> ReadWhole(Reader& r) {
  T message;
  if (!Read(r, message) || !r.AtEnd()) return std::nullopt;
  return ChatMessage(std::move(message));
}

}  // namespace

// The lambda is instantiated for each type the variant can hold, so one without a fitting Write
// does not compile. One oversized field empties the entire result.
std::string ChatCodec::Encode(const ChatMessage& message) {
  Writer w;
  std::visit(
      [&w](const auto& m) {
        w.U8(static_cast<std::uint8_t>(KindOf<std::decay_t<decltype(m)>>()));
        Write(w, m);
      },
      message);
  return w.Take();
}

// Returns a fragment as it is; the receiver joins the chunks and decodes the joined bytes again.
// Empty input and unknown kinds give nullopt.
std::optional<ChatMessage> ChatCodec::Decode(std::string_view bytes) {
  Reader r(bytes);
  std::uint8_t kind = 0;
  if (!r.U8(kind)) return std::nullopt;
  switch (static_cast<ChatMessageKind>(kind)) {
    case ChatMessageKind::Hello: return ReadWhole<ChatHello>(r);
    case ChatMessageKind::Subscribe: return ReadWhole<ChatSubscribe>(r);
    case ChatMessageKind::Unsubscribe: return ReadWhole<ChatUnsubscribe>(r);
    case ChatMessageKind::Publish: return ReadWhole<ChatPublish>(r);
    case ChatMessageKind::PrivateSend: return ReadWhole<ChatPrivateSend>(r);
    case ChatMessageKind::AddFriends: return ReadWhole<ChatAddFriends>(r);
    case ChatMessageKind::RemoveFriends: return ReadWhole<ChatRemoveFriends>(r);
    case ChatMessageKind::Welcome: return ReadWhole<ChatWelcome>(r);
    case ChatMessageKind::Subscribed: return ReadWhole<ChatSubscribed>(r);
    case ChatMessageKind::Unsubscribed: return ReadWhole<ChatUnsubscribed>(r);
    case ChatMessageKind::ChannelMessages: return ReadWhole<ChatChannelMessages>(r);
    case ChatMessageKind::PrivateMessage: return ReadWhole<ChatPrivateMessage>(r);
    case ChatMessageKind::Status: return ReadWhole<ChatStatus>(r);
    case ChatMessageKind::Error: return ReadWhole<ChatError>(r);
    case ChatMessageKind::Renew: return ReadWhole<ChatRenew>(r);
    case ChatMessageKind::Fragment: return ReadWhole<ChatFragment>(r);
    case ChatMessageKind::TicketExpiring: return ReadWhole<ChatTicketExpiring>(r);
  }
  return std::nullopt;
}

// Takes the output of Encode, so a failed encoding, being empty, yields no packets. For 200 bytes
// and a limit of 100 the piece is 91: offsets 0, 91 and 182 carry 91, 91 and 18 bytes, in packets
// of 100, 100 and 27.
std::vector<std::string> ChatCodec::Packets(std::string whole, std::size_t maxPacketBytes) {
  std::vector<std::string> packets;
  if (whole.empty()) return packets;
  if (whole.size() <= maxPacketBytes) {
    packets.push_back(std::move(whole));
    return packets;
  }
  constexpr std::size_t kHeader = 9;  // kind, whole length, offset
  // Avoids a zero or wrapped piece size, with which the loop would not advance properly. Pieces of
  // one byte still make packets of 10, so the limit holds only from 10 up.
  const std::size_t piece = maxPacketBytes > kHeader ? maxPacketBytes - kHeader : 1;
  for (std::size_t offset = 0; offset < whole.size(); offset += piece)
    packets.push_back(Encode(ChatFragment{static_cast<std::int32_t>(whole.size()), static_cast<std::int32_t>(offset),
                                          whole.substr(offset, piece)}));
  return packets;
}

bool ChatCodec::IsValidUtf8(std::string_view text) { return Utf8Validator::IsValid(text); }

// Counts code points by skipping continuation bytes, those of the form 10xxxxxx. For C3 A9 the
// first byte masks to C0 and counts, the second to 80 and does not, giving 1. The text is not
// validated, so the count is meaningful only for valid UTF-8.
std::size_t ChatCodec::CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace services::chat
