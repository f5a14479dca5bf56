#pragma once

// The settings of one reading.

#include "reading/PassSwitches.h"
#include "reading/PassTrace.h"

#include <QStringList>

#include <memory>

namespace ZantrelText {

struct ReadOptions {
    // BCP 47 identifiers in priority order; empty leaves the recognizer's default.
    QStringList languages;
    bool detectLanguage = true;
    bool correction = true;
    // Look for a table when the layout has tab-like rows.
    bool tables = true;
    // The reader's correction passes that run: all of them unless the bench says.
    ZantrelReading::PassSwitches passes = {};
    // Where the passes' changes are recorded, when the bench asks.
    std::shared_ptr<ZantrelReading::PassTrace> trace = {};

    friend bool operator==(const ReadOptions&, const ReadOptions&) = default;
};

}  // namespace ZantrelText
