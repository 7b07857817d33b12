#include "net/FriendCode.h"

#include <algorithm>
#include <limits>

namespace wr::net {

std::string FriendCode(std::int64_t tag) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The magnitude is taken as unsigned, so the most negative value needs no special case.
  std::uint64_t m = tag < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(tag) : static_cast<std::uint64_t>(tag);
  std::string out;
  do {
    out.push_back(kDigits[m % 36]);
    m /= 36;
  } while (m != 0);
  if (tag < 0) out.push_back('-');
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace wr::net
