// Writes of tables and files on a full disk: each failure is told in German
// with the file and the cause, the files there before stay byte for byte,
// the table still opens with the rows it had, and nothing is left behind.
// The disk is a small tmpfs of the test's own; without the right to mount
// one the tests are skipped with the reason.
#include "data/backup.h"
#include "data/categories.h"
#include "data/smalldisk.h"
#include "data/tableschemas.h"
#include "data/tabletools.h"
#include "engine/engineerror.h"
#include "engine/field.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/tablefile.h"
#include "exchange/tableexport.h"
#include "platform/textfile.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QtTest>

namespace {

// Every file below root with its bytes' hash.
QMap<QString, QByteArray> Snapshot(const QString &root)
{
    // Keys are paths relative to root, and a file that cannot be read hashes as the bytes "?", so
    // it still shows up in the comparison.
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName() == QLatin1String(".fuellung"))
            continue;
        out.insert(QDir(root).relativeFilePath(path),
                   QCryptographicHash::hash(platform::readFileBytes(path).value_or("?"), QCryptographicHash::Sha1));
    }
    return out;
}

// A film table of three films on the disk, opened once (its lock file made).
QString FilmsOn(const SmallDisk &disk)
{
    // Three rows, each with a 3000-character memo, so the table already holds memo data before the
    // disk is filled.
    const QString path = disk.filePath(QStringLiteral("Film.DB"));
    engine::createTableFile(path, FilmTableDef());
    engine::Table t;
    t.setTableName(path);
    t.open();
    for (int nr = 1; nr <= 3; ++nr) {
        t.append();
        t.fieldByName(QStringLiteral("Medium"))->setAsString(QStringLiteral("VHS-SB"));
        t.fieldByName(QStringLiteral("KassNr"))->setAsInteger(nr);
        t.fieldByName(QStringLiteral("FilmNr"))->setAsInteger(1);
        t.fieldByName(QStringLiteral("Titel"))->setAsString(QStringLiteral("Film %1").arg(nr));
        t.fieldByName(QStringLiteral("Memo"))->setAsString(QString(3000, QLatin1Char('m')));
        t.post();
    }
    t.close();
    return path;
}

// Opens the table anew, so the count reflects what is on disk after a failed write.
int RowsOf(const QString &path)
{
    engine::Table t;
    t.setTableName(path);
    t.open();
    return t.recordCount();
}

} // namespace

