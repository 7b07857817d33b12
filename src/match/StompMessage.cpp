/*
 * Keeps a frame's headers packed in one string, each entry being two 32-bit lengths followed by
 * the bytes of the name and the value. Lookups walk the entries from the front by those lengths,
 * and reading, testing and setting a header share that one search. Reads hand out views into the
 * buffer, which a later Set can leave dangling. The message constructors only move their parts in.
 */
#include "match/StompMessage.h"

#include <cstdint>
#include <cstring>

namespace wr::match {

namespace {

// An entry: the name's and the value's lengths, then the name, then the value.
constexpr std::size_t kLengths = 2 * sizeof(std::uint32_t);

std::uint32_t LengthAt(const char* p) {
  std::uint32_t n = 0;
  // Entries are packed without padding, so a length may be unaligned; memcpy can read it there, a
  // cast pointer could not.
  std::memcpy(&n, p, sizeof n);
  return n;
}

void AppendLength(std::string& out, std::size_t n) {
  const auto v = static_cast<std::uint32_t>(n);
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

StompHeaders::Entry StompHeaders::Iterator::operator*() const {
  const std::uint32_t name = LengthAt(at_);
  const std::uint32_t value = LengthAt(at_ + sizeof(std::uint32_t));
  return {std::string_view(at_ + kLengths, name), std::string_view(at_ + kLengths + name, value)};
}

StompHeaders::Iterator& StompHeaders::Iterator::operator++() {
  // A header id with value 7 takes 8 + 2 + 1 = 11 bytes. At end() there are no lengths to read, so
  // it must not be advanced.
  at_ += kLengths + LengthAt(at_) + LengthAt(at_ + sizeof(std::uint32_t));
  return *this;
}

std::size_t StompHeaders::Offset(std::string_view name) const {
  for (auto it = begin(); it != end(); ++it)
    if ((*it).first == name) return static_cast<std::size_t>(it.at_ - buffer_.data());
  return std::string::npos;
}

std::string_view StompHeaders::Get(std::string_view name) const {
  const std::size_t at = Offset(name);
  if (at == std::string::npos) return {};
  return (*Iterator(buffer_.data() + at)).second;
}

bool StompHeaders::Contains(std::string_view name) const { return Offset(name) != std::string::npos; }

void StompHeaders::Set(std::string_view name, std::string_view value) {
  auto inBuffer = [this](std::string_view v) {
    return !v.empty() && v.data() >= buffer_.data() && v.data() < buffer_.data() + buffer_.size();
  };
  if (inBuffer(name) || inBuffer(value)) {  // a view of our own buffer would move under us
    const std::string n(name), v(value);
    Set(n, v);
    return;
  }
  const std::size_t at = Offset(name);
  if (at == std::string::npos) {
    AppendLength(buffer_, name.size());
    AppendLength(buffer_, value.size());
    buffer_.append(name);
    buffer_.append(value);
    ++count_;
    return;
  }
  // The value is replaced in place; the entries after it move by the difference.
  const std::size_t valueAt = at + kLengths + name.size();
  // The old length is read before the new one overwrites it, since the replace below needs it to
  // know how many bytes to take out.
  const std::size_t oldSize = LengthAt(buffer_.data() + at + sizeof(std::uint32_t));
  const auto size = static_cast<std::uint32_t>(value.size());
  std::memcpy(buffer_.data() + at + sizeof(std::uint32_t), &size, sizeof size);
  buffer_.replace(valueAt, oldSize, value);
}

StompMessage::StompMessage(std::string command) : Command(std::move(command)) {}

StompMessage::StompMessage(std::string command, std::string body)
    : Command(std::move(command)), Body(std::move(body)) {}

StompMessage::StompMessage(std::string command, std::string body, StompHeaders&& headers)
    : Command(std::move(command)), Body(std::move(body)), Headers(std::move(headers)) {}

}  // namespace wr::match
