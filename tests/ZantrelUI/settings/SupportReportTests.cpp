/*
 * Tests the support report and the screens that show it. Diagnostics::report is fed fixed sources,
 * so its whole text can be compared. That text holds the facts, the newest log lines with private
 * names removed, and then a footer; logLines, hardwareModel and distributionName are checked on
 * their own inputs. DiagnosticsSheet runs over an in-memory clipboard, a manual clock and a
 * composer stub that records each MailDraft, and MailDraft's mailto and xdg-email forms are
 * checked directly. AboutSettingsTab sits on a host whose opened URLs go into a list, with a
 * catalogue stub that records each request, to cover the support card, the other-apps card, link
 * colours and the privacy line.
 */
#include "tests/ZantrelUI/DesignFixture.h"

#include "ZantrelKit/Copy.h"
#include "ZantrelUI/settings/AboutSettingsTab.h"
#include "ZantrelUI/context/AppContext.h"
#include "ZantrelUI/settings/Diagnostics.h"
#include "ZantrelUI/settings/DiagnosticsSheet.h"
#include "ZantrelUI/design/LinkButton.h"
#include "ZantrelUI/context/MacCalls.h"
#include "ZantrelUI/design/SettingsCard.h"
#include "ZantrelUI/design/Tokens.h"
#include "platform/async/Clock.h"
#include "platform/log/Log.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>

using namespace ZantrelUI;
using DesignTest::DesignFixture;
using Fact = Diagnostics::Fact;

