/*
 * Checks TableFinder on word boxes built in code, so every position is known exactly. Words come
 * from the TableTestSupport helpers gridWords and addText, rulings are built with rule(), and
 * findTables runs on them through tablesOf. Each test then compares one of two things with what
 * was laid out: the single table's tab-separated text, taken through onlyTable, or the shape of
 * its cells (their row and column ranges and normalized boxes). The suites cover aligned text
 * without rules, ruled grids, rules found in painted pixels, a list view ruled round its header
 * only, and cells centred beside a wrapped cell.
 */
#include "TableTestSupport.h"

#include "reading/TableFinder.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace ZantrelReading;
using namespace TableTestSupport;

namespace {

// Every test here runs on the same 800 by 600 page unless it calls findTables itself. When no
// rulings are passed, the finder has only the words' alignment to go on.
std::vector<DocumentTable> tablesOf(const std::vector<TableWord>& words, const Rulings& rulings = {}) {
    return TableFinder::findTables(words, rulings, QSizeF(800, 600));
}

// Any count other than one yields a marker such as "<0 tables>" instead of text. A failed
// EXPECT_EQ then shows how many tables came out, rather than a diff against the wrong table.
std::string onlyTable(const std::vector<TableWord>& words, const Rulings& rulings = {}) {
    const auto tables = tablesOf(words, rulings);
    if (tables.size() != 1)
        return "<" + std::to_string(tables.size()) + " tables>";
    return tableText(tables.front()).tabSeparated().toStdString();
}

// Horizontal rules take position as y and start..end as x; vertical ones take the reverse. The
// ruled tests' own layout shows this, as rule(210, 40, 100) stops below the first row. The last
// field is fixed at 1.
Rule rule(double position, double start, double end) { return Rule{position, start, end, 1}; }

}  // namespace

// ---- Tables without rules -------------------------------------------------------------

TEST(TableFinderAligned, ColumnsOfShortCellsAreOneTable) {
    // The header row goes in with the data, so the expected text is the same rows rendered by
    // tabSeparated. The columns start at x 20, 130 and 240.
    const QList<QStringList> rows{{"Item", "Qty", "Price"},
                                  {"Apples", "12", "3.40"},
                                  {"Pears", "40", "1.25"},
                                  {"Plums", "200", "9.99"}};
    EXPECT_EQ(onlyTable(gridWords(rows, {20, 130, 240})), tabSeparated(rows).toStdString());
}

TEST(TableFinderAligned, RightAlignedNumbersAndMultiWordCells) {
    std::vector<TableWord> words;
    const QStringList names{"Fresh apples", "Pears", "Dried plums", "Kiwi"};
    const QStringList amounts{"1,200.00", "40.50", "9.99", "150.00"};
    // Four rows are laid out 24 px apart. Each figure is added with the extra true flag and a unit
    // word follows it at x 300. The table must keep "Fresh apples" in one cell while giving the
    // figure and its unit separate columns.
    for (int r = 0; r < 4; ++r) {
        addText(words, names[r], 20, 20 + 24 * r);
        addText(words, amounts[r], 260, 20 + 24 * r, true);
        addText(words, QStringLiteral("kg"), 300, 20 + 24 * r);
    }
    EXPECT_EQ(onlyTable(words), std::string("Fresh apples\t1,200.00\tkg\nPears\t40.50\tkg\n"
                                               "Dried plums\t9.99\tkg\nKiwi\t150.00\tkg"));
}

TEST(TableFinderAligned, EmptyCellsStayInTheirColumns) {
    // An empty string in a row puts no word on the page, yet the expected text keeps its place,
    // e.g. "Ann\t\tx". The gap under "Mon" must stay an empty cell in column 1 rather than pulling
    // "x" left.
    const QList<QStringList> rows{{"Name", "Mon", "Tue"}, {"Ann", "", "x"}, {"Bob", "x", ""}, {"Cy", "x", "x"}};
    EXPECT_EQ(onlyTable(gridWords(rows, {20, 130, 240})), tabSeparated(rows).toStdString());
}

