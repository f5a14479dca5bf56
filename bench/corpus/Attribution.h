#pragma once

// What each correction pass's edits did to one page's reading, from a single reading with
// the passes' changes recorded: each change is undone in the text read, alone, and the page
// is scored again. It is cheap next to reading the page once more per pass, and it misses
// what a pass does to the passes after it; the bench checks doubtful passes by switching
// them off for real.

#include "Score.h"
#include "Truth.h"

#include "reading/PassTrace.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corpus {

struct PassEffect {
    int edits = 0;
    // Edits whose words the text read no longer holds (a later step rewrote them).
    int unplaced = 0;
    // Exact lines the pass's edits made right, and made wrong.
    int madeRight = 0;
    int madeWrong = 0;
    // Character errors the edits saved (negative: added).
    qsizetype errorsSaved = 0;
    int numbersSaved = 0;

    PassEffect& operator+=(const PassEffect& other);
};

// The text as it would read had `change` not been made: the change's words are found in
// the line nearest its place (`place`, from 0 at the page's top to 1 at its bottom), and
// put back as they were. Later changes that rewrote the same words are `later`, in order;
// nothing when the words are not there to undo.
std::optional<QString> undone(const QString& text, const ZantrelReading::PassChange& change,
                              const std::vector<const ZantrelReading::PassChange*>& later, double place);

// Each pass's effect on the page, by name. `height` is the picture's, to place each change.
std::map<std::string, PassEffect> attribute(const Page& page, const QString& text,
                                            const std::vector<ZantrelReading::PassChange>& changes, int height);

}  // namespace Corpus
