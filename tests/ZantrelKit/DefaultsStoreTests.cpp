/*
 * Tests for SettingsDefaultsStore, which keeps settings in an INI file. Writing a value that is
 * already stored leaves the file's bytes untouched. A file that a rewrite would change is copied
 * aside once, as "<name>.unreadable-….ini", before the first write. Links, pipes and oversized
 * files are set aside, and defaults are used in their place. A write to a full disk is reported
 * through lastWriteKept. The helpers read a file's bytes, write bytes, and list the set-aside
 * copies.
 */
#include "ZantrelKit/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using ZantrelKit::SettingsDefaultsStore;

namespace {

// Returns empty bytes if the file cannot be opened, so a byte comparison fails instead of
// throwing.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT inside a helper returns only from the helper, so the calling test keeps running after
// a failed open.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Counts only regular files named like a set-aside copy in the test folder.
QStringList setAside(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList({QStringLiteral("*.unreadable-*.ini")}, QDir::Files);
}

}  // namespace

// The hand-written file stores the flag as 1, and setBool(true) counts as the same value. Equal
// writes and removing a key that is absent must not rewrite the file.
TEST(SettingsDefaultsStore, WritingWhatIsStoredLeavesTheFileAlone) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("defaults.ini"));
    // As a person might have written it: numbers and words for flags.
    const QByteArray original("[General]\nseen=1\nname=Ada\nstep=3\n");
    put(path, original);
    {
        // The inner block ends the store's life before the bytes are compared, so anything written
        // on destruction would show up.
        SettingsDefaultsStore store(path);
        store.setBool(QStringLiteral("seen"), true);
        store.setString(QStringLiteral("name"), QStringLiteral("Ada"));
        store.setInteger(QStringLiteral("step"), 3);
        store.remove(QStringLiteral("absent"));
    }
    EXPECT_EQ(bytesOf(path), original);
    EXPECT_TRUE(setAside(folder).isEmpty());
}

// The file holds a comment, a quoted value, a line with no "=", and control bytes, none of which a
// rewrite would keep. Its readable part still loads: the quoted value reads as "{broken".
TEST(SettingsDefaultsStore, AFileThatARewriteWouldChangeIsCopiedAsideFirst) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("defaults.ini"));
    const QByteArray original("[General]\n; my notes\npreferences=\"{broken\"\nthis is no setting\n\x01\x02\n");
    put(path, original);
    {
        SettingsDefaultsStore store(path);
        EXPECT_EQ(store.string(QStringLiteral("preferences")), QStringLiteral("{broken"));
        store.setBool(QStringLiteral("seen"), true);
        store.setBool(QStringLiteral("other"), true);  // one copy, however many writes
    }
    const QStringList copies = setAside(folder);
    // Two writes produce exactly one copy. The copy is made before the first rewrite only.
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(copies.front().startsWith(u"defaults.unreadable-"));
    EXPECT_EQ(bytesOf(folder.filePath(copies.front())), original);
    // What was readable is still in the file itself.
    SettingsDefaultsStore again(path);
    EXPECT_EQ(again.string(QStringLiteral("preferences")), QStringLiteral("{broken"));
    EXPECT_EQ(again.boolValue(QStringLiteral("seen")), true);
}

// rewritesWithoutLoss accepts section headers, blank lines and spaces around "=", and it accepts
// empty text. It refuses comment lines, lines with no "=", bytes that are not valid UTF-8, and
// control bytes.
TEST(SettingsDefaultsStore, OnlyTextThatARewriteKeepsCountsAsLossless) {
    EXPECT_TRUE(ZantrelKit::rewritesWithoutLoss("[General]\nkey=value\n\n[Other]\na = b\n"));
    EXPECT_TRUE(ZantrelKit::rewritesWithoutLoss(""));
    EXPECT_FALSE(ZantrelKit::rewritesWithoutLoss("[General]\n# comment\nkey=value\n"));
    EXPECT_FALSE(ZantrelKit::rewritesWithoutLoss("[General]\njust words\n"));
    EXPECT_FALSE(ZantrelKit::rewritesWithoutLoss("[General]\nkey=\xff\xfe\n"));
    // The literal is split in two because "\x01b" would otherwise be read as the single hex escape
    // 0x1b.
    EXPECT_FALSE(ZantrelKit::rewritesWithoutLoss("[General]\nkey=a\x01" "b\n"));
}