TEST(TableFinderAligned, GroupHeaderOverTwoColumnsSpansThem) {
    std::vector<TableWord> words;
    addText(words, QStringLiteral("Sales"), 165, 20);  // centred between the Q1 and Q2 columns
    // The grid starts at y 44, under "Sales", whose x of 165 falls between the Q1 (130) and Q2
    // (230) column starts.
    auto more = gridWords({{"Region", "Q1", "Q2"}, {"North", "120", "98"}, {"South", "75", "110"}}, {20, 130, 230}, 44);
    words.insert(words.end(), more.begin(), more.end());
    const auto tables = tablesOf(words);
    ASSERT_EQ(tables.size(), 1u);
    // The second cell of the header row is "Sales". Its columnRange {1, 2} covers both quarter
    // columns, so the range includes its end. The text output leaves the column it spans into as
    // an empty field.
    const DocumentCell& header = tables.front().rows.front().at(1);
    EXPECT_EQ(header.content.transcript.toStdString(), "Sales");
    EXPECT_EQ(header.columnRange, (IndexRange{1, 2}));
    EXPECT_EQ(tableText(tables.front()).tabSeparated().toStdString(),
              std::string("\tSales\t\nRegion\tQ1\tQ2\nNorth\t120\t98\nSouth\t75\t110"));
}

TEST(TableFinderAligned, WrappedCellLinesStayInTheirRow) {
    std::vector<TableWord> words;
    const QStringList names{"Name", "Ann", "Bob", "Cy"};
    const QStringList notes{"Note", "on leave until", "away", "here"};
    for (int r = 0; r < 4; ++r) {
        // Row tops come out as 20, 50, 93 and 123. Rows from the third on move 13 px lower so the
        // extra line at y 63 fits under "on leave until" without touching "Bob" at 93.
        const double top = 20 + 30 * r + (r >= 2 ? 13 : 0);
        addText(words, names[r], 20, top);
        addText(words, notes[r], 130, top);
    }
    addText(words, QStringLiteral("the end of May"), 130, 63);  // under "on leave until", 2 px apart
    EXPECT_EQ(onlyTable(words), std::string("Name\tNote\nAnn\ton leave until the end of May\nBob\taway\nCy\there"));
}

TEST(TableFinderAligned, TitleAboveAndNoteBelowAreNotRows) {
    std::vector<TableWord> words;
    // The title at y 0 and the note at y 130 both start at x 20, the first column's edge, and have
    // no second cell. The expected text holds only the three data rows.
    addText(words, QStringLiteral("Fruit prices this week"), 20, 0);
    auto table = gridWords({{"Apples", "12", "3.40"}, {"Pears", "40", "1.25"}, {"Plums", "200", "9.99"}}, {20, 130, 240}, 40);
    words.insert(words.end(), table.begin(), table.end());
    addText(words, QStringLiteral("Source: market"), 20, 130);
    EXPECT_EQ(onlyTable(words), std::string("Apples\t12\t3.40\nPears\t40\t1.25\nPlums\t200\t9.99"));
}

TEST(TableFinderAligned, ACommandAndTheListingItPrintsUnderATableAreNoPartOfIt) {
    // A web page: a table, then a code block of a command and what it printed, set in
    // columns that neither line up with the table's nor make a table of their own.
    auto words = gridWords({{"Region", "Parcels", "Late"}, {"North", "1,284", "17"}, {"South", "942", "3"},
                            {"Islands", "88", "0"}},
                           {20, 130, 240}, 20);
    // The listing follows the table at y 130, 154 and 178. Apart from x 20, its word starts (150,
    // 200, 250, 300) match none of the table's columns (130, 240).
    addText(words, QStringLiteral("$ df -h /srv"), 20, 130);
    addText(words, QStringLiteral("Filesystem"), 20, 154);
    addText(words, QStringLiteral("Size"), 150, 154);
    addText(words, QStringLiteral("Used Avail Use% Mounted on"), 200, 154);
    addText(words, QStringLiteral("/dev/sda2"), 20, 178);
    // The structured binding takes each pair's C string and int position, and fromLatin1 turns the
    // text into a QString.
    for (const auto& [text, x] : {std::pair{"98G", 150}, {"61G", 200}, {"33G", 250}, {"65% /srv", 300}})
        addText(words, QString::fromLatin1(text), x, 178);
    EXPECT_EQ(onlyTable(words), std::string("Region\tParcels\tLate\nNorth\t1,284\t17\nSouth\t942\t3\nIslands\t88\t0"));
}

