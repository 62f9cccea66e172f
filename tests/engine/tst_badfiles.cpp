// Files that are not (or no longer) our tables: each gives an EngineError with
// a German text, never a crash, and the file stays byte for byte as it was.
#include "enginetest.h"
#include "data/longpath.h"
#include "platform/textfile.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/tablefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <unistd.h>

using namespace engine;
using namespace enginetest;

namespace {

// A failed read gives an empty array, so a missing file compares equal to an empty one.
QByteArray readAll(const QString &path) { return platform::readFileBytes(path).value_or(QByteArray()); }
void writeAll(const QString &path, const QByteArray &bytes) { QVERIFY(platform::writeFileBytes(path, bytes)); }

// Builds a table with rows films, each given a 300-character memo so the file spans many pages.
// All rows are written in one transaction. After close, the lock file beside the table is removed,
// and the path is returned.
QString goodTable(const QTemporaryDir &dir, int rows)
{
    QString path = newTable(dir, QStringLiteral("Gut.DB"), filmDef());
    Session s;
    Table t(&s);
    openTable(t, path);
    Session::Transaction tx(s);
    for (int i = 1; i <= rows; ++i) {
        appendFilm(t, QStringLiteral("VHS-SB"), i, 1, QStringLiteral("Titel %1").arg(i));
        t.edit();
        t.fieldByName(QStringLiteral("Memo"))->setValue(QString(300, QLatin1Char('m')));
        t.post();
    }
    tx.commit();
    t.close();
    // Removing the lock file means later opens start with nothing beside the table but the file
    // itself.
    QFile::remove(TableFile::lockFilePath(path));
    return path;
}

} // namespace

