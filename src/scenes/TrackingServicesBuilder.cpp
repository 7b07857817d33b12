/*
 * Builds an object with a push and an analytics component that are given the same CallRecorder, so
 * both work with one file; the caller owns the returned object.
 */
#include "scenes/TrackingServicesBuilder.h"

#include "names/Names.h"
#include "tracking/CallRecorder.h"
#include "tracking/DesktopAnalytics.h"
#include "tracking/DesktopPush.h"

namespace wr::scenes {

std::unique_ptr<platform::GameObject> BuildTrackingServices(const tracking::TrackingSettings& settings,
                                                            const std::filesystem::path& file) {
  auto services = std::make_unique<platform::GameObject>(names::object::TrackingServices);
  // A shared_ptr, because two components receive this recorder and neither is its sole owner.
  auto recorder = std::make_shared<tracking::CallRecorder>(file);
  services->AddComponent<tracking::DesktopPush>(recorder, settings.pushAppId);
  services->AddComponent<tracking::DesktopAnalytics>(recorder, settings.analyticsGameKey, settings.analyticsSecretKey);
  return services;
}

}  // namespace wr::scenes
