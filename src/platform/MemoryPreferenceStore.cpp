/*
 * Keeps preferences in one in-memory map from key to a variant, so what a setter stores lasts as
 * long as the object and is read back by the getter of the same type.
 */
#include "platform/MemoryPreferenceStore.h"

namespace wr::platform {

void MemoryPreferenceStore::SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) { values_[key] = value; }

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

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
  const auto it = values_.find(key);
  if (it == values_.end()) return {};
  const auto* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string();
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

}  // namespace wr::platform
