#pragma once

// What a glyph's ink looks like on a coarse grid, and the looks of the glyphs a page reads
// without doubt: a glyph in doubt is told by which of them it looks like.

#include <QChar>
#include <QImage>
#include <QRect>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace ZantrelReading {

struct Look {
    static constexpr int columns = 6;
    static constexpr int rows = 12;
    std::array<double, columns * rows> ink{};
    double width = 0;
    double height = 0;
};

// `gray` is dark text on a light ground.
Look lookOf(const QImage& gray, const QRect& box);

double distance(const Look& a, const Look& b);

class SureLooks {
public:
    void add(QChar read, const Look& look) {
        looks_[read].push_back(look);
        typical_.clear();
    }
    // The mean look of the glyphs read as `read` about as tall as `height`.
    std::optional<Look> typical(QChar read, double height) const;
    // Whether `look` is much nearer the typical `other` than the typical `read`.
    bool nearer(const Look& look, QChar read, QChar other) const;
    // Whether `look` is as near the typical `read` as the page's sure glyphs read so are:
    // with a single one, nearly its very pixels.
    bool among(const Look& look, QChar read) const;

private:
    std::optional<Look> averaged(QChar read, double height) const;

    std::map<QChar, std::vector<Look>> looks_;
    // Each typical look once per character and height: a page of many glyphs in doubt
    // averages its sure glyphs once, not once for each.
    mutable std::map<std::pair<QChar, double>, std::optional<Look>> typical_;
};

}  // namespace ZantrelReading
