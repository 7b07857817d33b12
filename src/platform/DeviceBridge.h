#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/InterfaceWatch.h"

namespace wr::platform {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };

struct Intent {
  std::string action;   // e.g. "android.intent.action.VIEW"
  std::string data;     // an address
  std::string package;  // the app that should handle it, empty for any
};

// The phone platform's bridge: package facts, network reachability, deep links, and
// handing addresses and intents to other apps.
class DeviceBridge {
public:
  using DeepLinkListener = std::function<void(const std::string& url)>;
  virtual ~DeviceBridge() = default;

  virtual int VersionCode() const = 0;
  virtual std::optional<int> SdkLevel() const = 0;  // nullopt when the query fails
  virtual Reachability NetworkReachability() const = 0;

  // The address the app was started with; empty when started normally.
  virtual std::string StartAddress() const = 0;
  // Deep links that arrive while running, delivered on the main thread.
  void AddDeepLinkListener(DeepLinkListener listener) { listeners_.push_back(std::move(listener)); }
  void DeliverDeepLink(const std::string& url);

  virtual bool OpenAddress(const std::string& url) = 0;
  virtual bool SendIntent(const Intent& intent) = 0;

  // Puts a text on the clipboard for the player to paste elsewhere; false when it could not.
  virtual bool CopyText(const std::string& text) = 0;
  // What the clipboard holds.
  virtual std::string ClipboardText() const = 0;

private:
  std::vector<DeepLinkListener> listeners_;
};

// True for the addresses the client may hand to the system: http and https only.
bool IsWebAddress(const std::string& url);

// The desktop: facts from settings, reachability from the network interfaces as their
// change notifications tell it (or forced by the automation driver), addresses opened by
// the system's opener without a shell, and the window's clipboard once the window gives
// one (until then, and headless, a clipboard of its own).
class DesktopDeviceBridge final : public DeviceBridge {
public:
  DesktopDeviceBridge(int versionCode, std::string startAddress, std::string opener = "xdg-open");
  int VersionCode() const override { return versionCode_; }
  std::optional<int> SdkLevel() const override { return std::nullopt; }
  Reachability NetworkReachability() const override;
  std::string StartAddress() const override { return startAddress_; }
  bool OpenAddress(const std::string& url) override;
  bool SendIntent(const Intent& intent) override;

  bool CopyText(const std::string& text) override;
  std::string ClipboardText() const override;

  void ForceNetwork(std::optional<bool> reachable) { forced_ = reachable; }

  struct Clipboard {
    std::function<bool(const std::string&)> copy;
    std::function<std::string()> read;
  };
  void UseClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }

private:
  int versionCode_;
  std::string startAddress_;
  std::string opener_;
  std::optional<bool> forced_;
  Clipboard clipboard_;
  std::string ownClipboard_;
  mutable InterfaceWatch interfaces_;
};

// Test double: every fact settable, every address and intent recorded.
class FakeDeviceBridge final : public DeviceBridge {
public:
  int VersionCode() const override { return versionCode; }
  std::optional<int> SdkLevel() const override { return sdkLevel; }
  Reachability NetworkReachability() const override { return reachability; }
  std::string StartAddress() const override { return startAddress; }
  bool OpenAddress(const std::string& url) override;
  bool SendIntent(const Intent& intent) override;
  bool CopyText(const std::string& text) override;
  std::string ClipboardText() const override { return clipboard; }

  int versionCode = 1;
  std::optional<int> sdkLevel = 33;
  Reachability reachability = Reachability::ViaLocalArea;
  std::string startAddress;
  std::vector<std::string> opened;
  bool addressesOpen = true;  // false: nothing opens an address (no browser); still recorded
  std::vector<Intent> intents;
  bool intentsTaken = true;  // false: no app takes an intent (it is still recorded)
  std::string clipboard;
  bool clipboardWorks = true;
};

}  // namespace wr::platform
