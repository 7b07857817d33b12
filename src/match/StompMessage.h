#pragma once
// One STOMP frame: its command, its headers in first-insertion order and its body.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wr::match {

// Header names to values, in the order names were first inserted. Setting a name that is
// already present replaces its value in place. Frames carry a handful of headers, so a
// vector with a linear search beats any map here.
class StompHeaders {
public:
  using Entry = std::pair<std::string, std::string>;

  // The value of `name`, or the empty string when the frame does not carry it.
  const std::string& Get(std::string_view name) const;
  bool Contains(std::string_view name) const { return FindEntry(name) != nullptr; }
  // Inserts `name` at the end, or replaces its value where it stands.
  void Set(std::string_view name, std::string value);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const StompHeaders&) const = default;

private:
  const Entry* FindEntry(std::string_view name) const;
  std::vector<Entry> entries_;
};

class StompMessage {
public:
  // Indexed access by name: reads give "" for a missing name and never insert; assignment
  // inserts or replaces.
  class HeaderRef {
  public:
    operator const std::string&() const { return headers_.Get(name_); }
    const std::string& str() const { return headers_.Get(name_); }
    HeaderRef& operator=(std::string value) {
      headers_.Set(name_, std::move(value));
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
  const std::string& operator[](std::string_view name) const { return Headers.Get(name); }

  std::string Command;
  std::string Body;
  StompHeaders Headers;
};

}  // namespace wr::match
