// Draws each kind of notice in both appearances to PNG files (next to the test program,
// in "notice-sheets/") so they can be looked at, and checks what a picture can show.

#include "Glyphnab/notice/NoticeView.h"

#include "GlyphnabCore/Words.h"

#include "ZantrelKit/AccentPair.h"
#include "ZantrelUI/pieces/BusyBar.h"
#include "ZantrelUI/pieces/GlassProgress.h"
#include "ZantrelUI/design/PillButton.h"
#include "ZantrelUI/context/Environment.h"

#include <QMouseEvent>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace Glyphnab {
namespace {

using GlyphnabCore::Outcome;
using ZantrelText::LineMode;
using ZantrelUI::ColorScheme;

// Reports one of four pages done and never changes, so the busy sample is drawn partway through
// and emits no doneChanged.
class FixedProgress final : public NoticeProgress {
public:
    int pages() const override { return 4; }
    int done() const override { return 1; }
};

// Pairs the stem used in the PNG's file name with the content the view is built from.
struct Sample {
    QString name;
    NoticeContent content;
};

// Builds six notice contents. The busy sample borrows progress, so progress must outlive every
// view made from this list. The text sample's preview holds a newline and runs past the card's
// edge, and its copied text is 1234 characters long.
QList<Sample> samples(FixedProgress* progress) {
    Outcome text;
    text.kind = Outcome::Kind::text();
    text.copied = QString(1234, QLatin1Char('a'));
    text.preview = QStringLiteral("The quick brown fox jumps over the lazy dog, and then it keeps running far beyond the "
                                  "edge of the notice so the preview has to cut.\nSecond line");
    text.otherWay = QStringLiteral("x");
    Outcome qr;
    qr.kind = Outcome::Kind::code(QStringLiteral("QR code"));
    qr.copied = QStringLiteral("https://www.example.com/menu");
    qr.link = QUrl(qr.copied);
    qr.alternate = QStringLiteral("Scan for the menu");
    qr.preview = qr.copied;
    Outcome table;
    table.kind = Outcome::Kind::table(12, 4);
    table.copied = QStringLiteral("a\tb");
    // The "nothing" sample is built from a default Outcome, "failure" from a title and a detail
    // only, and "busy" from the caller's progress.
    return {
        {QStringLiteral("text"), NoticeContent::done(text, LineMode::join, GrabSource::screen)},
        {QStringLiteral("qr"), NoticeContent::done(qr, LineMode::join, GrabSource::screen)},
        {QStringLiteral("table-cut"),
         NoticeContent::done(table, LineMode::keep, GrabSource::file, GlyphnabCore::PageCut{40, 150, 2, 30})},
        {QStringLiteral("nothing"), NoticeContent::done(Outcome(), LineMode::join, GrabSource::screen)},
        {QStringLiteral("failure"), NoticeContent::failure(QStringLiteral("Couldn't capture the screen"),
                                                           QStringLiteral("Check that screen capture is allowed."))},
        {QStringLiteral("busy"), NoticeContent::busy(progress)},
    };
}

// Lays the view out, then paints it into an image of exactly its size, so the caller's width check
// measures the view's own width.
QImage render(NoticeView& view, ColorScheme scheme) {
    view.adjustSize();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A mid-grey desktop behind, so the card's edge and shadow show.
    image.fill(scheme == ColorScheme::dark ? QColor(40, 44, 52) : QColor(200, 204, 210));
    // The flags hold DrawChildren but not DrawWindowBackground, so the grey fill stays wherever
    // the view paints nothing.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(NoticeRenderTests, EveryNoticeDrawsItsCardInBothAppearances) {
    FixedProgress progress;
    // The sheets are written under the test program's own folder; mkpath creates the folder or
    // leaves an existing one as it is.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/notice-sheets");
    QDir().mkpath(folder);
    // Both appearances times six samples give twelve views, each saved as notice-<name>-light.png
    // or notice-<name>-dark.png.
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const auto& sample : samples(&progress)) {
            SCOPED_TRACE(sample.name.toStdString());
            NoticeView::Actions actions;
            actions.stop = [] {};
            NoticeView view(sample.content, actions, QStringLiteral("Glyphnab"), true);
            // The scheme and the offscreen flag are set before render so the drawing takes the
            // chosen appearance.
            ZantrelUI::Environment::setColorScheme(&view, scheme);
            ZantrelUI::Environment::setOffscreen(&view, true);
            const QImage image = render(view, scheme);
            // The card plus one margin on each side: the view is no wider than that, whatever the
            // content.
            EXPECT_EQ(image.width(), NoticeView::cardWidth + 2 * NoticeView::margin);
            EXPECT_GE(image.height(), 60);
            const QString suffix = scheme == ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light");
            EXPECT_TRUE(image.save(folder + QStringLiteral("/notice-") + sample.name + suffix + QStringLiteral(".png")));
            // Every button sits inside the card.
            for (const auto* button : view.buttons())
                EXPECT_TRUE(view.cardRect().contains(QRectF(button->geometry()))) << button->text().toStdString();
        }
    }
}

