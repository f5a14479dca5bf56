#pragma once

#include <map>
#include <vector>

namespace Platform::Recognition {

// Where a request's work runs. The shared engines are kept loaded between requests; the
// CPU device is a fresh engine made for the one request, so a retry cannot inherit
// whatever state made the first attempt fail.
enum class ComputeStage { main };
enum class ComputeDevice { sharedEngine, cpu };
using ComputeStageDevices = std::map<ComputeStage, std::vector<ComputeDevice>>;

}  // namespace Platform::Recognition
