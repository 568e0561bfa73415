/*
 * Encodes and decodes host protocol frames. MessageBuilder appends a kind byte and then fields,
 * little-endian, to a payload string the caller owns. MessageParser reads the same fields back in
 * the same order through a cursor, at_. Each read first checks how many bytes remain, so a short
 * payload gives false instead of reading past the end. HostMessageName turns a kind into a label.
 */
#include "jvlink/host_messages.h"

namespace corvane {

MessageBuilder& MessageBuilder::U32(std::uint32_t v) {
  // Byte i holds bits 8i to 8i+7, low byte first, so 0x01020304 appends the bytes 04 03 02 01.
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  return *this;
}

MessageBuilder& MessageBuilder::Text(std::string_view v) {
  // The length goes first as a U32, then the bytes as they are.
  U32(static_cast<std::uint32_t>(v.size()));
  out_.append(v);
  return *this;
}

bool MessageParser::Kind(HostMessage& kind) {
  std::uint8_t v = 0;
  if (!U8(v)) return false;
  // Any byte is accepted here, including values no enumerator names; the caller decides what an
  // unknown kind means.
  kind = static_cast<HostMessage>(v);
  return true;
}

bool MessageParser::U8(std::uint8_t& v) {
  // at_ only moves past bytes already checked to exist, so it never exceeds in_.size() and this
  // subtraction counts the bytes left.
  if (in_.size() - at_ < 1) return false;
  v = static_cast<std::uint8_t>(in_[at_++]);
  return true;
}

bool MessageParser::U32(std::uint32_t& v) {
  if (in_.size() - at_ < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i)
    v |= std::uint32_t(static_cast<unsigned char>(in_[at_ + static_cast<std::size_t>(i)])) << (8 * i);
  at_ += 4;
  return true;
}

bool MessageParser::I32(std::int32_t& v) {
  std::uint32_t u = 0;
  if (!U32(u)) return false;
  v = static_cast<std::int32_t>(u);
  return true;
}

bool MessageParser::Text(std::string& v, std::size_t most) {
  std::uint32_t n = 0;
  // The declared length is checked against the caller's bound before anything is assigned, so an
  // oversized length fails without allocating; on false the cursor may already be past the length
  // field.
  if (!U32(n) || n > most || in_.size() - at_ < n) return false;
  v.assign(in_.data() + at_, n);
  at_ += n;
  return true;
}

const char* HostMessageName(HostMessage kind) {
  switch (kind) {
    case HostMessage::Hello: return "Hello";
    case HostMessage::Welcome: return "Welcome";
    case HostMessage::Proof: return "Proof";
    case HostMessage::Ready: return "Ready";
    case HostMessage::Refused: return "Refused";
    case HostMessage::Init: return "Init";
    case HostMessage::SetUIProperties: return "SetUIProperties";
    case HostMessage::SavePath: return "SavePath";
    case HostMessage::Open: return "Open";
    case HostMessage::Status: return "Status";
    case HostMessage::Read: return "Read";
    case HostMessage::Skip: return "Skip";
    case HostMessage::Filedelete: return "Filedelete";
    case HostMessage::RTOpen: return "RTOpen";
    case HostMessage::Close: return "Close";
    case HostMessage::Result: return "Result";
    case HostMessage::ReadResult: return "ReadResult";
    case HostMessage::Failure: return "Failure";
  }
  // Reached for a kind byte outside the enumerators.
  return "unknown";
}

}  // namespace corvane
