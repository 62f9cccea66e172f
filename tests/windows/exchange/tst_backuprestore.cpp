// "Datensicherung / Rücksicherung" over a real database: the dialog's
// buttons, the questions in their order, the copy, and the tables (the
// caption table too) open again afterwards.
#include "windows/cardfixture.h"

#include "app/settings.h"
#include "data/backup.h"
#include "kit/enterexitbutton.h"
#include "windows/exchange/backuprestore.h"
#include "windows/cards/personcardhooks.h"
#include "windows/cards/wpers.h"
#include "windows/main/mainquicksearch.h"
#include "engine/query.h"
#include "kit/pzspeedbutton.h"

#include <QLineEdit>
#include <QTest>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>

// Each slot runs ExecBackupRestore with answers queued in the order the boxes appear, then
// compares the captions shown and the files on disk.
class TestBackupRestore : public QObject
{
    Q_OBJECT
    card::Fixture fx;

    kit::ScriptedPresenter &p() { return *fx.settings.presenter; }
    // fx.base ends with a separator, so e.g. ".../db/" gives ".../db"; backups of it appear as
    // "db.tarvo" beside a "db" folder.
    QString source() const { return fx.base.left(fx.base.size() - 1); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // Parent folders are made first, so nested paths like "usb/db/DB/Film.DB" can be written
        // in one call.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The newer/older warnings compare these modification times, so tests age files to choose
    // which side counts as newer.
    static void setAge(const QString &path, const QDateTime &when)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // The dialog's answer: the folder chosen, the file selected, the button.
    static kit::ScriptedPresenter::Fill choose(const QString &folder, const QString &file = {})
    {
        // Sets the folder and, for a restore, selects exactly one matching file and checks that
        // Restore became enabled; the button passed next to it picks the action, mrYes the backup
        // and mrNo the restore in these slots.
        return [folder, file](QDialog &d) {
            auto &dlg = static_cast<TDBackupRestore &>(d);
            dlg.SetCurrentFolder(folder);
            if (!file.isEmpty()) {
                const auto items = dlg.FileListBox1->findItems(file, Qt::MatchExactly);
                QCOMPARE(items.size(), 1);
                dlg.FileListBox1->setCurrentItem(items.first());
                QVERIFY(dlg.ButtRestore->isEnabled());
            }
        };
    }
    // Every file below folder with its bytes, by name.
    static QMap<QString, QByteArray> snapshot(const QString &folder)
    {
        // Maps each file, hidden ones and subfolders included, to a SHA-1 of its bytes, so
        // comparing two snapshots shows any file added, removed or changed.
        QMap<QString, QByteArray> out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            out.insert(f.fileName(), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
        }
        return out;
    }
    bool tablesOpen() const
    {
        // TableLAB is tested for null before active(), as a closed database may leave it unset.
        return fx.form->Table1->active() && fx.form->Table2->active() && DBTables.TableLAB
            && DBTables.TableLAB->active();
    }
    QStringList captions() const
    {
        // Captions in the order the boxes were shown, which is the order the tests assert.
        QStringList c;
        for (const auto &b : fx.settings.presenter->shown())
            c << b.caption;
        return c;
    }

private slots:
    void init()
    {
        fx.setUp();
        // One DVD with two films gives the tables real data to copy and to find again afterwards.
        fx.addMedium(QStringLiteral("DVD"), 1, 120, card::numberedFilms(2, 50));
        // The marker file beside the database folder, copied as "db.tarvo" by a backup.
        writeFile(source() + QStringLiteral(".tarvo"), "Tarvo-Datenbank");
        DBsDir = fx.settings.path(QStringLiteral("DBs")) + QLatin1Char('/');
        // Cleared here and in cleanup so a free-space probe set by one slot does not reach
        // another.
        SetBackupFreeProbe({});
    }
    void cleanup()
    {
        SetBackupFreeProbe({});
        fx.tearDown();
    }

    void dialogButtons()
    {
        QDir().mkpath(fx.settings.path("sich"));
        writeFile(fx.settings.path("sich/Alt.tarvo"), "x");
        // Built for a closed database: Backup stays off, and Restore follows the file selection
        // only.
        TDBackupRestore closed(false, fx.settings.path("sich"));
        QVERIFY(!closed.ButtBackup->isEnabled());
        QVERIFY(!closed.ButtRestore->isEnabled());
        QCOMPARE(closed.FileListBox1->count(), 1);
        closed.FileListBox1->setCurrentRow(0);
        QVERIFY(closed.ButtRestore->isEnabled());
        QCOMPARE(closed.SelectedFile(), fx.settings.path("sich/Alt.tarvo"));
        closed.FileListBox1->clearSelection();
        QVERIFY(!closed.ButtRestore->isEnabled());
        TDBackupRestore open(true, fx.settings.path("sich"));
        QVERIFY(open.ButtBackup->isEnabled());
        // "Neuer Ordner..." makes the folder and goes into it.
        p().answerInput(QStringLiteral("Sicherung 2026"));
        open.NewFolderClick();
        QVERIFY(QFileInfo(fx.settings.path("sich/Sicherung 2026")).isDir());
        QCOMPARE(open.CurrentFolder(), fx.settings.path("sich/Sicherung 2026"));
        QCOMPARE(open.FileListBox1->count(), 0);
    }

    void backupCopiesAndReopensEveryTable()
    {
        fx.open();
        QVERIFY(tablesOpen());
        QDir().mkpath(fx.settings.path("usb"));
        p().answerDialog(choose(fx.settings.path("usb")), mrYes).answer(mrOk);
        ExecBackupRestore();
        QCOMPARE(captions(), QStringList({"Datensicherung / Rücksicherung", "Kopiervorgang bestätigen",
                                          "Backup abgeschlossen"}));
        // The copy confirmation names the source folder, so the user sees what is copied.
        QVERIFY(p().shown().at(1).text.contains(source()));
        QVERIFY(QFileInfo::exists(fx.settings.path("usb/db.tarvo")));
        QVERIFY(QFileInfo::exists(fx.settings.path("usb/db/DB/Film.DB")));
        QVERIFY(QFileInfo::exists(fx.settings.path("usb/db/DB/LAB.DB")));
        // The tables are open again after the copy and still stand on the DVD record.
        QVERIFY(tablesOpen());
        QCOMPARE(fx.form->Table1->fieldByName("Medium")->asString(), QStringLiteral("DVD"));
    }

    void tooLittleSpaceAsksAndNoLeavesTheTargetAlone()
    {
        fx.open();
        QDir().mkpath(fx.settings.path("voll"));
        // Every target reports 10 free bytes, far below what BackupNeed gives for the database.
        SetBackupFreeProbe([](const QString &) { return qint64(10); });
        // mrOk confirms the copy, and mrNo declines to go on after the too-small warning.
        p().answerDialog(choose(fx.settings.path("voll")), mrYes).answer(mrOk).answer(mrNo);
        ExecBackupRestore();
        QCOMPARE(captions(), QStringList({"Datensicherung / Rücksicherung", "Kopiervorgang bestätigen",
                                          "Zieldatenträger zu klein!"}));
        const auto &box = p().shown().at(2);
        QVERIFY(box.text.contains(QStringLiteral("Es sind 10 Bytes frei, benötigt werden aber %1 Bytes.")
                                      .arg(BackupNeed(source()))));
        QCOMPARE(box.icon, kit::BoxIcon::Warning);
        // Declining leaves the target without the db folder and without the marker file.
        QVERIFY(!QFileInfo::exists(fx.settings.path("voll/db")));
        QVERIFY(!QFileInfo::exists(fx.settings.path("voll/db.tarvo")));
        QVERIFY(tablesOpen());
    }

    void newerTargetWarnsForBackupAndRestore()
    {
        fx.open();
        // An earlier backup whose film table is newer than the open one.
        const QString usb = fx.settings.path("usb");
        writeFile(usb + "/db.tarvo", "alt");
        writeFile(usb + "/db/DB/Film.DB", "neuer");
        // The open Film.DB is made two days old, so the one just written into the backup counts as
        // newer.
        setAge(fx.base + "DB/Film.DB", QDateTime::currentDateTime().addDays(-2));
        p().answerDialog(choose(usb), mrYes).answer(mrNo);
        ExecBackupRestore();
        QCOMPARE(captions(), QStringList({"Datensicherung / Rücksicherung", "WARNUNG!"}));
        // The warning offers two buttons; mrNo declines it, so the backup's file keeps its
        // content.
        QCOMPARE(p().shown().at(1).buttons.size(), 2);
        QVERIFY(p().shown().at(1).text.contains(QStringLiteral("Zurückspielen der Sicherung würden")));
        QFile film(usb + "/db/DB/Film.DB");
        QVERIFY(film.open(QIODevice::ReadOnly));
        QCOMPARE(film.readAll(), QByteArray("neuer"));

        // Restoring an older backup over a newer database in the default folder.
        p().clear();
        writeFile(fx.settings.path("alt/Videos.tarvo"), "x");
        writeFile(fx.settings.path("alt/Videos/DB/Film.DB"), "alt");
        // The set is five days old and the default folder's Film.DB is fresh, so the restore is
        // the side that warns.
        setAge(fx.settings.path("alt/Videos/DB/Film.DB"), QDateTime::currentDateTime().addDays(-5));
        writeFile(DBsDir + "Videos/DB/Film.DB", "jetzt");
        p().answerDialog(choose(fx.settings.path("alt"), "Videos.tarvo"), mrNo).answer(mrOk).answer(mrNo);
        ExecBackupRestore();
        QCOMPARE(captions(), QStringList({"Datensicherung / Rücksicherung", "Bestätigen!", "WARNUNG!"}));
        QFile kept(DBsDir + "Videos/DB/Film.DB");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("jetzt"));
    }