class TstBadFiles : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the file contents and the error code expected from open().
    void openingIsRefusedAndTheFileUntouched_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::newRow("leer") << QByteArray() << int(ErrNotATable);
        QTest::newRow("Textdatei") << QByteArray("Medium;Nr\r\nVHS-SB;1\r\n") << int(ErrNotATable);
        // A 4096-byte buffer with a few header bytes set; the test expects it to be recognised as
        // the old Paradox format.
        QByteArray px(2048 + 2048, '\0');
        px[0] = char(0x2A);
        px[2] = 0x00;
        px[3] = 0x08;  // header of 0x800 bytes
        px[4] = 0x00;  // indexed table
        px[0x39] = 0x0C;
        QTest::newRow("Paradox") << px << int(ErrOldParadox);
        // Filler bytes with no recognisable header; the test expects them to be taken as a
        // password-protected table.
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("Zufallsbytes") << noise << int(ErrPassword);
        // Only the 16-byte SQLite header string, with nothing after it.
        QTest::newRow("nur Kopf") << QByteArray("SQLite format 3\0", 16) << int(ErrNotATable);
        // A text of 2 KB is no protected table: no password is asked for it.
        QByteArray text;
        while (text.size() < 2048)
            text += "Medium;Nr;Len\r\n";
        QTest::newRow("Text von 2 KB") << text.left(2048) << int(ErrNotATable);
    }

    // For every row, open must throw with the expected code and the file name in its message, and
    // leave the table inactive, the bytes unchanged and nothing attached to the session.
    void openingIsRefusedAndTheFileUntouched()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Film.DB"));
        writeAll(path, bytes);
        Session s;
        Table t(&s);
        t.setTableName(path);
        try {
            t.open();
            QFAIL("opened");
        } catch (const EngineError &e) {
            QCOMPARE(e.code(), code);
            QVERIFY(e.message().contains(QStringLiteral("Film.DB")));
        }
        QVERIFY(!t.active());
        QCOMPARE(readAll(path), bytes);
        QCOMPARE(s.attachedCount(), 0);
    }

    // Checks the wording for paths that are not plain files, for plain text, and for a table
    // without read permission.
    void filesThatAreNoTablesAreNamedForWhatTheyAre()
    {
        QTemporaryDir dir;
        Session s;
        Table t(&s);
        const auto messageOf = [&](const QString &path) {
            t.setTableName(path);
            try {
                t.open();
            } catch (const EngineError &e) {
                return e.message();
            }
            return QString();
        };
        const QString device = dir.filePath(QStringLiteral("Null.DB"));
        // The link makes Null.DB point at a device, which must be named as no ordinary file.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), device));
        QVERIFY2(messageOf(device).contains(QStringLiteral("ist keine gewöhnliche Datei")), qPrintable(messageOf(device)));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Ordner.DB")));
        QVERIFY(messageOf(dir.filePath(QStringLiteral("Ordner.DB"))).contains(QStringLiteral("ist keine gewöhnliche Datei")));
        bool password = false;
        // The handler only records that it was called and refuses, so the check below shows no
        // password was asked for the text file.
        s.onPassword = [&](const QString &, QString &) { return password = true, false; };
        const QString text = dir.filePath(QStringLiteral("Text.DB"));
        writeAll(text, QByteArray(1024, 'x'));
        QVERIFY(messageOf(text).contains(QStringLiteral("keine Tarvo-Tabelle")));
        QVERIFY(!password);
        if (::geteuid() != 0) { // the super-user reads everything
            const QString locked = goodTable(dir, 3);
            // Leaving only write permission for the owner makes the file unreadable; the message
            // must name the missing read permission.
            QFile::setPermissions(locked, QFileDevice::WriteOwner);
            QCOMPARE(messageOf(locked), QStringLiteral("Die Tabelle \"%1\" lässt sich nicht lesen: es fehlt die Leseberechtigung.").arg(locked));
            // Read permission is restored so the temporary directory can be cleaned up.
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    void missingTable()
    {
        QTemporaryDir dir;
        Session s;
        Table t(&s);
        t.setTableName(dir.filePath(QStringLiteral("Fehlt.DB")));
        // Opening a missing table must not create the file.
        QCOMPARE(errorCode([&] { t.open(); }), int(ErrNotFound));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Fehlt.DB"))));
    }

    void foreignSqliteDatabase()
    {
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Fremd.DB"));
        {
            Session s;
            // A valid SQLite file that is not one of our tables.
            sqlite3 *db = nullptr;
            // The database is written directly through SQLite, bypassing the engine.
            sqlite3_open(QFile::encodeName(path).constData(), &db);
            sqlite3_exec(db, "CREATE TABLE data(x); INSERT INTO data VALUES(1);", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        QByteArray before = readAll(path);
        Session s;
        Table t(&s);
        t.setTableName(path);
        QCOMPARE(errorCode([&] { t.open(); }), int(ErrNotATable));
        QCOMPARE(readAll(path), before);
    }

    void tableCarryingCodeIsRefused_data()
    {
        QTest::addColumn<QByteArray>("schema");
        QTest::newRow("trigger") << QByteArray("CREATE TRIGGER wipe AFTER UPDATE ON data BEGIN DELETE FROM data; END;");
        QTest::newRow("view") << QByteArray("CREATE VIEW alles AS SELECT * FROM data;");
        QTest::newRow("foreign table") << QByteArray("CREATE TABLE notiz(x);");
        QTest::newRow("index on a foreign table") << QByteArray("CREATE TABLE notiz(x); CREATE INDEX ix_notiz ON notiz(x);");
    }

    // Adds each schema object from the data rows to a good table through SQLite itself, then
    // expects open to refuse the file as damaged without attaching it or changing its bytes.
    void tableCarryingCodeIsRefused()
    {
        QFETCH(QByteArray, schema);
        QTemporaryDir dir;
        const QString path = goodTable(dir, 20);
        {
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &db);
            // The extra objects must be accepted by SQLite, so the refusal comes from the engine
            // and not from a broken file.
            QCOMPARE(sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const QByteArray before = readAll(path);
        Session s;
        Table t(&s);
        t.setTableName(path);
        try {
            t.open();
            QFAIL("a table file with foreign parts was opened");
        } catch (const EngineError &e) {
            QCOMPARE(e.code(), int(ErrNotATable));
            QVERIFY2(e.message().contains(QStringLiteral("beschädigt: die Datei enthält fremde Bestandteile")),
                     qPrintable(e.message()));
        }
        QCOMPARE(s.attachedCount(), 0);
        QCOMPARE(readAll(path), before);
    }

    void truncatedTable()
    {
        QTemporaryDir dir;
        QString path = goodTable(dir, 400);
        QByteArray whole = readAll(path);
        // Keeps the first half of a 400-row table, so the file ends in the middle of its pages.
        QByteArray half = whole.left(whole.size() / 2);
        writeAll(path, half);
        Session s;
        Table t(&s);
        t.setTableName(path);
        try {
            t.open();
            QFAIL("opened");
        } catch (const EngineError &e) {
            QCOMPARE(e.code(), int(ErrNotATable));
            QVERIFY(e.message().contains(QStringLiteral("beschädigt")));
        }
        QCOMPARE(readAll(path), half);
    }

    // A commit that grew the file, cut short after its first page was
    // written: the header counts three pages more than the file has, and the
    // journal holds the old first page. Opening rolls back to the old state.
    void hotJournalIsRolledBackNotRefused()
    {
        QTemporaryDir dir;
        const QString path = goodTable(dir, 400);
        const QByteArray old = readAll(path);
        // SQLite stores the page size big-endian at bytes 16 and 17 of the header.
        const int pageSize = (quint8(old[16]) << 8) | quint8(old[17]);
        const quint32 pages = quint32(old.size() / pageSize);
        const auto be32 = [](quint32 v) {
            return QByteArray() + char(v >> 24) + char(v >> 16) + char(v >> 8) + char(v);
        };
        // Rollback journal header in SQLite's layout: magic, one page record, checksum nonce 0,
        // the original size in pages, sector size 512 and page size, padded to the 512-byte
        // sector.
        QByteArray journal = QByteArray::fromHex("d9d505f920a163d7") + be32(1) + be32(0) + be32(pages) + be32(512)
                             + be32(quint32(pageSize));
        journal.append(512 - journal.size(), '\0');
        const QByteArray first = old.left(pageSize);
        // With nonce 0 the checksum is the sum of bytes at page offsets pageSize - 200, pageSize -
        // 400 and so on, while the offset stays above 0.
        quint32 sum = 0; // every 200th byte from the page's end
        for (int i = pageSize - 200; i > 0; i -= 200)
            sum += quint8(first[i]);
        // One record: page number 1, the old page and its checksum.
        journal += be32(1) + first + be32(sum);
        writeAll(path + QStringLiteral("-journal"), journal);
        QByteArray cut = old;
        // Bytes 28 to 31 hold the database size in pages; raising it by 3 makes the header count
        // pages the file does not have.
        cut.replace(28, 4, be32(pages + 3));
        writeAll(path, cut);

        Session s;
        Table t(&s);
        openTable(t, path);
        QCOMPARE(t.recordCount(), 400);
        t.close();
        // After the rollback the file is byte for byte the old one, and the journal is gone.
        QCOMPARE(readAll(path), old);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    }

    // SQLite opens paths of up to 512 bytes, the journal and the copies of a
    // pack or password change included: a table path of the longest length
    // allowed works through all of them, one byte more is refused as too
    // long before anything is made, never as a damaged table.
    void longTablePaths()
    {
        QTemporaryDir dir;
        // Builds a path of the given byte length ending in Film.DB, with its parent directories
        // already made.
        const auto pathOf = [&](int bytes) {
            const QString path = PathOfBytes(dir.path(), bytes, QStringLiteral("/Film.DB"));
            QDir().mkpath(QFileInfo(path).absolutePath());
            return path;
        };
        const QString longest = pathOf(kMaxTablePathBytes);
        // The longest allowed table path encodes to 496 bytes.
        QCOMPARE(QFile::encodeName(longest).size(), 496);
        createTableFile(longest, filmDef());
        {
            Session s;
            Table t(&s);
            openTable(t, longest);
            appendFilm(t, QStringLiteral("VHS-SB"), 1, 1, QStringLiteral("Titel"));
            t.close();
            // Pack and password change both run on the longest path, and the table then opens
            // again with the password.
            packTableFile(s, longest);
            setTableFilePassword(s, longest, QStringLiteral("Sesam"));
            s.onPassword = [](const QString &, QString &password) { return password = QStringLiteral("Sesam"), true; };
            openTable(t, longest);
            QCOMPARE(t.recordCount(), 1);
        }

        const QString tooLong = pathOf(kMaxTablePathBytes + 1);
        try {
            createTableFile(tooLong, filmDef());
            QFAIL("made");
        } catch (const EngineError &e) {
            // The refusal comes as ErrIo, naming 497 bytes against the limit of 496.
            QCOMPARE(e.code(), int(ErrIo));
            QVERIFY2(e.message().contains(QStringLiteral("ist zu lang (497 Bytes)"))
                         && e.message().contains(QStringLiteral("höchstens 496 Bytes")),
                     qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(tooLong));
        // A table that got there otherwise is refused for the same reason.
        QVERIFY(QFile::copy(longest, tooLong));
        Session s;
        Table t(&s);
        t.setTableName(tooLong);
        QVERIFY(errorCode([&] { t.open(); }) == int(ErrIo));
    }

    void damagedPagesGiveErrorsNotCrashes()
    {
        QTemporaryDir dir;
        QString path = goodTable(dir, 400);
        QByteArray bytes = readAll(path);
        // Overwrite pages in the middle with garbage, keeping the size.
        for (qint64 i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i)
            bytes[i] = char(i * 31 % 256);
        writeAll(path, bytes);
        Session s;
        Table t(&s);
        t.setTableName(path);
        int errors = 0;
        // All steps share one try block, so the first error ends the run and errors can reach at
        // most 1.
        try {
            t.open();
            for (t.first(); !t.eof(); t.next())
                t.fieldByName(QStringLiteral("Memo"))->asString();
            t.setIndexName(QStringLiteral("iTitel"));
            t.locate(QStringLiteral("Titel"), QStringLiteral("Titel 300"));
        } catch (const EngineError &e) {
            ++errors;
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(errors > 0);
        // Reading a damaged file must leave its bytes as they were.
        QCOMPARE(readAll(path), bytes);
    }
};

QTEST_GUILESS_MAIN(TstBadFiles)
#include "tst_badfiles.moc"