// titleRuns splits a title into runs and marks with true the run that is a number.
TEST(NoticeRenderTests, TitleNumbersAreOneRunEachWithTheirSeparators) {
    using Run = NoticeView::TitleRun;
    // Digit groups joined by a comma stay in one run, so "1,234" is a single number run.
    EXPECT_EQ(NoticeView::titleRuns(QStringLiteral("Copied 1,234 characters")),
              (QList<Run>{{QStringLiteral("Copied "), false}, {QStringLiteral("1,234"), true},
                          {QStringLiteral(" characters"), false}}));
    // A narrow no-break space (U+202F) between digit groups also keeps the number whole.
    EXPECT_EQ(NoticeView::titleRuns(QStringLiteral("Copied 12\u202F345 characters"))[1].text, u"12\u202F345");
    // A trailing separator is not part of the number.
    EXPECT_EQ(NoticeView::titleRuns(QStringLiteral("Copied 3.")),
              (QList<Run>{{QStringLiteral("Copied "), false}, {QStringLiteral("3"), true}, {QStringLiteral("."), false}}));
    // A title without digits comes back as one run.
    EXPECT_EQ(NoticeView::titleRuns(QStringLiteral("Copied a QR code")).size(), 1);
}

// Ink columns of a row of text: the widths of the blank runs between inked columns.
std::vector<int> wordGaps(const QImage& image) {
    // A column counts as ink if any of its pixels is visible and darker than mid-grey (qGray below
    // 128), so the white background and light anti-aliased edges are ignored.
    std::vector<bool> ink(static_cast<std::size_t>(image.width()), false);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 128)
                ink[static_cast<std::size_t>(x)] = true;
    std::vector<int> gaps;
    // -1 means no inked column yet, so blank columns before the first glyph are never a gap; blank
    // columns after the last glyph are never counted either.
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (!ink[static_cast<std::size_t>(x)])
            continue;
        // Only blank runs of three or more columns count, which skips the spacing between letters.
        // Ink at x=10 and then at x=16 gives a gap of 5.
        if (last >= 0 && x - last - 1 >= 3)
            gaps.push_back(x - last - 1);
        last = x;
    }
    return gaps;
}

