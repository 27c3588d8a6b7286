/*
 * Passes a whole message straight through and appends fragments to a buffer, which is decoded as
 * one message once it reaches the announced length.
 */
#include "services/rooms/FragmentAssembler.h"

namespace services::rooms {

FragmentAssembler::Status FragmentAssembler::Feed(std::span<const std::uint8_t> packet, Message& message) {
  const auto fail = [this] {
    buffer_.clear();
    // clear alone keeps the capacity, so one large message would go on holding its memory.
    buffer_.shrink_to_fit();
    expected_ = 0;
    return Status::Bad;
  };
  auto decoded = RoomProtocol::Decode(packet);
  if (!decoded) return fail();
  const auto* piece = std::get_if<Fragment>(&*decoded);
  if (piece == nullptr) {
    if (expected_ != 0) return fail();
    message = std::move(*decoded);
    return Status::Ready;
  }
  if (piece->offset == 0) {
    if (expected_ != 0 || piece->totalLength > maxMessageBytes_) return fail();
    expected_ = piece->totalLength;
    buffer_.reserve(expected_);
  } else if (expected_ == 0 || piece->offset != buffer_.size() || piece->totalLength != expected_) {
    // After 1000 of 2500 bytes, the next piece must have offset 1000 and total 2500.
    return fail();
  }
  buffer_.insert(buffer_.end(), piece->chunk.bytes.begin(), piece->chunk.bytes.end());
  if (buffer_.size() < expected_) return Status::Pending;
  auto whole = RoomProtocol::Decode(buffer_);
  buffer_.clear();
  buffer_.shrink_to_fit();
  expected_ = 0;
  // A put-together message may not itself be a fragment, so reassembly never nests.
  if (!whole || std::holds_alternative<Fragment>(*whole)) return Status::Bad;
  message = std::move(*whole);
  return Status::Ready;
}

}  // namespace services::rooms
