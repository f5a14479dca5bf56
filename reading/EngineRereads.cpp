#include "reading/EngineRereads.h"

#include "platform/async/Cancellation.h"
#include "reading/BoxGrid.h"
#include "reading/ColumnLetters.h"
#include "reading/FigurePoints.h"
#include "reading/FigureRows.h"
#include "reading/FigureShapes.h"
#include "reading/GapWords.h"
#include "reading/GlyphHeights.h"
#include "reading/InkGrid.h"
#include "reading/LetterCase.h"
#include "reading/LostGlyphs.h"
#include "reading/RecognizedLines.h"
#include "reading/ShortFigures.h"
#include "reading/SingleGlyphs.h"
#include "reading/SmallLines.h"
#include "reading/SwallowedGlyphs.h"
#include "reading/WordRereads.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <span>

namespace ZantrelReading {
namespace {

// A second look at loose ink is worth it only for a few runs, read with confidence.
constexpr std::size_t maxLoneRuns = 24;
constexpr float loneGlyphConfidence = 0.7f;
// Glyphs read one a cell on cells with ink and no glyph are borne out by the grid; the
// recognizer doubts faint ones read alone.
constexpr float lostGlyphConfidence = 0.25f;
// Ink on more free cells than this is more than a few glyphs the recognizer passed over
// (noise, a picture): none is read.
constexpr std::size_t maxLostRuns = 32;
// A word's head read with it stands at a lower confidence than a lone reading: the
// word's own tail vouches for it.
constexpr float headConfidence = 0.6f;
// A line read again with its tail, its own words spelled as before, stands at a lower
// confidence still: the recognizer reads the glyphs of code ("i = 0;") unsurely even
// where it reads them right, and the words it kept vouch for the reading.
constexpr float tailConfidence = 0.5f;
constexpr float twoCasedGlyphConfidence = 0.3f;
// A run read alone as a word the recognizer is this sure of is a line's text, not an icon
// or a speck: the words read beside it stand at the tail's confidence, once they hold a
// few characters ("\"port\":" beside "3098,"; a "|" from a frame's edge still goes).
constexpr float sureRunConfidence = 0.9f;
constexpr qsizetype fewestBesideSure = 3;
// A line's tail the layout cut off starts within this many glyph heights of its end; a
// head it left out ("-u," before "--branch") ends as near its start.
constexpr double tailReach = 3.0;
constexpr double headReach = 3.0;

// Words the recognizer doubts are few on a page of text; many are a picture.
constexpr int maxUnsureWords = 8;

// Figures whose ink disagrees with their characters are few; many are glyphs that touch.
constexpr int maxMisfitFigures = 6;

// Ink that lies apart from every word, grouped into runs along a line. Its core holds
// only the letters of full height, read alone when the whole run gives nothing sure.
struct LooseRun {
    QRect box;
    QRect core;
};

std::vector<LooseRun> uncoveredRuns(const QImage& band, const QRect& picture, const std::vector<InkShape>& ink,
                                    const std::vector<LineWords>& lines, double glyph) {
    // Every comparison below is with the boxes near a box only: a dense page has
    // thousands of shapes.
    std::vector<QRect> covered;
    BoxGrid coveredGrid(glyph);
    for (const LineWords& line : lines)
        for (const WordBox& word : line.words)
            // A lone period or comma owns no ink beside it: the "1" of "1." is a glyph
            // of its own even when the layout kept only the period.
            // A word read as nothing but blanks (an "=" the layout took for a line of
            // its own) holds no reading of its ink.
            if ((word.box.height() >= 0.5 * glyph || word.box.width() >= 0.5 * glyph) &&
                !word.text.trimmed().isEmpty()) {
                covered.push_back(word.box.toAlignedRect().adjusted(-2, -2, 2, 2));
                coveredGrid.insert(static_cast<int>(covered.size()) - 1, covered.back());
            }
    const int reach = static_cast<int>(std::lround(0.5 * glyph));
    const auto isCovered = [&](const QRect& box) {
        // Ink right beside a word is part of it (a mark the word box left out), not a
        // glyph of its own.
        const QRect around = box.adjusted(-reach, 0, reach, 0);
        const std::vector<int> near = coveredGrid.near(around);
        return std::any_of(near.begin(), near.end(), [&](int word) { return covered[word].intersects(around); });
    };
    // Letters as short as an "x" count, so that a word of small letters and dashes
    // ("-rw-r--r--") the layout lost is found; alone they may be specks, so such a run
    // needs two of them, or one after a dash (an option's "-u").
    struct Run {
        QRect box;
        QRect core;
        int tall = 0;
        int shapes = 0;
        bool dashFirst = false;
    };
    std::vector<QRect> letters;
    std::vector<QRect> dashes;
    std::vector<QRect> equals;
    for (const InkShape& shape : ink) {
        const QRect& box = shape.box;
        // Ink on the picture's top or bottom edge is a row the picture cuts: half letters
        // read as other words.
        const bool cut = box.top() <= picture.top() + 1 || box.bottom() >= picture.bottom() - 1;
        if (box.height() > 3.0 * glyph || cut || isCovered(box))
            continue;
        if (looksLikeGlyph(shape, band.height()) && box.height() >= 0.5 * glyph)
            letters.push_back(box);
        else if (box.height() <= 0.35 * glyph && box.width() >= 0.3 * glyph && box.width() <= 12 * glyph)
            dashes.push_back(box);
    }
    // Dashes between the letters belong to their word ("-rw-r--r--", "drw-------").
    std::vector<std::pair<QRect, bool>> pieces;
    for (const QRect& box : letters)
        pieces.emplace_back(box, false);
    for (const QRect& box : dashes)
        pieces.emplace_back(box, true);
    // Two bars one over the other, as long as each other, are one glyph ("=").
    BoxGrid dashGrid(glyph);
    for (std::size_t i = 0; i < dashes.size(); ++i)
        dashGrid.insert(static_cast<int>(i), dashes[i]);
    const int barGap = static_cast<int>(std::ceil(0.4 * glyph)) + 1;
    BoxGrid equalsGrid(glyph);
    for (std::size_t i = 0; i < dashes.size(); ++i)
        for (const int j : dashGrid.near(dashes[i].adjusted(0, -barGap, 0, barGap))) {
            if (j <= static_cast<int>(i))
                continue;
            const QRect& a = dashes[i];
            const QRect& b = dashes[static_cast<std::size_t>(j)];
            const int shared = std::min(a.right(), b.right()) - std::max(a.left(), b.left()) + 1;
            const int gap = std::max(a.top(), b.top()) - std::min(a.bottom(), b.bottom());
            if (shared >= 0.8 * std::max(a.width(), b.width()) && gap > 0 && gap <= 0.4 * glyph) {
                equals.push_back(a.united(b));
                equalsGrid.insert(static_cast<int>(equals.size()) - 1, equals.back());
            }
        }
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first.left() < b.first.left(); });
    std::vector<Run> found;
    // Runs grow only by the shapes they take in, left to right, so a run that a shape can
    // join starts at or before the shape and reaches to within a gap of it.
    BoxGrid runGrid(glyph);
    int tallestRun = 0;
    for (const auto& [shape, dash] : pieces) {
        auto joins = [&](const Run& run) {
            const int gap = shape.left() - run.box.right();
            if (dash) {
                const int middle = shape.center().y();
                return middle > run.box.top() + run.box.height() / 5 && middle < run.box.bottom() - run.box.height() / 5 &&
                       gap <= glyph;
            }
            const int overlap = std::min(run.box.bottom(), shape.bottom()) - std::max(run.box.top(), shape.top());
            return overlap >= std::min(run.box.height(), shape.height()) / 2 &&
                   gap <= 1.5 * std::max({run.box.height(), shape.height(), static_cast<int>(0.8 * glyph)});
        };
        const int reachBack =
            dash ? static_cast<int>(std::ceil(glyph)) + 1
                 : static_cast<int>(std::ceil(1.5 * std::max({tallestRun, shape.height(), static_cast<int>(0.8 * glyph)}))) + 1;
        const int middle = shape.center().y();
        const QRect reached = dash ? QRect(QPoint(shape.left() - reachBack, middle), QPoint(shape.left(), middle))
                                   : QRect(QPoint(shape.left() - reachBack, shape.top()), shape.bottomLeft());
        // The first run made that the shape joins.
        const std::vector<int> near = runGrid.near(reached);
        const auto joined = std::find_if(near.begin(), near.end(),
                                         [&](int index) { return joins(found[static_cast<std::size_t>(index)]); });
        const int tall = !dash && shape.height() >= 0.8 * glyph ? 1 : 0;
        const int letter = dash ? 0 : 1;
        int index = 0;
        if (joined != near.end()) {
            index = *joined;
            Run& run = found[static_cast<std::size_t>(index)];
            run.box = run.box.united(shape);
            if (tall > 0)
                run.core = run.core.united(shape);
            run.tall += tall;
            run.shapes += letter;
        } else {
            index = static_cast<int>(found.size());
            found.push_back({shape, tall > 0 ? shape : QRect(), tall, letter, dash});
        }
        const QRect& grown = found[static_cast<std::size_t>(index)].box;
        runGrid.insert(index, grown);
        tallestRun = std::max(tallestRun, grown.height());
    }
    std::vector<LooseRun> runs;
    for (const Run& run : found) {
        const std::vector<int> near = equalsGrid.near(run.box);
        const bool equal = std::any_of(near.begin(), near.end(), [&](int e) { return run.box.intersects(equals[e]); });
        if (run.tall > 0 || run.shapes >= 2 || (run.dashFirst && run.shapes == 1) || equal)
            runs.push_back({run.box, run.core});
    }
    return runs;
}

