#pragma once
// What the client uses of the push service's shared client: log in with a user id, add
// a tag, increase a numeric user attribute. The client relies on none of the results.

#include <string>

namespace wr::tracking {

class PushSdk {
public:
  virtual ~PushSdk() = default;
  virtual void Login(const std::string& userId) = 0;
  virtual void AddTag(const std::string& tag) = 0;
  virtual void IncrementUserAttribute(const std::string& name, double value) = 0;
};

}  // namespace wr::tracking
