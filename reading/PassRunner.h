#pragma once

// Runs a table of passes in order over one context, the switched-off ones left out. A stop
// is looked at between every two passes, so a reading that is cancelled or out of time
// ends within one pass.

#include "platform/async/Cancellation.h"
#include "reading/PassSwitches.h"
#include "reading/PassTrace.h"
#include "reading/Passes.h"

#include <span>
#include <stop_token>
#include <vector>

namespace ZantrelReading {

// Throws CancellationError when the stop is requested. With a `trail`, each pass's changes
// to the context's lines are added to it.
template <typename Context>
void runPasses(std::span<const Pass<Context>> passes, Context& context, const PassSwitches& switches,
               const std::stop_token& stop, std::vector<PassChange>* trail = nullptr) {
    for (const Pass<Context>& pass : passes) {
        Platform::checkCancellation(stop);
        if (!switches.runs(pass.name))
            continue;
        if (trail == nullptr) {
            pass.run(context);
            continue;
        }
        const auto before = context.lines;
        pass.run(context);
        for (PassChange& change : changesBetween(before, context.lines)) {
            change.pass = pass.name;
            change.stage = pass.stage;
            trail->push_back(std::move(change));
        }
    }
}

}  // namespace ZantrelReading
