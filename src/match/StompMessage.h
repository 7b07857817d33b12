#pragma once
// One STOMP frame: its command, its headers in first-insertion order and its body.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace wr::match {

// Header names to values, in the order names were first inserted. Setting a name that is
// already present replaces its value in place. Every name and value lives in one buffer
// (each entry: the two lengths, then the name and the value), so a frame's headers cost
// one allocation however many there are; frames carry a handful, so a linear search
// beats any map here.
class StompHeaders {
public:
  using Entry = std::pair<std::string_view, std::string_view>;

  class Iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Entry;

    Entry operator*() const;
    Iterator& operator++();
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

  private:
    friend class StompHeaders;
    explicit Iterator(const char* at) : at_(at) {}
    const char* at_;
  };
  using iterator = Iterator;
  using const_iterator = Iterator;

  // The value of `name`, or the empty string when the frame does not carry it.
  std::string_view Get(std::string_view name) const;
  bool Contains(std::string_view name) const;
  // Inserts `name` at the end, or replaces its value where it stands.
  void Set(std::string_view name, std::string_view value);
  // Room for this many bytes of names and values before the buffer grows.
  void Reserve(std::size_t bytes) { buffer_.reserve(bytes); }
  // No headers; the room stays.
  void Clear() {
    buffer_.clear();
    count_ = 0;
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Iterator begin() const { return Iterator(buffer_.data()); }
  Iterator end() const { return Iterator(buffer_.data() + buffer_.size()); }
  bool operator==(const StompHeaders& o) const { return buffer_ == o.buffer_; }

private:
  // Offset of the entry named `name`, or npos.
  std::size_t Offset(std::string_view name) const;
  std::string buffer_;
  std::size_t count_ = 0;
};

class StompMessage {
public:
  // Indexed access by name: reads give "" for a missing name and never insert; assignment
  // inserts or replaces.
  class HeaderRef {
  public:
    operator std::string_view() const { return headers_.Get(name_); }
    operator std::string() const { return std::string(headers_.Get(name_)); }
    std::string_view str() const { return headers_.Get(name_); }
    HeaderRef& operator=(std::string_view value) {
      headers_.Set(name_, value);
      return *this;
    }
    friend bool operator==(const HeaderRef& a, std::string_view b) { return a.str() == b; }

  private:
    friend class StompMessage;
    HeaderRef(StompHeaders& headers, std::string_view name) : headers_(headers), name_(name) {}
    StompHeaders& headers_;
    std::string_view name_;
  };

  explicit StompMessage(std::string command);
  StompMessage(std::string command, std::string body);
  // The header map is taken over, not copied.
  StompMessage(std::string command, std::string body, StompHeaders&& headers);

  HeaderRef operator[](std::string_view name) { return HeaderRef(Headers, name); }
  std::string operator[](std::string_view name) const { return std::string(Headers.Get(name)); }

  std::string Command;
  std::string Body;
  StompHeaders Headers;
};

}  // namespace wr::match