// The line whose box holds a run of ink, if any. A run that ends just before a line
// starts may be the head of its first word, cut off where the layout took a row of
// dashes for a rule ("-rw-r--r" and "--"), or a word it left out in front ("-u," of
// "-u, --branch"). One that starts a few cells after its end
// may be its tail, cut off where the layout broke the line at a wide gap ("i < n;"
// after "for (int i = 0;").
LineWords* lineHolding(std::vector<LineWords>& lines, const QRect& run, double glyph) {
    const QPointF centre = QRectF(run).center();
    const auto holds = [&](const LineWords& line) {
        const bool inside = run.left() >= line.box.left() && run.right() <= line.box.right();
        const bool head = run.right() < line.box.left() && run.right() >= line.box.left() - headReach * glyph;
        return !line.words.empty() && centre.y() >= line.box.top() && centre.y() <= line.box.bottom() &&
               (inside || head);
    };
    // Ink between two pieces of a row is the next piece's head ("7" between "-rwxrwxr-x"
    // and "alex users"), not the first's tail.
    const auto tails = [&](const LineWords& line) {
        return !line.words.empty() && centre.y() >= line.box.top() && centre.y() <= line.box.bottom() &&
               run.left() > line.box.right() && run.left() <= line.box.right() + tailReach * glyph;
    };
    auto found = std::find_if(lines.begin(), lines.end(), holds);
    if (found == lines.end())
        found = std::find_if(lines.begin(), lines.end(), tails);
    return found == lines.end() ? nullptr : &*found;
}