TEST(TableFinderAligned, WideVerticalGapSeparatesTwoTables) {
    // The second grid starts at y 200 against the first's y 20, and the two must come out as
    // separate tables rather than one table with a gap.
    auto words = gridWords({{"a1", "b1"}, {"a2", "b2"}}, {20, 130}, 20);
    auto second = gridWords({{"c1", "d1"}, {"c2", "d2"}}, {20, 130}, 200);
    words.insert(words.end(), second.begin(), second.end());
    EXPECT_EQ(tablesOf(words).size(), 2u);
}

TEST(TableFinderAligned, RunningTextInTwoColumnsIsNoTable) {
    std::vector<TableWord> words;
    for (int r = 0; r < 8; ++r) {
        addText(words, QStringLiteral("the quick brown fox jumps over dogs"), 20, 20 + 18 * r);
        addText(words, QStringLiteral("and then it ran off into the woods"), 320, 20 + 18 * r);
    }
    EXPECT_TRUE(tablesOf(words).empty());
}

TEST(TableFinderAligned, CodeWithAlignedCommentsIsNoTable) {
    std::vector<TableWord> words;
    const QStringList code{"int width = 4;", "int height = 8;", "area = width * height;", "return area;"};
    // Each code line has a comment aligned at x 260. That gives two clean columns of four rows
    // which must still not count as a table.
    for (int r = 0; r < code.size(); ++r) {
        addText(words, code[r], 20, 20 + 18 * r);
        addText(words, QStringLiteral("// note %1").arg(r), 260, 20 + 18 * r);
    }
    EXPECT_TRUE(tablesOf(words).empty());
}

TEST(TableFinderAligned, ListWithIndentedItemsIsNoTable) {
    // Three markers are tried: a bullet (U+2022), "1." and "-". Each one goes at x 20 before an
    // item at x 50, each makes its own input, and the marker is printed on failure.
    for (const QString& marker : {QStringLiteral("\u2022"), QStringLiteral("1."), QStringLiteral("-")}) {
        std::vector<TableWord> words;
        for (int r = 0; r < 4; ++r) {
            addText(words, marker, 20, 20 + 18 * r);
            addText(words, QStringLiteral("buy milk"), 50, 20 + 18 * r);
        }
        EXPECT_TRUE(tablesOf(words).empty()) << marker.toStdString();
    }
}

TEST(TableFinderAligned, OneMultiCellRowIsNoTable) {
    std::vector<TableWord> words;
    // One row with two cells plus one full line is not enough for a table. The second check shows
    // that no words give no tables.
    addText(words, QStringLiteral("Name"), 20, 20);
    addText(words, QStringLiteral("Value"), 200, 20);
    addText(words, QStringLiteral("just a line of text"), 20, 44);
    EXPECT_TRUE(tablesOf(words).empty());
    EXPECT_TRUE(tablesOf({}).empty());
}