namespace {

// Six sources in a fixed order: version, system, kernel, model, log lines and private names. The
// log source ignores the subsystem it is given and always returns the same lines. log and names
// are captured by value, so the sources stay valid after this function returns.
Diagnostics::Sources fixedSources(QStringList log, ZantrelKit::DiagnosticReport::PrivateNames names = {}) {
    return {[] { return QStringLiteral("2.1 (40)"); },
            [] { return QStringLiteral("Debian GNU/Linux 12 (bookworm)"); },
            [] { return QStringLiteral("6.1.0-18-amd64"); },
            [] { return QStringLiteral("ThinkPad X1 Carbon"); },
            [log](const QString&) { return log; },
            [names] { return names; }};
}

// Fixes the app name and subsystem id, so that only the log, the private names and the extra facts
// vary between tests.
QString report(const QStringList& log, const ZantrelKit::DiagnosticReport::PrivateNames& names = {},
               const QList<Fact>& fields = {}) {
    return Diagnostics::report(QStringLiteral("Glyphnab"), QStringLiteral("org.glyphnab.Glyphnab"), fields,
                               fixedSources(log, names));
}

// With no log lines, the text is the title, the four system facts, the extra facts in order, one
// empty line and the footer, joined by newlines with no trailing newline.
TEST(SupportReport, WithoutLogLinesItIsFactsAndFooter) {
    const QString text = report({}, {}, {{QStringLiteral("Route"), QStringLiteral("screen")}});
    const QStringList expected{QStringLiteral("Glyphnab report"),
                               QStringLiteral("Version: 2.1 (40)"),
                               QStringLiteral("System: Debian GNU/Linux 12 (bookworm)"),
                               QStringLiteral("Kernel: 6.1.0-18-amd64"),
                               QStringLiteral("Model: ThinkPad X1 Carbon"),
                               QStringLiteral("Route: screen"),
                               QString(),
                               ZantrelKit::Copy::Diagnostics::footer(QStringLiteral("Glyphnab"))};
    EXPECT_EQ(text, expected.join(u'\n'));
}

// Of 250 lines numbered 0 to 249, only the last 200 (50 to 249) survive, in order, followed
// directly by the empty line before the footer.
TEST(SupportReport, KeepsOnlyTheNewest200Lines) {
    QStringList log;
    for (int i = 0; i < 250; ++i)
        log << QStringLiteral("10:00:00 grab: line %1").arg(i);
    const QStringList lines = report(log).split(u'\n');
    EXPECT_FALSE(lines.contains("10:00:00 grab: line 49"));
    EXPECT_TRUE(lines.contains("10:00:00 grab: line 50"));
    const qsizetype first = lines.indexOf("10:00:00 grab: line 50");
    EXPECT_EQ(lines.indexOf("10:00:00 grab: line 249"), first + 199);
    EXPECT_EQ(lines[first + 200], QString());  // the empty line before the footer
}

// The home-folder prefix becomes a tilde, and the user name disappears even in another
// capitalisation. The computer's name disappears as a whole word, while a longer word that merely
// starts with it stays. The extra facts are never filtered.
TEST(SupportReport, LeavesOutTheUserAndTheComputer) {
    const ZantrelKit::DiagnosticReport::PrivateNames names{QStringLiteral("kestrel"), QStringLiteral("alice"),
                                                           QStringLiteral("/home/alice")};
    const QString text = report({QStringLiteral("09:00:01 file: read /home/alice/Pictures/a.png"),
                                 QStringLiteral("09:00:02 file: opened by Alice"),
                                 QStringLiteral("09:00:03 grab: kestrel is busy"),
                                 QStringLiteral("09:00:04 grab: kestrels nest"),
                                 QStringLiteral("09:00:05 grab: done")},
                                names);
    EXPECT_TRUE(text.contains("09:00:01 file: read ~/Pictures/a.png"));
    EXPECT_FALSE(text.contains("Alice"));
    EXPECT_FALSE(text.contains("kestrel is busy"));
    EXPECT_TRUE(text.contains("09:00:04 grab: kestrels nest"));  // a longer word is not the name
    EXPECT_TRUE(text.contains("09:00:05 grab: done"));
    // Facts are never filtered.
    EXPECT_TRUE(report({}, names, {{QStringLiteral("Who"), QStringLiteral("alice")}}).contains("Who: alice"));
    // An empty host name filters nothing.
    const QString kept = report({QStringLiteral("09:00:06 grab: done")}, {QString(), QString(), QString()});
    EXPECT_TRUE(kept.contains("09:00:06 grab: done"));
}

// Only entries with the given subsystem are kept, each written as hours:minutes:seconds, category
// and message, with the level left out. An entry whose message repeats its category shows the word
// twice. An unknown subsystem gives an empty list.
TEST(SupportReport, LogLinesComeFromTheStoreForOneSubsystem) {
    Platform::LogStore store(10);
    const QDateTime at(QDate(2026, 12, 9), QTime(14, 5, 9));
    store.append({at, QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("grab"), Platform::LogLevel::info,
                  QStringLiteral("grab: text, 12 characters")});
    store.append({at.addSecs(1), QStringLiteral("org.other.App"), QStringLiteral("grab"), Platform::LogLevel::info,
                  QStringLiteral("not ours")});
    store.append({at.addSecs(2), QStringLiteral("org.glyphnab.Glyphnab"), QStringLiteral("hotkeys"),
                  Platform::LogLevel::error, QStringLiteral("refused")});
    EXPECT_EQ(Diagnostics::logLines(QStringLiteral("org.glyphnab.Glyphnab"), store),
              (QStringList{QStringLiteral("14:05:09 grab: grab: text, 12 characters"),
                           QStringLiteral("14:05:11 hotkeys: refused")}));
    EXPECT_TRUE(Diagnostics::logLines(QStringLiteral("org.none"), store).isEmpty());
}

// hardwareModel trims the trailing newline and cuts at the first NUL byte, so a file holding only
// a NUL gives an empty string, as does a missing file. distributionName prefers PRETTY_NAME and
// otherwise joins NAME and VERSION_ID with a space. It skips comment lines, strips single or
// double quotes, unescapes backslashed quotes, and falls back to Linux for empty input.
TEST(SupportReport, SystemFactsReadTheirFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    EXPECT_EQ(Diagnostics::hardwareModel(write(QStringLiteral("model"), "ThinkPad X1 Carbon Gen 9\n")),
              "ThinkPad X1 Carbon Gen 9");
    EXPECT_EQ(Diagnostics::hardwareModel(write(QStringLiteral("zero"), QByteArray("Mini\0junk", 9))), "Mini");
    EXPECT_EQ(Diagnostics::hardwareModel(write(QStringLiteral("empty"), QByteArray("\0", 1))), "");
    EXPECT_EQ(Diagnostics::hardwareModel(folder.filePath(QStringLiteral("missing"))), "");

    EXPECT_EQ(Diagnostics::distributionName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(Diagnostics::distributionName("# comment\nNAME=Fedora\nVERSION_ID=39\n"), "Fedora 39");
    EXPECT_EQ(Diagnostics::distributionName("PRETTY_NAME='Arch Linux'\n"), "Arch Linux");
    EXPECT_EQ(Diagnostics::distributionName("PRETTY_NAME=\"Say \\\"hi\\\"\"\n"), "Say \"hi\"");
    EXPECT_EQ(Diagnostics::distributionName(""), "Linux");
    // kernelRelease reads the running system, so only a non-empty answer can be checked.
    EXPECT_FALSE(Diagnostics::kernelRelease().isEmpty());
}

// A platform-operations value whose clipboard is in memory.
std::shared_ptr<const MacCalls> memoryCalls(std::shared_ptr<Platform::MemoryPasteboard> board,
                                            std::vector<QUrl>* opened = nullptr) {
    // The login item reads as off, the file-open and save pickers answer nothing, and the board is
    // passed in for the clipboard. The single-URL callback appends to opened only when a list is
    // given.
    return std::make_shared<const MacCalls>(
        false, [] { return LoginItem::Status::off; }, [](bool) {}, [] {}, [] {},
        [opened](const QUrl& url) {
            if (opened)
                opened->push_back(url);
        },
        [](const QList<QUrl>&) {}, [](const OpenAsk&) { return QList<QUrl>(); },
        [](const SaveAsk&) { return std::optional<QUrl>(); }, std::move(board));
}

// Adds a display name and a box name to the keys a test passes; insert overwrites either key if
// the test also gave it.
ZantrelKit::OwnerConfig config(QVariantMap extra) {
    extra.insert(QStringLiteral("CFBundleDisplayName"), QStringLiteral("Glyphnab"));
    extra.insert(QStringLiteral("ZNBoxName"), QStringLiteral("Zantrel Box"));
    return ZantrelKit::OwnerConfig(extra);
}

class SheetTest : public DesignFixture {
protected:
    // Members are built in declaration order, so clock exists before scopedClock installs it; the
    // context carries a support address.
    SheetTest()
        : context(QStringLiteral("org.glyphnab.sheettest"), ZantrelKit::AccentPair::glyphnab,
                  config({{QStringLiteral("ZNSupportEmail"), QStringLiteral("help@zantrel.example")}}), {}),
          board(std::make_shared<Platform::MemoryPasteboard>()),
          clock(false),
          scopedClock(clock) {
        // Installs the memory calls on host, so every sheet and tab parented to it copies into
        // board.
        Environment::setMacCalls(&host, memoryCalls(board));
    }

    // A sheet whose composer answers `opens` and records what it was handed.
    DiagnosticsSheet* sheet(const AppContext& from, bool opens) {
        // Parented to host, which deletes it. Its composer records each draft and calls done at
        // once with opens.
        auto* made = new DiagnosticsSheet(from, QStringLiteral("Glyphnab report\nVersion: 1"), &host,
                                          [this, opens](const MailDraft& draft, std::function<void(bool)> done) {
                                              drafts.push_back(draft);
                                              done(opens);
                                          });
        return made;
    }

    AppContext context;
    QWidget host;
    std::shared_ptr<Platform::MemoryPasteboard> board;
    Platform::ManualClock clock;
    Platform::ScopedClock scopedClock;
    std::vector<MailDraft> drafts;
};

TEST_F(SheetTest, CopyWritesTheTextOnceAndShowsItForAMoment) {
    DiagnosticsSheet* report = sheet(context, true);
    report->show();
    EXPECT_EQ(report->textView()->toPlainText(), report->text());
    EXPECT_TRUE(report->textView()->isReadOnly());
    report->copyButton()->click();
    EXPECT_EQ(board->string(), report->text());
    EXPECT_EQ(board->writeCount(), 1);
    EXPECT_EQ(board->clearCount(), 1);
    EXPECT_TRUE(report->copied());
    EXPECT_TRUE(report->isVisible());  // copying leaves the sheet open

    clock.advance(std::chrono::milliseconds(1000));
    report->copyButton()->click();  // again, before the first reset
    EXPECT_EQ(board->writeCount(), 2);
    EXPECT_EQ(board->string(), report->text());  // cleared first: the text once, not twice
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_TRUE(report->copied());
    clock.advance(std::chrono::milliseconds(150));  // the first reset ends at 1.5 s
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !report->copied(); }));
}

