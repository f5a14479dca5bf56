/*
 * Tests the command-line front end. parse turns the arguments into a Parsed variant: a Command
 * (action, files and an --other flag), a Misuse with its problem text, or AppArguments when the
 * words belong to the app itself. readInput reads a stream up to a byte cap, and usageText is
 * checked for its shape.
 */
#include "Glyphnab/shell/CommandLine.h"

#include "Glyphnab/shell/AppIntents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Glyphnab::CommandLine {
namespace {

using Action = Command::Action;

// Converts UTF-8 literals to a QStringList so each case can be written as one brace list.
Parsed parsed(std::initializer_list<const char*> arguments) {
    QStringList list;
    for (const char* argument : arguments)
        list.append(QString::fromUtf8(argument));
    return parse(list);
}

// Gives the Misuse text, or a marker when parse produced something else, so a comparison with a
// message fails readably.
QString problem(const Parsed& result) {
    const auto* misuse = std::get_if<Misuse>(&result);
    return misuse != nullptr ? misuse->problem : QStringLiteral("(no misuse)");
}

TEST(CommandLineParse, TheThreeCommandsAndHelp) {
    EXPECT_EQ(parsed({"grab"}), Parsed(Command{Action::grab, {}}));
    // The third Command field is the --other flag; it defaults to false in the other cases.
    EXPECT_EQ(parsed({"grab", "--other"}), Parsed(Command{Action::grab, {}, true}));
    EXPECT_EQ(parsed({"read", "a.png", "b.pdf"}), Parsed(Command{Action::read, {"a.png", "b.pdf"}}));
    EXPECT_EQ(parsed({"read", "-"}), Parsed(Command{Action::read, {"-"}}));
    EXPECT_EQ(parsed({"code", "qr.png"}), Parsed(Command{Action::code, {"qr.png"}}));
    // After "--" a file may start with a dash, and "-" is a file name like any other.
    EXPECT_EQ(parsed({"read", "--", "-odd.png", "-"}), Parsed(Command{Action::read, {"-odd.png", "-"}}));
    // All three spellings of help, given alone, parse to the same help command.
    for (const char* help : {"help", "--help", "-h"})
        EXPECT_EQ(parsed({help}), Parsed(Command{Action::help, {}})) << help;
}

// A help flag anywhere after a command wins over checks on its files. After "--", "-h" is just a
// file name.
TEST(CommandLineParse, HelpOnACommandWinsBeforeItsFilesAreLookedAt) {
    const auto help = Parsed(Command{Action::help, {}});
    EXPECT_EQ(parsed({"read", "--help"}), help);
    EXPECT_EQ(parsed({"read", "a.png", "-h"}), help);
    EXPECT_EQ(parsed({"code", "-h", "a.png", "b.png"}), help);
    EXPECT_EQ(parsed({"grab", "--help"}), help);
    EXPECT_EQ(parsed({"read", "--", "-h"}), Parsed(Command{Action::read, {"-h"}}));
}

TEST(CommandLineInput, StandardInputIsReadUpToItsCap) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("input"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 3 MiB of data (3,145,728 bytes) sits between the two caps below.
        file.write(QByteArray(3 << 20, 'x'));
    }
    std::FILE* stream = std::fopen(path.toLocal8Bit().constData(), "rb");
    ASSERT_NE(stream, nullptr);
    // With a 4 MiB cap the whole stream is read. The stream is rewound before the 2 MiB cap is
    // tried, which refuses it with the cap named in MB.
    const auto whole = readInput(stream, qsizetype{4} << 20);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 3 << 20);
    std::rewind(stream);
    const auto refused = readInput(stream, qsizetype{2} << 20);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), u"is larger than 2 MB");
    std::fclose(stream);
}

TEST(CommandLineParse, MisusesSayWhatWasWrong) {
    EXPECT_EQ(problem(parsed({"grab", "now"})), u"grab takes no arguments but --other");
    EXPECT_EQ(problem(parsed({"grab", "--other", "--other"})), u"grab takes no arguments but --other");
    EXPECT_EQ(problem(parsed({"read"})), u"read needs a file");
    EXPECT_EQ(problem(parsed({"code", "--"})), u"code needs a file");
    EXPECT_EQ(problem(parsed({"code", "a.png", "b.png"})), u"code reads one file");
    EXPECT_EQ(problem(parsed({"read", "--keep", "a.png"})), u"unknown option --keep");
    // "-" may appear only once among the files.
    EXPECT_EQ(problem(parsed({"read", "-", "a.png", "-"})), u"standard input can be read only once");
    EXPECT_EQ(problem(parsed({"reed", "a.png"})), u"unknown command reed");
}

TEST(CommandLineParse, TheAppsOwnArgumentsAreLeftToIt) {
    QTemporaryDir folder;
    const QString bare = QDir(folder.path()).filePath(QStringLiteral("README"));
    QFile(bare).open(QIODevice::WriteOnly);
    const QString previous = QDir::currentPath();
    // The working folder is switched to one holding README, so that bare word names an existing
    // file. The old folder is restored at the end.
    QDir::setCurrent(folder.path());
    const auto app = Parsed(AppArguments{});
    EXPECT_EQ(parsed({}), app);
    EXPECT_EQ(parsed({"--version"}), app);
    EXPECT_EQ(parsed({"--state-dir", "/tmp/state"}), app);
    EXPECT_EQ(parsed({"--read-file"}), app);
    EXPECT_EQ(parsed({"scan.png"}), app);
    EXPECT_EQ(parsed({"/home/me/Scans/receipt"}), app);
    // Empty lists, app options, paths and file URLs all fall through to the app.
    EXPECT_EQ(parsed({"file:///home/me/a.pdf"}), app);
    // A bare word that names a file here is a file to open, not a command.
    EXPECT_EQ(parsed({"README"}), app);
    QDir::setCurrent(previous);
}

// Every command and option the program takes, each described the same way: in lower case,
// as the help of other command-line tools is.
TEST(CommandLineUsage, ListsEveryCommandAndOptionInOneVoice) {
    const QString usage = usageText();
    EXPECT_TRUE(usage.startsWith(u"Usage: glyphnab grab"));
    const QStringList lines = usage.split(u'\n', Qt::SkipEmptyParts);
    QStringList listed;
    for (const QString& line : lines) {
        // "glyphnab " is 9 characters, so the entry starts just after the program name. The
        // entry's name ends at the first double space and the description follows.
        const QString entry = line.mid(line.indexOf(u"glyphnab ") + 9);
        const qsizetype gap = entry.indexOf(QStringLiteral("  "));
        ASSERT_GT(gap, 0) << line.toStdString();
        listed.append(entry.left(gap));
        const QString description = entry.mid(gap).trimmed();
        // Every description must start in lower case.
        EXPECT_TRUE(description.front().isLower()) << line.toStdString();
    }
    // The listed names must match exactly and in this order, so a new command or option has to be
    // added here.
    EXPECT_EQ(listed, (QStringList{"grab", "grab --other", "read FILE...", "code FILE", "[FILE...]", "--read-file",
                                   "--read-code", "--version", "--help"}));
}

}  // namespace
}  // namespace Glyphnab::CommandLine