// A list view sets its columns apart by little more than a word space (6 px here against
// spaces of 4 px): the gutters the rows share part the cells, and a sentence over the list
// whose space falls into a gutter keeps its words together.
TEST(TableFinderAligned, ListViewColumnsNarrowerThanACellGap) {
    const QList<QStringList> rows{{"Name", "Size", "Kind"},
                                  {"report.pdf", "2 MB", "Document"},
                                  {"notes.txt", "14 KB", "Text"},
                                  {"backup.tar.gz", "1 GB", "Archive"},
                                  {"a.png", "9 KB", "Image"}};
    // The 13 and 5 are the character counts of the longest entries in the first two columns,
    // "backup.tar.gz" and "14 KB". If each character takes charWidth, each gutter starts 6 px past
    // the widest cell.
    const QList<double> columns{20, 20 + 13 * charWidth + 6, 20 + 13 * charWidth + 6 + 5 * charWidth + 6};
    EXPECT_EQ(onlyTable(gridWords(rows, columns)), tabSeparated(rows).toStdString());

    std::vector<TableWord> words;
    // The sentence runs across the gutters at y 0, with the list starting at y 24. It must neither
    // split into cells nor join the table as a row.
    addText(words, QStringLiteral("Spreadsheets: the folder below holds these files today"), 20, 0);
    auto list = gridWords(rows, columns, 24);
    words.insert(words.end(), list.begin(), list.end());
    EXPECT_EQ(onlyTable(words), tabSeparated(rows).toStdString());
}

// A GTK list view as read: a short header ("Modified") leaves one wide gap over the
// gutters of two columns, and the rows under it part those columns by little more than
// the space inside their own date-and-time cells.
TEST(TableFinderAligned, AShortHeaderOverTwoGuttersPartsBothColumns) {
    // A word as read from the screen, with its left and right edges in pixels; its top and height
    // come from its line.
    struct Word {
        const char* text;
        double left, right;
    };
    const std::vector<std::vector<Word>> lines{
        {{"Name", 7.2, 44.8}, {"Size", 172.7, 196.7}, {"Modified", 241.5, 297.4}, {"Type", 361.4, 391.0}},
        {{"report.pdf", 1.6, 124.7}, {"1.4 MB", 171.1, 213.5}, {"12/11/2026", 239.1, 311.0}, {"09:14", 315.0, 351.0},
         {"PDF", 359.8, 383.8}, {"document", 388.0, 436.0}},
        {{"notes.txt", 4.8, 63.2}, {"3.2", 170.3, 189.5}, {"kB", 193.5, 207.9}, {"12/12/2026", 239.1, 311.0},
         {"17:02", 315.8, 350.2}, {"Plain", 359.8, 387.8}, {"text", 392.0, 413.0}},
        {{"IMG_0815.jpg", 4.0, 161.5}, {"4.8", 170.3, 190.0}, {"MB", 194.0, 213.5}, {"30/11/2026", 238.3, 311.0},
         {"08:15", 315.0, 350.2}, {"JPEG", 358.2, 387.0}, {"image", 391.0, 425.0}},
        {{"backup.tar.gz", 1.6, 84.7}, {"812.5", 170.3, 206.0}, {"MB", 210.3, 229.5}, {"01/12/2026", 238.3, 311.0},
         {"23:59", 315.8, 350.2}, {"Archive", 359.0, 403.8}},
    };
    std::vector<TableWord> words;
    // Lines lie 32 px apart from y 10, and each word is 21.6 px tall. Trace: "12/11/2026" ends at
    // 311.0 and "09:14" starts at 315.0, only 4 px apart, yet they share the "Modified" column.
    // "PDF" starts 8.8 px after the time, at 359.8, and opens the "Type" column.
    for (std::size_t row = 0; row < lines.size(); ++row)
        for (const Word& word : lines[row])
            words.push_back({QString::fromUtf8(word.text),
                             QRectF(word.left, 10 + 32.0 * double(row), word.right - word.left, 21.6)});
    EXPECT_EQ(onlyTable(words), "Name\tSize\tModified\tType\n"
                                "report.pdf\t1.4 MB\t12/11/2026 09:14\tPDF document\n"
                                "notes.txt\t3.2 kB\t12/12/2026 17:02\tPlain text\n"
                                "IMG_0815.jpg\t4.8 MB\t30/11/2026 08:15\tJPEG image\n"
                                "backup.tar.gz\t812.5 MB\t01/12/2026 23:59\tArchive");
}

