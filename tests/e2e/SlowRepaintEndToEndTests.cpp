// The app on a 4K screen without a compositor, over a big window that draws itself again
// only long after the overlay has gone (as a browser page does on a busy machine): until
// it does, the screen shows the window's bare grey ground there.

#include "tests/e2e/PageGrabDriver.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::isInk;

const QStringList lines = {
    QStringLiteral("Quarterly revenue grew by eleven percent"),
    QStringLiteral("The second row names four rivers"),
    QStringLiteral("Tables of figures follow the summary"),
    QStringLiteral("Every grab must read this sentence"),
};
constexpr int textPixels = 40;
constexpr int redrawDelay = 400;  // milliseconds after each expose
const QRect page(100, 100, 3600, 1900);

// The rows of text inside `area` of the screen, each with a margin for the drag.
QList<QRect> inkLines(const QImage& screen, const QRect& area) {
    QList<QRect> found;
    std::optional<int> top;
    int bottom = 0;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        bool ink = false;
        for (int x = area.left(); y <= area.bottom() && x <= area.right() && !ink; ++x)
            ink = isInk(screen.pixel(x, y));
        if (ink) {
            top = top.value_or(y);
            bottom = y;
        } else if (top && y - bottom > 4) {
            found << QRect(area.left(), *top - 4, area.width(), bottom - *top + 9);
            top.reset();
        }
    }
    return found;
}

class SlowRepaint : public TestSupport::PageGrabDriver {
protected:
    void SetUp() override {
        PageGrabDriver::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QProcess& window = session_.start(helper, {QStringLiteral("slow-window"), QString::number(redrawDelay),
                                                   QStringLiteral("#ffffff"), QStringLiteral("Long page"),
                                                   lines.join(u'\n'), QString::number(textPixels),
                                                   QStringLiteral("%1x%2").arg(page.width()).arg(page.height())});
        ASSERT_TRUE(TestSupport::waitForLine(window, QStringLiteral("painted")));
        const std::optional<QString> id = session_.waitForWindow(QStringLiteral("Long page"));
        ASSERT_TRUE(id.has_value());
        xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), *id, QString::number(page.x()),
                 QString::number(page.y())});
        const QRect text(page.x() + 6, page.y() + 6, 1500, 8 * textPixels);
        QElapsedTimer timer;
        timer.start();
        while (lines_.size() != lines.size() && timer.elapsed() < 30000) {
            QThread::msleep(100);
            const QImage screen = session_.screenshot();
            lines_ = screen.isNull() ? QList<QRect>() : inkLines(screen, text);
        }
        ASSERT_EQ(lines_.size(), lines.size());
    }

    QList<TestSupport::PageArea> areas() const {
        QList<TestSupport::PageArea> areas;
        for (qsizetype line = 0; line < lines.size(); ++line)
            areas.append({lines_[line], lines[line]});
        return areas;
    }

    QList<QRect> lines_;  // where each line shows on the screen
};

TEST_P(SlowRepaint, TwentyHeldShortcutGrabsInARowGiveTwentyTexts) {
    QProcess& process = startScaledApp();
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    const int read = grabInARow(process, areas(), 20,
                                [](const QString& copied, const QString& shown) { return copied.simplified() == shown; });
    EXPECT_EQ(read, 20);
    EXPECT_EQ(process.state(), QProcess::Running);
}

// What a grab reads is what the screen shows once every window has drawn itself again.
TEST_P(SlowRepaint, TheCapturedPictureIsWhatTheScreenShowsOnceRepainted) {
    expectCaptureAsRepainted(lines_[2], {lines_.front(), lines_.back()}, QStringLiteral("4k"));
}

INSTANTIATE_TEST_SUITE_P(AppEndToEnd, SlowRepaint, testing::Values(1.0, 2.0), TestSupport::scaleName);

}  // namespace