TEST(SettingsDefaultsStore, WhatIsNoRegularFileIsSetAsideAndTheDefaultsServe) {
    // A link to an endless device, a pipe no one writes, a file far too large: each used
    // to grow the app without end or block its start.
    const std::vector<std::function<void(const QString&)>> strangers{
        [](const QString& path) { ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path).constData()), 0); },
        [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
        [](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[General]\nseen=true\n");
            // 64 << 20 is 67,108,864 bytes (64 MiB). resize pads the file after its valid first
            // lines.
            ASSERT_TRUE(file.resize(qint64{64} << 20));
        }};
    // Each kind of path gets a fresh folder, so set-aside copies are counted per case.
    for (const auto& make : strangers) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("defaults.ini"));
        make(path);
        {
            SettingsDefaultsStore store(path);
            // Even the oversized file, which begins with seen=true, yields no value, so its size
            // rules it out before its contents are used.
            EXPECT_EQ(store.boolValue(QStringLiteral("seen")), std::nullopt);
            store.setBool(QStringLiteral("seen"), false);
        }
        // System and Hidden are included so that a set-aside link or pipe, which is not a plain
        // file, is counted too.
        const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("*.unreadable-*.ini")},
                                                               QDir::Files | QDir::System | QDir::Hidden);
        EXPECT_EQ(aside.size(), 1);
        // After the write, the path holds a regular file instead of the link, the pipe or the
        // oversized file.
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(SettingsDefaultsStore(path).boolValue(QStringLiteral("seen")), false);
    }
}

// A disk with no room left takes no value: the store says so, the file keeps what it
// held, and the next value is kept once there is room again.
TEST(SettingsDefaultsStore, AWriteToAFullDiskIsNotKeptAndSaysSo) {
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    const QByteArray where = QFile::encodeName(mountPoint.path());
    // The mount is tried only for the superuser, because || stops at the first true test. A 64 KiB
    // tmpfs gives the test a disk of its own that it can fill.
    if (::geteuid() != 0 ||
        std::system(("mount -t tmpfs -o size=64k tmpfs '" + where + "' 2>/dev/null").constData()) != 0)
        GTEST_SKIP() << "a small disk of its own needs the superuser";
    {
        const QString file = mountPoint.filePath(QStringLiteral("defaults.ini"));
        SettingsDefaultsStore store(file);
        store.setString(QStringLiteral("kept"), QStringLiteral("before"));
        // Checked before the disk is filled, so the false result later comes from the lack of room
        // alone.
        EXPECT_TRUE(store.lastWriteKept());
        // Fill the disk to its last block.
        QFile filler(mountPoint.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4096-byte blocks until a write falls short or a flush fails, which leaves no free
        // space.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();

        // 8192 characters cannot fit on the full disk, so this write must fail.
        store.setString(QStringLiteral("lost"), QString(8192, u'v'));
        EXPECT_FALSE(store.lastWriteKept());
        QFile onDisk(file);
        ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
        const QByteArray held = onDisk.readAll();
        // The failed write left the earlier content intact, without truncating it.
        EXPECT_TRUE(held.contains("before"));
        EXPECT_FALSE(held.contains("lost"));
        onDisk.close();

        // Removing the filler frees space, so the next write must be kept.
        ASSERT_TRUE(filler.remove());
        store.setString(QStringLiteral("later"), QStringLiteral("after"));
        EXPECT_TRUE(store.lastWriteKept());
        // A fresh store reads the later value back from disk, not from memory.
        EXPECT_EQ(SettingsDefaultsStore(file).string(QStringLiteral("later")), QStringLiteral("after"));
    }
    // Runs after the inner block, so the store and its files are closed before unmounting. The
    // result is not checked.
    std::system(("umount '" + where + "'").constData());
}