// ---- Tables drawn with rules -----------------------------------------------------------

TEST(TableFinderRuled, GridCutsCellsAndMissingRuleMergesThem) {
    // Three columns (x 10..110..210..310), three rows (y 10..40..70..100); the rule
    // between the second and third column stops below the first row.
    Rulings rulings;
    // Four horizontal rules across x 10..310 make three rows bounded by y 10, 40, 70 and 100.
    for (double y : {10.0, 40.0, 70.0, 100.0})
        rulings.horizontal.push_back(rule(y, 10, 310));
    // The vertical at x 210 runs only from y 40 down. The first row therefore has no rule between
    // its second and third columns, and those two merge into one cell.
    rulings.vertical = {rule(10, 10, 100), rule(110, 10, 100), rule(210, 40, 100), rule(310, 10, 100)};
    std::vector<TableWord> words;
    addText(words, QStringLiteral("Region"), 20, 20);
    addText(words, QStringLiteral("Sales 2024"), 130, 20);
    addText(words, QStringLiteral("North"), 20, 50);
    addText(words, QStringLiteral("Q1"), 120, 50);
    addText(words, QStringLiteral("Q2"), 220, 50);
    addText(words, QStringLiteral("South"), 20, 80);
    // The "|" sits at x 108, just left of the rule at x 110. It must be dropped, leaving South's
    // middle cell empty.
    addText(words, QStringLiteral("|"), 108, 80);  // the rule read as a letter
    addText(words, QStringLiteral("5"), 290, 80, true);
    const auto tables = tablesOf(words, rulings);
    ASSERT_EQ(tables.size(), 1u);
    const DocumentTable& table = tables.front();
    // The table has three rows, and the first holds only two cells because its merged cell covers
    // columns 1 and 2. In the text the spanned column shows as an empty field.
    ASSERT_EQ(table.rows.size(), 3u);
    ASSERT_EQ(table.rows[0].size(), 2u);
    EXPECT_EQ(table.rows[0][1].columnRange, (IndexRange{1, 2}));
    EXPECT_EQ(table.rows[0][1].content.transcript.toStdString(), "Sales 2024");
    EXPECT_EQ(tableText(table).tabSeparated().toStdString(), std::string("Region\tSales 2024\t\nNorth\tQ1\tQ2\nSouth\t\t5"));
}

TEST(TableFinderRuled, MarksReadFromRulesAreDroppedQuotesInCellsKept) {
    Rulings rulings;
    // A two-by-two grid with rules at y 10, 40 and 70 and at x 10, 110 and 210.
    rulings.horizontal = {rule(10, 10, 210), rule(40, 10, 210), rule(70, 10, 210)};
    rulings.vertical = {rule(10, 10, 70), rule(110, 10, 70), rule(210, 10, 70)};
    // The boxes are given directly. "505,990”" spans x 150..211 and so crosses the rule at 210,
    // while "‘" spans 106..112 across the rule at 110. The expected text drops both marks but
    // keeps the straight quotes inside "\"Hi\"".
    std::vector<TableWord> words{{"\"Hi\"", QRectF(30, 20, 30, 11)},
                                 {"505,990\u201D", QRectF(150, 20, 61, 11)},  // runs into the right rule
                                 {"\u2018", QRectF(106, 50, 6, 11)},         // the middle rule itself
                                 {"a", QRectF(30, 50, 7, 11)},
                                 {"b", QRectF(130, 50, 7, 11)}};
    EXPECT_EQ(onlyTable(words, rulings), std::string("\"Hi\"\t505,990\na\tb"));
}

