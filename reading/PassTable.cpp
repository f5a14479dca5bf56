/*
 * Keeps the reader's correction passes in three constant tables: band passes over one band's
 * words, a single cell pass, and page passes over the lines of the whole page. Each entry gives a
 * name, a stage, a one-line description and a lambda with no captures that unpacks the context's
 * fields into the pass's own call. The spans below hand the tables out whole, and runPasses walks
 * them in table order, so an entry's place in its table is when it runs. The names are what
 * PassSwitches lists to switch a pass off; isPassName checks a name against all three tables, and
 * stageName gives a stage its text.
 */
#include "reading/Passes.h"

#include "reading/Apostrophes.h"
#include "reading/BowlMouths.h"
#include "reading/BracketPairs.h"
#include "reading/BracketSpaces.h"
#include "reading/CellDashes.h"
#include "reading/ClosingQuotes.h"
#include "reading/Confusions.h"
#include "reading/ControlMarks.h"
#include "reading/CountUnits.h"
#include "reading/CutLines.h"
#include "reading/DashRuns.h"
#include "reading/DoubledCapitals.h"
#include "reading/DumpRows.h"
#include "reading/EdgeGlyphs.h"
#include "reading/EllMarks.h"
#include "reading/EngineRereads.h"
#include "reading/FigurePoints.h"
#include "reading/FileModes.h"
#include "reading/IconWords.h"
#include "reading/InkGrid.h"
#include "reading/InklessMarks.h"
#include "reading/InvertedMarks.h"
#include "reading/LanguageLetters.h"
#include "reading/LeadingSigns.h"
#include "reading/LetterCase.h"
#include "reading/ListMarkers.h"
#include "reading/LookAlikes.h"
#include "reading/LostPeriods.h"
#include "reading/LostSpaces.h"
#include "reading/MiddleDots.h"
#include "reading/MonospaceGaps.h"
#include "reading/MonospaceSpacing.h"
#include "reading/Periods.h"
#include "reading/PiSigns.h"
#include "reading/QuotePairs.h"
#include "reading/RaisedFigures.h"
#include "reading/RowPieces.h"
#include "reading/SharpS.h"
#include "reading/SizeUnits.h"
#include "reading/SmallEll.h"
#include "reading/SmallL.h"
#include "reading/StackedLines.h"
#include "reading/SplitQuotes.h"
#include "reading/SplitWords.h"
#include "reading/StrayMarks.h"
#include "reading/SwallowedGlyphs.h"
#include "reading/TwinGlyphs.h"
#include "reading/TwinWords.h"
#include "reading/TitleBarControls.h"
#include "reading/VerticalRules.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <algorithm>

