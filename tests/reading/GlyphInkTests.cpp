// A line finds its glyphs' ink by halving through the page's shapes: the same ink as a
// look at every shape, at a cost that grows with the page rather than with its square.

#include "reading/GlyphInk.h"
#include "tests/support/ThreadCpuTime.h"


#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace ZantrelReading;

namespace {

// The ink as the page's every shape tells it, looked through one by one.
std::optional<GlyphInk> inkByEveryShape(const GlyphBox& glyph, const QRectF& line, const std::vector<InkShape>& shapes) {
    std::optional<GlyphInk> ink;
    for (const InkShape& shape : shapes) {
        const QPointF middle = QRectF(shape.box).center();
        if (middle.x() < glyph.box.left() || middle.x() > glyph.box.right() || middle.y() < line.top() ||
            middle.y() > line.bottom())
            continue;
        const double within = std::min(glyph.box.right(), shape.box.right() + 1.0) -
                              std::max(glyph.box.left(), static_cast<double>(shape.box.left()));
        if (ink || within < 0.75 * std::max<double>(shape.box.width(), glyph.box.width()))
            return std::nullopt;
        ink = GlyphInk{static_cast<double>(shape.box.top()), static_cast<double>(shape.box.bottom() + 1),
                       static_cast<double>(shape.box.width()), static_cast<double>(shape.box.left())};
    }
    return ink;
}

bool same(const std::optional<GlyphInk>& a, const std::optional<GlyphInk>& b) {
    return a.has_value() == b.has_value() &&
           (!a || (a->top == b->top && a->bottom == b->bottom && a->left == b->left && a->width == b->width));
}

// Rows of glyph-sized shapes, some touching, some stacked, with middles on the edges of
// the glyph and line boxes asked about.
struct Page {
    std::vector<InkShape> shapes;
    std::vector<std::pair<QRectF, std::vector<GlyphBox>>> lines;
};

Page pageOf(int rows, int columns) {
    Page page;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>(state >> 16);
    };
    for (int row = 0; row < rows; ++row) {
        const int top = row * 16;
        std::vector<GlyphBox> glyphs;
        for (int column = 0; column < columns; ++column) {
            const int left = column * 8;
            const int height = 5 + next() % 7;
            const int width = 3 + next() % 6;
            page.shapes.push_back({QRect(left, top + 11 - height, width, height), width * height});
            if (next() % 5 == 0)  // a dot above, as on an "i"
                page.shapes.push_back({QRect(left + 1, top + 1, 2, 2), 4});
            glyphs.push_back({QStringLiteral("a"), QRectF(left - (next() % 3), top + 2, width + next() % 4, 10)});
        }
        page.lines.push_back({QRectF(0, top + (next() % 3), columns * 8, 12), std::move(glyphs)});
    }
    return page;
}

}  // namespace

TEST(GlyphInk, ALineFindsTheSameInkAsALookAtEveryShape) {
    const Page page = pageOf(40, 60);
    const ShapeRows rows(page.shapes);
    int found = 0;
    for (const auto& [line, glyphs] : page.lines) {
        const LineInk indexed(line, rows);
        const LineInk scanned(line, page.shapes);
        for (const GlyphBox& glyph : glyphs) {
            const std::optional<GlyphInk> expected = inkByEveryShape(glyph, line, page.shapes);
            EXPECT_TRUE(same(indexed.inkOf(glyph), expected));
            EXPECT_TRUE(same(scanned.inkOf(glyph), expected));
            EXPECT_TRUE(same(inkOf(glyph, line, page.shapes), expected));
            found += expected ? 1 : 0;
        }
    }
    // The page asks both questions: glyphs with ink of their own, and glyphs without.
    EXPECT_GT(found, 300);
    EXPECT_LT(found, 40 * 60);
}

