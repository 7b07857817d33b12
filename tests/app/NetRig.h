#pragma once
// A phone network between two processes of one machine: the client and the server each in
// a network namespace of its own, joined by a VDE switch in each (its tap carries that
// namespace's address) and one wirefilter between the two switches, which delays (with
// jitter), limits the bandwidth and loses packets in both directions. TCP sees a real
// link: its handshakes take round trips, and a lost segment is retransmitted. A partition
// is a firewall rule in both namespaces dropping what comes from the other side.
//
// Everything the rig makes carries this process's id in its name and is removed when the
// rig goes. The switches and the filter read a pipe that only this process holds, so they
// end with it even when it is killed; the namespaces of a killed run are removed by the
// next rig that starts.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/ChildProcess.h"

namespace wr::testing {

struct NetProfile {
  std::string_view name;
  std::chrono::milliseconds roundTrip;  // the mean, both ways together
  std::chrono::milliseconds jitter;     // the round trip varies by up to this, either side
  long bitsPerSecond;                   // each way
  double lossPercent;                   // each way
  // Partitions to play during a match, in this order.
  std::vector<std::chrono::milliseconds> partitions;
};

// The named profiles: "4g", "3g", "edge", "tunnel".
const std::vector<NetProfile>& NetProfiles();
// The profile named `name`; fails the test (and returns "3g") for an unknown name.
const NetProfile& ProfileNamed(std::string_view name);

class NetRig {
public:
  enum class Side { Client, Server };

  // Makes the two namespaces and the link between them with `profile`. Check ok() (or
  // error()) before use: a machine without the tools or the rights cannot have a rig.
  explicit NetRig(const NetProfile& profile);
  ~NetRig();
  NetRig(const NetRig&) = delete;
  NetRig& operator=(const NetRig&) = delete;

  bool ok() const { return error_.empty(); }
  // False on a machine that cannot have a rig (not root, or the tools missing): a test
  // skips there; any other failure of ok() is a failure of the test.
  bool available() const { return available_; }
  const std::string& error() const { return error_; }
  const NetProfile& profile() const { return profile_; }

  // The command line prefix that runs a program in that side's namespace.
  std::vector<std::string> Launcher(Side side) const;
  // That side's address ("10.77.0.1" the client, "10.77.0.2" the server).
  static std::string Address(Side side);
  const std::string& NamespaceOf(Side side) const { return side == Side::Client ? clientNs_ : serverNs_; }

  // Drops everything between the two sides from now on, until Heal.
  void Cut();
  void Heal();
  // Cuts now and heals after `length`, on a thread of the rig.
  void PartitionFor(std::chrono::milliseconds length);
  bool partitioned() const { return partitioned_; }

  // Round trips of TCP connects from the client side to the server side, one at a time
  // with a pause between, in milliseconds; connects that fail are left out.
  std::vector<double> ConnectRoundTrips(int count, std::chrono::milliseconds pause);

  // Removes the namespaces of earlier rigs whose process has ended.
  static void ReapStale();

private:
  bool Setup();
  bool Run(const std::vector<std::string>& args, std::string* output = nullptr);
  bool StartSwitch(Side side);
  bool StartFilter();
  void Teardown();

  NetProfile profile_;
  std::string error_;
  bool available_ = false;
  std::string tag_;  // "wrn<pid>x<n>": unique to this rig of this process
  std::string clientNs_, serverNs_;
  std::filesystem::path dir_;  // the switches' sockets and the tools' logs
  std::vector<std::unique_ptr<ChildProcess>> daemons_;
  std::thread healer_;
  std::mutex healMutex_;
  std::condition_variable healWake_;
  bool stopping_ = false;  // guarded by healMutex_
  std::atomic<bool> partitioned_{false};
};

}  // namespace wr::testing
