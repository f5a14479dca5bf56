// The built program's commands as a shell runs them: streams and exit codes, reading
// here without a running app (and without a display), and forwarding to a running one
// that this test plays on a private session bus.

#include "Glyphnab/shell/AppBus.h"
#include "Glyphnab/shell/AppIntents.h"
#include "tests/support/BadInputs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbSession.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using TestSupport::CommandResult;
using TestSupport::XvfbSession;

// Path of the built program under test, set by the build through GLYPHNAB_APP_PATH; every run
// below starts this file.
const QString app = QStringLiteral(GLYPHNAB_APP_PATH);
const QString notAPicture = QStringLiteral("not a picture or a PDF");
// Drawn into invoice.png and piped pictures, then expected back letter for letter, so any change
// here must still be read exactly by the app's text reader.
const QString sentence = QStringLiteral("Invoice 2041 is due on Friday");
// Encoded into qr.png; the code command must print exactly this followed by a newline.
const QString payload = QStringLiteral("https://glyphnab.org/e2e");

// A 640 by 80 white picture with one line of dark grey 24-pixel text. The baseline sits at y 50,
// so the glyphs stay inside the 80 rows.
QImage textPicture(const QString& text) {
    QImage picture(640, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(QPointF(24, 50), text);
    return picture;
}

// The QR symbol is asked at 240 by 240 with a four-module quiet zone. The picture takes the
// matrix's own width and height rather than assuming 240, and each set module becomes a black
// pixel on white.
QImage codePicture(const QString& content) {
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(content.toStdString(), 240, 240);
    QImage picture(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            picture.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return picture;
}

// Two pages whose text layer holds one line each.
void writePdf(const QString& path, const QStringList& pages) {
    // At resolution 72 one painter unit is one point, so the 300 by 200 point page and the text
    // origin at 30,60 are in the same units.
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    painter.setFont(font);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // A new page comes before every string but the first, so n strings give n pages in the
        // list's order.
        if (i > 0)
            writer.newPage();
        painter.drawText(QPointF(30, 60), pages[i]);
    }
}

// PNG bytes in memory, used as standard input for commands given "-".
QByteArray pngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Every test shares one Xvfb session, with its private bus, and one folder of samples. Both are
// made once per suite and dropped after the last test.
class CommandLineEndToEnd : public testing::Test {
protected:
    // The samples are written before any test runs. sample() reads the samples pointer, so that
    // folder must be created before any name is asked for.
    static void SetUpTestSuite() {
        session = std::make_unique<XvfbSession>(640, 480);
        samples = std::make_unique<QTemporaryDir>();
        textPicture(sentence).save(sample("invoice.png"));
        codePicture(payload).save(sample("qr.png"));
        writePdf(sample("minutes.pdf"), {QStringLiteral("Minutes of the first meeting"),
                                         QStringLiteral("Actions agreed for next week")});
        // The "tmp" folder is also used as a file argument to check the "not a file" failure.
        QDir().mkpath(temporary());
        // The runtime folder of the commands: this user's alone, as a desktop makes it.
        QFile::setPermissions(temporary(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Plain text, so reading it must fail with "not a picture or a PDF".
        QFile notes(sample("notes.txt"));
        notes.open(QIODevice::WriteOnly);
        notes.write("plain words, not a picture\n");
    }
    // The samples go before the session that the commands ran in.
    static void TearDownTestSuite() {
        samples.reset();
        session.reset();
    }
    // When Xvfb did not start, each test is skipped and the session's error is given as the
    // reason.
    void SetUp() override {
        if (!session->isRunning())
            GTEST_SKIP() << session->error().toStdString();
    }

    // One folder serves as both TMPDIR and XDG_RUNTIME_DIR for the commands, so their temporary
    // copies can be looked for in it.
    static QString temporary() { return sample("tmp"); }
    // The samples folder is also the working directory of each run, so a bare name such as
    // "invoice.png" and its full path name the same file.
    static QString sample(const char* name) { return QDir(samples->path()).filePath(QString::fromUtf8(name)); }

    // Runs the program to its end while this process goes on answering the bus.
    static CommandResult run(const QStringList& arguments, const QByteArray& input = {},
                             QProcessEnvironment environment = session->environment()) {
        // Temporary copies go to a folder of this test's own, where they can be looked for.
        environment.insert(QStringLiteral("TMPDIR"), temporary());
        // The runtime folder gets the same owner-only folder, so copies find a place of this
        // user's alone.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), temporary());
        QProcess process;
        process.setProcessEnvironment(environment);
        // Relative file names in the arguments resolve against the samples.
        process.setWorkingDirectory(samples->path());
        process.start(app, arguments);
        CommandResult result;
        // When the program never starts, the result comes back with nothing filled in by this
        // call.
        if (!process.waitForStarted(30000))
            return result;
        // The write channel is always closed, so a command reading "-" sees the end of its input
        // instead of waiting for more.
        if (!input.isEmpty())
            process.write(input);
        process.closeWriteChannel();
        // Polling keeps this thread's events flowing, so an AppBus exported here can answer the
        // command. A blocking wait would leave the command talking to an app that never replies,
        // which is how the hung-app test plays one.
        const bool ended = TestSupport::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 60s);
        // After 60 seconds the program is killed and given three more seconds to be reaped; the
        // result then counts as not finished.
        if (!ended) {
            process.kill();
            process.waitForFinished(3000);
        }
        // A crash also counts as not finished, even though an exit code is still read.
        result.finished = ended && process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
        // Both streams are read only after the end and decoded as UTF-8. Tests compare them
        // exactly, trailing newline included.
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // Static inline members, so the suite's setup and every test share one instance without a
    // definition outside the class.
    static inline std::unique_ptr<XvfbSession> session;
    static inline std::unique_ptr<QTemporaryDir> samples;
};

// Reading with no app on the bus: the text plus one newline on standard output, and nothing on
// standard error.
TEST_F(CommandLineEndToEnd, ReadPrintsTheTextOfAPictureWithoutARunningApp) {
    const CommandResult result = run({QStringLiteral("read"), QStringLiteral("invoice.png")});
    ASSERT_TRUE(result.finished) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, sentence + u'\n');
    EXPECT_EQ(result.err, QString());

    // Several files in one pass, a PDF's pages after the picture.
    const CommandResult both = run({QStringLiteral("read"), QStringLiteral("invoice.png"), sample("minutes.pdf")});
    EXPECT_EQ(both.exitCode, 0) << both.err.toStdString();
    // The picture must be found and must come before both PDF pages, which come in page order;
    // this also proves both pages were found.
    const qsizetype picture = both.out.indexOf(sentence);
    const qsizetype first = both.out.indexOf(u"Minutes of the first meeting");
    const qsizetype second = both.out.indexOf(u"Actions agreed for next week");
    EXPECT_TRUE(picture >= 0 && picture < first && first < second) << both.out.toStdString();
}

// With the display, the bus address and the Qt platform all removed, read and code still finish
// with exit 0.
TEST_F(CommandLineEndToEnd, ReadAndCodeNeedNeitherADisplayNorABus) {
    QProcessEnvironment bare = session->environment();
    bare.remove(QStringLiteral("DISPLAY"));
    bare.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    bare.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const CommandResult text = run({QStringLiteral("read"), sample("invoice.png")}, {}, bare);
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(text.out.trimmed(), sentence);
    const CommandResult code = run({QStringLiteral("code"), QStringLiteral("qr.png")}, {}, bare);
    EXPECT_EQ(code.exitCode, 0) << code.err.toStdString();
    EXPECT_EQ(code.out, payload + u'\n');
}

// Each failure is one line, "glyphnab: name: reason", with the name as it was given and exit code
// 1.
TEST_F(CommandLineEndToEnd, FailuresNameTheFileOnStandardErrorWithANonZeroExit) {
    const CommandResult notes = run({QStringLiteral("read"), QStringLiteral("notes.txt")});
    EXPECT_EQ(notes.exitCode, 1);
    EXPECT_EQ(notes.out, QString());
    EXPECT_EQ(notes.err, QStringLiteral("glyphnab: notes.txt: not a picture or a PDF\n"));

    const CommandResult missing = run({QStringLiteral("code"), QStringLiteral("no-such-file.png")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, QStringLiteral("glyphnab: no-such-file.png: no such file\n"));

    // "tmp" is the folder made in the suite setup.
    const CommandResult folder = run({QStringLiteral("read"), QStringLiteral("tmp")});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.err, QStringLiteral("glyphnab: tmp: not a file\n"));

    // A picture of a code alone says what the code reads.
    const CommandResult onlyCode = run({QStringLiteral("read"), QStringLiteral("qr.png")});
    EXPECT_EQ(onlyCode.exitCode, 1);
    EXPECT_EQ(onlyCode.err, QStringLiteral("glyphnab: qr.png: No text found; its QR code reads: %1\n").arg(payload));

    const CommandResult noCode = run({QStringLiteral("code"), QStringLiteral("invoice.png")});
    EXPECT_EQ(noCode.exitCode, 1);
    EXPECT_EQ(noCode.err, QStringLiteral("glyphnab: invoice.png: No QR code or barcode found in that file.\n"));

    // No app has claimed the bus name here, so grab reports the app isn't ready.
    const CommandResult grab = run({QStringLiteral("grab")});
    EXPECT_EQ(grab.exitCode, 1);
    EXPECT_TRUE(grab.err.startsWith(u"glyphnab: Glyphnab isn't ready yet.")) << grab.err.toStdString();
}

// Failures do not stop the other files. Good texts are printed in argument order, and errors go to
// standard error in the same order.
TEST_F(CommandLineEndToEnd, OneBadFileAmongGoodOnesStillPrintsTheGoodOnesAndFails) {
    const CommandResult result = run({QStringLiteral("read"), QStringLiteral("invoice.png"), QStringLiteral("missing.png"),
                                      QStringLiteral("notes.txt"), sample("minutes.pdf")});
    EXPECT_EQ(result.exitCode, 1);
    // The texts in order, a blank line between files.
    EXPECT_EQ(result.out, sentence + QStringLiteral("\n\nMinutes of the first meeting\n\nActions agreed for next week\n"));
    EXPECT_EQ(result.err, QStringLiteral("glyphnab: missing.png: no such file\n"
                                         "glyphnab: notes.txt: not a picture or a PDF\n"));
}

TEST_F(CommandLineEndToEnd, BrokenAndLockedFilesSayWhatIsWrongAndNothingElse) {
    // A picture with text drawn by the SVG reader, which needs fonts: as a file and piped.
    const QString svg = sample("note.svg");
    {
        QFile file(svg);
        file.open(QIODevice::WriteOnly);
        file.write(BadInputs::svgWithText(sentence));
    }
    // The same expectations hold for the SVG given as a file and as piped bytes.
    for (const CommandResult& result : {run({QStringLiteral("read"), svg}),
                                        run({QStringLiteral("read"), QStringLiteral("-")}, BadInputs::svgWithText(sentence))}) {
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out.trimmed(), sentence);
        EXPECT_EQ(result.err, QString());
    }

    // Cut short: what was there is printed, and the decoder's own complaints are not.
    const QString cut = sample("cut.jpg");
    {
        QFile file(cut);
        file.open(QIODevice::WriteOnly);
        file.write(BadInputs::cutJpeg(BadInputs::textPicture(sentence, {640, 480}), 0.7));
    }
    // A truncated JPEG still prints the sentence, yet the exit code is 1 and one line names the
    // problem.
    const CommandResult partial = run({QStringLiteral("read"), QStringLiteral("cut.jpg")});
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_EQ(partial.out, sentence + u'\n');
    EXPECT_EQ(partial.err, QStringLiteral("glyphnab: cut.jpg: is cut short; read what was there\n"));

    const QString locked = sample("locked.pdf");
    {
        QFile file(locked);
        file.open(QIODevice::WriteOnly);
        file.write(BadInputs::pdfWithPassword());
    }
    // A password-protected PDF prints nothing and names the cause.
    const CommandResult password = run({QStringLiteral("read"), QStringLiteral("locked.pdf")});
    EXPECT_EQ(password.exitCode, 1);
    EXPECT_EQ(password.out, QString());
    EXPECT_EQ(password.err, QStringLiteral("glyphnab: locked.pdf: is protected by a password\n"));

    // A PDF's text layer ends its lines with "\n" alone.
    const CommandResult layer = run({QStringLiteral("read"), QStringLiteral("minutes.pdf")});
    EXPECT_EQ(layer.exitCode, 0);
    // The output must carry no carriage returns.
    EXPECT_FALSE(layer.out.contains(u'\r'));
}

// Help wins wherever it stands, even after a file name, and goes to standard output with exit 0.
TEST_F(CommandLineEndToEnd, HelpOnEveryCommandExitsZero) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("-h")}, QStringList{QStringLiteral("help")},
          QStringList{QStringLiteral("read"), QStringLiteral("--help")},
          QStringList{QStringLiteral("read"), QStringLiteral("a.png"), QStringLiteral("-h")},
          QStringList{QStringLiteral("code"), QStringLiteral("-h")}, QStringList{QStringLiteral("grab"), QStringLiteral("--help")}}) {
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.out.startsWith(u"Usage: glyphnab")) << result.out.toStdString();
        EXPECT_EQ(result.err, QString());
    }
    // After "--" it is a file's name.
    const CommandResult named = run({QStringLiteral("read"), QStringLiteral("--"), QStringLiteral("-h")});
    // After "--" the word "-h" is a file name, so it fails as a missing file.
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.err, QStringLiteral("glyphnab: -h: no such file\n"));
}