// The draft carries the context's support address, a subject built from the display name, the
// short version and the build number, and the report as body. When the composer opens, the sheet
// closes as accepted.
TEST_F(SheetTest, OpenInMailHandsOverTheAddressSubjectAndBody) {
    DiagnosticsSheet* report = sheet(context, true);
    report->show();
    report->mailButton()->click();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0].to, QStringLiteral("help@zantrel.example"));
    EXPECT_EQ(drafts[0].subject, ZantrelKit::Copy::Diagnostics::subject(QStringLiteral("Glyphnab"), appShortVersion(),
                                                                         appBuildNumber()));
    EXPECT_EQ(drafts[0].body, report->text());
    EXPECT_FALSE(report->isVisible());
    EXPECT_EQ(report->result(), QDialog::Accepted);
}

// A context without a support address gives a draft with no recipient. When the composer fails,
// the sheet stays open, shows the problem label and keeps the mail button enabled for another try.
TEST_F(SheetTest, WhenNoEmailProgramOpensTheSheetSaysSoAndStays) {
    const AppContext bare(QStringLiteral("org.glyphnab.sheetbare"), ZantrelKit::AccentPair::glyphnab, config({}), {});
    DiagnosticsSheet* report = sheet(bare, false);
    report->show();
    EXPECT_FALSE(report->problemLabel()->isVisible());
    report->mailButton()->click();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_FALSE(drafts[0].to);  // no address: the composer opens without one
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(report->problemLabel()->isVisible());
    EXPECT_TRUE(report->mailButton()->isEnabled());
}

