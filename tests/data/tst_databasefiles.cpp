/*
 * Tests the creation of a new database from template files in the program folder, the name
 * handling around it and the paths derived from a database name. Before each test, init gives the
 * fixture a fresh setup and writes templates into ProgDir. Each test then calls
 * CreateDatabaseFiles and checks the files on disk and the message dialogs the fixture recorded.
 */
#include "app/appfixture.h"
#include "data/databasefiles.h"
#include "data/databaseplaces.h"
#include "data/longpath.h"
#include "app/settings.h"

#include <QFile>
#include <QtTest>

class TstDatabaseFiles : public QObject
{
    Q_OBJECT
    AppFixture fx;

    // Parent folders are made first so the helper can write anywhere below the fixture. A failed
    // open ends only this helper, not the calling test.
    void put(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file reads as the "<missing>" marker rather than an empty array, so a failed
    // QCOMPARE shows that the file was absent.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    // Each template holds "T-" plus its table name, so a copy can be traced back to its source:
    // Def60.Med.DB is written as "T-Med" and must reappear as DB/Med.DB.
    void init()
    {
        fx.setUp();
        for (const char *t : {"Film", "Med", "Pers", "LAB"})
            put(ProgDir + QStringLiteral("Def60.") + QLatin1String(t) + QStringLiteral(".DB"), QByteArray("T-") + t);
        put(ProgDir + QStringLiteral("Def60.KAT"), "kat");
        put(ProgDir + QStringLiteral("Def60.Pers.LAB"), "perslab");
    }

    // With both flags true, the categories file KAT and the LAB table are copied as well; the
    // second half checks that neither appears when both are false.
    void makesFilesAndFolders()
    {
        const QString p = fx.path(QStringLiteral("dbs/Neu"));
        QVERIFY(CreateDatabaseFiles(p, true, true));
        // The main file sits beside the folder, not inside it, and holds "6.0" followed by CRLF.
        QCOMPARE(read(p + QStringLiteral(".tarvo")), QByteArray("6.0\r\n"));
        QVERIFY(QFileInfo(p + QStringLiteral("/LNK")).isDir());
        QCOMPARE(read(p + QStringLiteral("/DB/Med.DB")), QByteArray("T-Med"));
        QCOMPARE(read(p + QStringLiteral("/DB/Film.DB")), QByteArray("T-Film"));
        QCOMPARE(read(p + QStringLiteral("/DB/Pers.DB")), QByteArray("T-Pers"));
        QCOMPARE(read(p + QStringLiteral("/DB/LAB.DB")), QByteArray("T-LAB"));
        QCOMPARE(read(p + QStringLiteral("/DB/KAT")), QByteArray("kat"));
        QCOMPARE(read(p + QStringLiteral("/DB/Pers.LAB")), QByteArray("perslab"));
        QVERIFY(QFileInfo(p + QStringLiteral("/DB/Med.DB")).isWritable());
        // A successful creation shows no dialog at all.
        QCOMPARE(fx.dialogs->shown().size(), 0);
        // Without categories and captions.
        const QString q = fx.path(QStringLiteral("dbs/Roh"));
        QVERIFY(CreateDatabaseFiles(q, false, false));
        QVERIFY(!QFile::exists(q + QStringLiteral("/DB/KAT")));
        QVERIFY(!QFile::exists(q + QStringLiteral("/DB/LAB.DB")));
    }

    // An existing table makes the call fail before the main file is written, and the table keeps
    // its own content.
    void existingDatabaseIsNotOverwritten()
    {
        const QString p = fx.path(QStringLiteral("dbs/Alt"));
        put(p + QStringLiteral("/DB/Med.DB"), "meine Daten");
        QVERIFY(!CreateDatabaseFiles(p, true, true));
        QCOMPARE(read(p + QStringLiteral("/DB/Med.DB")), QByteArray("meine Daten"));
        QVERIFY(!QFile::exists(p + QStringLiteral(".tarvo")));
        QCOMPARE(fx.dialogs->last().caption, QStringLiteral("Fehler"));
    }

    void failures()
    {
        // The folder cannot be made: the main-file message.
        put(fx.path(QStringLiteral("blocker")), "x");
        // A plain file named "blocker" stands where a folder is needed, so the folder below it
        // cannot be made and the main-file message names the reason.
        QVERIFY(!CreateDatabaseFiles(fx.path(QStringLiteral("blocker/Neu")), true, true));
        QCOMPARE(fx.dialogs->last().caption, QStringLiteral("Fehler"));
        QVERIFY(fx.dialogs->last().text.startsWith(
            QStringLiteral("Fehler beim Erzeugen des Verzeichnisses \"%1/DB\" oder der Hauptdatei \"%1.tarvo\".\r")
                .arg(fx.path(QStringLiteral("blocker/Neu")))));
        QVERIFY(fx.dialogs->last().text.contains(QStringLiteral("Ein Teil des Pfades ist kein Ordner.")));
        // A template missing from the program folder: the write message.
        QFile::remove(ProgDir + QStringLiteral("Def60.Pers.DB"));
        const QString p = fx.path(QStringLiteral("dbs/Halb"));
        // With the Pers template removed, the copy fails partway, which raises the write message
        // with the "Fehler!" caption instead of "Fehler".
        QVERIFY(!CreateDatabaseFiles(p, true, true));
        QCOMPARE(fx.dialogs->last().caption, QStringLiteral("Fehler!"));
        QCOMPARE(fx.dialogs->last().text, QStringLiteral("Fehler beim Schreiben der Dateien!"));
        QCOMPARE(fx.dialogs->last().icon, platform::MessageIcon::Error);
        QVERIFY(QFile::exists(p + QStringLiteral("/DB/Med.DB"))); // what was copied stays
    }

    // A folder whose tables' paths SQLite could not open: refused with the
    // length allowed before anything is made, one byte shorter it is made.
    void folderPathTooLong()
    {
        // The folder's path such that its table "Film.DB" has filmBytes bytes.
        const auto baseOf = [&](int filmBytes) {
            // chopped(11) strips the 11 characters of "/DB/Film.DB", leaving the database folder
            // ending in "Neu".
            return PathOfBytes(fx.path(QStringLiteral("lang")), filmBytes, QStringLiteral("/Neu/DB/Film.DB")).chopped(11);
        };
        // 497 bytes is one above the limit of 496 that the message reports.
        const QString tooLong = baseOf(497);
        QVERIFY(!CreateDatabaseFiles(tooLong, true, true));
        QCOMPARE(fx.dialogs->last().caption, QStringLiteral("Fehler"));
        QVERIFY2(fx.dialogs->last().text.contains(QStringLiteral("Film.DB\" ist zu lang (497 Bytes)"))
                     && fx.dialogs->last().text.contains(QStringLiteral("höchstens 496 Bytes")),
                 qPrintable(fx.dialogs->last().text));
        // The refusal comes before anything is written: neither the main file nor the folder
        // exists.
        QVERIFY(!QFileInfo::exists(tooLong + QStringLiteral(".tarvo")));
        QVERIFY(!QFileInfo::exists(tooLong));
        // At exactly 496 bytes the creation succeeds.
        QVERIFY(CreateDatabaseFiles(baseOf(496), true, true));
    }

    void tarvoExtensionsAreStripped()
    {
        // Stacked ".tarvo" endings are all removed, whatever their case. A name whose last
        // extension is something else, as in the third case, stays unchanged.
        QCOMPARE(StripTarvoExtensions(QStringLiteral("/a/x.tarvo.TARVO")), QStringLiteral("/a/x"));
        QCOMPARE(StripTarvoExtensions(QStringLiteral("x")), QStringLiteral("x"));
        QCOMPARE(StripTarvoExtensions(QStringLiteral("x.tarvo.db")), QStringLiteral("x.tarvo.db"));
    }

    void placesComeFromTheNameOnce()
    {
        // The trailing slash is dropped from Name and MainFile but kept on Base and the folder
        // paths.
        const TDatabasePlaces p = TDatabasePlaces::fromPath(QStringLiteral("/c/Filme/"));
        QCOMPARE(p.Name, QStringLiteral("/c/Filme"));
        QCOMPARE(p.MainFile, QStringLiteral("/c/Filme.tarvo"));
        QCOMPARE(p.Base, QStringLiteral("/c/Filme/"));
        QCOMPARE(p.DBDir, QStringLiteral("/c/Filme/DB/"));
        QCOMPARE(p.LinkDir, QStringLiteral("/c/Filme/LNK/"));
        QCOMPARE(p.MediaTable, QStringLiteral("/c/Filme/DB/Med.DB"));
        QCOMPARE(p.FilmTable, QStringLiteral("/c/Filme/DB/Film.DB"));
        QCOMPARE(p.PersBase, QStringLiteral("/c/Filme/DB/Pers"));
        QCOMPARE(p.Categories, QStringLiteral("/c/Filme/DB/KAT"));
        QCOMPARE(p.PersCaptions, QStringLiteral("/c/Filme/DB/Pers.LAB"));
        QCOMPARE(p.tablePath(QStringLiteral("LAB")), QStringLiteral("/c/Filme/DB/LAB.DB"));
        // Building from the base folder yields the same main file as building from the path.
        QCOMPARE(TDatabasePlaces::fromBase(QStringLiteral("/c/Filme/")).MainFile, p.MainFile);
        QVERIFY(TDatabasePlaces::fromPath(QString()).isEmpty());
        // A chosen name: its ".tarvo" dropped, a relative one under the
        // databases' folder.
        DBsDir = fx.path(QStringLiteral("dbs/"));
        // The name is relative, so it resolves under DBsDir, set just above, and its ".tarvo" is
        // removed before the table paths are derived.
        const TDatabasePlaces chosen = TDatabasePlaces::fromName(QStringLiteral("Neu.tarvo"));
        QCOMPARE(chosen.MainFile, fx.path(QStringLiteral("dbs/Neu.tarvo")));
        QCOMPARE(chosen.MediaTable, fx.path(QStringLiteral("dbs/Neu/DB/Med.DB")));
    }
};

// QTEST_MAIN supplies main, which runs each private slot as a test, with init before each one.
QTEST_MAIN(TstDatabaseFiles)
#include "tst_databasefiles.moc"
