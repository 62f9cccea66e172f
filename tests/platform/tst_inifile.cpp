/*
 * Tests of platform::IniFile, which holds an INI file in memory as its lines. setBytes and load
 * fill it, and toBytes and save give the bytes back. Reads and writes find sections and keys with
 * case ignored. The cases check that unchanged input comes back byte for byte and that a write
 * changes or appends only its own line. They also check how duplicate sections, lines that are not
 * entries, numbers and booleans are read.
 */
#include "platform/inifile.h"

#include <QTemporaryDir>
#include <QtTest>

class TstIniFile : public QObject
{
    Q_OBJECT
private slots:
    void roundTripKeepsEverything()
    {
        // The source mixes a comment, a duplicate key, a blank line, spaces around "=" and values
        // holding ";", "," and "%s", so the round trip proves none of them is rewritten or
        // stripped.
        const QByteArray src =
            "; Tipps\r\n"
            "[Tipp1]\r\n"
            "Text=Erste Zeile\\lbzweite; mit Semikolon, und Komma\r\n"
            "Text=doppelt\r\n"
            "\r\n"
            "[Sites]\r\n"
            "Name = IMDb \r\n"
            "URL=http://x/?q=%s&a=1\r\n";
        platform::IniFile ini;
        ini.setBytes(src);
        QCOMPARE(ini.toBytes(), src);
        QCOMPARE(ini.sections(), (QStringList{"Tipp1", "Sites"}));
        // Both duplicate keys are listed, in file order, and the section is found although asked
        // for in lower case.
        QCOMPARE(ini.keys(QStringLiteral("tipp1")), (QStringList{"Text", "Text"}));
        // With the key present twice, the first "Text" line supplies the value, and the ";" inside
        // it is not taken as a comment.
        QCOMPARE(ini.readString(QStringLiteral("TIPP1"), QStringLiteral("text")),
                 QStringLiteral("Erste Zeile\\lbzweite; mit Semikolon, und Komma"));
        // Spaces around the name and the value are trimmed on reading, although toBytes kept them
        // in the text.
        QCOMPARE(ini.readString(QStringLiteral("Sites"), QStringLiteral("Name")), QStringLiteral("IMDb"));
        QCOMPARE(ini.readString(QStringLiteral("Sites"), QStringLiteral("URL")),
                 QStringLiteral("http://x/?q=%s&a=1"));
        // The third argument is returned when the section does not exist.
        QCOMPARE(ini.readString(QStringLiteral("None"), QStringLiteral("x"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    void writesTouchOnlyTheirLine()
    {
        platform::IniFile ini;
        ini.setBytes("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
        // "a"/"X" replaces x=1 in [A] and keeps the stored spelling. The new key z goes after the
        // last entry of [A], before its blank line. The missing section [C] is appended at the
        // end.
        ini.writeString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("3"));
        ini.writeInteger(QStringLiteral("A"), QStringLiteral("z"), 4);
        ini.writeBool(QStringLiteral("C"), QStringLiteral("w"), true);
        QCOMPARE(ini.toBytes(), QByteArray("[A]\r\nx=3\r\nz=4\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=1\r\n"));
        // Erasing [B] removes its header and entries, while the blank line after [A]'s entries
        // stays.
        ini.deleteKey(QStringLiteral("A"), QStringLiteral("x"));
        ini.eraseSection(QStringLiteral("B"));
        QCOMPARE(ini.toBytes(), QByteArray("[A]\r\nz=4\r\n\r\n[C]\r\nw=1\r\n"));
        QVERIFY(!ini.sectionExists(QStringLiteral("B")));
        QVERIFY(ini.valueExists(QStringLiteral("c"), QStringLiteral("W")));
    }

    void aSectionNamedTwiceAnswersFromTheFirst()
    {
        platform::IniFile ini;
        ini.setBytes("[S]\r\nk=1\r\n[T]\r\nk=2\r\n[s]\r\nk=3\r\n");
        // Lookups answer from the first section whose name matches with case ignored, here [S]
        // rather than [s].
        QCOMPARE(ini.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("1"));
        // Lines added and removed move the sections behind them.
        ini.writeString(QStringLiteral("T"), QStringLiteral("j"), QStringLiteral("4"));
        // After the line added to [T] and the removal of [S], the later [s] becomes the first
        // match, so the stored positions of sections behind an edit must follow it.
        ini.eraseSection(QStringLiteral("S"));
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("3"));
        QCOMPARE(ini.readString(QStringLiteral("T"), QStringLiteral("j")), QStringLiteral("4"));
        QCOMPARE(ini.toBytes(), QByteArray("[T]\r\nk=2\r\nj=4\r\n[s]\r\nk=3\r\n"));
    }

    void numbersAndBooleans()
    {
        platform::IniFile ini;
        // "$1F" is read as hexadecimal, 31. "4x" is not a whole number, so its read returns the
        // default.
        ini.setBytes("[S]\r\nn=42\r\nh=$1F\r\nbad=4x\r\nb=0\r\n");
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("n"), -1), 42);
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("h"), -1), 31);
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("bad"), -1), -1);
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("b"), true), false);
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("missing"), true), true);
    }

    void linesThatAreNoEntries()
    {
        platform::IniFile ini;
        // Text before the first section, an entry with an empty name, a ";" line and the unclosed
        // "[broken" give no key or section. Only the first "=" splits, so "k=v=w" has the value
        // "v=w".
        ini.setBytes("garbage before\r\n[S]\r\n=novalue\r\n;k=v\r\nk=v=w\r\n[broken\r\n");
        QCOMPARE(ini.keys(QStringLiteral("S")), QStringList{QStringLiteral("k")});
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("v=w"));
        QCOMPARE(ini.sections(), QStringList{QStringLiteral("S")});
    }

    void fileLoadAndSave()
    {
        QTemporaryDir dir;
        platform::IniFile ini(dir.filePath(QStringLiteral("s.ini")));
        // Loading a file that does not exist succeeds and leaves no lines.
        QVERIFY(ini.load()); // missing file: empty
        QVERIFY(ini.lines().isEmpty());
        ini.writeString(QStringLiteral("Ä"), QStringLiteral("Größe"), QStringLiteral("€"));
        QVERIFY(ini.save());
        platform::IniFile back(ini.fileName());
        QVERIFY(back.load());
        // "ä" and "größe" find "Ä" and "Größe", so ignoring case covers letters beyond ASCII.
        QCOMPARE(back.readString(QStringLiteral("ä"), QStringLiteral("größe")), QStringLiteral("€"));
        QFile f(ini.fileName());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved file has one byte for each of these four characters and CRLF line ends, so it
        // is not written as UTF-8.
        QCOMPARE(f.readAll(), QByteArray("[\xC4]\r\nGr\xF6\xDF" "e=\x80\r\n"));
    }
};

QTEST_APPLESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