    void restoreGoesToTheDefaultFolderWithoutDatabaseOpen()
    {
        fx.open();
        // With the tables closed and DBBase empty no database is open, so the restore goes into
        // DBsDir under the set's name.
        CloseDatabaseTables();
        DBBase.clear();
        QString error;
        QVERIFY2(CopyDatabaseFiles(source(), fx.settings.path("irgendwo/Videos"), {}, &error), qPrintable(error));
        // A file the set lacks; it must be gone afterwards, proving the whole folder was replaced.
        writeFile(DBsDir + "Videos/DB/Veraltet.DB", "weg damit");
        p().answerDialog(choose(fx.settings.path("irgendwo"), "Videos.tarvo"), mrNo).answer(mrOk).answer(mrOk);
        ExecBackupRestore();
        QCOMPARE(captions(), QStringList({"Datensicherung / Rücksicherung", "Bestätigen!", "Kopiervorgang bestätigen",
                                          "Backup abgeschlossen"}));
        // The target is DBsDir plus the set's name, not the folder the set was picked from.
        QVERIFY(p().shown().at(1).text.endsWith(QStringLiteral("Exakter Zielpfad ist: ") + DBsDir + "Videos"));
        QVERIFY(QFileInfo::exists(DBsDir + "Videos.tarvo"));
        QVERIFY(QFileInfo::exists(DBsDir + "Videos/DB/Med.DB"));
        // The folder was replaced as a whole.
        QVERIFY(!QFileInfo::exists(DBsDir + "Videos/DB/Veraltet.DB"));
        // A restore never switches to another database.
        QVERIFY(DBBase.isEmpty());
    }

