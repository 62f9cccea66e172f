/*
 * Tests the Windows-1252 codec, reading and writing text files line by line, and the guards in the
 * file layer. A file written as lines must come back byte for byte, with embedded NULs and CR LF
 * kept. A failed read or write must return false and fill a German error message, and a save that
 * runs out of space must leave the old file and no temporary file behind. Reads are refused for
 * anything that is not a regular file or is over a size limit. The path helpers are checked with
 * both slash styles.
 */
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "data/smalldisk.h"

#include <QTemporaryDir>

#include <sys/stat.h>
#include <QtTest>

class TstTextFiles : public QObject
{
    Q_OBJECT
private slots:
    void codecHighTable()
    {
        // The 0x80..0x9F block is where Windows-1252 differs from Latin-1.
        QCOMPARE(platform::cp1252ToUnicode(0x80), char16_t(0x20AC));
        QCOMPARE(platform::cp1252ToUnicode(0x84), char16_t(0x201E));
        QCOMPARE(platform::cp1252ToUnicode(0x8A), char16_t(0x0160));
        QCOMPARE(platform::cp1252ToUnicode(0x96), char16_t(0x2013));
        QCOMPARE(platform::cp1252ToUnicode(0x9F), char16_t(0x0178));
        QCOMPARE(platform::cp1252ToUnicode(0xE4), char16_t(0xE4));
        // The reverse lookup gives the byte for a character of the high block and -1 for a
        // character that has no byte.
        QCOMPARE(platform::unicodeToCp1252(0x20AC), 0x80);
        QCOMPARE(platform::unicodeToCp1252(0x0100), -1);
    }