// Return on the active sheet mails and closes it, while Escape on a second sheet rejects it
// without adding a draft.
TEST_F(SheetTest, ReturnMailsAndEscapeCancels) {
    DiagnosticsSheet* report = sheet(context, true);
    report->show();
    QApplication::setActiveWindow(report);
    QTest::keyClick(report, Qt::Key_Return);
    EXPECT_EQ(drafts.size(), 1u);
    EXPECT_FALSE(report->isVisible());

    DiagnosticsSheet* again = sheet(context, true);
    again->show();
    QApplication::setActiveWindow(again);
    QTest::keyClick(again, Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(again->result(), QDialog::Rejected);
    EXPECT_EQ(drafts.size(), 1u);
}

TEST(MailDraft, TheAddressFormEncodesEveryValue) {
    const MailDraft draft{QStringLiteral("help@zantrel.example"), QStringLiteral("Glyphnab report 1.0 (7)"),
                          QStringLiteral("a & b = c + d\nnext?")};
    // Spaces, parentheses, ampersand, equals, plus, newline and question mark are all
    // percent-encoded in subject and body, and with no address the path part is empty.
    const QUrl url = draft.mailto();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.toEncoded(),
              "mailto:help@zantrel.example?subject=Glyphnab%20report%201.0%20%287%29&body=a%20%26%20b%20%3D%20c%20%2B%20"
              "d%0Anext%3F");
    const MailDraft bare{std::nullopt, QStringLiteral("s"), QStringLiteral("b")};
    EXPECT_EQ(bare.mailto().toEncoded(), "mailto:?subject=s&body=b");
    // The arguments are the utf8 flag, the subject and body flags with their values, and the
    // address last, so without an address there are five.
    EXPECT_EQ(draft.xdgEmailArguments(),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), draft.subject,
                           QStringLiteral("--body"), draft.body, QStringLiteral("help@zantrel.example")}));
    EXPECT_EQ(bare.xdgEmailArguments().size(), 5);
}

class AboutTest : public DesignFixture {
protected:
    using App = ZantrelKit::BoxCatalog::App;

    // Adds a vertical layout to host so that each tab can be added to it, and sends every opened
    // URL into opened.
    AboutTest() : board(std::make_shared<Platform::MemoryPasteboard>()) {
        Environment::setMacCalls(&host, memoryCalls(board, &opened));
        new QVBoxLayout(&host);
    }

    // The catalogue stub records the address and the excluded id of each request and returns the
    // current catalogue as a ready future. The sources are fixed to one log line, and the composer
    // always opens.
    AboutSettingsTab::Services services() {
        return {[this](const std::optional<QUrl>& from, const QString& excluding) {
                    asks.push_back({from, excluding});
                    return QtFuture::makeReadyFuture(catalogue);
                },
                fixedSources({QStringLiteral("09:00:00 grab: done")}),
                [](const MailDraft&, std::function<void(bool)> done) { done(true); }};
    }