    // A set without its table folder, or with a table missing, foreign or
    // cut short, is refused with its reason before the database in the
    // default folder is touched.
    void damagedSetsAreRefused()
    {
        fx.open();
        CloseDatabaseTables();
        DBBase.clear();
        const QString set = fx.settings.path("sich/Videos"), live = DBsDir + "Videos";
        QString error;
        QVERIFY2(CopyDatabaseFiles(source(), live, {}, &error), qPrintable(error));
        writeFile(live + ".tarvo", "die laufende");
        // An older database, so that no warning about newer data comes first.
        for (const char *n : {"Med.DB", "Film.DB", "Pers.DB"})
            setAge(live + "/DB/" + n, QDateTime::currentDateTime().addDays(-30));
        // Taken before any damage, so each round can prove that no byte in the default folder
        // changed.
        const auto liveBefore = snapshot(DBsDir);
        // A table missing from the set makes the database there count as
        // newer: the warning comes, and the user goes on.
        const QList<std::pair<std::function<void()>, QString>> damages = {
            {[&] { QDir(set + "/DB").removeRecursively(); }, QStringLiteral("mit den Tabellen fehlt")},
            {[&] { QFile::remove(set + "/DB/Med.DB"); }, QStringLiteral("Med.DB\" fehlt")},
            {[&] { writeFile(set + "/DB/Film.DB", QByteArray("kein Tisch ").repeated(300)); },
             QStringLiteral("keine Tarvo-Tabelle")},
            {[&] {
                 QFile f(set + "/DB/Pers.DB");
                 // Cutting 100 bytes off the end leaves a table that is too short.
                 QVERIFY(f.resize(f.size() - 100));
             },
             QStringLiteral("unvollständig")},
        };
        for (const auto &[damage, reason] : damages) {
            // A fresh copy in every round, so the damages do not pile up.
            QVERIFY2(CopyDatabaseFiles(source(), set, {}, &error), qPrintable(error));
            damage();
            // Only the first two damages remove Med.DB, and only then is an extra mrYes queued for
            // the warning.
            const bool missing = !QFileInfo::exists(set + "/DB/Med.DB");
            p().clear();
            p().answerDialog(choose(fx.settings.path("sich"), "Videos.tarvo"), mrNo).answer(mrOk);
            if (missing)
                p().answer(mrYes);
            p().answer(mrOk);
            ExecBackupRestore();
            // The reason, then the copy's failure.
            QStringList expected = {"Datensicherung / Rücksicherung", "Bestätigen!", "Kopiervorgang bestätigen", "Fehler"};
            if (missing)
                expected.insert(2, "WARNUNG!");
            // The << also appends to expected, so size − 2 points at the first "Fehler": index 3
            // without the warning, 4 with it.
            QCOMPARE(captions(), expected << "Fehler");
            QVERIFY2(p().shown().at(expected.size() - 2).text.contains(reason), qPrintable(reason));
            QCOMPARE(snapshot(DBsDir), liveBefore);
        }
    }