TEST(TableFinderRuled, RuleMissingBetweenRowsMergesDownwards) {
    Rulings rulings;
    // The middle horizontal covers only x 110..210, so under the first column the first two rows
    // have no rule between them.
    rulings.horizontal = {rule(10, 10, 210), rule(40, 110, 210), rule(70, 10, 210)};
    rulings.vertical = {rule(10, 10, 70), rule(110, 10, 70), rule(210, 10, 70)};
    std::vector<TableWord> words;
    // "Fruit" at y 34 sits near y 40, where the missing rule would run. Its cell must span rows 0
    // and 1 ({0, 1}), and its column stays empty in the second line of text.
    addText(words, QStringLiteral("Fruit"), 20, 34);
    addText(words, QStringLiteral("one"), 120, 20);
    addText(words, QStringLiteral("two"), 120, 50);
    const auto tables = tablesOf(words, rulings);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables.front().rows[0][0].rowRange, (IndexRange{0, 1}));
    EXPECT_EQ(tableText(tables.front()).tabSeparated().toStdString(), std::string("Fruit\tone\n\ttwo"));
}

TEST(TableFinderRuled, InnerRulesOnlyStillMakeAGrid) {
    // No outer frame: one horizontal and one vertical rule crossing.
    Rulings rulings;
    // One horizontal rule at y 40 (x 10..210) and one vertical at x 110 (y 10..70) split the page
    // into four quadrants, with one word in each.
    rulings.horizontal = {rule(40, 10, 210)};
    rulings.vertical = {rule(110, 10, 70)};
    std::vector<TableWord> words;
    addText(words, QStringLiteral("a"), 20, 20);
    addText(words, QStringLiteral("b"), 120, 20);
    addText(words, QStringLiteral("c"), 20, 50);
    addText(words, QStringLiteral("d"), 120, 50);
    EXPECT_EQ(onlyTable(words, rulings), std::string("a\tb\nc\td"));
}

TEST(TableFinderRuled, FrameAroundOneBlockOfTextIsNoTable) {
    Rulings rulings;
    // The rules make a single frame with no inner rule, so all the text sits in one box. The
    // finder must not report that box as a table.
    rulings.horizontal = {rule(10, 10, 310), rule(100, 10, 310)};
    rulings.vertical = {rule(10, 10, 100), rule(310, 10, 100)};
    std::vector<TableWord> words;
    addText(words, QStringLiteral("A framed note of several words"), 20, 20);
    addText(words, QStringLiteral("spanning two lines of running text"), 20, 40);
    EXPECT_TRUE(tablesOf(words, rulings).empty());
}

TEST(TableFinderRuled, CellBoxesAreNormalizedFromTheBottomLeft) {
    Rulings rulings;
    rulings.horizontal = {rule(40, 0, 400)};
    rulings.vertical = {rule(200, 0, 100)};
    std::vector<TableWord> words{{"a", QRectF(20, 10, 40, 20)}, {"b", QRectF(220, 10, 40, 20)},
                                 {"c", QRectF(20, 60, 40, 20)}, {"d", QRectF(220, 60, 40, 20)}};
    // The page here is 400 by 100, not tablesOf's size. Trace for "a" at (20, 10, 40, 20): x is
    // 20/400 = 0.05 and width 40/400 = 0.1. Height is 20/100 = 0.2, and y measured from the bottom
    // is 1 - (10 + 20)/100 = 0.7.
    const auto tables = TableFinder::findTables(words, rulings, QSizeF(400, 100));
    ASSERT_EQ(tables.size(), 1u);
    const QRectF box = tables.front().rows[0][0].content.boundingBox;
    EXPECT_DOUBLE_EQ(box.x(), 0.05);
    EXPECT_DOUBLE_EQ(box.y(), 0.7);
    EXPECT_DOUBLE_EQ(box.width(), 0.1);
    EXPECT_DOUBLE_EQ(box.height(), 0.2);
}

// ---- Rules in pixels -------------------------------------------------------------------