// Standard input is judged by its bytes, with no name to go by; failures call it "standard input".
TEST_F(CommandLineEndToEnd, StandardInputIsReadByItsContent) {
    const CommandResult result = run({QStringLiteral("read"), QStringLiteral("-")}, pngBytes(textPicture(sentence)));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.trimmed(), sentence);
    const CommandResult words = run({QStringLiteral("code"), QStringLiteral("-")}, QByteArrayLiteral("hello\n"));
    EXPECT_EQ(words.exitCode, 1);
    EXPECT_EQ(words.err, QStringLiteral("glyphnab: standard input: not a picture or a PDF\n"));
    // Nothing of either is left in the temporary folder.
    const QString copies = QDir(temporary()).filePath(Glyphnab::TemporaryCopy::folderName);
    EXPECT_TRUE(QFileInfo(copies).isDir());
    EXPECT_TRUE(QDir(copies).isEmpty());
}

// A misspelled command, read with no file, code with two files and an unknown grab option all exit
// 2. The usage goes to standard error and nothing to standard output.
TEST_F(CommandLineEndToEnd, MisuseShowsTheUsageWithExitTwo) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("reed"), QStringLiteral("a.png")}, QStringList{QStringLiteral("read")},
          QStringList{QStringLiteral("code"), QStringLiteral("a.png"), QStringLiteral("b.png")},
          QStringList{QStringLiteral("grab"), QStringLiteral("--now")}}) {
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(u"Usage: glyphnab")) << result.err.toStdString();
        EXPECT_EQ(result.out, QString());
    }
    // --version is not misuse: exit 0, with the name on standard output.
    const CommandResult version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(u"Glyphnab ")) << version.out.toStdString();
}