// A font the application made before it knew its screens carries another resolution than
// the window it is drawn in (a Wayland session): the title's number is still placed right
// after its words, one space away, not measured at the other resolution.
TEST(NoticeRenderTests, TitleNumberSitsOneSpaceFromItsWords) {
    // The application font is process-wide, so it is saved here and set back once the title is
    // rendered.
    const QFont before = QGuiApplication::font();
    QImage elsewhere(10, 10, QImage::Format_ARGB32);
    elsewhere.setDotsPerMeterX(3937);  // 100 dots per inch
    elsewhere.setDotsPerMeterY(3937);
    // QFont(font, device) gives a copy resolved for the image's resolution, so the application
    // font carries 100 dpi instead of the screen's.
    QGuiApplication::setFont(QFont(before, &elsewhere));
    Outcome text;
    text.kind = Outcome::Kind::text();
    // 93 characters make the title read as noticeCopied(93), and that sentence is how the title
    // widget is found below.
    text.copied = QString(93, QLatin1Char('x'));
    NoticeView view(NoticeContent::done(text, std::nullopt, GrabSource::screen), NoticeView::Actions{},
                    QStringLiteral("Glyphnab"), true);
    ZantrelUI::Environment::setColorScheme(&view, ColorScheme::light);
    view.adjustSize();
    QWidget* title = nullptr;
    // The child whose accessible name equals the title sentence is taken; if several match, the
    // last one found wins.
    for (QWidget* w : view.findChildren<QWidget*>())
        if (w->accessibleName() == GlyphnabCore::Words::noticeCopied(93))
            title = w;
    ASSERT_NE(title, nullptr);
    QImage image(title->size(), QImage::Format_ARGB32_Premultiplied);
    // The white fill lets wordGaps see only the title's own dark ink.
    image.fill(Qt::white);
    title->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QGuiApplication::setFont(before);
    // "Copied", "93", "characters": two gaps between words, alike.
    const std::vector<int> gaps = wordGaps(image);
    ASSERT_EQ(gaps.size(), 2u) << ::testing::PrintToString(gaps);
    // The two gaps may differ by one pixel at most, to allow for rounding.
    EXPECT_LE(std::abs(gaps[0] - gaps[1]), 1) << ::testing::PrintToString(gaps);
}

TEST(NoticeRenderTests, ShadowAndGlowFollowTheAppearance) {
    // The dark appearance uses a stronger shadow and glow than the light one.
    EXPECT_DOUBLE_EQ(NoticeView::shadowOpacity(ColorScheme::light), 0.16);
    EXPECT_DOUBLE_EQ(NoticeView::shadowOpacity(ColorScheme::dark), 0.45);
    EXPECT_DOUBLE_EQ(NoticeView::glowOpacity(ColorScheme::light), 0.14);
    EXPECT_DOUBLE_EQ(NoticeView::glowOpacity(ColorScheme::dark), 0.22);
}

TEST(NoticeRenderTests, BusyNoticeFollowsItsProgressAndStopEndsTheWork) {
    // step advances done and emits doneChanged, the signal the busy bar has to follow. Starting at
    // 1 of 4 gives 0.25, and one step gives 2 of 4, which is 0.5.
    class MovingProgress final : public NoticeProgress {
    public:
        int pages() const override { return 4; }
        int done() const override { return done_; }
        void step() {
            ++done_;
            Q_EMIT doneChanged();
        }
        int done_ = 1;
    } progress;
    int stops = 0;
    NoticeView::Actions actions;
    actions.stop = [&] { ++stops; };
    NoticeView view(NoticeContent::busy(&progress), actions, QStringLiteral("Glyphnab"), true);
    ASSERT_NE(view.busyBar(), nullptr);
    ASSERT_NE(view.busyBar()->progress(), nullptr);
    EXPECT_DOUBLE_EQ(view.busyBar()->progress()->value(), 0.25);
    // The sentence gives the page count, 4, not the number of pages done.
    EXPECT_EQ(view.busyBar()->sentence(), u"Reading 4 pages");
    progress.step();
    EXPECT_DOUBLE_EQ(view.busyBar()->progress()->value(), 0.5);
    // Clicking the bar's stop button has to reach actions.stop exactly once.
    view.busyBar()->stopButton()->click();
    EXPECT_EQ(stops, 1);
}

