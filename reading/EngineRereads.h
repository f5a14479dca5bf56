#pragma once

// Second readings on the engine: a line, a word, a glyph or loose ink read again alone,
// the new reading kept only where it can have found what the first one lost.

#include "platform/recognition/ComputeDevices.h"
#include "platform/recognition/TesseractEngine.h"
#include "reading/LineFragments.h"
#include "reading/PagePreparation.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <optional>
#include <stop_token>
#include <vector>

namespace ZantrelReading {

// The engine's cancel callback; its argument is a `std::stop_token*`.
bool stopRequested(void* token, int words);

// Letters the recognizer may not read, for as long as one band's reading lasts: engines
// are lent out again.
class BlacklistScope {
public:
    BlacklistScope(tesseract::TessBaseAPI& api, const QString& letters) : api_(api) {
        api_.SetVariable("tessedit_char_blacklist", letters.toUtf8().constData());
    }
    ~BlacklistScope() { api_.SetVariable("tessedit_char_blacklist", ""); }
    BlacklistScope(const BlacklistScope&) = delete;
    BlacklistScope& operator=(const BlacklistScope&) = delete;

private:
    tesseract::TessBaseAPI& api_;
};

// A crop read alone, scaled up on a white margin: so a glyph or a figure is read more
// surely. Nothing when the engine fails. Sets the crop as the engine's picture.
std::optional<std::vector<LineWords>> readEnlarged(tesseract::TessBaseAPI& api, const QImage& crop, int scale,
                                                   double glyph, tesseract::ETEXT_DESC& monitor);

// A line of small print is read again alone from the page's own pixels, at the scale its
// glyphs need. Sets the engine's picture: the band is set again after.
void rereadSmallLines(tesseract::TessBaseAPI& api, const PreparedPage& page, const PreparedPage::Strip& strip,
                      std::vector<LineWords>& lines, const std::vector<InkShape>& shapes,
                      tesseract::ETEXT_DESC& monitor);

// A word the recognizer doubts is read again alone.
void rereadUnsureWords(tesseract::TessBaseAPI& api, const QImage& band, std::vector<LineWords>& lines,
                       const std::vector<InkShape>& shapes, tesseract::ETEXT_DESC& monitor);

// A lone glyph read as several characters over the same ink is read again alone and
// larger as one character. Sets the band again after, the engine in `mode`.
void rereadSingleGlyphs(tesseract::TessBaseAPI& api, const QImage& band, int resolution,
                        std::vector<LineWords>& lines, const std::vector<InkShape>& shapes, double glyph,
                        tesseract::PageSegMode mode, tesseract::ETEXT_DESC& monitor);

// Of a run of loose ink read alone, a word the recognizer doubts still stands when it
// holds a few characters and the run also gave a word it is sure of: the run is a line of
// text, and the doubted word is its own.
bool standsBesideSureWord(const LineWords& run, const WordBox& word);

// Ink that no word covers is read once more, run by run; what is read whole replaces the
// scraps the layout kept of it. `picture` is the picture's own rows in the band.
void addLoneGlyphs(tesseract::TessBaseAPI& api, const QImage& band, int resolution, const QRect& picture,
                   const std::vector<InkShape>& shapes, std::vector<LineWords>& lines, double glyph,
                   tesseract::ETEXT_DESC& monitor);

// A figure whose point the recognizer dropped, or whose characters its ink does not bear
// out, is read again alone with figure characters only. Sets the crop as the engine's
// picture.
void restorePoints(tesseract::TessBaseAPI& api, const QImage& band, std::vector<LineWords>& lines,
                   const std::vector<InkShape>& shapes, double glyph, tesseract::ETEXT_DESC& monitor);

// A glyph boxed over two cells' ink of a fixed-width page is read again cell by cell, on
// an engine of its own.
void rereadSwallowedGlyphs(std::vector<LineWords>& lines, const PreparedPage& page, const std::vector<InkShape>& shapes, std::optional<double> cell,
                           const Platform::Recognition::EngineSettings& settings, const QString& blacklist,
                           Platform::Recognition::ComputeDevice device, const std::stop_token& stop);

// Ink on a fixed-width line's cells that no glyph was read for is read again, run by run,
// on an engine of its own.
void rereadLostGlyphs(std::vector<LineWords>& lines, const PreparedPage& page, const std::vector<InkShape>& shapes,
                      std::optional<double> cell, const Platform::Recognition::EngineSettings& settings,
                      const QString& blacklist, Platform::Recognition::ComputeDevice device, const std::stop_token& stop);

}  // namespace ZantrelReading