// What the running app is asked, played by this test.
struct RunningApp {
    // Full paths of every file the read call got, in order; copyExisted is set if any of them was
    // a file during the call.
    QStringList reads;
    QString codeAsked;
    bool copyExisted = false;
    int grabs = 0;
};

// The test itself plays the running app. It exports an AppBus on the session's private bus, and
// the commands are then forwarded to it.
TEST_F(CommandLineEndToEnd, CommandsGoToTheRunningApp) {
    // Held by a shared pointer, so all three handlers in the target write to one record that the
    // test reads afterwards.
    auto asked = std::make_shared<RunningApp>();
    Glyphnab::AppBusTarget target;
    target.grab = [asked](std::stop_token) -> QCoro::Task<QString> {
        ++asked->grabs;
        co_return QStringLiteral("grabbed by the running app");
    };
    target.read = [asked](QList<QUrl> urls, std::stop_token) -> QCoro::Task<QString> {
        for (const QUrl& url : urls) {
            asked->reads.append(url.toLocalFile());
            asked->copyExisted = asked->copyExisted || QFileInfo(url.toLocalFile()).isFile();
        }
        co_return QStringLiteral("read by the running app");
    };
    target.code = [asked](QUrl url) -> QCoro::Task<QString> {
        asked->codeAsked = url.toLocalFile();
        // The app names a file it could not read, as it was handed to it.
        const QString name = QFileInfo(url.toLocalFile()).fileName();
        if (name.startsWith(u"named"))
            throw Glyphnab::IntentFailure(name + QStringLiteral(": is damaged and could not be read"));
        // Any other name reports that no code was found. The co_return makes the lambda a
        // coroutine, so the throw surfaces from the task instead of from the call itself.
        throw Glyphnab::IntentFailure(QStringLiteral("No QR code or barcode found in that file."));
        co_return QString();
    };
    const QString address = session->environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    {
        // The connection gets a name of its own, which is dropped only after the bus object has
        // gone at the end of the block.
        Glyphnab::AppBus bus(target, QDBusConnection::connectToBus(address, QStringLiteral("running-app")));
        // The object is exported before the name is claimed, so a command that finds the name also
        // finds the object.
        ASSERT_TRUE(bus.exportObject());
        ASSERT_TRUE(bus.claimName());

        const CommandResult read = run({QStringLiteral("read"), QStringLiteral("invoice.png")});
        EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
        EXPECT_EQ(read.out, QStringLiteral("read by the running app\n"));
        // The relative name reaches the app as a full path within the samples folder.
        EXPECT_EQ(asked->reads, QStringList{sample("invoice.png")});

        const CommandResult code = run({QStringLiteral("code"), QStringLiteral("invoice.png")});
        // The app's failure message becomes standard error, prefixed with the file name, with exit
        // code 1.
        EXPECT_EQ(code.exitCode, 1);
        EXPECT_EQ(code.err, QStringLiteral("glyphnab: invoice.png: No QR code or barcode found in that file.\n"));
        EXPECT_EQ(asked->codeAsked, sample("invoice.png"));
        // Named once, with what a terminal would act on escaped.
        QFile::copy(sample("invoice.png"), sample("named\a\n.png"));
        const CommandResult named = run({QStringLiteral("code"), QStringLiteral("named\a\n.png")});
        EXPECT_EQ(named.err.toStdString(), "glyphnab: named\\x07\\n.png: is damaged and could not be read\n");

        const CommandResult grab = run({QStringLiteral("grab")});
        EXPECT_EQ(grab.exitCode, 0) << grab.err.toStdString();
        EXPECT_EQ(grab.out, QStringLiteral("grabbed by the running app\n"));

        // Standard input reaches it as a copy that exists for the call and is gone after.
        asked->reads.clear();
        const CommandResult piped =
            run({QStringLiteral("read"), QStringLiteral("-")}, pngBytes(textPicture(sentence)));
        EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
        ASSERT_EQ(asked->reads.size(), 1);
        EXPECT_TRUE(asked->reads.front().contains(Glyphnab::TemporaryCopy::folderName));
        EXPECT_TRUE(asked->reads.front().endsWith(u"/File.png"));
        // The copy existed while the app was reading it, and once the command has ended it is
        // gone.
        EXPECT_TRUE(asked->copyExisted);
        EXPECT_FALSE(QFileInfo::exists(asked->reads.front()));
    }
    // Disconnected after the bus object is destroyed, so nothing still uses the named connection.
    QDBusConnection::disconnectFromBus(QStringLiteral("running-app"));
}

