#include "platform/MemoryPreferenceStore.h"

namespace wr::platform {

void MemoryPreferenceStore::SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) { values_[key] = value; }

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (auto it = unreadable_.find(key); it != unreadable_.end()) {
    aside_[key] = it->second;
    unreadable_.erase(it);
  }
  values_[key] = value;
}

// The three getters share this shape: an absent key and a value of another type both give the
// default, with no conversion. After SetInt("a", 3), GetFloat("a") is 0.0f while HasKey("a") is
// true.
std::int32_t MemoryPreferenceStore::GetInt(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value != nullptr ? *value : 0;
}

float MemoryPreferenceStore::GetFloat(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  const auto* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : 0.0f;
}

std::string MemoryPreferenceStore::GetString(const std::string& key) const {
  if (unreadable_.count(key)) return {};
  const auto it = values_.find(key);
  if (it == values_.end()) return {};
  const auto* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string();
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
  return values_.find(key) != values_.end() && !unreadable_.count(key);
}

void MemoryPreferenceStore::DeleteAll() {
  SetAsideUnreadable();
  values_.clear();
}

bool MemoryPreferenceStore::Unreadable(const std::string& key) const { return unreadable_.count(key) != 0; }

void MemoryPreferenceStore::SetAsideUnreadable() {
  for (const auto& [key, value] : unreadable_) {
    aside_[key] = value;
    values_.erase(key);
  }
  unreadable_.clear();
}

void MemoryPreferenceStore::MakeUnreadable(const std::string& key) {
  const auto it = values_.find(key);
  const auto* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  unreadable_[key] = text ? *text : std::string();
  if (it == values_.end()) values_[key] = std::string();
}

}  // namespace wr::platform
