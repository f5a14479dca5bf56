#pragma once

// The app on a 4K screen without a compositor, grabbing text from a big page that another
// program draws and draws again after each overlay goes (slowly, as a browser does on a busy
// machine). The shortcut is held as a hand holds it; the test's parameter is the app's scale.
// With GLYPHNAB_E2E_SHOTS naming a folder, the screens looked at are kept there as PNGs.

#include "tests/e2e/AppDriver.h"

#include <QDir>

#include <functional>

namespace TestSupport {

// Dark enough to be text on a light page.
inline bool isInk(QRgb pixel) {
    return qGray(pixel) < 100;
}

inline bool hasInk(const QImage& screen, const QRect& band) {
    const QRect inside = band.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2)
            if (isInk(screen.pixel(x, y)))
                return true;
    return false;
}

// The test's name for the app's scale.
inline std::string scaleName(const testing::TestParamInfo<double>& info) {
    return info.param == 1.0 ? "AtOneX" : "AtTwoX";
}

// An area of the page to drag over and the text it shows.
struct PageArea {
    QRect band;  // root pixels
    QString text;
};

// What a pick captured, and where on the screen (root pixels).
struct PickedCapture {
    QRect area;
    QImage picture;
};

class PageGrabDriver : public AppDriver, public testing::WithParamInterface<double> {
protected:
    PageGrabDriver() : AppDriver(3840, 2160) {}

    static inline const QString x11Probe = QStringLiteral(GLYPHNAB_X11_PROBE_PATH);

    // The environment that sets the app's scale.
    QProcessEnvironment scaled() const {
        QProcessEnvironment environment;
        if (GetParam() != 1.0)
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(GetParam()));
        return environment;
    }

    QProcess& startScaledApp() {
        return session_.start(app, {QStringLiteral("--state-dir"), state_.path()}, scaled());
    }

    // Waits until the screen shows ink in each band (the page has drawn itself again).
    bool waitUntilDrawn(const QList<QRect>& bands) const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            const QImage screen = session_.screenshot();
            if (!screen.isNull() &&
                std::all_of(bands.begin(), bands.end(), [&](const QRect& band) { return hasInk(screen, band); }))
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

    static void keep(const QImage& shot, const QString& name) {
        const QString folder = qEnvironmentVariable("GLYPHNAB_E2E_SHOTS");
        if (!folder.isEmpty() && !shot.isNull())
            shot.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // Grabs the areas in turn, `grabs` times in all, each once the page shows every area
    // drawn; `reads` says whether a copy is the area's text. The number of grabs that read
    // their area's text.
    int grabInARow(QProcess& app, const QList<PageArea>& areas, int grabs,
                   const std::function<bool(const QString& copied, const QString& shown)>& reads) {
        QList<QRect> bands;
        for (const PageArea& area : areas)
            bands << area.band;
        const QString scale = QString::number(GetParam());
        std::optional<QString> previous;
        int read = 0;
        for (int grab = 0; grab < grabs; ++grab) {
            SCOPED_TRACE(testing::Message() << "grab " << grab);
            if (!waitUntilDrawn(bands)) {
                ADD_FAILURE() << "the page did not draw itself again";
                return read;
            }
            if (!grabUntilOverlay()) {
                ADD_FAILURE() << "no overlay: " << app.readAllStandardError().toStdString();
                return read;
            }
            const PageArea& area = areas[grab % areas.size()];
            if (grab == 0)
                keep(session_.screenshot(), QStringLiteral("page-overlay-%1x").arg(scale));
            dragOver(area.band);
            const std::optional<QString> copied = clipboardChangedFrom(previous);
            EXPECT_TRUE(copied.has_value()) << "copied nothing from " << area.text.toStdString();
            if (copied) {
                EXPECT_TRUE(reads(*copied, area.text)) << "copied\n" << copied->toStdString() << "\nshown\n"
                                                       << area.text.toStdString();
                read += reads(*copied, area.text) ? 1 : 0;
                previous = copied;
            }
            if (!waitForWindowGone(overlayTitle)) {
                ADD_FAILURE() << "the overlay stayed";
                return read;
            }
            if (grab == 0)
                keep(session_.screenshot(), QStringLiteral("page-after-%1x").arg(scale));
        }
        return read;
    }

    // One pick over `band` made by the desktop pieces alone, and the capture a grab makes of it.
    std::optional<PickedCapture> pickCapture(const QRect& band) {
        const QString file = shots_.filePath(QStringLiteral("captured.png"));
        QProcess& probe = session_.start(x11Probe, {QStringLiteral("pick-capture"), file}, scaled());
        if (!waitForLine(probe, QStringLiteral("ready"), std::chrono::seconds(60))) {
            ADD_FAILURE() << "no pick: " << probe.readAllStandardError().toStdString();
            return std::nullopt;
        }
        // Picking starts before a busy server maps the overlay: a drag before then goes to the page.
        if (!session_.waitForWindow(overlayTitle, std::chrono::seconds(60))) {
            ADD_FAILURE() << "no overlay: " << probe.readAllStandardError().toStdString();
            return std::nullopt;
        }
        dragOver(band);
        const std::optional<QString> captured = waitForLine(probe, QStringLiteral("captured "), std::chrono::seconds(60));
        const QStringList n = captured ? captured->split(u' ').mid(1) : QStringList();
        if (n.size() != 4) {
            ADD_FAILURE() << "no capture: " << probe.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return PickedCapture{QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()),
                             QImage(file).convertToFormat(QImage::Format_RGB32)};
    }

    // A pick over `band`: its capture must show the pixels the screen shows there once the
    // page has drawn each of `bands` again, and some text.
    void expectCaptureAsRepainted(const QRect& band, const QList<QRect>& bands, const QString& name) {
        const std::optional<PickedCapture> captured = pickCapture(band);
        if (!captured)
            return;
        EXPECT_TRUE(band.adjusted(-2, -2, 2, 2).contains(captured->area)) << "captured " << captured->area.x() << ","
                                                                           << captured->area.y() << " "
                                                                           << captured->area.width() << "x"
                                                                           << captured->area.height();
        ASSERT_TRUE(waitUntilDrawn(bands));
        const QImage screen = session_.screenshot().copy(captured->area);
        const QString scale = QString::number(GetParam());
        keep(captured->picture, QStringLiteral("%1-captured-%2x").arg(name, scale));
        keep(screen, QStringLiteral("%1-repainted-%2x").arg(name, scale));
        const QImage& picture = captured->picture;
        ASSERT_EQ(picture.size(), screen.size());
        qsizetype differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                differing += picture.pixel(x, y) != screen.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "of " << picture.width() * picture.height() << " pixels";
        EXPECT_TRUE(hasInk(picture, picture.rect()));
    }
};

}  // namespace TestSupport