// Another user who takes the copies' folder in the shared temporary folder first stops no
// reading: the copies go to a folder of this user's alone, and where there is none to be
// had, the input it concerned says so.
TEST_F(CommandLineEndToEnd, AFolderOfAnotherUserInTheSharedTemporaryFolderStopsNoReading) {
    QStringList reads;
    Glyphnab::AppBusTarget target;
    target.read = [&reads](QList<QUrl> urls, std::stop_token) -> QCoro::Task<QString> {
        for (const QUrl& url : urls)
            reads.append(url.toLocalFile());
        co_return QStringLiteral("read by the running app");
    };
    target.code = [&reads](QUrl url) -> QCoro::Task<QString> {
        reads.append(url.toLocalFile());
        co_return QStringLiteral("coded by the running app");
    };
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);  // as /tmp
    const uid_t nobody = 65534;
    // Another account takes both the copies' folder name and "glyphnab-" plus this user's id
    // before the command runs.
    for (const QString& name : {Glyphnab::TemporaryCopy::folderName, QStringLiteral("glyphnab-%1").arg(::getuid())}) {
        const QString taken = QDir(shared.path()).filePath(name);
        ASSERT_TRUE(QDir().mkdir(taken));
        ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), nobody, nobody), 0);
    }
    const QString address = session->environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    {
        Glyphnab::AppBus bus(target, QDBusConnection::connectToBus(address, QStringLiteral("shared-temp-app")));
        ASSERT_TRUE(bus.exportObject());
        ASSERT_TRUE(bus.claimName());
        // TMPDIR points at the shared folder. run still sets XDG_RUNTIME_DIR to the test's own
        // folder, and the copies are expected there.
        QProcessEnvironment environment = session->environment();
        environment.insert(QStringLiteral("TMPDIR"), shared.path());
        const QByteArray picture = pngBytes(textPicture(sentence));
        // Both piped read and piped code are forwarded with one copy each, and neither lands in
        // the taken folders.
        for (const char* action : {"read", "code"}) {
            SCOPED_TRACE(action);
            reads.clear();
            const CommandResult piped = run({QString::fromLatin1(action), QStringLiteral("-")}, picture, environment);
            EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
            ASSERT_EQ(reads.size(), 1);
            EXPECT_TRUE(reads.front().startsWith(temporary() + u'/')) << reads.front().toStdString();
        }
        // No runtime folder, and this user's own temporary folder taken too: said of the input.
        QProcess process;
        QProcessEnvironment bare = environment;
        bare.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        process.setProcessEnvironment(bare);
        process.setWorkingDirectory(samples->path());
        process.start(app, {QStringLiteral("read"), QStringLiteral("-")});
        ASSERT_TRUE(process.waitForStarted(30000));
        process.write(picture);
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // With nowhere of this user's alone left, the failure is reported against the piped input
        // and exits 1.
        EXPECT_TRUE(err.startsWith(u"glyphnab: standard input: ")) << err.toStdString();
        EXPECT_TRUE(err.contains(u"not this user's alone")) << err.toStdString();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("shared-temp-app"));
}

}  // namespace

