#pragma once
// "TrackingServices": the desktop stand-ins of the push and analytics services, kept for
// the whole run. They record every call in a JSON-lines file.

#include <filesystem>
#include <memory>

#include "platform/GameObject.h"
#include "tracking/TrackingSettings.h"

namespace wr::scenes {

std::unique_ptr<platform::GameObject> BuildTrackingServices(const tracking::TrackingSettings& settings,
                                                            const std::filesystem::path& file);

}  // namespace wr::scenes