TEST(TableFinderRulings, ThinLinesAreRulesTextAndFilledAreasAreNot) {
    // A 400 by 200 white picture holds three kinds of ink that look alike to a line scan: thin
    // lines, a filled square, and text full of upright strokes.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(QPen(QColor(0xd4, 0xd4, 0xd4), 1));  // a spreadsheet's light grid
        // The light 1 px line at y 20 runs from x 10 to 300. It meets the vertical at x 10, which
        // runs down to y 150.
        painter.drawLine(10, 20, 300, 20);
        painter.drawLine(10, 20, 10, 150);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(50, 100, 300, 100);
        painter.fillRect(320, 20, 60, 60, Qt::black);  // a filled box, not a rule
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(40, 60, QStringLiteral("Illicit lilies fill it"));
    }
    const Rulings rulings = TableFinder::findRulings(picture);
    ASSERT_EQ(rulings.horizontal.size(), 2u);
    // A 1 px line drawn on pixel row 20 is found at its centre, 20.5. Its span of x 10..300 covers
    // 291 pixels, hence the expected length within 1.
    EXPECT_DOUBLE_EQ(rulings.horizontal[0].position, 20.5);
    EXPECT_NEAR(rulings.horizontal[0].length(), 291, 1);
    // The second horizontal is the 2 px black line at y 100. The expected counts are exactly two
    // horizontals and one vertical, so neither the filled box nor the text's strokes may add a
    // rule.
    EXPECT_EQ(rulings.horizontal[1].thickness, 2);
    ASSERT_EQ(rulings.vertical.size(), 1u);
    EXPECT_NEAR(rulings.vertical[0].position, 10.5, 0.01);
}

// ---- A list view: rules round its header only ------------------------------------------

TEST(TableFinderInkRows, ItemsUnderAListViewsHeaderAreRowsOfItsColumns) {
    // A frame (x 10..410, y 10..200), a side pane up to x 90, a rule under the header and
    // column rules in the header only.
    Rulings rulings;
    // The frame spans x 10..410 and y 10..200. The rule under the header, at y 34, starts at the
    // side pane's edge, x 90.
    rulings.horizontal = {rule(10, 10, 410), rule(34, 90, 410), rule(200, 10, 410)};
    // Only the outer frame and the side pane's edge at x 90 run the full height. The column rules
    // at 210 and 290 stop at the header's bottom, y 34.
    rulings.vertical = {rule(10, 10, 200), rule(90, 10, 200), rule(210, 10, 34), rule(290, 10, 34),
                        rule(410, 10, 200)};
    const QList<QStringList> rows{{"Name", "Size", "Modified"},
                                  {"budget 2026.ods", "18.4 kB", "2026-11-02"},
                                  {"notes.txt", "", "Yesterday"},
                                  {"trip-photos", "7 items", "12:45"}};
    // Items start at y 16 in columns at x 96, 216 and 296, just right of each rule, and "Places"
    // stands in the side pane.
    std::vector<TableWord> items = gridWords(rows, {96, 216, 296}, 16);
    addText(items, QStringLiteral("Places"), 16, 40);
    // The side pane becomes column 0, with "Places" in the header's row and empty cells below it.
    // The rows under the header take the header's columns even though no rules part them.
    EXPECT_EQ(onlyTable(items, rulings),
              std::string("Places\tName\tSize\tModified\n\tbudget 2026.ods\t18.4 kB\t2026-11-02\n"
                          "\tnotes.txt\t\tYesterday\n\ttrip-photos\t7 items\t12:45"));
    // Lines running over the column edges are no items: the frame is a box round a block
    // of text under a header.
    std::vector<TableWord> words = gridWords(rows.mid(0, 1), {96, 216, 296}, 16);
    // This time only the header row is kept, followed by two lines that start at x 96 and run
    // across x 210 and 290.
    addText(words, QStringLiteral("Sizes are rounded up to the next kilobyte"), 96, 40);
    addText(words, QStringLiteral("and dates are in local time"), 96, 64);
    EXPECT_TRUE(tablesOf(words, rulings).empty());
}

// ---- Cells centred beside a cell wrapped onto two lines -----------------------------------

