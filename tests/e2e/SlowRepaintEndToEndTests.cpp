// The app on a 4K screen without a compositor, over a big window that draws itself again
// only long after the overlay has gone (as a browser page does on a busy machine): until
// it does, the screen shows the window's bare grey ground there.

#include "tests/e2e/AppDriver.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString grabKeys = QStringLiteral("ctrl+shift+super+t");
const QString x11Probe = QStringLiteral(GLYPHNAB_X11_PROBE_PATH);
const QStringList lines = {
    QStringLiteral("Quarterly revenue grew by eleven percent"),
    QStringLiteral("The second row names four rivers"),
    QStringLiteral("Tables of figures follow the summary"),
    QStringLiteral("Every grab must read this sentence"),
};
constexpr int textPixels = 40;
constexpr int redrawDelay = 400;  // milliseconds after each expose
const QRect page(100, 100, 3600, 1900);

bool isInk(QRgb pixel) {
    return qGray(pixel) < 100;
}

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

bool hasInk(const QImage& screen, const QRect& band) {
    for (int y = band.top(); y <= band.bottom(); y += 2)
        for (int x = band.left(); x <= band.right(); x += 2)
            if (isInk(screen.pixel(x, y)))
                return true;
    return false;
}

class SlowRepaint : public TestSupport::AppDriver, public testing::WithParamInterface<double> {
protected:
    SlowRepaint() : AppDriver(3840, 2160) {}

    void SetUp() override {
        AppDriver::SetUp();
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

    QProcessEnvironment scaled() const {
        QProcessEnvironment environment;
        if (GetParam() != 1.0)
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(GetParam()));
        return environment;
    }

    // The page shows its text again (it is drawn anew after each overlay goes).
    bool waitUntilDrawn() const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            const QImage screen = session_.screenshot();
            if (!screen.isNull() && hasInk(screen, lines_.front()) && hasInk(screen, lines_.back()))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Each key goes down on its own and comes up in the reverse order, as a hand does.
    void pressOneByOne(const QStringList& keys) const {
        for (const QString& key : keys) {
            xdotool({QStringLiteral("keydown"), key});
            QThread::msleep(30);
        }
        QThread::msleep(150);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            xdotool({QStringLiteral("keyup"), *key});
            QThread::msleep(30);
        }
    }

    bool grabUntilOverlay() const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            pressOneByOne({QStringLiteral("ctrl"), QStringLiteral("shift"), QStringLiteral("super"), QStringLiteral("t")});
            if (session_.waitForWindow(overlayTitle, std::chrono::milliseconds(1500)))
                return true;
        }
        return false;
    }

    void dragOver(const QRect& band) const {
        drag(band.left(), band.top(), band.right(), band.bottom());
    }

    QList<QRect> lines_;  // where each line shows on the screen
};

TEST_P(SlowRepaint, TwentyHeldShortcutGrabsInARowGiveTwentyTexts) {
    QProcess& process = session_.start(app, {QStringLiteral("--state-dir"), state_.path()}, scaled());
    ASSERT_TRUE(waitForBusName()) << process.readAllStandardError().toStdString();
    std::optional<QString> previous;
    int read = 0;
    for (int grab = 0; grab < 20; ++grab) {
        ASSERT_TRUE(waitUntilDrawn()) << "grab " << grab;
        ASSERT_TRUE(grabUntilOverlay()) << "grab " << grab << ": " << process.readAllStandardError().toStdString();
        const qsizetype line = grab % lines.size();
        dragOver(lines_[line]);
        const std::optional<QString> copied = clipboardChangedFrom(previous);
        EXPECT_TRUE(copied.has_value()) << "grab " << grab << " copied nothing";
        if (!copied)
            continue;
        EXPECT_EQ(copied->simplified(), lines[line]) << "grab " << grab;
        read += copied->simplified() == lines[line] ? 1 : 0;
        previous = copied;
        ASSERT_TRUE(waitForWindowGone(overlayTitle));
    }
    EXPECT_EQ(read, 20);
    EXPECT_EQ(process.state(), QProcess::Running);
}

// What a grab reads is what the screen shows once every window has drawn itself again.
TEST_P(SlowRepaint, TheCapturedPictureIsWhatTheScreenShowsOnceRepainted) {
    const QString file = shots_.filePath(QStringLiteral("captured.png"));
    QProcess& probe = session_.start(x11Probe, {QStringLiteral("pick-capture"), file}, scaled());
    ASSERT_TRUE(TestSupport::waitForLine(probe, QStringLiteral("ready"), std::chrono::seconds(60)))
        << probe.readAllStandardError().toStdString();
    dragOver(lines_[2]);
    const std::optional<QString> captured = TestSupport::waitForLine(probe, QStringLiteral("captured "), std::chrono::seconds(60));
    ASSERT_TRUE(captured.has_value()) << probe.readAllStandardError().toStdString();
    const QStringList n = captured->split(u' ').mid(1);
    ASSERT_EQ(n.size(), 4);
    const QRect area(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    EXPECT_TRUE(lines_[2].adjusted(-2, -2, 2, 2).contains(area)) << captured->toStdString();

    ASSERT_TRUE(waitUntilDrawn());
    const QImage screen = session_.screenshot().copy(area);
    const QImage picture = QImage(file).convertToFormat(QImage::Format_RGB32);
    if (const QByteArray keep = qgetenv("GLYPHNAB_E2E_SHOTS"); !keep.isEmpty()) {
        const QString scale = QString::number(GetParam());
        picture.save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("4k-captured-%1x.png").arg(scale)));
        screen.save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("4k-repainted-%1x.png").arg(scale)));
    }
    ASSERT_EQ(picture.size(), screen.size());
    qsizetype differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            differing += picture.pixel(x, y) != screen.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "of " << picture.width() * picture.height() << " pixels";
    EXPECT_TRUE(hasInk(picture, picture.rect()));
}

INSTANTIATE_TEST_SUITE_P(AppEndToEnd, SlowRepaint, testing::Values(1.0, 2.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return info.param == 1.0 ? "AtOneX" : "AtTwoX";
                         });

}  // namespace