    void codecRoundTripsEveryByte()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString s = platform::fromCp1252(all);
        QCOMPARE(s.size(), 256);
        // Starts false so that only the call itself can make the check pass.
        bool lossless = false;
        QCOMPARE(platform::toCp1252(s, &lossless), all);
        QVERIFY(lossless);
    }

    void codecMarksLoss()
    {
        // Starts true so that the call must clear it; the unmappable character is written as '?'.
        bool lossless = true;
        QCOMPARE(platform::toCp1252(QStringLiteral("a\u0101b"), &lossless), QByteArray("a?b"));
        QVERIFY(!lossless);
        QVERIFY(platform::isCp1252(QStringLiteral("Grüße €")));
        QVERIFY(!platform::isCp1252(QStringLiteral("\u4e2d")));
    }

    void linesByteExact()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.ini"));
        // The explicit length is needed because the literal holds a NUL, and the plain
        // char-pointer constructor would stop there; 7 + 11 + 3 + 2 + 2 + 6 = 31 bytes.
        QByteArray bytes("first\r\nNUL\0inside \xE4\x80\x81\r\n\r\nlast\r\n", 31);
        QVERIFY(platform::writeFileBytes(path, bytes));
        auto lines = platform::readTextLines(path);
        QVERIFY(lines);
        QCOMPARE(lines->size(), 4);
        // "NUL", the NUL, "inside " and the three high bytes: 3 + 1 + 7 + 3 = 14 characters.
        QCOMPARE(lines->at(1).size(), 14);
        QCOMPARE(lines->at(1).at(3), QChar(0));
        // Index 11 holds \xE4, so index 12 is the \x80 byte, read through the high table.
        QCOMPARE(lines->at(1).at(12), QChar(0x20AC));
        // The CR LF right after another CR LF gives an empty line, not a dropped one.
        QCOMPARE(lines->at(2), QString());
        const QString copy = dir.filePath(QStringLiteral("u.ini"));
        QVERIFY(platform::writeTextLines(copy, *lines));
        // Writing the lines back must rebuild the exact bytes, including the NUL, the high bytes
        // and the final break.
        QCOMPARE(*platform::readFileBytes(copy), bytes);
    }

    void linesWithoutFinalBreakAndLoneLf()
    {
        // A lone LF also ends a line, and text after the last break still counts as a line.
        const QStringList l = platform::splitCp1252Lines("a\nb\r\nc");
        QCOMPARE(l, (QStringList{"a", "b", "c"}));
        // Empty input gives no lines at all, not one empty line.
        QCOMPARE(platform::splitCp1252Lines(QByteArray()), QStringList());
        // Every line gets CR LF, including the last.
        QCOMPARE(platform::joinCp1252Lines({"x", "y"}), QByteArray("x\r\ny\r\n"));
    }

    void unreadableFileGivesGermanMessage()
    {
        QString err;
        // Only a fragment of the German message is checked.
        QVERIFY(!platform::readTextLines(QStringLiteral("/nonexistent/dir/x.ini"), &err));
        QVERIFY(err.contains(QStringLiteral("konnte nicht gelesen werden")));
        QVERIFY(!platform::writeFileBytes(QStringLiteral("/nonexistent/dir/x.ini"), "x", &err));
        QVERIFY(err.contains(QStringLiteral("konnte nicht geschrieben werden")));
    }

    // A save that does not fit: the old file stays byte for byte, nothing is
    // left behind, and the message names the file and the cause. Sizes below
    // and above a write buffer are tried.
    void fullDiskKeepsTheOldFile()
    {
        SmallDisk disk(128);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString path = disk.filePath(QStringLiteral("KAT"));
        const QByteArray old(6000, 'a');
        QVERIFY(platform::writeFileBytes(path, old));
        // From here no new data fits on the disk.
        disk.fill();
        // Each size must fail in the same way.
        for (const int size : {3000, 9000, 40000}) {
            QString err;
            QVERIFY2(!platform::writeFileBytes(path, QByteArray(size, 'b'), &err), qPrintable(QString::number(size)));
            // After each failed write the old contents are still complete.
            QCOMPARE(*platform::readFileBytes(path), old);
            QVERIFY2(err.contains(QStringLiteral("\"%1\"").arg(path)) && err.contains(QStringLiteral("Der Datenträger ist voll.")),
                     qPrintable(err));
            // No temporary file is left beside the target.
            QCOMPARE(disk.entries(), QStringList{QStringLiteral("KAT")});
        }
        // With room again the largest size succeeds, which ties the failures above to the lack of
        // space.
        disk.empty();
        QVERIFY(platform::writeFileBytes(path, QByteArray(40000, 'c')));
        QCOMPARE(*platform::readFileBytes(path), QByteArray(40000, 'c'));
    }

    // A writer killed before its rename leaves its temporary file: the next
    // write of the same file removes it once that process is gone, and
    // leaves a living writer's alone.
    void staleTemporaryFilesGo()
    {
        QTemporaryDir dir;
        // This number is above the largest process number Linux allows, so no such writer can be
        // running.
        const QString dead = dir.filePath(QStringLiteral(".KAT.tarvo-neu-99999999-1"));
        // Process 1 always exists on a running Unix system, so this file belongs to a living
        // writer.
        const QString living = dir.filePath(QStringLiteral(".KAT.tarvo-neu-1-1"));
        QVERIFY(platform::writeFileBytes(dead, "halb"));
        QVERIFY(platform::writeFileBytes(living, "halb"));
        // Writing the target file triggers the sweep of its temporary files.
        QVERIFY(platform::writeFileBytes(dir.filePath(QStringLiteral("KAT")), "neu"));
        QVERIFY(!QFile::exists(dead));
        QVERIFY(QFile::exists(living));
    }

    void onlySaneRegularFilesAreRead()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("user.reg"));
        // mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QString err;
        // A FIFO without a writer would block a plain open for ever.
        QVERIFY(!platform::readFileBytes(fifo, &err));
        QVERIFY(err.contains(QStringLiteral("keine gewöhnliche Datei")));
        const QString zero = dir.filePath(QStringLiteral("zero.ini"));
        // A symbolic link to a device must be refused as well, so the check looks at what the link
        // points to.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
        QVERIFY(!platform::readTextLines(zero, &err));
        QVERIFY(err.contains(QStringLiteral("keine gewöhnliche Datei")));
        QVERIFY(!platform::readFileBytes(QStringLiteral("/dev/zero"), &err));

        const QString big = dir.filePath(QStringLiteral("big.txt"));
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(platform::kMaxReadFileBytes + 1)); // sparse, takes no disk
        f.close();
        // One byte over the limit is already refused.
        QVERIFY(!platform::readFileBytes(big, &err));
        QVERIFY(err.contains(QStringLiteral("zu groß")));
        // The third argument sets a smaller limit for this one call.
        QVERIFY(!platform::readFileBytes(big, &err, 10));
        QVERIFY(f.resize(10));
        // A file of exactly the limit is still read, so the limit is inclusive.
        QCOMPARE(platform::readFileBytes(big, &err, 10)->size(), 10);
        // A link to a regular file is read through.
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(big, link));
        // The sparse file reads back as zero bytes.
        QCOMPARE(*platform::readFileBytes(link), QByteArray(10, '\0'));
    }

    void paths()
    {
        QCOMPARE(platform::toNativeSeparators(QStringLiteral("Skins\\Metal\\x.bmp")),
                 QStringLiteral("Skins/Metal/x.bmp"));
        // The doubled separator at the joint is dropped and the backslashes are converted.
        QCOMPARE(platform::joinPath(QStringLiteral("/a/b/"), QStringLiteral("DB\\Med.DB")),
                 QStringLiteral("/a/b/DB/Med.DB"));
        QCOMPARE(platform::joinPath(QStringLiteral("/"), QStringLiteral("x")), QStringLiteral("/x"));
        // An empty base gives the relative part alone.
        QCOMPARE(platform::joinPath(QString(), QStringLiteral("x\\y")), QStringLiteral("x/y"));
        QVERIFY(platform::isAbsolutePath(QStringLiteral("/home")));
        // Drive-letter and UNC forms count as absolute too, not only a leading slash.
        QVERIFY(platform::isAbsolutePath(QStringLiteral("C:\\x")));
        QVERIFY(platform::isAbsolutePath(QStringLiteral("\\\\srv\\x")));
        QVERIFY(!platform::isAbsolutePath(QStringLiteral("DBs\\x")));
        QCOMPARE(platform::withTrailingSeparator(QStringLiteral("/a")), QStringLiteral("/a/"));
        // The extension keeps its dot and its case, and a dot in a directory name does not count.
        QCOMPARE(platform::fileExtension(QStringLiteral("/d.x/Film.DB")), QStringLiteral(".DB"));
        QCOMPARE(platform::fileExtension(QStringLiteral("/d.x/Film")), QString());
        // Only the last extension is removed.
        QCOMPARE(platform::stripExtension(QStringLiteral("x.tarvo.tarvo")), QStringLiteral("x.tarvo"));
    }
};

QTEST_APPLESS_MAIN(TstTextFiles)
#include "tst_textfiles.moc"
