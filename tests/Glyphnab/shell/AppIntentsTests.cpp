/*
 * Tests the app's three intent actions (grab an area, read text in a file, read codes in a file)
 * against the fake-backed model from IntentFixture, along with the TemporaryCopy helper that puts
 * handed-over bytes on disk. Each model test installs a model with setSharedModel and stages fake
 * readings in `readings`, keyed by the number given to pictureFile or png. It then drives an
 * intent's perform() to completion with TestAwait::result and compares the text it gives, or the
 * IntentFailure message through failureOf. Fixture state such as copiesWhileReading, copies(),
 * board and cancelledPicks shows the side effects. The TemporaryCopy tests need no model and work
 * in their own QTemporaryDir.
 */
#include "Glyphnab/shell/AppIntents.h"

#include "GlyphnabCore/Words.h"
#include "ZantrelKit/OwnerConfig.h"
#include "tests/Glyphnab/IntentFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <unistd.h>

#include <optional>

#include <gtest/gtest.h>

namespace Glyphnab {
namespace {

using IntentFixture::qr;
using IntentFixture::textReading;
using ZantrelText::LineMode;
using namespace std::chrono_literals;
namespace Words = GlyphnabCore::Words;

// The failure's message, or the text when the action succeeded.
QString failureOf(QCoro::Task<QString> task) {
    // TestAwait::result runs the task to its end; only IntentFailure is caught, so any other
    // exception escapes into the test. On success the text is dropped and a fixed marker is
    // returned, so a comparison with an expected message still fails visibly.
    try {
        TestAwait::result(std::move(task));
    } catch (const IntentFailure& failure) {
        return failure.message;
    }
    return QStringLiteral("(no failure)");
}

// Every TEST_F below gets the fakes and shared state of ModelOnFakes; the TemporaryCopy tests at
// the end use plain TEST.
class AppIntentsTests : public IntentFixture::ModelOnFakes {};

TEST_F(AppIntentsTests, EveryActionBeforeLaunchHasFinishedSaysTheAppIsNotReady) {
    // A null shared model stands for the time before launch has finished. The expected message is
    // built from the bundle name, and the startsWith check makes sure errorNotReady really embeds
    // it.
    setSharedModel(nullptr);
    const QString name = ZantrelKit::OwnerConfig().info().value(QStringLiteral("CFBundleName"));
    ASSERT_FALSE(name.isEmpty());
    const QString expected = Words::errorNotReady(name);
    EXPECT_TRUE(expected.startsWith(name));
    EXPECT_EQ(failureOf(GrabAreaIntent{}.perform()), expected);
    EXPECT_EQ(failureOf(ReadTextInFileIntent{IntentFile::at(pictureFile(40))}.perform()), expected);
    EXPECT_EQ(failureOf(ReadCodeInFileIntent{IntentFile::bytes(IntentFixture::png(40), "a.png")}.perform()), expected);
    // Even the action handed bytes must fail before any temporary copy is made.
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(AppIntentsTests, TheModelIsHeldWeakly) {
    auto model = makeModel();
    setSharedModel(model.get());
    EXPECT_EQ(sharedModel(), model.get());
    // setSharedModel is not called again, so sharedModel() can only turn null because it does not
    // keep the model alive.
    model.reset();
    EXPECT_EQ(sharedModel(), nullptr);
}

TEST_F(AppIntentsTests, TheTextActionGivesTheTextBesideCodesAndFailsWithoutAny) {
    auto model = makeModel();
    setSharedModel(model.get());
    ZantrelText::Reading onlyCode;
    onlyCode.codes = {qr(QStringLiteral("https://example.com"))};
    ZantrelText::Reading codeAndText = textReading({QStringLiteral("Scan to pay the invoice")});
    codeAndText.codes = {qr(QStringLiteral("PAY-1234"))};
    // Widths 40 to 42 cover three cases: a code alone fails with noticeNothingFile, code plus text
    // gives only the text, and plain text comes back as it is.
    readings[40] = onlyCode;
    readings[41] = codeAndText;
    readings[42] = textReading({QStringLiteral("Plain words only")});

    EXPECT_EQ(failureOf(ReadTextInFileIntent{IntentFile::at(pictureFile(40))}.perform()), Words::noticeNothingFile());
    EXPECT_EQ(TestAwait::result(ReadTextInFileIntent{IntentFile::at(pictureFile(41))}.perform()),
              u"Scan to pay the invoice");
    EXPECT_EQ(TestAwait::result(ReadTextInFileIntent{IntentFile::at(pictureFile(42))}.perform()), u"Plain words only");
    // Files with a place on disk are read there: nothing was copied.
    EXPECT_TRUE(copiesWhileReading.isEmpty());
    // The file actions leave the clipboard and the recent grabs alone.
    EXPECT_EQ(board->writeCount(), 0);
    EXPECT_TRUE(model->recents().items().isEmpty());
}

TEST_F(AppIntentsTests, TheCodeActionGivesEveryDistinctPayloadAndFailsOnText) {
    auto model = makeModel();
    setSharedModel(model.get());
    ZantrelText::Reading twoCodes;
    twoCodes.codes = {qr(QStringLiteral("first")), qr(QStringLiteral("second"))};
    readings[50] = twoCodes;
    readings[51] = textReading({QStringLiteral("No code on this page")});

    // Both payloads come back in the order they were read, one per line.
    EXPECT_EQ(TestAwait::result(ReadCodeInFileIntent{IntentFile::at(pictureFile(50))}.perform()), u"first\nsecond");
    EXPECT_EQ(failureOf(ReadCodeInFileIntent{IntentFile::at(pictureFile(51))}.perform()), Words::errorNoCode());
}

TEST_F(AppIntentsTests, UnreadableFilesAndFailedReadingsGiveTheModelsMessages) {
    auto model = makeModel();
    setSharedModel(model.get());
    // An empty .txt file is the wrong type, so the answer is the generic file advice. The missing
    // gone.png below gets its name plus the cause instead.
    const QString notes = files.filePath(QStringLiteral("notes.txt"));
    QFile(notes).open(QIODevice::WriteOnly);
    EXPECT_EQ(failureOf(ReadTextInFileIntent{IntentFile::at(QUrl::fromLocalFile(notes))}.perform()),
              Words::errorFileDetail());
    // Trouble other than the wrong type is named with the file, not answered with advice
    // to pick another type.
    EXPECT_EQ(failureOf(ReadTextInFileIntent{IntentFile::at(QUrl::fromLocalFile(files.filePath("gone.png")))}.perform()),
              QStringLiteral("gone.png: no such file"));
    // No reading is set up for this width: the reader throws.
    EXPECT_EQ(failureOf(ReadCodeInFileIntent{IntentFile::at(pictureFile(99))}.perform()), Words::errorRead());
}

TEST_F(AppIntentsTests, DataIsCopiedUnderItsLastNameAndTheFolderGoesAfterwards) {
    auto model = makeModel();
    setSharedModel(model.get());
    readings[60] = textReading({QStringLiteral("Copied and read")});

    // The handed name carries folders, but only "receipt.png" is used for the copy.
    const IntentFile handed = IntentFile::bytes(IntentFixture::png(60), QStringLiteral("Holiday/scans/receipt.png"));
    EXPECT_EQ(TestAwait::result(ReadTextInFileIntent{handed}.perform()), u"Copied and read");
    // During the reading the fixture records two paths: the per-copy folder, an upper-case UUID,
    // and then the file inside it. Afterwards copies() shows that both are gone.
    ASSERT_EQ(copiesWhileReading.size(), 2);
    const QString folder = copiesWhileReading.front();
    EXPECT_EQ(folder, folder.toUpper());
    EXPECT_FALSE(QUuid::fromString(folder).isNull());
    EXPECT_EQ(copiesWhileReading.back(), folder + QStringLiteral("/receipt.png"));
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(AppIntentsTests, TheCopyIsRemovedWhenTheReadingFails) {
    auto model = makeModel();
    setSharedModel(model.get());
    // "." becomes "File", which names no picture type: the model cannot read it.
    EXPECT_EQ(failureOf(ReadTextInFileIntent{IntentFile::bytes(IntentFixture::png(61), ".")}.perform()),
              Words::errorFileDetail());
    EXPECT_TRUE(copies().isEmpty());
    // A picture the reader fails on.
    EXPECT_EQ(failureOf(ReadTextInFileIntent{IntentFile::bytes(IntentFixture::png(62), "x.png")}.perform()),
              Words::errorRead());
    ASSERT_EQ(copiesWhileReading.size(), 2);
    EXPECT_TRUE(copiesWhileReading.back().endsWith(u"/x.png"));
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(AppIntentsTests, ANamelessFileOfAKnownTypeIsReadAsFileWithItsExtension) {
    auto model = makeModel();
    setSharedModel(model.get());
    readings[63] = textReading({QStringLiteral("From standard input")});
    // With no name but a known type, the copy is named "File" plus the type's extension, so
    // image/png gives File.png.
    EXPECT_EQ(TestAwait::result(
                  ReadTextInFileIntent{IntentFile::bytes(IntentFixture::png(63), {}, QStringLiteral("image/png"))}
                      .perform()),
              u"From standard input");
    ASSERT_EQ(copiesWhileReading.size(), 2);
    EXPECT_TRUE(copiesWhileReading.back().endsWith(u"/File.png"));
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(AppIntentsTests, EmptyDataFailsWithoutWritingAnything) {
    auto model = makeModel();
    setSharedModel(model.get());
    EXPECT_EQ(failureOf(ReadCodeInFileIntent{IntentFile::bytes({}, QStringLiteral("a.png"))}.perform()),
              Words::errorFileDetail());
    // Empty bytes are refused before the shared copy folder under temp is even created.
    EXPECT_FALSE(QFileInfo::exists(QDir(temp.path()).filePath(TemporaryCopy::folderName)));
}

TEST_F(AppIntentsTests, SeveralFilesAreReadInOnePassInOrder) {
    auto model = makeModel();
    setSharedModel(model.get());
    readings[70] = textReading({QStringLiteral("Page one")});
    readings[71] = textReading({QStringLiteral("Page two")});
    // readTextInFiles mixes a file read in place with handed bytes and must keep their order in
    // the combined text.
    const QString text = TestAwait::result(readTextInFiles(
        {IntentFile::at(pictureFile(70)), IntentFile::bytes(IntentFixture::png(71), QStringLiteral("two.png"))}));
    EXPECT_TRUE(text.indexOf(u"Page one") < text.indexOf(u"Page two")) << text.toStdString();
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(AppIntentsTests, AReadingPastItsBudgetIsStoppedAndNamesTheFileAsTakingTooLong) {
    Platform::ManualClock budgetClock(false);
    // The reading budget is measured on this manual clock, so time moves only through advance().
    Platform::Clock::setShared(&budgetClock);
    auto model = makeModel();
    setSharedModel(model.get());
    readings[80] = textReading({QStringLiteral("Never read whole")});
    // The fake reader blocks until it is stopped. Waiting for readerWaiting makes sure the budget
    // timer is running before the clock moves.
    readUntilStopped = true;
    auto reading = ReadTextInFileIntent{IntentFile::at(pictureFile(80))}.perform();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return readerWaiting; }));
    // Just short of the budget the reading goes on; at it, the reader is stopped.
    budgetClock.advance(readingBudget - std::chrono::milliseconds(1));
    // At the budget minus 1 ms the task is still pending; the next millisecond ends it.
    EXPECT_FALSE(reading.isReady());
    budgetClock.advance(std::chrono::milliseconds(1));
    try {
        TestAwait::result(std::move(reading));
        ADD_FAILURE() << "read past its budget";
    } catch (const IntentFailure& failure) {
        EXPECT_EQ(failure.message, QStringLiteral("picture-80.png: took too long to read"));
        // The failure carries both a message naming the file and the tooLong problem code.
        EXPECT_EQ(failure.problem, ZantrelText::ImageInput::Problem::tooLong);
    }
    // A caller that leaves is told the reading stopped, not that it took too long.
    std::stop_source caller;
    // Here the stop comes from the caller's token before any clock advance, so errorStopped is the
    // answer rather than tooLong.
    auto left = ReadTextInFileIntent{IntentFile::at(pictureFile(80))}.perform(caller.get_token());
    caller.request_stop();
    EXPECT_EQ(failureOf(std::move(left)), Words::errorStopped());
    // The shared clock is cleared so later tests fall back to the fixture's own.
    Platform::Clock::setShared(nullptr);
}

TEST_F(AppIntentsTests, TheAreaActionGivesTheTextWithThePreferredLineHandling) {
    auto model = makeModel();
    setSharedModel(model.get());
    const ZantrelText::Reading reading =
        textReading({QStringLiteral("The first line of a paragraph that runs on and on"),
                     QStringLiteral("and its second line that ends the sentence here.")});
    // This guard ensures the two modes give different text, so the loop below can tell them apart.
    ASSERT_NE(reading.text(LineMode::join), reading.text(LineMode::keep));
    readings[grabWidth] = reading;
    for (const LineMode mode : {LineMode::join, LineMode::keep}) {
        GlyphnabCore::Preferences prefs = model->prefs();
        prefs.lineMode = mode;
        // The preference is written through the model for each pass, and the grab must follow it
        // on the very next perform().
        model->setPrefs(prefs);
        EXPECT_EQ(TestAwait::result(GrabAreaIntent{}.perform()), reading.text(mode));
    }
}

TEST_F(AppIntentsTests, TheAreaActionPassesTheModelsRefusalsOn) {
    auto model = makeModel();
    setSharedModel(model.get());
    // With no answer set, the pick ends empty; with allowed false, the screen-access refusal names
    // the app.
    pickAnswer.reset();
    EXPECT_EQ(failureOf(GrabAreaIntent{}.perform()), Words::errorNothingPicked());
    allowed = false;
    EXPECT_EQ(failureOf(GrabAreaIntent{}.perform()), Words::grantDetail(model->appName()));
}

TEST_F(AppIntentsTests, StoppingTheAreaActionEndsThePickAndCopiesNothing) {
    clock.setAutoAdvance(false);  // the minute's limit never comes
    auto model = makeModel();
    setSharedModel(model.get());
    // The fake pick lasts until it is cancelled, so only the caller's stop can end it. Waiting for
    // picking() makes the stop land on a live pick.
    pickWaitsForCancel = true;
    std::stop_source caller;
    auto grab = GrabAreaIntent{}.perform(caller.get_token());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->picking(); }));
    caller.request_stop();
    EXPECT_EQ(failureOf(std::move(grab)), Words::errorStopped());
    EXPECT_EQ(cancelledPicks, 1);
    EXPECT_FALSE(model->picking());
    EXPECT_EQ(board->writeCount(), 0);
}

// The pick's minute is a minute of overlay: the desktop's question whether the screen may
// be read, however long the user takes over it, is not counted.
TEST_F(AppIntentsTests, TheAreaActionsMinuteStartsWhenTheOverlayShows) {
    clock.setAutoAdvance(false);
    auto model = makeModel();
    setSharedModel(model.get());
    pickWaitsForCancel = true;
    // The desktop's permission question takes 50 s of clock time. The first waitUntil sees the
    // pick waiting on that single sleeper.
    askFor = 50s;
    auto grab = GrabAreaIntent{}.perform();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->picking() && clock.sleeperCount() == 1; }));
    clock.advance(50s);  // answered: the overlay shows
    // Once answered, a new sleeper appears: the overlay's minute.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return clock.sleeperCount() == 1; }));
    clock.advance(55s);
    // The result is ignored: the 200 ms only give a wrong cancellation time to happen. 55 s into
    // the overlay (105 s in all) must not cancel.
    TestSupport::waitUntil([&] { return cancelledPicks > 0; }, 200ms);
    EXPECT_EQ(cancelledPicks, 0);
    // 55 + 6 = 61 s of overlay passes the minute, so the pick is cancelled and reports nothing
    // picked.
    clock.advance(6s);
    EXPECT_EQ(failureOf(std::move(grab)), Words::errorNothingPicked());
    EXPECT_EQ(cancelledPicks, 1);
}

