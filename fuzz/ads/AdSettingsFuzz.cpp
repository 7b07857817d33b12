// The ad networks' settings come from the config file and the environment: any text must
// be refused or give a value of the shape the networks expect.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/AdSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wr::ads;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto agency = ParseAgency(text)) {
    if (agency->empty()) std::abort();
    for (const auto& name : *agency)
      if (name != kAdivery && name != kTapsell) std::abort();
  }
  if (auto outcome = ParseAdOutcome(text))
    if (ParseAdOutcome(AdOutcomeName(*outcome)) != outcome) std::abort();
  if (IsTapsellAppKey(text) && text.size() != 70) std::abort();
  if (IsTapsellZoneId(text) && text.size() != 24) std::abort();
  return 0;
}