    // Sets the glass flag on host before building, so the tab reads it from the start. The facts
    // callback counts its calls and puts the count into the Route fact, which shows which call
    // produced a given report.
    AboutSettingsTab* tab(const AppContext& context, bool glass, bool showsOthers = true) {
        Environment::setSettingsGlass(&host, glass);
        auto* made = new AboutSettingsTab(
            context, QStringLiteral("Copies the text in any area."), std::nullopt, showsOthers,
            [this] {
                ++fieldCalls;
                return QList<Fact>{{QStringLiteral("Route"), QStringLiteral("call %1").arg(fieldCalls)}};
            },
            nullptr, services());
        host.layout()->addWidget(made);
        return made;
    }

    QWidget host;
    std::shared_ptr<Platform::MemoryPasteboard> board;
    std::vector<QUrl> opened;
    QList<App> catalogue;
    std::vector<std::pair<std::optional<QUrl>, QString>> asks;
    int fieldCalls = 0;
};

// PLACEHOLDER counts as no support address in both layouts: there is no mail address, no support
// card and no report button.
TEST_F(AboutTest, WithoutASupportAddressThereIsNoWayToAReport) {
    const AppContext context(QStringLiteral("org.glyphnab.abouttest"), ZantrelKit::AccentPair::glyphnab,
                             config({{QStringLiteral("ZNSupportEmail"), QStringLiteral("PLACEHOLDER")}}), {});
    for (bool glass : {true, false}) {
        AboutSettingsTab* about = tab(context, glass);
        EXPECT_EQ(about->glass(), glass);
        EXPECT_FALSE(about->supportMail());
        EXPECT_EQ(about->supportCard(), nullptr);
        EXPECT_EQ(about->reportButton(), nullptr);
        delete about;
    }
}

TEST_F(AboutTest, VersionDigitsKeepOneWidthInBothLayouts) {
    const AppContext context(QStringLiteral("org.glyphnab.abouttest"), ZantrelKit::AccentPair::glyphnab, config({}), {});
    for (bool glass : {true, false}) {
        AboutSettingsTab* about = tab(context, glass);
        // The version label is found by object name, and its font must give all ten digits the
        // same advance.
        auto* version = about->findChild<QLabel*>(QStringLiteral("zantrel.aboutVersion"));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text(), about->versionText());
        EXPECT_TRUE(Fonts::sameAdvances(version->font(), QStringLiteral("0123456789")));
        delete about;
    }
}

// The support link sends a mailto through the environment's opener. The report button builds a
// report and a sheet that shows it. Cancel clears the report at once and the sheet goes later,
// hence the wait. The next click calls the facts again, so its Route reads call 2.
TEST_F(AboutTest, TheSupportCardMailsAndOpensAFreshReportEachTime) {
    const AppContext context(QStringLiteral("org.glyphnab.abouttest"), ZantrelKit::AccentPair::glyphnab,
                             config({{QStringLiteral("ZNSupportEmail"), QStringLiteral("help@zantrel.example")}}), {});
    AboutSettingsTab* about = tab(context, true);
    host.show();
    ASSERT_NE(about->supportCard(), nullptr);
    EXPECT_EQ(about->supportMail()->toString(), "mailto:help@zantrel.example?subject=Glyphnab support");
    auto* mailLink = about->supportCard()->findChild<LinkButton*>();
    ASSERT_NE(mailLink, nullptr);
    EXPECT_EQ(mailLink->title(), "help@zantrel.example");
    mailLink->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "mailto");

    about->reportButton()->click();
    ASSERT_TRUE(about->report());
    ASSERT_NE(about->sheet(), nullptr);
    EXPECT_TRUE(about->report()->contains("Route: call 1"));
    EXPECT_TRUE(about->report()->contains("09:00:00 grab: done"));
    EXPECT_EQ(about->sheet()->text(), *about->report());
    about->sheet()->cancelButton()->click();
    EXPECT_FALSE(about->report());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return about->sheet() == nullptr; }));

    about->reportButton()->click();
    ASSERT_TRUE(about->report());
    EXPECT_TRUE(about->report()->contains("Route: call 2"));
    EXPECT_EQ(fieldCalls, 2);
}