TEST(GlyphInk, LineHeightsOfAPageCostWhatThePageHoldsNotItsSquare) {
    // In the thread's CPU time, the least of a few runs: the machine's load changes no verdict.
    const auto secondsPerLine = [](int rows) {
        Page page = pageOf(rows, 400);
        const double least = TestSupport::leastCpuSeconds(3, [&page] {
            const ShapeRows shapes(page.shapes);
            for (auto& [box, glyphs] : page.lines) {
                LineWords line{box, {{QStringLiteral("a"), box, 1.0f, glyphs}}};
                (void)lineHeights(line, shapes);
            }
        });
        return least / rows;
    };
    (void)secondsPerLine(20);
    // Sixteen times the lines, each as long: the cost per line stays, give or take.
    const double few = secondsPerLine(25);
    const double many = secondsPerLine(400);
    EXPECT_LT(many, 3 * few) << 1e6 * few << " µs per line against " << 1e6 * many;
}

TEST(GlyphInk, BaselineInkStandsOnTheMostBottomsAndLeavesHangersOut) {
    // Small letters and capitals end on row 29; a descender and a raised mark do not.
    std::vector<InkShape> shapes{{QRect(0, 20, 8, 10), 0}, {QRect(10, 20, 8, 10), 0}, {QRect(20, 14, 8, 16), 0},
                                 {QRect(30, 14, 8, 16), 0}, {QRect(40, 20, 8, 14), 0}, {QRect(50, 12, 3, 4), 0}};
    std::vector<const InkShape*> line;
    for (const InkShape& shape : shapes)
        line.push_back(&shape);
    const std::optional<BaselineInk> base = baselineInk(line);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->baseline, 29);
    EXPECT_EQ(base->tall, 16);
    EXPECT_TRUE(base->onBaseline(30, 10));
    EXPECT_FALSE(base->onBaseline(33, 14));
    // A tall shape may end its tenth off the line, a small one a pixel only.
    EXPECT_TRUE(base->onBaseline(27, 20));
    EXPECT_FALSE(base->onBaseline(27, 10));

    // Fewer than four shapes on the baseline prove no height.
    line.erase(line.begin() + 1, line.begin() + 3);
    EXPECT_FALSE(baselineInk(line));
}

TEST(GlyphInk, EachCharacterFindsTheGlyphItWasReadFrom) {
    const auto glyph = [](const char* text, double left) { return GlyphBox{QString::fromUtf8(text), QRectF(left, 0, 8, 12)}; };
    // Respelled character for character after it was read: each glyph still stands under its character.
    const WordBox respelled{QStringLiteral("[2026"), QRectF(0, 0, 40, 12), 0.9f,
                            {glyph("(", 0), glyph("2", 8), glyph("6", 16), glyph("2", 24), glyph("6", 32)}};
    const std::optional<std::vector<const GlyphBox*>> glyphs = glyphsOfCharacters(respelled);
    ASSERT_TRUE(glyphs);
    ASSERT_EQ(glyphs->size(), 5u);
    EXPECT_EQ((*glyphs)[0], &respelled.glyphs[0]);
    EXPECT_EQ((*glyphs)[4], &respelled.glyphs[4]);

    // A glyph read as two characters stands under neither alone.
    const WordBox pair{QStringLiteral("a]b"), QRectF(0, 0, 16, 12), 0.9f, {glyph("a]", 0), glyph("b", 8)}};
    const std::optional<std::vector<const GlyphBox*>> paired = glyphsOfCharacters(pair);
    ASSERT_TRUE(paired);
    EXPECT_EQ(*paired, (std::vector<const GlyphBox*>{nullptr, nullptr, &pair.glyphs[1]}));

    // A word grown or shrunk since it was read no longer tells, nor does one read without glyphs.
    EXPECT_FALSE(glyphsOfCharacters(WordBox{QStringLiteral("a]bc"), QRectF(), 0.9f, pair.glyphs}));
    EXPECT_FALSE(glyphsOfCharacters(WordBox{QStringLiteral("ab"), QRectF(), 0.9f, {}}));
}