// Handlers are set for read and grab, but this thread never serves them while a command runs, so
// the app looks hung.
TEST_F(CommandLineEndToEnd, AnAppThatDoesNotAnswerHoldsUpNeitherReadingNorGrabbing) {
    Glyphnab::AppBusTarget target;
    target.read = [](QList<QUrl>, std::stop_token) -> QCoro::Task<QString> { co_return QStringLiteral("never"); };
    target.grab = [](std::stop_token) -> QCoro::Task<QString> { co_return QStringLiteral("never"); };
    const QString address = session->environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    {
        Glyphnab::AppBus bus(target, QDBusConnection::connectToBus(address, QStringLiteral("hung-app")));
        ASSERT_TRUE(bus.exportObject());
        ASSERT_TRUE(bus.claimName());
        // The command runs while this thread answers nothing: the app it finds is hung.
        const auto runHung = [](const QStringList& arguments) {
            QProcess process;
            QProcessEnvironment environment = session->environment();
            environment.insert(QStringLiteral("TMPDIR"), temporary());
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), temporary());
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(samples->path());
            process.start(app, arguments);
            CommandResult result;
            // One minute to end on its own; otherwise the program is killed and reaped, and
            // finished stays false.
            result.finished = process.waitForFinished(60'000);
            if (!result.finished)
                process.kill();
            process.waitForFinished(3000);
            result.exitCode = process.exitCode();
            result.out = QString::fromUtf8(process.readAllStandardOutput());
            result.err = QString::fromUtf8(process.readAllStandardError());
            return result;
        };
        // Reading needs no app: it is done here.
        const CommandResult read = runHung({QStringLiteral("read"), QStringLiteral("invoice.png")});
        EXPECT_TRUE(read.finished);
        EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
        EXPECT_EQ(read.out, sentence + u'\n');
        // A grab does, and says it does not answer.
        const CommandResult grab = runHung({QStringLiteral("grab")});
        EXPECT_TRUE(grab.finished);
        EXPECT_EQ(grab.exitCode, 1);
        EXPECT_EQ(grab.err, QStringLiteral("glyphnab: the running app does not answer\n"));
    }
    // The named connection is dropped after the bus object is gone.
    QDBusConnection::disconnectFromBus(QStringLiteral("hung-app"));
}