namespace ZantrelReading {
namespace {

// With only figure characters to choose from, a point can still go missing ("7.47" read
// "747"): the ink places it.
void placeCellPoints(std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, double glyph) {
    // The grid is built once, before the loops, and every word's lookup shares it, so the shapes
    // are not gathered again for each word.
    const InkGrid ink(shapes);
    // Every word of every line is tried. A word's text is replaced only when pointedFromInk gives
    // one back; otherwise the word stays as read. The median glyph height goes in unchanged, so
    // the lookup measures the ink against the band's own text size.
    for (LineWords& line : lines)
        for (WordBox& word : line.words)
            if (const std::optional<QString> pointed = pointedFromInk(word, ink, glyph))
                word.text = *pointed;
}

// The order matters: passes that need each word's glyphs as read come before those that
// respell words; the second looks at loose ink come after the words are settled, and the
// marks that only cover ink (a rule's) are dropped last, once nothing reads that ink again.
constexpr Pass<BandContext> bandTable[] = {
    {"small-lines", PassStage::line, "A line of small print is read again at the scale its own glyphs need",
     [](BandContext& c) { rereadSmallLines(c.api, c.page, c.strip, c.lines, c.shapes, c.monitor); }},
    {"bracket-spaces", PassStage::word, "A word is split before an opening bracket that stands a space apart",
     [](BandContext& c) { restoreSpacesBeforeBrackets(c.lines, c.shapes, c.measured.glyph); }},
    {"split-words", PassStage::word, "Neighbouring words whose ink stands as close as letters do are one word",
     [](BandContext& c) { joinSplitWords(c.lines, c.shapes, c.measured.glyph); }},
    {"monospace-gaps", PassStage::line, "Words of a fixed-width line less than a cell apart are one word",
     [](BandContext& c) { joinNarrowMonospaceGaps(c.lines, c.band, c.threshold, c.shapes); }},
    {"unsure-words", PassStage::word, "A word the recognizer doubts is read again alone",
     [](BandContext& c) { rereadUnsureWords(c.api, c.band, c.lines, c.shapes, c.monitor); }},
    {"single-glyphs", PassStage::glyph, "A lone glyph read as several characters is read again as one",
     [](BandContext& c) { rereadSingleGlyphs(c.api, c.band, c.resolution, c.lines, c.shapes, c.measured.glyph, tesseract::PSM_AUTO, c.monitor); }},
    {"inkless-glyphs", PassStage::glyph, "A letter or figure read over the blank between two glyphs goes",
     [](BandContext& c) { dropInklessGlyphs(c.lines, c.band, c.threshold, c.shapes); }},
    {"middle-dots", PassStage::glyph, "A small dot at the middle of the x-height between words is \"·\"",
     [](BandContext& c) { restoreMiddleDots(c.lines, c.measured.glyph, c.shapes, c.band); }},
    {"apostrophes", PassStage::glyph, "A curly raised mark between letters is \"’\"",
     [](BandContext& c) { restoreApostrophes(c.lines, c.band, c.shapes, c.measured.glyph); }},
    {"inverted-marks", PassStage::glyph, "A leading \"i\" whose stroke hangs below the baseline is \"¡\"",
     [](BandContext& c) { restoreInvertedMarks(c.lines, c.shapes, c.measured.glyph); }},
    {"stacked-lines", PassStage::line, "A line whose glyphs stand in rows one above the other is dropped to be read row by row",
     [](BandContext& c) { dropStackedLines(c.lines, c.shapes, c.band.height()); }},
    {"row-pieces", PassStage::line, "A row read as two pieces is read again with the ink between them",
     [](BandContext& c) { joinRowPieces(c.api, c.band, c.threshold, c.lines, c.monitor); }},
    {"lone-glyphs", PassStage::band, "Ink that no word covers is read again, run by run",
     [](BandContext& c) { addLoneGlyphs(c.api, c.band, c.resolution, c.picture, c.shapes, c.lines, c.measured.glyph, c.monitor); }},
    {"glyph-cells", PassStage::glyph, "Of two glyphs on one fixed-width cell, the one that fits its ink worse goes",
     [](BandContext& c) { dropGlyphsWithoutCells(c.lines, c.band, c.threshold, c.shapes); }},
    {"monospace-spacing", PassStage::line, "A fixed-width line, its words read again too, is broken into words at its empty cells",
     [](BandContext& c) { respaceMonospaceLines(c.lines, c.band, c.threshold, c.shapes); }},
    {"short-capitals", PassStage::word, "A word of capitals no taller than small letters is made small",
     [](BandContext& c) { lowerShortCapitals(c.lines, c.shapes); }},
    {"lost-spaces", PassStage::word, "A prompt's sign and the word after it get back their space",
     [](BandContext& c) { restoreLostSpaces(c.lines, c.shapes, c.measured.glyph); }},
    {"letter-case", PassStage::glyph, "A glyph read twice in its two cases is read once, in the case its height says",
     [](BandContext& c) { restoreLetterCase(c.lines, c.shapes); }},
    {"small-ell", PassStage::glyph, "An \"L\" heading a word of small letters, drawn like an \"l\", is \"l\"",
     [](BandContext& c) { restoreSmallEll(c.lines, c.band, c.threshold, c.shapes); }},
    {"periods", PassStage::glyph, "A \"-\" whose ink is a dot on the baseline is \".\"",
     [](BandContext& c) { restorePeriods(c.lines, c.shapes); }},
    {"ell-marks", PassStage::glyph, "A \"!\" or \"/\" drawn as a plain stroke beside letters is \"l\"",
     [](BandContext& c) { restoreEllMarks(c.lines, c.band, c.threshold, c.shapes); }},
    {"lost-periods", PassStage::glyph, "A dot on the baseline between two letters the reading has none for is \".\"",
     [](BandContext& c) { restoreLostPeriods(c.lines, c.band, c.threshold, c.shapes); }},
    {"file-modes", PassStage::word, "A listing's mode (\"-rw-r--r--\") is mended by its own grammar",
     [](BandContext& c) { restoreFileModes(c.lines); }},
    {"stray-marks", PassStage::word, "Marks read where no glyph is (a table's rules, wide gaps) go",
     [](BandContext& c) { dropStrayMarks(c.lines, c.band, c.threshold, c.measured.glyph); }},
    {"inkless-quotes", PassStage::glyph, "A quote mark with no ink under it goes",
     [](BandContext& c) { dropInklessQuotes(c.lines, c.band, c.threshold); }},
    {"inkless-points", PassStage::glyph, "A point closing a word after a capital, read over that capital with no dot beside it, goes",
     [](BandContext& c) { dropInklessPoints(c.lines, c.shapes); }},
    {"control-marks", PassStage::word, "A form's check box or chevron, or a terminal's cursor, read as a mark goes",
     [](BandContext& c) { dropControlMarks(c.lines, c.band, c.threshold, c.shapes, c.measured.glyph); }},
    {"icon-words", PassStage::word, "A short word whose ink is filled blobs (an icon) goes",
     [](BandContext& c) { dropIconWords(c.lines, c.band, c.threshold, c.shapes, c.measured.glyph); }},
    {"title-bar-controls", PassStage::word, "A title bar's minimize, maximize and close buttons go",
     [](BandContext& c) { dropTitleBarControls(c.lines, c.band, c.threshold, c.shapes, c.measured.glyph); }},
    {"list-markers", PassStage::line, "A line that starts with a marker shape gets the marker as its first word",
     [](BandContext& c) { markListLines(c.lines, c.band, c.threshold, c.shapes, c.measured.glyph); }},
    {"figure-points", PassStage::word, "A figure without the point its ink holds, or with characters its ink lacks, is read again",
     [](BandContext& c) { restorePoints(c.api, c.band, c.lines, c.shapes, c.measured.glyph, c.monitor); }},
    {"raised-figures", PassStage::glyph, "A small raised figure the reading passed over is read again alone and put back as a power",
     [](BandContext& c) { restoreRaisedFigures(c.api, c.band, c.lines, c.shapes, c.measured.glyph, c.monitor); }},
    {"confusions", PassStage::glyph, "A glyph read as a look-alike the recognizer also weighed takes it where its ink or its place says so",
     [](BandContext& c) { settleConfusions(c.lines, c.band, c.threshold, c.shapes, c.known, c.measured.glyph, c.page.hardEdged); }},
    {"dump-rows", PassStage::line, "A hex dump's row is read cell by cell: its text column shows its bytes",
     [](BandContext& c) { readDumpRows(c.lines, c.band, c.threshold); }},
    {"sign-spaces", PassStage::word, "A sign of arithmetic or relation that stands a space from its operand is a word of its own",
     [](BandContext& c) { restoreSpacesBesideSigns(c.lines, c.shapes, c.measured.glyph); }},
    {"pi-signs", PassStage::word, "A word whose ink is one \"π\", read as the letters its parts look like, is \"π\"",
     [](BandContext& c) { restorePiSigns(c.lines, c.band, c.threshold, c.shapes); }},
    {"ellipses", PassStage::glyph, "Three alike dots closing a word, closer than fixed-width periods stand, are \"…\"",
     [](BandContext& c) { restoreEllipses(c.lines, c.shapes); }},
};

// A table of its own with one entry, run over a BandContext like the band table, so a caller can
// run it apart from the band passes. Its name "cell-points" is switched off through PassSwitches
// like any other.
constexpr Pass<BandContext> cellTable[] = {
    {"cell-points", PassStage::word, "A figure read in a cell gets back the point its ink shows",
     [](BandContext& c) { placeCellPoints(c.lines, c.shapes, c.measured.glyph); }},
};

// Page passes run over a PageContext: the prepared page, its threshold and shapes, and what was
// measured across the page, the median glyph height and the fixed-width cell. Two of them,
// "swallowed-glyphs" and "lost-glyphs", do nothing while c.restricted is set, and are the only
// ones here handed the settings, blacklist, device and stop token. Several take the measured cell
// as it is, and it may be empty. "quote-pairs" and "twin-glyphs" are told only whether a cell is
// known. "dash-rows" and "bar-columns" read back what preparation erased, from the page's
// erasedLines and erasedRules. Several passes here settle a glyph by comparing it with the page's
// other glyphs, so they see the lines of every band at once, which a band pass cannot.
constexpr Pass<PageContext> pageTable[] = {
    {"list-marker-shapes", PassStage::page, "A list's markers take the shape most of its markers have",
     [](PageContext& c) { unifyListMarkers(c.lines, c.measured.glyph); }},
    {"cut-lines", PassStage::line, "A line cut by the picture's top or bottom edge goes",
     [](PageContext& c) { dropCutLines(c.lines, c.page.image, c.threshold); }},
    {"page-cell-spacing", PassStage::line, "A fixed-width line too plain to prove its font is spaced by the cells the page's lines prove",
     [](PageContext& c) { respaceOnProvenCell(c.lines, c.page.image, c.threshold, c.shapes, c.measured.cell); }},
    {"dash-rows", PassStage::line, "A fixed-width row of dashes on a line of its own, erased as a rule, is read back",
     [](PageContext& c) { restoreDashRows(c.lines, c.shapes, c.page.erasedLines, c.measured.cell, c.measured.glyph); }},
    {"bar-columns", PassStage::glyph, "A fixed-width table's bars, stacked into one tall line and left out, are read back between the words",
     [](PageContext& c) { restoreBarColumns(c.lines, c.shapes, c.page.erasedRules, c.measured.cell, c.measured.glyph); }},
    {"edge-glyphs", PassStage::glyph, "Fixed-width glyphs whose cells lie past the picture's right edge go",
     [](PageContext& c) { dropEdgeGlyphs(c.lines, c.page.image.width(), c.measured.cell); }},
    {"leading-signs", PassStage::line, "A \"-\" or \"+\" the layout left out before a line, in a column of such signs, is its first word",
     [](PageContext& c) { restoreLeadingSigns(c.lines, c.page.image, c.threshold, c.shapes, c.measured.glyph); }},
    {"swallowed-glyphs", PassStage::glyph, "A glyph boxed over two fixed-width cells is read again cell by cell",
     [](PageContext& c) { if (!c.restricted) rereadSwallowedGlyphs(c.lines, c.page, c.shapes, c.measured.cell, c.settings, c.blacklist, c.device, c.stop); }},
    {"dump-offsets", PassStage::line, "A hex dump's row is sixteen bytes on from the one above it",
     [](PageContext& c) { numberDumpRows(c.lines, c.page.image); }},
    {"look-alikes", PassStage::page, "\"l\" and \"1\" are told apart by the page's own sure glyphs",
     [](PageContext& c) { settleLookAlikes(c.lines, c.page.image, c.shapes); }},
    {"bowl-mouths", PassStage::glyph, "A small \"c\" and \"e\" are told apart by where their bowls open, against the page's own sure ones",
     [](PageContext& c) { settleBowlMouths(c.lines, c.page, c.threshold); }},
    {"count-units", PassStage::word, "A count glued to a unit the page shows after figures, its figures read as letters, gets its figures and its space back",
     [](PageContext& c) { separateCountsFromUnits(c.lines, c.shapes, c.measured.glyph); }},
    {"size-units", PassStage::page, "A size's unit letter read as the figure it looks like is told by the page's own units and figures",
     [](PageContext& c) { restoreSizeUnits(c.lines, c.page.image, c.threshold, c.shapes); }},
    {"option-letter-o", PassStage::word, "An option's zero no taller than small letters is \"o\"",
     [](PageContext& c) { restoreOptionLetterO(c.lines, c.shapes); }},
    {"file-mode-ink", PassStage::line, "A listing row's lost mode is read from its ink",
     [](PageContext& c) { rebuildFileModes(c.lines, c.page.image, c.threshold); }},
    {"lost-glyphs", PassStage::glyph, "Ink on a fixed-width line's cell that no glyph was read for is read again, run by run",
     [](PageContext& c) { if (!c.restricted) rereadLostGlyphs(c.lines, c.page, c.shapes, c.measured.cell, c.settings, c.blacklist, c.device, c.stop); }},
    {"foreign-marks", PassStage::glyph, "A mark the languages never write is folded to their own marked letter",
     [](PageContext& c) { foldForeignMarks(c.lines, c.languages); }},
    {"doubled-capitals", PassStage::word, "A marked capital read twice at a word's head is read once",
     [](PageContext& c) { dropDoubledCapitals(c.lines); }},
    {"doubled-sharp-s", PassStage::word, "\"ßB\" is \"ß\"",
     [](PageContext& c) { dropDoubledSharpS(c.lines); }},
    {"sharp-s", PassStage::word, "In German a \"B\" or \"R\" inside a small-letter word is \"ß\"",
     [](PageContext& c) { readSharpS(c.lines, c.languages); }},
    {"double-l", PassStage::word, "In Spanish and Catalan two plain strokes of one height are \"ll\"",
     [](PageContext& c) { restoreDoubleL(c.lines, c.page.image, c.shapes, c.languages); }},
    {"cell-dashes", PassStage::glyph, "A long dash whose ink covers less than its fixed-width cell is a hyphen",
     [](PageContext& c) { shortenCellDashes(c.lines, c.shapes, c.measured.cell); }},
    {"split-quotes", PassStage::glyph, "A double quote read as two marks, one on each of its ticks, is one mark",
     [](PageContext& c) { joinSplitQuotes(c.lines, c.shapes); }},
    {"closing-quotes", PassStage::glyph, "A double quote after \"„\" is the mark the languages pair with it",
     [](PageContext& c) { restoreClosingQuotes(c.lines, c.languages); }},
    {"quote-pairs", PassStage::glyph, "Both marks of a quotation read half typewriter take the kind their ink shows",
     [](PageContext& c) { settleQuotePairs(c.lines, c.page.image, c.shapes, c.measured.cell.has_value()); }},
    {"bracket-pairs", PassStage::glyph, "A pair of brackets of two kinds, one square, is made square where the ink says",
     [](PageContext& c) { settleBracketPairs(c.lines, c.page.image, c.threshold, c.shapes); }},
    {"twin-glyphs", PassStage::glyph, "A glyph whose pixels are those the page's sure glyphs of one character show is that character",
     [](PageContext& c) { settleTwinGlyphs(c.lines, c.page.image, c.threshold, c.shapes, c.measured.cell.has_value()); }},
    {"twin-words", PassStage::page, "Parts of key chords whose ink matches read as most of them read",
     [](PageContext& c) { settleTwinWords(c.lines, c.page.image, c.threshold, c.shapes); }},
};

// Whether any entry of one table carries this exact name; a template so the same search serves the
// band tables and the page table.
template <typename Context>
bool holds(std::span<const Pass<Context>> passes, std::string_view name) {
    // A linear scan comparing names as string views: the first match ends it, and an empty table
    // gives false.
    return std::any_of(passes.begin(), passes.end(), [&](const Pass<Context>& pass) { return pass.name == name; });
}

}  // namespace

// The text of each stage, for wherever a stage is shown by name, as in a change's stage in the
// trail.
std::string_view stageName(PassStage stage) {
    // Each of the five stages has its own case, and every case returns at once.
    switch (stage) {
    case PassStage::page: return "page";
    case PassStage::band: return "band";
    case PassStage::line: return "line";
    case PassStage::word: return "word";
    case PassStage::glyph: return "glyph";
    }
    // Reached only by a value that is none of the five enumerators, for instance one cast from a
    // bare number. It is read as "page", so the function always gives back a name.
    return "page";
}

// Spans over the static arrays, valid for the whole run, in table order, which is the order the
// passes run in.
std::span<const Pass<BandContext>> bandPasses() { return bandTable; }
// Only "cell-points", kept apart from bandPasses so the two can be run separately.
std::span<const Pass<BandContext>> cellPasses() { return cellTable; }
// The page passes, in the order runPasses goes through them.
std::span<const Pass<PageContext>> pagePasses() { return pageTable; }

// True when some table has a pass of this name. PassSwitches::runs never rejects a name: an
// unknown name in its off set simply matches no pass and switches nothing off. This check is how a
// caller can tell a misspelled switch from a real one.
bool isPassName(std::string_view name) {
    // The tables are searched band, cell, page, and the search stops at the first one holding the
    // name. A name that appears in none of them costs a full scan of all three.
    return holds(bandPasses(), name) || holds(cellPasses(), name) || holds(pagePasses(), name);
}

}  // namespace ZantrelReading