    // A backup played back over the database that is open: the windows let
    // go of its tables (the quick search's lists too), the copy replaces
    // it, and the card shows the restored data.
    void restoreOverTheOpenDatabase()
    {
        fx.open();
        // The default folder becomes the open database's parent, so restoring "db.tarvo" targets
        // the open database itself.
        DBsDir = QFileInfo(source()).absolutePath() + QLatin1Char('/');
        const QString sich = fx.settings.path("sich");
        QString error;
        QVERIFY2(CopyDatabaseFiles(source(), sich + "/db", {}, &error), qPrintable(error));
        writeFile(sich + "/db.tarvo", "Tarvo-Datenbank");
        // Entered after the backup: the restore takes it away again.
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240);
        // Dated 60 seconds ahead, the open Med.DB counts as newer, so the warning comes and is
        // answered mrYes.
        setAge(fx.base + "DB/Med.DB", QDateTime::currentDateTime().addSecs(60));
        auto *search = fx.form->QuickSearchPart->EditSchnellsuche;
        QTest::keyClick(search, Qt::Key_Return);
        // The quick search's query now holds the tables open, which the restore must release.
        QVERIFY(fx.form->QuickSearchPart->QuerySSFilm->active());
        QTest::mouseClick(fx.form->QuickSearchPart->SpBShrink, Qt::LeftButton);
        // The person card's list of films, left open when the card closed.
        TWPers *persons = BoundPersonCard(*fx.form);
        persons->show();
        QTest::mouseClick(persons->ButtExpand, Qt::LeftButton);
        QVERIFY(persons->QueryFilms->active());
        persons->close();
        // mrNo for restore, mrOk for "Bestätigen!", mrYes for the warning, mrOk for the copy
        // confirmation.
        p().answerDialog(choose(sich, "db.tarvo"), mrNo).answer(mrOk).answer(mrYes).answer(mrOk);
        ExecBackupRestore();
        QCOMPARE(captions(), QStringList({"Datensicherung / Rücksicherung", "Bestätigen!", "WARNUNG!",
                                          "Kopiervorgang bestätigen", "Backup abgeschlossen"}));
        QVERIFY(tablesOpen());
        QCOMPARE(fx.form->Table1->recordCount(), 1);
        QCOMPARE(fx.form->Table1->fieldByName("Medium")->asString(), QStringLiteral("DVD"));
    }

    void backupIntoItselfIsRefused()
    {
        fx.open();
        // The backup target is the database folder itself; the refusal comes before any db folder
        // is made inside it.
        p().answerDialog(choose(source()), mrYes);
        ExecBackupRestore();
        QCOMPARE(captions(), QStringList({"Datensicherung / Rücksicherung", "Fehler"}));
        QVERIFY(!QFileInfo::exists(fx.base + "db"));
        QVERIFY(tablesOpen());
    }
};

QTEST_MAIN(TestBackupRestore)
#include "tst_backuprestore.moc"