// Whether a reading spells the words it was to replace, word for word.
bool spelledAlike(const std::vector<WordBox>& read, const std::vector<WordBox>& old) {
    return std::equal(read.begin(), read.end(), old.begin(), old.end(),
                      [](const WordBox& a, const WordBox& b) { return a.text.trimmed() == b.text.trimmed(); });
}

// Tesseract can box a word off its ink: "int n = 0;" comes back as "int" and "n=0;",
// "and a new" as "and" and "anew", the second box starting after the glyph that its
// text holds. Ink like that, inside a line between its words, is not a line of its
// own. The words on either side of it are read again together; the new reading
// replaces them when it is about as sure and leaves out no glyph. Otherwise the next
// word's box takes the ink in, so it is neither read twice nor left as a gap; ink in
// front of the line is left to be read alone. False when the ink is still unread.
bool rereadAround(tesseract::TessBaseAPI& api, const QImage& band, LineWords& line, const QRect& run,
                  tesseract::ETEXT_DESC& monitor) {
    auto& words = line.words;
    const auto next = std::find_if(words.begin(), words.end(),
                                   [&](const WordBox& word) { return word.box.center().x() > run.center().x(); });
    // A tail is read with its whole line: beside its last word alone it is read with no
    // sense of the line's size ("i<ono").
    const bool tail = run.left() > line.box.right();
    const auto first = tail ? words.begin() : next == words.begin() ? next : std::prev(next);
    const auto last = next == words.end() ? std::prev(next) : next;
    const std::vector<WordBox> old(first, std::next(last));
    QRectF span = QRectF(run);
    for (const WordBox& word : old)
        span = span.united(word.box);
    // A tail's run may end before a mark too small to join it (the ";" of "i < n;").
    const int margin = std::max(4, run.height() / (tail ? 2 : 4));
    const int side = tail ? std::max(margin, run.height()) : margin;
    const QRect area = span.toAlignedRect().adjusted(-margin, -margin, side, margin) & band.rect();
    api.SetRectangle(area.left(), area.top(), area.width(), area.height());
    std::vector<LineWords> read;
    if (api.Recognize(&monitor) == 0)
        read = collectLines(api);
    // Ink read in front of a line's first word, the word's own glyphs still at its end,
    // is the word's head: the whole is read less surely than its tail alone.
    const bool head = run.right() < line.box.left();
    // Read again as the same words, the line has still not read the run. Ink a space apart
    // from the words on both sides is a word of its own ("mars à 9"): it is read in the gap
    // alone, where the neighbours' edges cannot turn it into another mark ("a:").
    if (!head && !tail && next != words.begin() && next != words.end() && read.size() == 1 &&
        spelledAlike(read.front().words, old)) {
        std::optional<WordBox> own = readGapWord(api, band, *std::prev(next), *next, run, area, monitor);
        const float sure = own && isOneLetterInBothCases(own->text) ? twoCasedGlyphConfidence : loneGlyphConfidence;
        if (own && own->confidence >= sure) {
            line.box = line.box.united(own->box);
            words.insert(next, *std::move(own));
            return true;
        }
    }
    // Likewise a tail read after the line's own words, spelled as they were.
    const auto keepsOwnWords = [&](const std::vector<WordBox>& reading) {
        QString before, after;
        for (const WordBox& word : old)
            before += word.text.trimmed();
        for (const WordBox& word : reading)
            after += word.text.trimmed();
        if (after.size() <= before.size())
            return false;
        if (head)
            return after.endsWith(before) && meanConfidence(reading) >= headConfidence;
        return tail && after.startsWith(before) && meanConfidence(reading) >= tailConfidence;
    };
    if (read.size() == 1 && !read.front().words.empty() &&
        (meanConfidence(read.front().words) >= meanConfidence(old) - 0.1 || keepsOwnWords(read.front().words)) &&
        characterCount(read.front().words) >= characterCount(old)) {
        const auto at = words.erase(first, std::next(last));
        words.insert(at, read.front().words.begin(), read.front().words.end());
        for (const WordBox& word : words)
            line.box = line.box.united(word.box);
        return true;
    }
    // A tail read no better is left to be read alone, not swallowed by the last word.
    if (head || tail)
        return false;
    WordBox& taker = next == words.end() ? words.back() : *next;
    taker.box = taker.box.united(QRectF(run));
    return true;
}
}  // namespace

bool stopRequested(void* token, int /*words*/) {
    return static_cast<const std::stop_token*>(token)->stop_requested();
}

