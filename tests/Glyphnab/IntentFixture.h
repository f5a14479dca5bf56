/*
 * Builds a GlyphnabModel whose screen, grab, reader and system calls are fakes steered by the
 * fixture's own fields. Pictures differ only in width: png and pictureFile write white pictures of
 * a given width, the grab answers with one grabWidth wide, and the reader returns the reading
 * stored for that width or throws. The constructor points XDG_RUNTIME_DIR at temp and the
 * destructor restores it, so copies() lists what the model left there. A test sets the fields,
 * calls makeModel, then drives the model through its intents.
 */
#pragma once

// A model on fakes for the actions and the bus: pictures are told apart by their width,
// and the reader answers each width with the reading given for it.

#include "Glyphnab/shell/AppIntents.h"
#include "Glyphnab/model/GlyphnabModel.h"

#include "ZantrelKit/AccentPair.h"
#include "ZantrelUI/context/AppContext.h"
#include "platform/async/Clock.h"
#include "platform/pasteboard/Pasteboard.h"
#include "tests/support/TestSupport.h"
#include "tests/text/AwaitResult.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace IntentFixture {

using ZantrelText::Reading;

inline Reading textReading(const QStringList& lines) {
    QList<ZantrelText::TextPiece> pieces;
    for (qsizetype i = 0; i < lines.size(); ++i)
        pieces.append({lines[i], QRectF(0, static_cast<double>(i) * 14, 8.0 * lines[i].size(), 10)});
    Reading reading;
    reading.layout = ZantrelText::TextLayout(pieces);
    return reading;
}

inline ZantrelText::FoundCode qr(const QString& payload) {
    return ZantrelText::FoundCode{payload, QStringLiteral("QR code"), true, QRectF(0, 0, 10, 10)};
}

// Only the width varies, so the width alone tells the fake reader which reading to give back.
inline QByteArray png(int width) {
    QImage picture(width, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

class ModelOnFakes : public ::testing::Test {
protected:
    ModelOnFakes()
        : clock(true),
          context(QStringLiteral("org.glyphnab.intenttest"), ZantrelKit::AccentPair::glyphnab,
                  ZantrelKit::OwnerConfig(QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Glyphnab")}}),
                  {}) {
        // The actions' temporary copies land in a folder of the test's own.
        if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
            previousTemp = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", temp.path().toUtf8());
    }
    // The shared model is cleared first, while both temporary folders still exist; the variable is
    // then put back, or unset where the test found it unset.
    ~ModelOnFakes() override {
        Glyphnab::setSharedModel(nullptr);
        if (previousTemp)
            qputenv("XDG_RUNTIME_DIR", *previousTemp);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    std::unique_ptr<Glyphnab::GlyphnabModel> makeModel() {
        Glyphnab::PictureSource pictures{
            [this] { return allowed; },
            [this](QColor, QString, std::function<void()> shown) -> QCoro::Task<std::optional<QRectF>> {
                // Any cancel after this count is taken turns the pick's answer into nullopt
                // instead of pickAnswer.
                const int before = cancelledPicks;
                // A desktop's question whether the screen may be read comes before the overlay.
                if (askFor > std::chrono::milliseconds(0))
                    co_await clock.sleep(askFor);
                if (shown)
                    shown();
                // Polls every 5 ms, so the test has to run the event loop for a cancel to be seen.
                while (pickWaitsForCancel && cancelledPicks == before) {
                    QTimer tick;
                    tick.start(5);
                    co_await tick;
                }
                co_return cancelledPicks == before ? pickAnswer : std::nullopt;
            },
            [this](QRectF) -> QCoro::Task<QImage> { co_return QImage(grabWidth, 10, QImage::Format_RGB32); },
            [this] { ++cancelledPicks; }};
        ZantrelUI::MacCalls calls(
            false, [] { return ZantrelUI::LoginItem::Status::off; }, [](bool) {}, [] {}, [] {}, [](const QUrl&) {},
            [](const QList<QUrl>&) {}, [](const ZantrelUI::OpenAsk&) { return QList<QUrl>(); },
            [](const ZantrelUI::SaveAsk&) { return std::optional<QUrl>(); },
            std::make_shared<Platform::MemoryPasteboard>());
        Glyphnab::SystemCalls system{std::move(calls), [] {}, [] {}, [] {}};
        auto reader = [this](QImage image, ZantrelText::ReadOptions, std::stop_token stop) -> QCoro::Task<Reading> {
            // Taken as reading begins, so a test can check which temporary copies existed during
            // the read.
            copiesWhileReading = copies();
            while (readUntilStopped && !stop.stop_requested()) {
                // Set once the reader is inside its wait, so a test knows when a stop can be sent.
                readerWaiting = true;
                QTimer tick;
                tick.start(5);
                co_await tick;
            }
            // A stopped read ends in an exception rather than a reading, as does a width with no
            // entry in readings.
            if (stop.stop_requested())
                throw std::runtime_error("stopped");
            if (!readings.contains(image.width()))
                throw std::runtime_error("no reading for this picture");
            co_return readings.value(image.width());
        };
        auto warmer = [](ZantrelText::ReadOptions) -> QCoro::Task<void> { co_return; };
        auto model = std::make_unique<Glyphnab::GlyphnabModel>(
            context, board, std::move(pictures), std::move(system), reader, warmer,
            Glyphnab::ModelAmbient{&clock, [] { return QStringList{"en-Latn-US"}; },
                                   [] { return QStringList{"en-US"}; }});
        return model;
    }

    // A picture file of the given width in the test's own folder.
    QUrl pictureFile(int width, const QString& name = {}) {
        const QString path = files.filePath(name.isEmpty() ? QStringLiteral("picture-%1.png").arg(width) : name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png(width));
        return QUrl::fromLocalFile(path);
    }

    // Every file and folder under the actions' temporary folder, relative to it.
    QStringList copies() const {
        QStringList found;
        // Only this folder under temp is listed, sorted, with paths relative to it.
        const QString root = QDir(temp.path()).filePath(Glyphnab::TemporaryCopy::folderName);
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(QDir(root).relativeFilePath(it.next()));
        found.sort();
        return found;
    }

    Platform::ManualClock clock;
    ZantrelUI::AppContext context;
    std::shared_ptr<Platform::MemoryPasteboard> board = std::make_shared<Platform::MemoryPasteboard>();
    QTemporaryDir temp;
    QTemporaryDir files;
    std::optional<QByteArray> previousTemp;
    // Keyed by picture width; a grab is answered with readings[grabWidth], a file with the width
    // it was written with.
    QMap<int, Reading> readings;
    QStringList copiesWhileReading;
    // The reader reads on until it is stopped, as a page too large for its time does.
    bool readUntilStopped = false;
    bool readerWaiting = false;
    bool allowed = true;
    // What every uncancelled pick returns; nullopt makes the pick end without a region.
    std::optional<QRectF> pickAnswer = QRectF(10, 10, 100, 50);
    // The pick goes on until it is cancelled.
    bool pickWaitsForCancel = false;
    // Zero skips the wait before shown is called.
    std::chrono::milliseconds askFor{0};
    int cancelledPicks = 0;
    // Width of every grabbed picture, whatever region was picked.
    int grabWidth = 30;
};

}  // namespace IntentFixture