// With two apps in the catalogue, the tab asks once, passing the catalogue address and its own id
// to leave out. It shows the card only after the answer, keeps catalogue order in the links, and
// in the glass layout gives the card one row per app with one separator between them.
TEST_F(AboutTest, OtherAppsComeFromTheCatalogueLessThisApp) {
    catalogue = {{QStringLiteral("org.zantrel.Pagewise"), QStringLiteral("Pagewise"), QStringLiteral("PDF pages."),
                  QUrl(QStringLiteral("https://zantrel.example/pagewise"))},
                 {QStringLiteral("org.zantrel.Tallow"), QStringLiteral("Tallow"), QStringLiteral("Counts."),
                  QUrl(QStringLiteral("https://zantrel.example/tallow"))}};
    const AppContext context(QStringLiteral("org.glyphnab.abouttest"), ZantrelKit::AccentPair::glyphnab,
                             config({{QStringLiteral("ZNBoxAppsURL"), QStringLiteral("https://zantrel.example/apps.json")}}),
                             {});
    for (bool glass : {true, false}) {
        asks.clear();
        AboutSettingsTab* about = tab(context, glass);
        // isVisibleTo is used because host is not shown yet and nothing loads before it is.
        EXPECT_FALSE(about->othersCard()->isVisibleTo(about));  // empty until loaded
        host.show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return about->others().size() == 2; }));
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks[0].first, QUrl(QStringLiteral("https://zantrel.example/apps.json")));
        EXPECT_EQ(asks[0].second, "org.glyphnab.abouttest");
        EXPECT_TRUE(about->othersCard()->isVisibleTo(about));
        QStringList downloads;
        for (const LinkButton* link : about->othersCard()->findChildren<LinkButton*>())
            downloads << link->url().toString();
        EXPECT_EQ(downloads, (QStringList{QStringLiteral("https://zantrel.example/pagewise"),
                                          QStringLiteral("https://zantrel.example/tallow")}));
        if (glass) {
            auto* card = about->othersCard()->findChild<SettingsCard*>();
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->rowCount(), 2);
            EXPECT_EQ(card->separatorCount(), 1);
        }
        host.hide();
        delete about;
    }
}

// City-block distance: the sum of the absolute red, green and blue differences, with alpha
// ignored.
int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Three links are expected: site, support mail and one download. For each link, the accent's ink
// must differ from the palette's link colour by more than 60. The pixel in the link's box farthest
// from the background must also be nearer the ink than the link colour, and within 60 of the ink.
TEST_F(AboutTest, ThePlainLayoutsLinksTakeTheAccentsInkAndItsDividerHasRoom) {
    catalogue = {{QStringLiteral("org.zantrel.Pagewise"), QStringLiteral("Pagewise"), QStringLiteral("PDF pages."),
                  QUrl(QStringLiteral("https://zantrel.example/pagewise"))}};
    const AppContext context(QStringLiteral("org.glyphnab.abouttest"), ZantrelKit::AccentPair::glyphnab,
                             config({{QStringLiteral("ZNBoxAppsURL"), QStringLiteral("https://zantrel.example/apps.json")},
                                     {QStringLiteral("ZNSiteURL"), QStringLiteral("https://zantrel.example")},
                                     {QStringLiteral("ZNSupportEmail"), QStringLiteral("help@zantrel.example")}}),
                             {});
    AboutSettingsTab* about = tab(context, false);
    host.resize(520, 900);
    host.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return about->others().size() == 1; }));
    QCoreApplication::processEvents();

    const QList<LinkButton*> links = about->findChildren<LinkButton*>();
    ASSERT_EQ(links.size(), 3);  // site, support mail, download
    const QImage picture = host.grab().toImage();
    for (const LinkButton* link : links) {
        SCOPED_TRACE(link->title().toStdString());
        const QColor ink = Environment::of(link).accent.ink.resolve(link);
        const QColor system = link->palette().color(QPalette::Link);
        ASSERT_GT(distance(ink.rgb(), system.rgb()), 60) << "the two colours can be told apart";
        const QRect box(link->mapTo(&host, QPoint()), link->size());
        // The top-left pixel of the link's box stands for the background that the strongest pixel
        // is measured against.
        const QRgb ground = picture.pixel(box.topLeft());
        QRgb strongest = ground;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (distance(picture.pixel(x, y), ground) > distance(strongest, ground))
                    strongest = picture.pixel(x, y);
        EXPECT_LT(distance(strongest, ink.rgb()), distance(strongest, system.rgb()));
        EXPECT_LE(distance(strongest, ink.rgb()), 60);
    }

    // The last horizontal-line frame in the card is taken as the divider. It sits 6 below the
    // card's top, and the heading below it is separated by 6 plus the layout spacing.
    QFrame* divider = nullptr;
    for (QFrame* frame : about->othersCard()->findChildren<QFrame*>())
        if (frame->frameShape() == QFrame::HLine)
            divider = frame;
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->y(), 6);
    QLabel* heading = nullptr;
    for (QLabel* label : about->othersCard()->findChildren<QLabel*>())
        if (label->text() == ZantrelKit::Copy::Settings::otherApps(context.product().boxName))
            heading = label;
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->y() - (divider->geometry().bottom() + 1), 6 + about->othersCard()->layout()->spacing());
    host.hide();
    delete about;
}