// A word the recognizer doubts may have lost a glyph in the line's context:
// "d’assurance" comes back as "assurance", "Straße" as "Strae", its box still holding
// the ink. Read alone, the word is read whole; a figure misread on a small letter too.
void rereadUnsureWords(tesseract::TessBaseAPI& api, const QImage& band, std::vector<LineWords>& lines,
                       const std::vector<InkShape>& shapes, tesseract::ETEXT_DESC& monitor) {
    int budget = maxUnsureWords;
    for (LineWords& line : lines) {
        for (auto word = line.words.begin(); word != line.words.end() && budget > 0; ++word) {
            if (word->confidence >= doubtfulConfidence || word->text.trimmed().size() < 3)
                continue;
            --budget;
            const int margin = std::max(4, static_cast<int>(word->box.height() / 4));
            const QRect area = word->box.toAlignedRect().adjusted(-margin, -margin, margin, margin) & band.rect();
            api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
            api.SetRectangle(area.left(), area.top(), area.width(), area.height());
            if (api.Recognize(&monitor) != 0)
                break;
            const std::vector<LineWords> read = collectLines(api);
            if (read.size() != 1 || read.front().words.size() != 1)
                continue;
            const WordBox& whole = read.front().words.front();
            if (standsForDoubtfulWord(*word, whole))
                word->text = whole.text;
            else if (const auto read = withShortFiguresRead(word->text, shortFigures(*word, line, shapes), whole.text))
                word->text = *read;
        }
    }
    api.SetPageSegMode(tesseract::PSM_AUTO);
}

