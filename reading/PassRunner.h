#pragma once

// Runs a table of passes in order over one context, the switched-off ones left out. A stop
// is looked at between every two passes, so a reading that is cancelled or out of time
// ends within one pass.

#include "platform/async/Cancellation.h"
#include "reading/PassSwitches.h"
#include "reading/Passes.h"

#include <span>
#include <stop_token>

namespace ZantrelReading {

// Throws CancellationError when the stop is requested.
template <typename Context>
void runPasses(std::span<const Pass<Context>> passes, Context& context, const PassSwitches& switches,
               const std::stop_token& stop) {
    for (const Pass<Context>& pass : passes) {
        Platform::checkCancellation(stop);
        if (switches.runs(pass.name))
            pass.run(context);
    }
}

}  // namespace ZantrelReading
