/*
 * Turns error codes and disconnect causes into fixed English text; ChatService::SendError puts the
 * former into ChatError's detail. The returned views point at string literals, so they stay valid
 * for the life of the program.
 */
#include "services/chat/ChatProtocol.h"

namespace services::chat {

std::string_view ToString(ChatErrorCode code) {
  // There is no default case, so a compiler that warns about switches can point out an enumerator
  // added without a text.
  switch (code) {
    case ChatErrorCode::NotSubscribed: return "not subscribed to the channel";
    case ChatErrorCode::TargetOffline: return "the target is not online";
    case ChatErrorCode::BadTarget: return "the target is not a user id";
    case ChatErrorCode::TooManyFriends: return "too many friends followed";
    // Also sent when the ticket belongs to another application and the server has an appId set.
    case ChatErrorCode::RenewRefused: return "the ticket is forged, expired or another player's";
    case ChatErrorCode::NotAFriend: return "only the backend's friends of the player are followed";
  }
  // Reached by a number cast to the enum that names no code, such as 99.
  return "unknown error";
}

std::string_view ToString(ChatDisconnectCause cause) {
  switch (cause) {
    case ChatDisconnectCause::None: return "none";
    case ChatDisconnectCause::BadTicket: return "bad ticket";
    case ChatDisconnectCause::ForgedUserId: return "user id does not match the ticket";
    case ChatDisconnectCause::BadName: return "bad name";
    case ChatDisconnectCause::AppMismatch: return "application id, version or protocol mismatch";
    case ChatDisconnectCause::Malformed: return "malformed message";
    case ChatDisconnectCause::TooLarge: return "message too large";
    case ChatDisconnectCause::RateExceeded: return "rate exceeded";
    case ChatDisconnectCause::ProtocolViolation: return "protocol violation";
    case ChatDisconnectCause::AuthTimeout: return "authentication timed out";
    case ChatDisconnectCause::Replaced: return "replaced by a newer connection";
    case ChatDisconnectCause::ServerStopping: return "server stopping";
    // Covers both a full user table and a silent connection pushed out by newer ones.
    case ChatDisconnectCause::ServerFull: return "server full";
    case ChatDisconnectCause::TicketExpired: return "ticket expired";
    case ChatDisconnectCause::ClientDisconnect: return "client disconnected";
    case ChatDisconnectCause::ConnectFailed: return "connect failed";
    case ChatDisconnectCause::ConnectionLost: return "connection lost";
  }
  return "unknown cause";
}

}  // namespace services::chat