// A crop read alone, scaled up on a white margin: so a glyph or a figure is read more
// surely. Nothing when the engine fails. Sets the crop as the engine's picture.
std::optional<std::vector<LineWords>> readEnlarged(tesseract::TessBaseAPI& api, const QImage& crop, int scale,
                                                   double glyph, tesseract::ETEXT_DESC& monitor) {
    const QImage scaled = crop.scaled(crop.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int padding = static_cast<int>(std::lround(glyph * scale));
    QImage padded(scaled.width() + 2 * padding, scaled.height() + 2 * padding, QImage::Format_Grayscale8);
    padded.fill(255);
    for (int y = 0; y < scaled.height(); ++y)
        std::copy_n(scaled.constScanLine(y), scaled.width(), padded.scanLine(y + padding) + padding);
    api.SetImage(padded.constBits(), padded.width(), padded.height(), 1, static_cast<int>(padded.bytesPerLine()));
    if (api.Recognize(&monitor) != 0)
        return std::nullopt;
    return collectLines(api);
}

// A lone glyph read as several characters over the same ink is read again alone and
// larger as one character. Sets the band again after, the engine in `mode`.
void rereadSingleGlyphs(tesseract::TessBaseAPI& api, const QImage& band, int resolution,
                        std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, double glyph,
                        tesseract::PageSegMode mode, tesseract::ETEXT_DESC& monitor) {
    bool reread = false;
    for (LineWords& line : lines) {
        for (WordBox& word : line.words) {
            // A glyph read as a letter of another height is kept unless read again as one of the ink's.
            const std::optional<GlyphHeight> height = contradictedHeight(word, line, shapes, band.height());
            if (!height && !misreadsOneGlyph(word, shapes, band.height(), glyph))
                continue;
            // Only the glyph's own ink: a cell's rule beside it is read as a bracket.
            const QRect area = word.box.toAlignedRect().adjusted(-1, -1, 1, 1) & band.rect();
            if (area.isEmpty())
                continue;
            if (!reread)
                api.SetPageSegMode(tesseract::PSM_SINGLE_CHAR);
            reread = true;
            const QImage crop = band.copy(area);
            for (const int scale : {2, 3}) {
                const std::optional<std::vector<LineWords>> read = readEnlarged(api, crop, scale, glyph, monitor);
                if (!read)
                    break;
                if (read->size() == 1 && read->front().words.size() == 1 &&
                    (height ? fitsInkHeight(word, read->front().words.front(), *height)
                            : standsForOneGlyph(word, read->front().words.front()))) {
                    word.text = read->front().words.front().text;
                    word.confidence = read->front().words.front().confidence;
                    word.glyphs = {GlyphBox{word.text, word.box}};
                    break;
                }
            }
        }
    }
    if (reread) {
        api.SetImage(band.constBits(), band.width(), band.height(), 1, static_cast<int>(band.bytesPerLine()));
        api.SetSourceResolution(resolution);
        api.SetPageSegMode(mode);
    }
}

bool standsBesideSureWord(const LineWords& run, const WordBox& word) {
    const bool sureRun = std::any_of(run.words.begin(), run.words.end(),
                                     [](const WordBox& other) { return other.confidence >= sureRunConfidence; });
    return sureRun && word.confidence >= tailConfidence && word.text.trimmed().size() >= fewestBesideSure;
}

namespace {

// The page layout drops a glyph that stands alone, such as a closing brace on a line of
// its own, as noise. Ink that no word covers is read once more, run by run, as a line.
std::vector<LineWords> readLoneGlyphs(tesseract::TessBaseAPI& api, const QImage& band, int resolution,
                                      const QRect& picture, const std::vector<InkShape>& ink,
                                      std::vector<LineWords>& lines, double glyph, tesseract::ETEXT_DESC& monitor) {
    std::vector<LineWords> found;
    const std::vector<LooseRun> runs = uncoveredRuns(band, picture, ink, lines, glyph);
    // Many loose shapes are pictures or icons, not text the layout missed.
    if (runs.empty() || runs.size() > maxLoneRuns)
        return found;
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    // Room beside the run for a period that belongs to it ("1."), little above and
    // below, where the neighbouring rows begin.
    bool failed = false;
    const auto readAlone = [&](const QRect& run) {
        const int side = std::max(4, run.height());
        const int margin = std::max(4, run.height() / 4);
        const QRect area = run.adjusted(-side, -margin, side, margin) & band.rect();
        api.SetRectangle(area.left(), area.top(), area.width(), area.height());
        std::vector<LineWords> sure;
        failed = api.Recognize(&monitor) != 0;
        if (failed)
            return sure;
        std::vector<LineWords> read = collectLines(api);
        rereadSingleGlyphs(api, band, resolution, read, ink, glyph, tesseract::PSM_SINGLE_LINE, monitor);
        for (LineWords& line : read) {
            // A glyph read in both its cases ("Cc") is sure of its shape, not of its case,
            // which the line's heights tell later.
            std::erase_if(line.words, [&](const WordBox& word) {
                return word.confidence < (isOneLetterInBothCases(word.text) ? twoCasedGlyphConfidence
                                                                            : loneGlyphConfidence) &&
                       !standsBesideSureWord(line, word) &&
                       !(word.confidence >= twoCasedGlyphConfidence && continuesColumnLetters(word, {&lines, &found}));
            });
            if (!line.words.empty())
                sure.push_back(std::move(line));
        }
        return sure;
    };
    // In a row of figures alone, a run read as nothing sure or as letters ("11" as "ll", "13"
    // as "B") is read again, larger, with figures only. The recognizer is unsure of any
    // reading it was held to, so the ink decides: the figures stand where each has a piece
    // of its own, shaped as one.
    const auto readFigures = [&](const QRect& run) {
        std::vector<LineWords> sure;
        const int side = std::max(4, run.height());
        const int margin = std::max(4, run.height() / 4);
        const QImage crop = band.copy(run.adjusted(-side, -margin, side, margin) & band.rect());
        for (const int scale : {2, 3}) {
            const std::optional<std::vector<LineWords>> read = readEnlarged(api, crop, scale, glyph, monitor);
            if (!read) {
                failed = true;
                break;
            }
            if (read->size() != 1 || read->front().words.size() != 1)
                continue;
            const WordBox& word = read->front().words.front();
            const WordBox placed{word.text, QRectF(run), word.confidence};
            if (fitsInk(word.text, placed, ink)) {
                sure.push_back(LineWords{QRectF(run), {placed}});
                break;
            }
        }
        return sure;
    };
    // Runs read as nothing sure, or as letters alone, with the lines of `found` they gave.
    struct Untold {
        QRect run;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Untold> untold;
    const auto lettersAlone = [](const std::vector<LineWords>& read) {
        return std::all_of(read.begin(), read.end(), [](const LineWords& line) {
            return std::all_of(line.words.begin(), line.words.end(), [](const WordBox& word) {
                return std::none_of(word.text.begin(), word.text.end(), [](QChar c) { return c.isDigit(); });
            });
        });
    };
    for (const LooseRun& run : runs) {
        if (LineWords* holder = lineHolding(lines, run.box, glyph);
            holder && rereadAround(api, band, *holder, run.box, monitor))
            continue;
        std::vector<LineWords> sure = readAlone(run.box);
        if (sure.empty() && !failed && run.core.isValid() && run.core != run.box)
            sure = readAlone(run.core);
        if (failed)
            break;
        if (lettersAlone(sure))
            untold.push_back({run.box, found.size(), sure.size()});
        for (LineWords& line : sure)
            found.push_back(std::move(line));
    }
    // Told by the row once all of it is read: its other figures can be lone runs too.
    std::vector<LineWords> figures;
    std::vector<bool> replaced(found.size(), false);
    bool whitelisted = false;
    for (const Untold& run : failed ? std::vector<Untold>{} : untold) {
        if (!standsAmongFigures({&lines, &found}, QRectF(run.run)))
            continue;
        if (!whitelisted)
            api.SetVariable("tessedit_char_whitelist", "0123456789");
        whitelisted = true;
        std::vector<LineWords> read = readFigures(run.run);
        if (failed)
            break;
        if (read.empty())
            continue;
        std::fill_n(replaced.begin() + static_cast<std::ptrdiff_t>(run.first), run.count, true);
        std::move(read.begin(), read.end(), std::back_inserter(figures));
    }
    if (whitelisted) {
        api.SetVariable("tessedit_char_whitelist", "");
        api.SetImage(band.constBits(), band.width(), band.height(), 1, static_cast<int>(band.bytesPerLine()));
        api.SetSourceResolution(resolution);
    }
    std::vector<LineWords> kept;
    for (std::size_t at = 0; at < found.size(); ++at)
        if (!replaced[at])
            kept.push_back(std::move(found[at]));
    std::move(figures.begin(), figures.end(), std::back_inserter(kept));
    found = std::move(kept);
    api.SetPageSegMode(tesseract::PSM_AUTO);
    return found;
}

}  // namespace

// Ink that no word covers is read again (see readLoneGlyphs); what is read whole replaces
// the scraps the layout kept of it, under its words: the line's box also reaches over a
// neighbour whose unsure reading was left out.
void addLoneGlyphs(tesseract::TessBaseAPI& api, const QImage& band, int resolution, const QRect& picture,
                   const std::vector<InkShape>& shapes, std::vector<LineWords>& lines, double glyph,
                   tesseract::ETEXT_DESC& monitor) {
    std::vector<LineWords> lone = readLoneGlyphs(api, band, resolution, picture, shapes, lines, glyph, monitor);
    for (const LineWords& found : lone) {
        for (LineWords& line : lines)
            std::erase_if(line.words, [&](const WordBox& word) {
                return std::any_of(found.words.begin(), found.words.end(),
                                   [&](const WordBox& kept) { return kept.box.contains(word.box.center()); });
            });
    }
    std::erase_if(lines, [](const LineWords& line) { return line.words.empty(); });
    for (LineWords& line : lone)
        lines.push_back(std::move(line));
}

// A figure whose point the recognizer dropped, or whose characters its ink does not bear
// out, is read again alone, larger, with figure characters only; the new reading stands
// only when its point and digits, or its characters piece by piece, match the ink.
// Last on the engine: it sets the crop as the engine's picture.
void restorePoints(tesseract::TessBaseAPI& api, const QImage& band, std::vector<LineWords>& lines,
                   const std::vector<InkShape>& shapes, double glyph, tesseract::ETEXT_DESC& monitor) {
    bool whitelisted = false;
    int misfits = maxMisfitFigures;
    const InkGrid ink(shapes);
    // The ink within a pixel of the word is all a figure's pieces are counted among.
    const auto near = [&ink](const WordBox& word) {
        std::vector<InkShape> found;
        for (const InkShape* shape : ink.around(word.box.adjusted(-1, -1, 1, 1)))
            found.push_back(*shape);
        return found;
    };
    for (LineWords& line : lines) {
        for (WordBox& word : line.words) {
            if (const auto sized = pointedSizeFromInk(word, ink, glyph)) {
                word.text = *sized;
                continue;
            }
            const bool pointless = missesPoint(word, ink, glyph);
            const bool misfit = !pointless && misfits > 0 && misfitsInk(word, near(word));
            if (!pointless && !misfit)
                continue;
            misfits -= misfit ? 1 : 0;
            const double side = 0.5 * word.box.height() + 4;
            const QRect area = word.box.adjusted(-side, -4, side, 4).toAlignedRect() & band.rect();
            if (area.isEmpty())
                continue;
            if (!whitelisted)
                api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
            whitelisted = true;
            const QString characters = pointless ? figureReadingCharacters() : figureShapeCharacters();
            api.SetVariable("tessedit_char_whitelist", characters.toUtf8().constData());
            const QImage crop = band.copy(area);
            for (const int scale : {2, 3}) {
                const std::optional<std::vector<LineWords>> readings = readEnlarged(api, crop, scale, glyph, monitor);
                if (!readings)
                    break;
                QString reading;
                for (const LineWords& read : *readings)
                    for (const WordBox& part : read.words)
                        reading += part.text.trimmed();
                if (pointless ? isPointedReading(reading, word, ink, glyph) : fitsInk(reading, word, shapes)) {
                    word.text = reading;
                    break;
                }
            }
            if (!pointless)
                continue;
            if (const auto pointed = pointedFromInk(word, ink, glyph))
                word.text = *pointed;
        }
    }
    if (whitelisted) {
        api.SetVariable("tessedit_char_whitelist", "");
        api.SetPageSegMode(tesseract::PSM_AUTO);
    }
}

// A line of small print is read again alone from the page's own pixels, at the scale its
// glyphs need; its words come back in the strip's pixels. Sets the engine's picture: the
// band is set again after.
void rereadSmallLines(tesseract::TessBaseAPI& api, const PreparedPage& page, const PreparedPage::Strip& strip,
                      std::vector<LineWords>& lines, const std::vector<InkShape>& shapes,
                      tesseract::ETEXT_DESC& monitor) {
    const QImage& band = strip.image;
    bool reread = false;
    // Shapes and lines by their middles, so that each line looks at its own row only.
    const auto middleOf = [](const InkShape& shape) { return QRectF(shape.box).center().y(); };
    std::vector<InkShape> byMiddle = shapes;
    std::stable_sort(byMiddle.begin(), byMiddle.end(),
                     [&](const InkShape& a, const InkShape& b) { return middleOf(a) < middleOf(b); });
    const auto shapesWithin = [&](const QRectF& box) {
        const auto first = std::lower_bound(byMiddle.begin(), byMiddle.end(), box.top(),
                                            [&](const InkShape& shape, double y) { return middleOf(shape) < y; });
        const auto last = std::upper_bound(first, byMiddle.end(), box.bottom(),
                                           [&](double y, const InkShape& shape) { return y < middleOf(shape); });
        return std::span<const InkShape>(first, last);
    };
    std::multimap<double, std::size_t> lineMiddles;
    for (std::size_t i = 0; i < lines.size(); ++i)
        lineMiddles.emplace(lines[i].box.center().y(), i);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        LineWords& line = lines[index];
        const std::optional<double> scale = smallLineScale(line, shapesWithin(line.box), band.height(), page.scale,
                                                                   page.textScale);
        if (!scale)
            continue;
        // The layout can break a row of small print in two, or leave part of it out as
        // noise; the row is read whole, all the ink along it.
        std::vector<LineWords*> mates;
        QRectF row = line.box;
        for (const InkShape& shape : shapesWithin(line.box)) {
            const double middle = middleOf(shape);
            if (middle > line.box.top() && middle < line.box.bottom() && shape.box.height() <= line.box.height())
                row = row.united(QRectF(shape.box));
        }
        const double centre = line.box.center().y();
        const double half = 0.5 * line.box.height();
        std::vector<std::size_t> near;
        for (auto it = lineMiddles.upper_bound(centre - half); it != lineMiddles.end() && it->first < centre + half; ++it)
            near.push_back(it->second);
        std::sort(near.begin(), near.end());
        for (const std::size_t other : near) {
            LineWords& mate = lines[other];
            if (other != index && !mate.words.empty() &&
                std::abs(mate.box.center().y() - centre) < 0.5 * std::min(mate.box.height(), line.box.height())) {
                mates.push_back(&mate);
                row = row.united(mate.box);
            }
        }
        const QRectF original = strip.toOriginal(row);
        const int margin = std::max(2, static_cast<int>(std::lround(original.height() / 4)));
        const QRect area = original.toAlignedRect().adjusted(-margin, -margin, margin, margin) & page.image.rect();
        if (area.isEmpty())
            continue;
        const QImage crop = page.image.copy(area);
        const QImage scaled = crop.scaled(crop.size() * *scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const int padding = std::max(8, static_cast<int>(std::lround(original.height() * *scale / 2)));
        QImage padded(scaled.width() + 2 * padding, scaled.height() + 2 * padding, QImage::Format_Grayscale8);
        padded.fill(255);
        for (int y = 0; y < scaled.height(); ++y)
            std::copy_n(scaled.constScanLine(y), scaled.width(), padded.scanLine(y + padding) + padding);
        if (!reread)
            api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
        reread = true;
        api.SetImage(padded.constBits(), padded.width(), padded.height(), 1, static_cast<int>(padded.bytesPerLine()));
        if (api.Recognize(&monitor) != 0)
            break;
        std::vector<LineWords> read = collectLines(api);
        std::vector<WordBox> first = line.words;
        for (const LineWords* mate : mates)
            first.insert(first.end(), mate->words.begin(), mate->words.end());
        if (!replacesSmallLine(first, read))
            continue;
        for (LineWords* mate : mates)
            mate->words.clear();
        const auto filed = std::find_if(lineMiddles.lower_bound(centre), lineMiddles.end(),
                                        [&](const auto& entry) { return entry.second == index; });
        lineMiddles.erase(filed);
        lineMiddles.emplace(row.center().y(), index);
        line.box = row;
        const double sx = strip.scaleX / *scale, sy = strip.scaleY / *scale;
        const auto toStrip = [&](const QRectF& box) {
            return QRectF((box.x() - padding) * sx + (area.left() - strip.left) * strip.scaleX + strip.padding,
                          (box.y() - padding) * sy + (area.top() - strip.top) * strip.scaleY + strip.padding,
                          box.width() * sx, box.height() * sy);
        };
        line.words = std::move(read.front().words);
        for (WordBox& word : line.words) {
            word.box = toStrip(word.box);
            for (GlyphBox& glyph : word.glyphs)
                glyph.box = toStrip(glyph.box);
        }
    }
    std::erase_if(lines, [](const LineWords& line) { return line.words.empty(); });
    if (reread) {
        api.SetPageSegMode(tesseract::PSM_AUTO);
        api.SetImage(band.constBits(), band.width(), band.height(), 1, static_cast<int>(band.bytesPerLine()));
        api.SetSourceResolution(std::max(70, static_cast<int>(std::lround(96 * page.scale))));
    }
}

// A glyph boxed over two cells' ink of a fixed-width page is read again cell by cell,
// each alone and larger as one character; the letter first read stays for the last cell.
void rereadSwallowedGlyphs(std::vector<LineWords>& lines, const PreparedPage& page, const std::vector<InkShape>& shapes, std::optional<double> cell,
                           const Platform::Recognition::EngineSettings& settings, const QString& blacklist, Platform::Recognition::ComputeDevice device,
                           const std::stop_token& stop) {
    const std::vector<SwallowedGlyph> found = cell ? swallowedGlyphs(lines, shapes, *cell) : std::vector<SwallowedGlyph>{};
    if (found.empty())
        return;
    Platform::Recognition::EnginePool::Lease engine =
        device == Platform::Recognition::ComputeDevice::cpu ? Platform::Recognition::EnginePool::fresh(settings) : Platform::Recognition::EnginePool::shared().acquire(settings, stop);
    tesseract::TessBaseAPI& api = engine->api();
    const BlacklistScope excluded(api, blacklist);
    api.SetPageSegMode(tesseract::PSM_SINGLE_CHAR);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &stopRequested;
    monitor.cancel_this = const_cast<std::stop_token*>(&stop);
    const double glyph = page.glyphHeight.value_or(10.0);
    const auto readCell = [&](const QRect& ink, const QRectF& row) -> std::optional<QString> {
        const QRect area = QRect(ink.left(), static_cast<int>(std::floor(row.top())), ink.width(),
                                 static_cast<int>(std::ceil(row.height())))
                               .adjusted(-1, -1, 1, 1) &
                           page.image.rect();
        if (area.isEmpty())
            return std::nullopt;
        const QImage crop = page.image.copy(area);
        for (const int scale : {2, 3}) {
            const std::optional<std::vector<LineWords>> read = readEnlarged(api, crop, scale, glyph, monitor);
            if (!read)
                return std::nullopt;
            if (read->size() == 1 && read->front().words.size() == 1 &&
                read->front().words.front().confidence >= loneGlyphConfidence &&
                read->front().words.front().text.size() == 1)
                return read->front().words.front().text;
        }
        return std::nullopt;
    };
    // Last first: a word split in two moves the ones after it.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        std::vector<WordBox>& words = lines[it->line].words;
        const WordBox& word = words[it->word];
        QString letters;
        for (std::size_t i = 0; i + 1 < it->cells.size(); ++i) {
            const std::optional<QString> letter = readCell(it->cells[i], word.box);
            if (!letter)
                break;
            letters += *letter;
        }
        if (letters.size() + 1 != static_cast<qsizetype>(it->cells.size()))
            continue;
        letters += word.glyphs[it->glyph].text;
        if (std::optional<std::vector<WordBox>> split = withCellGlyphs(word, *it, letters)) {
            const auto at = words.erase(words.begin() + static_cast<std::ptrdiff_t>(it->word));
            words.insert(at, split->begin(), split->end());
        }
    }
    // Engines are lent out again.
    api.SetPageSegMode(tesseract::PSM_AUTO);
    Platform::checkCancellation(stop);
}

// Ink on fixed-width cells between a line's glyphs that no glyph was read for is read
// again run by run, larger, on an engine of its own; what comes back one glyph a cell
// fills the cells.
void rereadLostGlyphs(std::vector<LineWords>& lines, const PreparedPage& page, const std::vector<InkShape>& shapes,
                      std::optional<double> cell, const Platform::Recognition::EngineSettings& settings,
                      const QString& blacklist, Platform::Recognition::ComputeDevice device, const std::stop_token& stop) {
    const std::vector<LostRun> runs = cell ? lostGlyphRuns(lines, shapes, *cell, page.image.width()) : std::vector<LostRun>{};
    if (runs.empty() || runs.size() > maxLostRuns)
        return;
    Platform::Recognition::EnginePool::Lease engine =
        device == Platform::Recognition::ComputeDevice::cpu ? Platform::Recognition::EnginePool::fresh(settings) : Platform::Recognition::EnginePool::shared().acquire(settings, stop);
    tesseract::TessBaseAPI& api = engine->api();
    const BlacklistScope excluded(api, blacklist);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &stopRequested;
    monitor.cancel_this = const_cast<std::stop_token*>(&stop);
    const double glyph = page.glyphHeight.value_or(10.0);
    // Last first: a run joins words and moves those after it. Cells between two lines of
    // one row are found from both; their glyphs go to the first line read.
    std::vector<QRect> filled;
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        if (std::any_of(filled.begin(), filled.end(), [&](const QRect& done) { return done.intersects(it->ink); }))
            continue;
        const LineWords& line = lines[it->line];
        // The glyphs either side go along, and must come back as they were read.
        const long first = it->first - (it->before.isEmpty() ? 0 : 1);
        const long last = it->last + (it->after.isEmpty() ? 0 : 1);
        const double left = it->grid.origin + (static_cast<double>(first) - 0.5) * it->grid.width;
        const double right = it->grid.origin + (static_cast<double>(last) + 0.5) * it->grid.width;
        const QRect area = QRectF(QPointF(left, std::min(line.box.top(), static_cast<double>(it->ink.top()))),
                                  QPointF(right, std::max(line.box.bottom(), static_cast<double>(it->ink.bottom() + 1))))
                               .toAlignedRect() &
                           page.image.rect();
        if (area.isEmpty())
            continue;
        const long cells = last - first + 1;
        api.SetPageSegMode(cells == 1 ? tesseract::PSM_SINGLE_CHAR : tesseract::PSM_SINGLE_LINE);
        const QImage crop = page.image.copy(area);
        for (const int scale : {2, 3}) {
            const std::optional<std::vector<LineWords>> read = readEnlarged(api, crop, scale, glyph, monitor);
            if (!read)
                break;
            // Every cell holds ink: a space read in it is none. Each glyph read stands on
            // a cell of its own, in order.
            const int padding = static_cast<int>(std::lround(glyph * scale));
            QString letters;
            float confidence = 1.0f;
            bool onCells = true;
            for (const LineWords& readLine : *read)
                for (const WordBox& word : readLine.words) {
                    confidence = std::min(confidence, word.confidence);
                    for (const GlyphBox& g : word.glyphs) {
                        const double middle = (centre(g.box) - padding) / scale + area.left();
                        const long column = std::lround((middle - it->grid.origin) / it->grid.width);
                        onCells = onCells && g.text.size() == 1 && column == first + letters.size();
                        letters += g.text;
                    }
                }
            // A neighbour misread the first time may come back otherwise; one read as it
            // was is setting enough.
            const bool sameBefore = !it->before.isEmpty() && letters.startsWith(it->before);
            const bool sameAfter = !it->after.isEmpty() && letters.endsWith(it->after);
            if (!onCells || letters.size() != cells || confidence < lostGlyphConfidence || !(sameBefore || sameAfter))
                continue;
            letters = letters.mid(it->before.size(), it->last - it->first + 1);
            if (placeLostGlyphs(lines[it->line], *it, letters, confidence)) {
                filled.push_back(it->ink);
                break;
            }
        }
    }
    // Engines are lent out again.
    api.SetPageSegMode(tesseract::PSM_AUTO);
    Platform::checkCancellation(stop);
}

}  // namespace ZantrelReading