TEST(TableFinderCentredCells, CentredCellsGoWithTheWrappedCellsFirstLine) {
    // An inbox: sender, subject, date; the third message's subject wraps onto two lines
    // 11 px apart and its sender and date are centred between them, somewhat lower or
    // higher depending on the font, which puts them with either line or with neither.
    for (const double offset : {5.5, 4.5, 6.5}) {
        // Trace for the third message, top 100: with pitch 11 and offset 5.5, the sender and date
        // sit at 105.5, midway between the subject's lines at 100 and 111. With pitch 14 they sit
        // at 107, midway to 114. Offsets 4.5 and 6.5 lean them toward the first or the second
        // line.
        for (const double pitch : {11.0, 14.0}) {
            std::vector<TableWord> words;
            const QStringList senders{"Ann Lee", "Bob Cho", "Cy Park", "Dee Ray"};
            const QStringList subjects{"Lunch", "Build broke again", "Budget review for the quarter", "Hello"};
            for (int r = 0; r < 4; ++r) {
                const double top = 20 + 40 * r;
                const double centred = r == 2 ? top + offset * pitch / 11 : top;
                addText(words, senders[r], 20, centred);
                addText(words, subjects[r], 130, top);
                addText(words, QStringLiteral("Mon"), 420, centred, true);
            }
            addText(words, QStringLiteral("ahead"), 130, 100 + pitch);
            // In every case the sender and date go with the first line, and the wrapped "ahead"
            // forms a row of its own with empty side cells.
            EXPECT_EQ(onlyTable(words), std::string("Ann Lee\tLunch\tMon\nBob Cho\tBuild broke again\tMon\n"
                                                    "Cy Park\tBudget review for the quarter\tMon\n\tahead\t\n"
                                                    "Dee Ray\tHello\tMon"))
                << "offset " << offset << " pitch " << pitch;
        }
    }
}

TEST(TableFinderRuled, TotalsUnderOneRuleAreRowsOfTheirOwn) {
    // The last item and the two totals under it share a ruled row: three lines level
    // across the columns.
    Rulings rulings;
    // Rules at y 10, 40 and 110 make two ruled rows, the second 70 px tall. A vertical at x 160
    // splits the table into two columns.
    for (double y : {10.0, 40.0, 110.0})
        rulings.horizontal.push_back(rule(y, 10, 310));
    rulings.vertical = {rule(10, 10, 110), rule(160, 10, 110), rule(310, 10, 110)};
    std::vector<TableWord> words;
    addText(words, QStringLiteral("Item"), 20, 20);
    addText(words, QStringLiteral("Price"), 170, 20);
    // The three lines at y 50, 70 and 90 each have a word in both columns. Each must become its
    // own row, not one three-line cell.
    addText(words, QStringLiteral("Copy"), 20, 50);
    addText(words, QStringLiteral("47.86"), 170, 50);
    addText(words, QStringLiteral("Tax"), 20, 70);
    addText(words, QStringLiteral("4.33"), 170, 70);
    addText(words, QStringLiteral("Total"), 20, 90);
    addText(words, QStringLiteral("52.19"), 170, 90);
    EXPECT_EQ(onlyTable(words, rulings), std::string("Item\tPrice\nCopy\t47.86\nTax\t4.33\nTotal\t52.19"));
    // A cell's text wrapped onto a second line stays one cell.
    std::vector<TableWord> wrapped;
    addText(wrapped, QStringLiteral("Item"), 20, 20);
    addText(wrapped, QStringLiteral("Price"), 170, 20);
    // Here the second line, at y 70, has nothing in the price column, so it joins "Copy of the" as
    // one cell.
    addText(wrapped, QStringLiteral("Copy of the"), 20, 50);
    addText(wrapped, QStringLiteral("47.86"), 170, 50);
    addText(wrapped, QStringLiteral("old report"), 20, 70);
    EXPECT_EQ(onlyTable(wrapped, rulings), std::string("Item\tPrice\nCopy of the old report\t47.86"));
}