// A left-button release closes a failure notice. The notice with nothing copied ignores it and
// lingers, so closes stays at 1.
TEST(NoticeRenderTests, TapClosesOnlyANoticeThatDoesNotLinger) {
    int closes = 0;
    NoticeView::Actions actions;
    actions.close = [&] { ++closes; };
    // The application name is left empty here.
    NoticeView failure(NoticeContent::failure(QStringLiteral("A"), QStringLiteral("B")), actions, {}, true);
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(40, 40), QPointF(40, 40), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&failure, &press);
    EXPECT_EQ(closes, 1);
    NoticeView nothing(NoticeContent::done(Outcome(), LineMode::join, GrabSource::screen), actions, {}, true);
    QCoreApplication::sendEvent(&nothing, &press);
    EXPECT_EQ(closes, 1);
}

TEST(NoticeRenderTests, EachPreviewLineIsWrappedOnItsOwnAndDetailsAreNeverCut) {
    // Builds a view from the content and returns its laid-out preview text and detail text.
    auto shown = [](const NoticeContent& content) {
        NoticeView view(content, NoticeView::Actions{}, QStringLiteral("Glyphnab"), true);
        return std::pair{view.previewText(), view.detailText()};
    };
    // A short first line and a long second one: the card shows the first as it is and the
    // start of the second, never a word of the second left between them.
    Outcome text;
    text.kind = Outcome::Kind::text();
    for (const QString& first : {QStringLiteral("Totals"), QStringLiteral("Quarterly figures for the region"),
                                 QStringLiteral("Quarterly figures for the northern and the western")}) {
        text.copied = first + QStringLiteral("\nThe totals are on the next page, and the notes are in the appendix");
        // previewOf derives the preview from the copied text, so the preview follows the same path
        // a real result takes.
        text.preview = Outcome::previewOf(text.copied);
        const QStringList lines = shown(NoticeContent::done(text, LineMode::keep, GrabSource::screen)).first.split(u'\n');
        SCOPED_TRACE(first.toStdString());
        ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
        EXPECT_TRUE(first.startsWith(lines[0])) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines[1].endsWith(u'…')) << lines.join(u'|').toStdString();
    }

    // The notices that say why nothing was copied give their advice whole.
    const QList<std::pair<QString, QString>> failures{
        {GlyphnabCore::Words::errorCapture(), GlyphnabCore::Words::errorCaptureDetail()},
        {GlyphnabCore::Words::errorCapture(), GlyphnabCore::Words::errorCaptureRefused()},
        {GlyphnabCore::Words::errorCapture(), GlyphnabCore::Words::errorCaptureDenied()},
        {GlyphnabCore::Words::errorCapture(), GlyphnabCore::Words::errorCaptureLapsed()},
        {GlyphnabCore::Words::errorCapture(), GlyphnabCore::Words::errorCaptureUnanswered()},
        {GlyphnabCore::Words::errorCapture(), GlyphnabCore::Words::errorCaptureUnsaved()},
        {GlyphnabCore::Words::errorRead(), GlyphnabCore::Words::errorReadDetail()},
        {GlyphnabCore::Words::errorClipboard(), GlyphnabCore::Words::errorClipboardDetail()},
        {GlyphnabCore::Words::errorFile(), GlyphnabCore::Words::errorFileDetail()},
    };
    // Every failure's detail must come out with no ellipsis. Once simplified() collapses line
    // breaks and runs of spaces, it must equal the given detail: wrapping may add breaks but must
    // not drop words.
    for (const auto& [title, detail] : failures) {
        const QString laid = shown(NoticeContent::failure(title, detail)).second;
        EXPECT_FALSE(laid.contains(u'…')) << title.toStdString() << ": " << laid.toStdString();
        EXPECT_EQ(laid.simplified().toStdString(), detail.toStdString()) << title.toStdString();
    }
    // For each of the three grab sources, the detail of the notice with nothing copied must not be
    // cut either.
    for (const GrabSource source : {GrabSource::screen, GrabSource::clipboard, GrabSource::file}) {
        const QString laid = shown(NoticeContent::done(Outcome(), LineMode::keep, source)).second;
        EXPECT_FALSE(laid.contains(u'…')) << laid.toStdString();
    }
}

}  // namespace
}  // namespace Glyphnab
