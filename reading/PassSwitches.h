#pragma once

// Which of the reader's correction passes run: all of them unless named here. The bench
// switches passes off one at a time to see what each one earns.

#include <set>
#include <string>
#include <string_view>

namespace ZantrelReading {

struct PassSwitches {
    // Names of passes that do not run.
    std::set<std::string, std::less<>> off;

    bool runs(std::string_view pass) const { return !off.contains(pass); }

    friend bool operator==(const PassSwitches&, const PassSwitches&) = default;
};

}  // namespace ZantrelReading
