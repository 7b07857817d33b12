/*
 * Forwards a banner handle's calls to the desktop network, which may be gone first: show, hide and
 * destruction change the shared state and then ask the network, if it still lives, to update the
 * strip.
 */
#include "ads/DesktopBanner.h"

namespace wr::ads {

DesktopBanner::DesktopBanner(DesktopAdivery& network, std::weak_ptr<const bool> networkAlive, std::string placementId)
    : network_(network),
      networkAlive_(std::move(networkAlive)),
      state_(std::make_shared<DesktopAdivery::BannerState>()) {
  state_->placementId = std::move(placementId);
}

DesktopBanner::~DesktopBanner() {
  // The flag is cleared first because RefreshBanner reads this state, which still exists here.
  state_->shown = false;
  Refresh();
}

void DesktopBanner::Load() {
  if (networkAlive_.lock()) network_.LoadBanner(state_);
}

void DesktopBanner::Show() {
  state_->shown = true;
  Refresh();
}

void DesktopBanner::Hide() {
  state_->shown = false;
  Refresh();
}

void DesktopBanner::Refresh() {
  if (networkAlive_.lock()) network_.RefreshBanner();
}

}  // namespace wr::ads