// Each test makes its own small disk and skips when none can be mounted. After a failed write,
// Snapshot comparisons prove every file is unchanged and entries() that no extra file is left.
class TstFullDisk : public QObject
{
    Q_OBJECT
private slots:
    // A post that grows the table by a memo or a picture: with no byte free
    // (the journal does not fit) and with a little free (the journal fits,
    // the table's growth not).
    void postOnAFullDisk_data()
    {
        // leave is the number of bytes left free when the disk is filled: 0 or 16384.
        QTest::addColumn<int>("leave");
        QTest::addColumn<QString>("field");
        for (const QString &field : {QStringLiteral("Memo"), QStringLiteral("Grafik")}) {
            QTest::newRow(qPrintable(field + QStringLiteral(", nichts frei"))) << 0 << field;
            QTest::newRow(qPrintable(field + QStringLiteral(", 16 KB frei"))) << 16 * 1024 << field;
        }
    }
    void postOnAFullDisk()
    {
        QFETCH(int, leave);
        QFETCH(QString, field);
        SmallDisk disk(1024);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString path = FilmsOn(disk);
        const auto before = Snapshot(disk.path());
        disk.fill(leave);
        {
            engine::Table t;
            t.setTableName(path);
            t.open();
            t.edit();
            // 400000 bytes is far more than the 16 KB left free, so the post must fail in both
            // rows.
            if (field == QLatin1String("Grafik"))
                t.fieldByName(field)->setAsBytes(QByteArray(400000, '\x5a'));
            else
                t.fieldByName(field)->setAsString(QString(400000, QLatin1Char('n')));
            try {
                // The post must throw; reaching QFAIL means it returned normally.
                t.post();
                QFAIL("posted");
            } catch (const engine::EngineError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("Film.DB")) && e.message().contains(QStringLiteral("Der Datenträger ist voll.")),
                         qPrintable(e.message()));
            }
            // Discards the failed edit before the table is closed.
            t.cancel();
        }
        QCOMPARE(Snapshot(disk.path()), before);
        QCOMPARE(RowsOf(path), 3);
        // Only the table and its lock file remain, so no journal or temporary file is left.
        QCOMPARE(disk.entries(), (QStringList{"Film.DB", "Film.LCK"}));
    }

    // A write-protected medium: the table opens for reading, a change is
    // refused in German naming the table, and the file stays as it was.
    void readOnlyDisk()
    {
        SmallDisk disk(1024);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString path = FilmsOn(disk);
        const auto before = Snapshot(disk.path());
        QVERIFY(disk.makeReadOnly());
        engine::Table t;
        t.setTableName(path);
        t.open();
        QCOMPARE(t.recordCount(), 3);
        try {
            t.edit();
            t.fieldByName(QStringLiteral("Titel"))->setAsString(QStringLiteral("Neu"));
            t.post();
            QFAIL("posted");
        } catch (const engine::EngineError &e) {
            // The message must quote the table's full path and say the medium is write-protected.
            QVERIFY2(e.message().contains(QStringLiteral("\"%1\"").arg(path)) && e.message().contains(QStringLiteral("schreibgeschützt")),
                     qPrintable(e.message()));
        }
        t.close();
        QCOMPARE(Snapshot(disk.path()), before);
    }

    void packOnAFullDisk()
    {
        SmallDisk disk(1024);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString path = FilmsOn(disk);
        const auto before = Snapshot(disk.path());
        disk.fill();
        engine::Table t;
        t.setTableName(path);
        t.open();
        try {
            // The pack must throw on the full disk, and afterwards the table still has its three
            // rows.
            PackTable(t);
            QFAIL("packed");
        } catch (const engine::EngineError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("Film.DB")) && e.message().contains(QStringLiteral("voll")),
                     qPrintable(e.message()));
        }
        t.close();
        QCOMPARE(Snapshot(disk.path()), before);
        QCOMPARE(RowsOf(path), 3);
        QCOMPARE(disk.entries(), (QStringList{"Film.DB", "Film.LCK"}));
    }

    void exportOverAnExistingFileOnAFullDisk()
    {
        // The films table lives in an ordinary temporary folder; only the export target is on the
        // small disk.
        SmallDisk disk(256);
        SKIP_WITHOUT_SMALL_DISK(disk);
        QTemporaryDir dir;
        const QString films = dir.filePath(QStringLiteral("Film.DB"));
        engine::createTableFile(films, FilmTableDef());
        engine::Table t;
        t.setTableName(films);
        t.open();
        for (int nr = 1; nr <= 50; ++nr) {
            t.append();
            t.fieldByName(QStringLiteral("Medium"))->setAsString(QStringLiteral("DVD"));
            t.fieldByName(QStringLiteral("KassNr"))->setAsInteger(nr);
            t.fieldByName(QStringLiteral("FilmNr"))->setAsInteger(1);
            t.fieldByName(QStringLiteral("Titel"))->setAsString(QStringLiteral("Film %1").arg(nr));
            // 50 memos of 8000 characters make the export far larger than the space left.
            t.fieldByName(QStringLiteral("Memo"))->setAsString(QString(8000, QLatin1Char('x')));
            t.post();
        }
        const QString file = disk.filePath(QStringLiteral("Filme.txt"));
        QVERIFY(platform::writeFileBytes(file, "alte Liste\r\n"));
        disk.fill();
        TableExportOptions options;
        options.fileName = file;
        QString error;
        QVERIFY(!ExportTable(t, {{QStringLiteral("Titel"), QStringLiteral("Titel")}, {QStringLiteral("Memo"), QStringLiteral("Memo")}},
                             ExportSource::FilmGrid, options, {}, &error));
        QVERIFY2(error.contains(QStringLiteral("Filme.txt")) && error.contains(QStringLiteral("Der Datenträger ist voll.")),
                 qPrintable(error));
        // The old list is still there byte for byte, and Filme.txt is the only entry on the disk.
        QCOMPARE(*platform::readFileBytes(file), QByteArray("alte Liste\r\n"));
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("Filme.txt")});
    }

    // The category file saved on a full disk: the old file stays, and the
    // message names it and the cause.
    void categoriesOnAFullDisk()
    {
        SmallDisk disk(128);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString kat = disk.filePath(QStringLiteral("KAT"));
        TCategoryTable table;
        table[0].name = QStringLiteral("Krimi");
        // The first save, before the fill, must succeed; its bytes are what must survive.
        QVERIFY(SaveCategories(kat, table));
        const QByteArray before = *platform::readFileBytes(kat);
        disk.fill();
        // Giving every category a long name makes the new file larger than the old, so it cannot
        // fit.
        for (TCategory &c : table)
            c.name = QStringLiteral("Eine recht lange Kategorie, damit die Datei wächst");
        QString error;
        QVERIFY(!SaveCategories(kat, table, &error));
        QVERIFY2(error.contains(QStringLiteral("KAT")) && error.contains(QStringLiteral("Der Datenträger ist voll.")),
                 qPrintable(error));
        QCOMPARE(*platform::readFileBytes(kat), before);
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("KAT")});
    }

    // The category editor's "Fertig" with a recode on a full disk: the films
    // keep their codes, KAT stays as it was and nothing is left beside.
    void categoryEditOnAFullDisk()
    {
        SmallDisk disk(256);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString path = FilmsOn(disk);
        {
            engine::Table t;
            t.setTableName(path);
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                t.edit();
                // The second row gets category code "2", the others "1", so the recode has films
                // to change.
                t.fieldByName(QStringLiteral("Kateg"))->setAsString(t.recNo() == 2 ? QStringLiteral("2")
                                                                                    : QStringLiteral("1"));
                t.post();
            }
        }
        const QString kat = disk.filePath(QStringLiteral("KAT"));
        TCategoryTable table;
        table[0].name = QStringLiteral("Krimi");
        table[1].name = QStringLiteral("Western");
        QVERIFY(SaveCategories(kat, table));
        TCategoryEdit edit;
        QVERIFY(LoadCategories(kat, edit.loaded, &edit.loadedBytes));
        edit.table = edit.loaded;
        // Swapping both the entries and their origins makes the save recode the films' categories
        // 1 and 2.
        std::swap(edit.table[0], edit.table[1]);
        std::swap(edit.origin[0], edit.origin[1]);
        const auto before = Snapshot(disk.path());
        const QStringList entries = disk.entries();
        disk.fill();
        engine::Table films;
        films.setTableName(path);
        films.open();
        TCategoryTable stored;
        QByteArray bytes;
        QString error;
        // The combined save reports Failed. Afterwards every file, the films table included, is
        // byte for byte as before, and the disk holds the same entries.
        QCOMPARE(SaveCategoryEdit(kat, &films, edit, stored, bytes, &error), TCategorySave::Failed);
        QVERIFY2(error.contains(QStringLiteral("voll")), qPrintable(error));
        films.close();
        QCOMPARE(Snapshot(disk.path()), before);
        QCOMPARE(disk.entries(), entries);
    }

    void backupIntoAFullDisk()
    {
        SmallDisk disk(512);
        SKIP_WITHOUT_SMALL_DISK(disk);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("Videos"));
        QVERIFY(platform::writeFileBytes(source + QStringLiteral(".tarvo"), "6.0\r\n"));
        QDir().mkpath(source + QStringLiteral("/DB"));
        engine::createTableFile(source + QStringLiteral("/DB/Med.DB"), MediaTableDef());
        QDir().mkpath(source + QStringLiteral("/LNK"));
        // A 1 << 20 byte (1 MiB) file in LNK, meant to exceed the free space of the small disk.
        QVERIFY(platform::writeFileBytes(source + QStringLiteral("/LNK/film.bin"), QByteArray(1 << 20, 'x')));
        const QString target = disk.filePath(QStringLiteral("Videos"));
        // An existing target marker file that must keep its content "alt" when the copy fails.
        QVERIFY(platform::writeFileBytes(target + QStringLiteral(".tarvo"), "alt\r\n"));
        const auto before = Snapshot(disk.path());
        QString error;
        QVERIFY(!CopyDatabaseFiles(source, target, {}, &error));
        QVERIFY2(error.contains(QStringLiteral("film.bin")) && error.contains(QStringLiteral("Der Datenträger ist voll.")),
                 qPrintable(error));
        QCOMPARE(Snapshot(disk.path()), before);
        // Nothing of the copy remains beside the old marker, not even a partial Videos folder.
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("Videos.tarvo")});
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstFullDisk)
#include "tst_fulldisk.moc"