TEST_F(AboutTest, NoCatalogueRequestWhenOtherAppsAreOff) {
    catalogue = {{QStringLiteral("org.zantrel.Pagewise"), QStringLiteral("Pagewise"), QStringLiteral("PDF pages."),
                  QUrl(QStringLiteral("https://zantrel.example/pagewise"))}};
    const AppContext context(QStringLiteral("org.glyphnab.abouttest"), ZantrelKit::AccentPair::glyphnab,
                             config({{QStringLiteral("ZNBoxAppsURL"), QStringLiteral("not a url")},
                                     {QStringLiteral("ZNSiteURL"), QStringLiteral("not a url")}}),
                             {});
    // With showsOthers false, no catalogue request is made, the card stays hidden, and a site
    // address that does not parse gives no link.
    AboutSettingsTab* off = tab(context, true, false);
    host.show();
    // The predicate never holds, so this just runs events for 30 ms, long enough for a stray
    // request to appear.
    TestSupport::waitUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_TRUE(asks.empty());
    EXPECT_FALSE(off->othersCard()->isVisibleTo(off));
    EXPECT_EQ(off->siteLink(), nullptr);  // a site address that does not parse shows no link
    host.hide();
    delete off;

    // An address that does not parse asks for the kit's own copy.
    AboutSettingsTab* on = tab(context, true, true);
    host.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !asks.empty(); }));
    EXPECT_FALSE(asks[0].first);
    EXPECT_EQ(on->privacyText(), ZantrelKit::Copy::Settings::privacy(QStringLiteral("Glyphnab"), false, false));
}

// The privacy line names only what this build fetches: the update check needs a feed and
// its key, the catalogue an address that parses.
TEST_F(AboutTest, PrivacyLineNamesOnlyWhatTheBuildFetchesOnline) {
    // Builds a throwaway tab from the given keys, deletes it, and returns its privacy line.
    const auto privacy = [this](QVariantMap values, bool showsOthers) {
        const AppContext context(QStringLiteral("org.glyphnab.abouttest"), ZantrelKit::AccentPair::glyphnab,
                                 config(std::move(values)), {});
        AboutSettingsTab* about = tab(context, true, showsOthers);
        const QString text = about->privacyText();
        delete about;
        return text;
    };
    const QVariantMap feed{{QStringLiteral("SUFeedURL"), QStringLiteral("https://example.org/feed")},
                           {QStringLiteral("SUPublicEDKey"), QStringLiteral("key")}};
    QVariantMap feedAndCatalogue = feed;
    feedAndCatalogue.insert(QStringLiteral("ZNBoxAppsURL"), QStringLiteral("https://example.org/apps.json"));

    // Placeholder feed and key, or a feed without its key, mean the app never goes online. Feed
    // and key add updates; the catalogue is named only when its address parses and the other apps
    // are shown.
    EXPECT_EQ(privacy({{QStringLiteral("SUFeedURL"), QStringLiteral("PLACEHOLDER")},
                       {QStringLiteral("SUPublicEDKey"), QStringLiteral("PLACEHOLDER")}},
                      true),
              QStringLiteral("Nothing leaves your computer. Glyphnab never goes online."));
    EXPECT_EQ(privacy({{QStringLiteral("SUFeedURL"), QStringLiteral("https://example.org/feed")}}, true),
              QStringLiteral("Nothing leaves your computer. Glyphnab never goes online."))
        << "a feed without its key is never read";
    EXPECT_EQ(privacy(feed, true),
              QStringLiteral("Nothing leaves your computer. Glyphnab goes online only to look for updates."));
    EXPECT_EQ(privacy(feedAndCatalogue, false),
              QStringLiteral("Nothing leaves your computer. Glyphnab goes online only to look for updates."));
    EXPECT_EQ(privacy(feedAndCatalogue, true),
              QStringLiteral("Nothing leaves your computer. Glyphnab goes online only to look for updates and to "
                             "list the other apps in the box."));
}

}  // namespace
