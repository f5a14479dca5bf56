// The app shell may be used by the windows, never the other way round: the windows show
// what the shell holds, and the program's parts put both together outside the shell.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(Layering, TheShellIncludesNoWindow) {
    const QString shell = QStringLiteral(GLYPHNAB_SOURCE_DIR "/Glyphnab/shell");
    const QRegularExpression windowInclude(QStringLiteral(R"(^\s*#\s*include\s*["<]Glyphnab/windows/)"),
                                           QRegularExpression::MultilineOption);
    int files = 0;
    QStringList offenders;
    QDirIterator it(shell, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++files;
        if (windowInclude.match(QString::fromUtf8(file.readAll())).hasMatch())
            offenders.append(it.fileName());
    }
    EXPECT_GT(files, 10);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u", ").toStdString();
}

}  // namespace