// The name is reduced to its last path component. Empty, ".", ".." and "/" become "File".
TEST(TemporaryCopyNames, KeepOnlyTheLastComponentAndNameTheNameless) {
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("a/b/scan.png")), u"scan.png");
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("scan.png")), u"scan.png");
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("folder/")), u"folder");
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral(".")), u"File");
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("..")), u"File");
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("a/..")), u"File");
    EXPECT_EQ(TemporaryCopy::copyName(QString()), u"File");
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("/")), u"File");
    // A known type adds its extension only where the name lacks it.
    EXPECT_EQ(TemporaryCopy::copyName(QString(), QStringLiteral("application/pdf")), u"File.pdf");
    // An existing extension is kept even when its case differs from the type's. An unknown type
    // adds nothing.
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("report.PDF"), QStringLiteral("application/pdf")), u"report.PDF");
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("shot.jpg"), QStringLiteral("image/jpeg")), u"shot.jpg");
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("shot"), QStringLiteral("image/png")), u"shot.png");
    EXPECT_EQ(TemporaryCopy::copyName(QStringLiteral("shot"), QStringLiteral("no/such-type")), u"shot");
}

TEST(TemporaryCopies, AreOwnerOnlyAndLeaveNothingWhenTheyCannotBeWritten) {
    QTemporaryDir root;
    {
        std::optional<TemporaryCopy> copy;
        // The arguments are the bytes, the handed name, the MIME type (empty here) and the root
        // where the shared folder lives.
        copy.emplace(QByteArrayLiteral("bytes"), QStringLiteral("x.png"), QString(), root.path());
        EXPECT_TRUE(QFileInfo(copy->path()).isFile());
        const QFile::Permissions others = QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther | QFile::ExeGroup;
        // The per-copy folder must give group and others neither read nor search access.
        EXPECT_EQ(QFileInfo(copy->folder()).permissions() & others, QFile::Permissions());
        // The moved-from copy is destroyed first, and the moved-to file must survive that.
        const TemporaryCopy moved(std::move(*copy));
        copy.reset();
        EXPECT_TRUE(QFileInfo(moved.path()).isFile());
    }
    const QString shared = QDir(root.path()).filePath(TemporaryCopy::folderName);
    // Destroying the copies removes their own folders but leaves the shared folder, now empty.
    EXPECT_TRUE(QDir(shared).isEmpty());

    // A name the file system refuses: the fresh folder goes again.
    EXPECT_THROW((void)TemporaryCopy(QByteArrayLiteral("bytes"), QString(300, u'n'), QString(), root.path()),
                 IntentFileError);
    EXPECT_TRUE(QDir(shared).isEmpty());

    // A folder that cannot be written to (the superuser writes anyway).
    if (geteuid() != 0) {
        QFile::setPermissions(shared, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW((void)TemporaryCopy(QByteArrayLiteral("bytes"), QStringLiteral("x.png"), QString(), root.path()),
                     IntentFileError);
        QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(QDir(shared).isEmpty());
    }
}

TEST(TemporaryCopies, RefuseAPlantedLinkInsteadOfTheirFolder) {
    QTemporaryDir root, elsewhere;
    // A symbolic link takes the shared folder's place; the copy must throw rather than write
    // through it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(root.path()).filePath(TemporaryCopy::folderName)));
    EXPECT_THROW((void)TemporaryCopy(QByteArrayLiteral("bytes"), QStringLiteral("x.png"), QString(), root.path()),
                 IntentFileError);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST(TemporaryCopies, AnInterruptedProcessRemovesTheCopiesThatAreLeft) {
    QTemporaryDir root;
    auto copy = std::make_unique<TemporaryCopy>(QByteArrayLiteral("bytes"), QStringLiteral("x.png"), QString(),
                                                root.path());
    const QString folder = copy->folder();
    // removeAll clears copies that are still alive. The later destructor then finds its folder
    // gone and must not fail.
    TemporaryCopy::removeAll();
    EXPECT_FALSE(QFileInfo::exists(folder));
    copy.reset();  // nothing left to remove, and no failure
    EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
}  // namespace Glyphnab
