/*
 * Tests the database layer's create, open, start-up, repair, password and pack functions, which
 * work on the global cursors in DBTables and the global paths DBBase, DBFile, DBsDir, PersBase and
 * PersDBFile. For each test, init sets up the settings fixture, writes the table templates, makes
 * five fresh engine::Table objects and points DBTables at them; cleanup closes them through
 * CloseDatabaseTables before they are freed. Message boxes and dialogs go through fx.presenter: a
 * test queues its answers before the call and checks the recorded boxes afterwards. The callbacks
 * in UpwardDoors.Database are replaced so the tests can count editing, category-dialog and import
 * calls. Most tests open a second database and check that a failed open leaves the earlier one
 * active.
 */
#include "data/upwarddoors.h"
#include "data/tampertable.h"
#include "app/settingsfixture.h"
#include "data/backup.h"
#include "data/database.h"
#include "data/databasefiles.h"
#include "data/templatefixture.h"
#include "data/longpath.h"
#include "platform/textfile.h"
#include "windows/tables/tablemaintenancedialogs.h"
#include "kit/help.h"
#include "kit/waitbox.h"
#include "platform/registry.h"
#include "data/tabletools.h"
#include "engine/engineerror.h"
#include "engine/field.h"
#include "engine/session.h"
#include "engine/table.h"

#include <QFile>
#include <QDialog>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <sqlite3.h>

class TstDatabase : public QObject
{
    Q_OBJECT
    SettingsFixture fx;
    // DBTables holds raw pointers to these five cursors, so they must stay alive until
    // CloseDatabaseTables and the DBTables reset in cleanup have run.
    std::unique_ptr<engine::Table> t1, t11, t2, film, pers;
    // Handlers that capture this; they are cleared in init and cleanup so that none of them
    // outlives the table it is subscribed to.
    engine::Subscriptions subs;
    // Kept apart from subs because packing assigns its own afterOpen handler to it.
    engine::Subscription repairOnOpen;
    // Counts afterOpen on the film cursor, so a test can show that reopening the same database
    // leaves the film table alone.
    int filmOpens = 0;
    // -1 while SetEditing has not been called; otherwise 0 or 1 from its bool.
    int editing = -1;

    // Ends with a slash, so paths such as dbs() + "A/" and dbs() + "A.tarvo" can be built by plain
    // concatenation.
    QString dbs() const { return fx.path(QStringLiteral("dbs/")); }
    QStringList captions() const { return fx.captions(); }

private slots:
    void init()
    {
        // The fixture comes first: the templates, the dbs folder and DBsDir all sit below its
        // paths.
        fx.setUp();
        WriteTestTemplates();
        QDir().mkpath(dbs());
        // Relative main-file names given to OpenDatabaseFile are resolved against this folder.
        DBsDir = dbs();
        // A fresh TDatabaseTables drops every cursor pointer left by the last test, including
        // TableLAB, before the new tables are wired in.
        DBTables = TDatabaseTables();
        subs.clear();
        repairOnOpen.reset();
        t1 = std::make_unique<engine::Table>();
        t11 = std::make_unique<engine::Table>();
        t2 = std::make_unique<engine::Table>();
        film = std::make_unique<engine::Table>();
        pers = std::make_unique<engine::Table>();
        DBTables.Table1 = t1.get();
        DBTables.Table11 = t11.get();
        DBTables.Table2 = t2.get();
        DBTables.FilmTable = film.get();
        DBTables.PersTable = pers.get();
        filmOpens = 0;
        // Runs on every open of the film cursor; filmOpens is reset just above so the count starts
        // at zero in each test.
        subs.push_back(film->afterOpen.subscribe([this](engine::DataSet &) { ++filmOpens; }));
        // Runs the media primary index repair on each open of the media cursor; primaryIndexRepair
        // depends on this.
        repairOnOpen = t1->afterOpen.subscribe([](engine::DataSet &) { RepairMediaPrimaryIndex(); });
        editing = -1;
        // Fresh doors, so no callback from an earlier test, with captured locals that are gone,
        // can still be called.
        UpwardDoors.Database = TDatabaseDoors();
        UpwardDoors.Database.SetEditing = [this](bool on) { editing = on; };
        // Password prompts go to AskEnginePassword, and passwords kept from an earlier test are
        // removed, so a protected table asks again.
        engine::Session::instance().onPassword = AskEnginePassword;
        engine::Session::instance().removeAllPasswords();
    }

    void cleanup()
    {
        // Order matters: handlers go first, then the tables are closed, then DBTables is cleared,
        // and only then are the cursors freed, so no global points at a freed table.
        subs.clear();
        repairOnOpen.reset();
        CloseDatabaseTables();
        DBTables = TDatabaseTables();
        t1.reset();
        t11.reset();
        t2.reset();
        film.reset();
        pers.reset();
    }

    void createAndOpen()
    {
        // The doubled extension is collapsed: the main file is Neu.tarvo and the data folder is
        // Neu/, as the next checks show.
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("Neu.tarvo.tarvo"), true, true));
        QCOMPARE(DBBase, dbs() + QStringLiteral("Neu/"));
        QVERIFY(QFile::exists(dbs() + QStringLiteral("Neu.tarvo")));
        QVERIFY(!QFile::exists(dbs() + QStringLiteral("Neu.tarvo.tarvo")));
        QVERIFY(QFileInfo(dbs() + QStringLiteral("Neu/LNK")).isDir());
        for (engine::Table *t : {t1.get(), t11.get(), t2.get(), film.get(), pers.get()})
            QVERIFY(t->active());
        QCOMPARE(t1->tableName(), dbs() + QStringLiteral("Neu/DB/Med.DB"));
        QCOMPARE(pers->tableName(), dbs() + QStringLiteral("Neu/DB/Pers.DB"));
        QCOMPARE(PersBase, dbs() + QStringLiteral("Neu/DB/Pers"));
        // Editing is unlocked; the main window's film cursor stays read-only.
        QVERIFY(!t1->readOnly() && !film->readOnly() && !pers->readOnly());
        QVERIFY(t2->readOnly());
        QCOMPARE(editing, 1);
        // The new media table holds exactly one record.
        QCOMPARE(t1->recordCount(), 1);
        QCOMPARE(fx.presenter->shown().size(), 0);
    }

    void createFailuresLeaveTheOpenDatabase()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        // A template missing: its message, the open database stays.
        QFile::rename(ProgDir + QStringLiteral("Def60.Film.DB"), ProgDir + QStringLiteral("weg"));
        QVERIFY(!CreateAndOpenDatabase(QStringLiteral("B"), true, true));
        QCOMPARE(fx.presenter->last().text, QStringLiteral("Fehler beim Schreiben der Dateien!"));
        QCOMPARE(DBBase, dbs() + QStringLiteral("A/"));
        QVERIFY(t1->active() && film->active());
        QCOMPARE(t1->tableName(), dbs() + QStringLiteral("A/DB/Med.DB"));
        // A template that is no table: made, but its tables do not open — reported,
        // and the previous database is back.
        QFile bad(ProgDir + QStringLiteral("Def60.Film.DB"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("kein Tabellenformat");
        bad.close();
        fx.presenter->clear();
        QVERIFY(!CreateAndOpenDatabase(QStringLiteral("C"), true, true));
        QCOMPARE(captions(), QStringList{QStringLiteral("Datenbank-Fehler")});
        QCOMPARE(DBBase, dbs() + QStringLiteral("A/"));
        QCOMPARE(film->tableName(), dbs() + QStringLiteral("A/DB/Film.DB"));
        QVERIFY(t1->active() && film->active() && t2->active() && pers->active());
        // The same name again: an existing database is not overwritten.
        fx.presenter->clear();
        // A is already there, so creating it again fails with a plain "Fehler" box.
        QVERIFY(!CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        QCOMPARE(captions(), QStringList{QStringLiteral("Fehler")});
    }

    void openAnotherAndTheSameAgain()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("B"), true, true));
        // A relative main-file name resolves against DBsDir; "Yes" to auto-open.
        fx.presenter->answer(mrYes);
        QCOMPARE(OpenDatabaseFile(QStringLiteral("A.tarvo")), TOpenResult::Opened);
        QCOMPARE(DBBase, dbs() + QStringLiteral("A/"));
        QCOMPARE(DBFile, DBBase);
        QCOMPARE(DBsDir, dbs());
        QCOMPARE(film->tableName(), dbs() + QStringLiteral("A/DB/Film.DB"));
        // t2 and t11 are second cursors on the film and media files of the opened database.
        QCOMPARE(t2->tableName(), film->tableName());
        QCOMPARE(t11->tableName(), t1->tableName());
        QCOMPARE(pers->tableName(), dbs() + QStringLiteral("A/DB/Pers.DB"));
        QCOMPARE(fx.presenter->last().text,
                 QStringLiteral("Wollen Sie diese Datei beim Programmstart automatisch öffnen lassen?"));
        // The same database again: only the media table is reopened; the
        // question is still asked.
        const int opens = filmOpens;
        fx.presenter->clear();
        fx.presenter->answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("A.tarvo")), TOpenResult::SameAgain);
        QCOMPARE(filmOpens, opens);
        QVERIFY(t1->active() && film->active());
        QCOMPARE(fx.presenter->shown().size(), 1);
        // An unknown ending: nothing happens.
        fx.presenter->clear();
        // An extension OpenDatabaseFile does not know: it is cancelled without a box and without
        // closing anything.
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("A.txt")), TOpenResult::Cancelled);
        QVERIFY(t1->active());
        QCOMPARE(fx.presenter->shown().size(), 0);
        // No import in this build: an older database fails and the open one stays.
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("Alt.Kass.DB")), TOpenResult::Failed);
        QCOMPARE(DBBase, dbs() + QStringLiteral("A/"));
        QVERIFY(t1->active());
    }

    void failedImportKeepsCategoriesAndCaptions()
    {
        // A local cursor wired into DBTables; it is closed and its pointer cleared at the end,
        // before it goes out of scope.
        engine::Table lab;
        DBTables.TableLAB = &lab;
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        lab.setTableName(DBBase + QStringLiteral("DB/LAB.DB"));
        lab.open();
        int created = 0, freed = 0;
        UpwardDoors.Database.CreateCategoryDialog = [&] { ++created; };
        UpwardDoors.Database.FreeCategoryDialog = [&] { ++freed; };
        // An unknown ending: nothing is touched.
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("A.mdb")), TOpenResult::Cancelled);
        QCOMPARE(created + freed, 0);
        QVERIFY(lab.active());
        // An import that fails: the category dialog and the caption table come back.
        UpwardDoors.Database.ImportOldDatabase = [](const QString &, bool) { return QString(); };
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("Uralt.DB")), TOpenResult::Failed);
        // Before the import the category dialog is freed once; after the failure it is created
        // once again.
        QCOMPARE(freed, 1);
        QCOMPARE(created, 1);
        QVERIFY(lab.active());
        QVERIFY(t1->active());
        CloseDatabaseTables();
        DBTables.TableLAB = nullptr;
    }

    void sharedPersonTableIsKept()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("B"), true, true));
        // PersDBFile names B's person table as the shared one; A then opens with it instead of its
        // own.
        PersDBFile = dbs() + QStringLiteral("B/DB/Pers");
        fx.presenter->answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("A.tarvo")), TOpenResult::Opened);
        QCOMPARE(pers->tableName(), dbs() + QStringLiteral("B/DB/Pers.DB"));
    }

    // A shared person table named by the setting that no longer exists:
    // every database uses its own. One that exists is opened with the first
    // database, also when none was open before.
    void personTableInUseFollowsTheSharedOneOnlyWhileItExists()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("Gemeinsam"), true, true));
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        // Weg does not exist, so B, and A below, each fall back to their own person table.
        PersDBFile = dbs() + QStringLiteral("Weg/DB/Pers");
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("B"), true, true));
        QCOMPARE(pers->tableName(), dbs() + QStringLiteral("B/DB/Pers.DB"));
        fx.presenter->answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("A.tarvo")), TOpenResult::Opened);
        QCOMPARE(pers->tableName(), dbs() + QStringLiteral("A/DB/Pers.DB"));
        QCOMPARE(PersBase, dbs() + QStringLiteral("A/DB/Pers"));
        QVERIFY(pers->active());

        // Closing the tables and clearing their names and DBBase brings back the state in which no
        // database is open.
        CloseDatabaseTables();
        for (engine::Table *t : {t1.get(), t11.get(), t2.get(), film.get(), pers.get()})
            t->setTableName(QString());
        DBBase.clear();
        PersDBFile = dbs() + QStringLiteral("Gemeinsam/DB/Pers");
        fx.presenter->answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("B.tarvo")), TOpenResult::Opened);
        QVERIFY(pers->active());
        QCOMPARE(pers->tableName(), dbs() + QStringLiteral("Gemeinsam/DB/Pers.DB"));
        // init does not assign PersDBFile, so it is cleared here to keep the shared table out of
        // later tests.
        PersDBFile.clear();
    }

    // What was typed into a card and not yet posted goes into the database
    // that is left; a refused post keeps that database open with the input.
    void pendingEditsArePostedBeforeAnotherOpens()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("B"), true, true));
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        // An unposted edit on the film cursor; opening B must post it into A's film table first.
        film->edit();
        film->fieldByName(QStringLiteral("Titel"))->setAsString(QStringLiteral("Getippt"));
        fx.presenter->answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("B.tarvo")), TOpenResult::Opened);
        {
            engine::Table a;
            a.setTableName(dbs() + QStringLiteral("A/DB/Film.DB"));
            a.open();
            QCOMPARE(a.fieldByName(QStringLiteral("Titel"))->asString(), QStringLiteral("Getippt"));
        }
        t1->edit();
        t1->fieldByName(QStringLiteral("Len"))->setAsInteger(33);
        // Throwing engine::Abort in beforePost makes every post of t1 fail; both opens after it
        // then fail without a box and keep B with the edit in progress.
        engine::Subscription refuse = t1->beforePost.subscribe([](engine::DataSet &) { throw engine::Abort(); });
        fx.presenter->clear();
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("B.tarvo")), TOpenResult::Failed);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("A.tarvo")), TOpenResult::Failed);
        QVERIFY(fx.presenter->shown().isEmpty());
        QCOMPARE(DBBase, dbs() + QStringLiteral("B/"));
        QCOMPARE(t1->state(), engine::DataSetState::Edit);
        QCOMPARE(t1->fieldByName(QStringLiteral("Len"))->asInteger(), 33);
        // The refusing handler is dropped and the edit cancelled, so cleanup can close t1 without
        // meeting a pending post.
        refuse.reset();
        t1->cancel();
    }

    // The media cursor's filter reads the films: it runs only while the film
    // cursor is the database's own, for a new database as for an opened one.
    void filterRunsOnceAllTablesAreTheNewDatabases()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        int mixed = 0;
        // Counts each filter call that comes while t2 is closed or still on another database's
        // file.
        t1->onFilterRecord = [&](engine::DataSet &) {
            if (!t2->active() || !t2->tableName().startsWith(DBBase))
                ++mixed;
            return true;
        };
        t1->setFiltered(true);
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("B"), true, true));
        fx.presenter->answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("A.tarvo")), TOpenResult::Opened);
        QCOMPARE(mixed, 0);
        QVERIFY(t1->filtered());
        QCOMPARE(t1->recordCount(), 1);
        // The filter captures the local mixed by reference, so it is removed before the test
        // returns.
        t1->setFiltered(false);
        t1->onFilterRecord = nullptr;
    }

    void missingPersonTableIsOffered()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("B"), true, true));
        fx.presenter->answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("A.tarvo")), TOpenResult::Opened);
        // Cancel: the previous database comes back.
        QFile::remove(dbs() + QStringLiteral("B/DB/Pers.DB"));
        fx.presenter->clear();
        fx.presenter->answer(mrCancel);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("B.tarvo")), TOpenResult::Failed);
        QCOMPARE(fx.presenter->shown().first().caption, QStringLiteral("WICHTIG!!!"));
        QCOMPARE(fx.presenter->shown().first().buttons.size(), 2);
        QCOMPARE(DBBase, dbs() + QStringLiteral("A/"));
        QCOMPARE(t1->tableName(), dbs() + QStringLiteral("A/DB/Med.DB"));
        QVERIFY(t1->active() && pers->active() && film->active());
        // OK: a new, empty person table from the template.
        fx.presenter->clear();
        // mrOk creates an empty person table from the template; mrNo then answers the question
        // about opening the file at start.
        fx.presenter->answer(mrOk).answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("B.tarvo")), TOpenResult::Opened);
        QVERIFY(QFile::exists(dbs() + QStringLiteral("B/DB/Pers.DB")));
        QVERIFY(pers->active());
        QCOMPARE(pers->tableName(), dbs() + QStringLiteral("B/DB/Pers.DB"));
    }

    void missingFilmTableGoesBack()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("B"), true, true));
        fx.presenter->answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("A.tarvo")), TOpenResult::Opened);
        QFile::remove(dbs() + QStringLiteral("B/DB/Film.DB"));
        fx.presenter->clear();
        int categoryDialogs = 0;
        // Counts calls to the category dialog: one for B, and one more when A is reopened after
        // the failure.
        UpwardDoors.Database.CreateCategoryDialog = [&] { ++categoryDialogs; };
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("B.tarvo")), TOpenResult::Failed);
        QCOMPARE(captions(), QStringList{QStringLiteral("Fehler")});
        QCOMPARE(fx.presenter->last().text,
                 QStringLiteral("Zu der Medien-Datenbankdatei %1B/DB/Med.DB existiert keine Film-Datenbankdatei!!")
                     .arg(dbs()));
        QCOMPARE(DBBase, dbs() + QStringLiteral("A/"));
        QCOMPARE(t1->tableName(), dbs() + QStringLiteral("A/DB/Med.DB"));
        QCOMPARE(film->tableName(), dbs() + QStringLiteral("A/DB/Film.DB"));
        QVERIFY(t1->active() && film->active() && t2->active() && t11->active() && pers->active());
        QCOMPARE(categoryDialogs, 2); // for B, then back for A
    }

    void failedOpenWithoutPreviousDatabase()
    {
        // A media table file holding text that is not a table, with no database open before.
        QDir().mkpath(dbs() + QStringLiteral("Kaputt/DB"));
        QFile bad(dbs() + QStringLiteral("Kaputt/DB/Med.DB"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("Müll");
        bad.close();
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("Kaputt.tarvo")), TOpenResult::Failed);
        // Without an earlier database, the failure leaves every cursor closed and both paths
        // empty.
        QCOMPARE(captions(), QStringList{QStringLiteral("Fehler!")}); // no auto-open question
        QVERIFY(fx.presenter->last().text.startsWith(QStringLiteral("Die Datei lässt sich nicht öffnen.")));
        QVERIFY(!t1->active());
        QVERIFY(DBBase.isEmpty());
        QVERIFY(DBFile.isEmpty());
    }

    void mainFileWithoutItsFolderKeepsTheOpenDatabase()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        // A main file whose folder Waise/ is missing.
        QFile orphan(dbs() + QStringLiteral("Waise.tarvo"));
        QVERIFY(orphan.open(QIODevice::WriteOnly));
        orphan.close();
        // mrOk closes the error box, mrNo answers the confirmation after it; the result is
        // SameAgain and A stays open.
        fx.presenter->answer(mrOk).answer(mrNo);
        QCOMPARE(OpenDatabaseFile(dbs() + QStringLiteral("Waise.tarvo")), TOpenResult::SameAgain);
        QCOMPARE(captions(), (QStringList{QStringLiteral("Fehler!"), QStringLiteral("Bestätigen")}));
        // The box names the folder that is missing, not a table.
        QVERIFY(fx.presenter->shown().at(0).text.contains(
            QStringLiteral("fehlt ihr Ordner \"%1Waise/\"").arg(dbs())));
        QCOMPARE(DBBase, dbs() + QStringLiteral("A/"));
        QVERIFY(t1->active() && film->active() && pers->active());
        QCOMPARE(t1->tableName(), dbs() + QStringLiteral("A/DB/Med.DB"));
    }

    void startOpensOrStaysWithoutDatabase()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        CloseDatabaseTables();
        // At start the tables open read-only, unlike after a create, which unlocks editing.
        QVERIFY(OpenDatabaseTablesAtStart(dbs() + QStringLiteral("A/"), dbs() + QStringLiteral("A/DB/Pers")));
        QVERIFY(t1->active() && t1->readOnly() && film->readOnly() && pers->readOnly());
        CloseDatabaseTables();
        QFile::remove(dbs() + QStringLiteral("A/DB/Film.DB"));
        // Without the film file the start fails without a box and leaves the table names empty.
        QVERIFY(!OpenDatabaseTablesAtStart(dbs() + QStringLiteral("A/"), dbs() + QStringLiteral("A/DB/Pers")));
        QVERIFY(t1->tableName().isEmpty() && film->tableName().isEmpty() && !t1->active());
        QCOMPARE(fx.presenter->shown().size(), 0);
    }

    // A restore killed after the old folder stepped aside: the start puts
    // the complete copy in place, says so, and opens it.
    void startFinishesAnInterruptedSwap()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        CloseDatabaseTables();
        QString error;
        // The complete copy of A is made as B, then renamed to the names a restore gives to its
        // copy.
        QVERIFY2(CopyDatabaseFiles(dbs() + QStringLiteral("A"), dbs() + QStringLiteral("B"), {}, &error), qPrintable(error));
        const QString tag = QStringLiteral(".tarvo-kopie-1234abcd");
        QVERIFY(QDir().rename(dbs() + QStringLiteral("B"), dbs() + QStringLiteral("A") + tag));
        QVERIFY(QFile::rename(dbs() + QStringLiteral("B.tarvo"), dbs() + QStringLiteral("A") + tag + QStringLiteral(".tarvo")));
        // The old folder moves aside to its "-alt" name; together with the marker file holding the
        // tag, this is the state of a restore that stopped mid-swap.
        QVERIFY(QDir().rename(dbs() + QStringLiteral("A"), dbs() + QStringLiteral("A") + tag + QStringLiteral("-alt")));
        QFile marker(dbs() + QStringLiteral("A.tarvo-tausch"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write(tag.toUtf8());
        marker.close();
        QVERIFY(OpenDatabaseTablesAtStart(dbs() + QStringLiteral("A/"), dbs() + QStringLiteral("A/DB/Pers")));
        QVERIFY(t1->active() && film->active() && pers->active());
        QCOMPARE(captions(), QStringList({QStringLiteral("Hinweis")}));
        // Hidden entries are listed too, so no leftover folder, copy or marker can escape this
        // check.
        QCOMPARE(QDir(dbs()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({QStringLiteral("A"), QStringLiteral("A.tarvo")}));
    }

    void primaryIndexRepair()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        const QString med = t1->tableName();
        CloseDatabaseTables();
        // tamper runs SQL straight on the media file; dropping the pk index makes the next open
        // repair it through the repairOnOpen hook.
        tamper(med, "DROP INDEX pk");
        QVERIFY(OpenDatabaseTablesAtStart(dbs() + QStringLiteral("A/"), dbs() + QStringLiteral("A/DB/Pers")));
        QCOMPARE(captions(), (QStringList{QStringLiteral("Nicht-schwerer Fehler"), QStringLiteral("Erfolg")}));
        QVERIFY(HasPrimaryIndex(*t1));
        QVERIFY(t1->active() && t11->active());
        // The rebuild fails (two media with one key): reported once, no loop.
        CloseDatabaseTables();
        tamper(med, "DROP INDEX pk");
        // Every media row is inserted a second time, so the rebuild of the unique index cannot
        // succeed.
        tamper(med, "INSERT INTO data(Medium, Nr, Len) SELECT Medium, Nr, Len FROM data");
        fx.presenter->clear();
        QVERIFY(OpenDatabaseTablesAtStart(dbs() + QStringLiteral("A/"), dbs() + QStringLiteral("A/DB/Pers")));
        // Exactly two boxes: the repair is tried once and not again when the table is reopened.
        QCOMPARE(captions(), (QStringList{QStringLiteral("Nicht-schwerer Fehler"), QStringLiteral("Datenbank-Fehler")}));
        QVERIFY(fx.presenter->last().text.startsWith(
            QStringLiteral("Der Primärindex der Medientabelle konnte leider nicht automatisch neu erzeugt werden!")));
        QVERIFY(t1->active());
    }

    void protectedDatabaseStaysClosedOnAnEmptyEntry()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        // t11 opens the same file as t1 and is closed before the password is set.
        t11->close();
        SetTablePassword(*t1, QStringLiteral("geheim"));
        CloseDatabaseTables();
        // The session would otherwise still hold "geheim" and open the table without asking.
        engine::Session::instance().removeAllPasswords();
        // The password dialog is answered with an empty Edit1, which is taken as declining.
        fx.presenter->answerDialog([](QDialog &d) { d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->clear(); });
        QVERIFY(!OpenDatabaseTablesAtStart(dbs() + QStringLiteral("A/"), dbs() + QStringLiteral("A/DB/Pers")));
        QVERIFY(!t1->active());
        QCOMPARE(fx.presenter->shown().first().objectName, QStringLiteral("DPwd"));
        QCOMPARE(fx.presenter->shown().size(), 1); // declined: nothing more to say
        // A wrong password is said, with the offer to give it again; the
        // second try may succeed, or the user gives up.
        auto give = [](const QString &pwd) {
            return [pwd](QDialog &d) { d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(pwd); };
        };
        fx.presenter->clear();
        // A wrong password, then Cancel in the "Falsches Passwort" box: two boxes, and the table
        // names are cleared.
        fx.presenter->answerDialog(give(QStringLiteral("falsch"))).answer(mrCancel);
        QVERIFY(!OpenDatabaseTablesAtStart(dbs() + QStringLiteral("A/"), dbs() + QStringLiteral("A/DB/Pers")));
        QVERIFY(!t1->active() && t1->tableName().isEmpty());
        QCOMPARE(fx.presenter->shown().size(), 2);
        QCOMPARE(fx.presenter->last().caption, QStringLiteral("Falsches Passwort"));
        QCOMPARE(fx.presenter->last().buttons, (QStringList{QStringLiteral("&Wiederholen"), QStringLiteral("Abbrechen")}));
        fx.presenter->clear();
        // A wrong password, Retry, then the right one: the dialog, the box and the dialog again
        // make three, and the table opens.
        fx.presenter->answerDialog(give(QStringLiteral("falsch"))).answer(mrRetry).answerDialog(give(QStringLiteral("geheim")));
        QVERIFY(OpenDatabaseTablesAtStart(dbs() + QStringLiteral("A/"), dbs() + QStringLiteral("A/DB/Pers")));
        QVERIFY(t1->active() && t11->active());
        QCOMPARE(fx.presenter->shown().size(), 3);
        CloseDatabaseTables();
        engine::Session::instance().removeAllPasswords();
        // The right password opens it, and the session keeps it.
        fx.presenter->clear();
        fx.presenter->answerDialog(
            [](QDialog &d) { d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("geheim")); });
        QVERIFY(OpenDatabaseTablesAtStart(dbs() + QStringLiteral("A/"), dbs() + QStringLiteral("A/DB/Pers")));
        QVERIFY(t1->active());
        QVERIFY(engine::Session::instance().passwords().contains(QStringLiteral("geheim")));
    }

    void newAndOpenCommands()
    {
        int helpTopic = -1;
        // The old help hook is kept and set back at the end of the test.
        kit::HelpHook old = kit::setHelpHook([&](int c) { helpTopic = c; });
        QDir().mkpath(fx.path(QStringLiteral("anderswo")));
        // No database yet: the note first, then the file, then the question.
        fx.presenter->answer(mrOk)
            .answerFile(fx.path(QStringLiteral("anderswo/Sammlung.tarvo.tarvo")))
            .answer(mrYes);
        NewDatabaseCommand();
        QCOMPARE(captions(), (QStringList{QStringLiteral("Hinweis"), QStringLiteral("Neue Datenbank"),
                                          QStringLiteral("Bestätigen")}));
        QCOMPARE(DBBase, fx.path(QStringLiteral("anderswo/Sammlung/")));
        QCOMPARE(DBFile, DBBase);
        QCOMPARE(DBsDir, fx.path(QStringLiteral("anderswo/")));
        QCOMPARE(helpTopic, 84);
        platform::Registry r;
        // Answering Yes stores DBBase under DBFile in the program's registry key.
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        QCOMPARE(r.readString(QStringLiteral("DBFile")), DBBase);
        // With a database open there is no note; a cancelled file dialog ends it.
        fx.presenter->clear();
        // An empty file name stands for a cancelled file dialog: one box is shown and nothing is
        // created.
        fx.presenter->answerFile(QString());
        NewDatabaseCommand();
        QCOMPARE(fx.presenter->shown().size(), 1);
        // Open: the file dialog starts in DBsDir.
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("Zweite"), true, true));
        fx.presenter->clear();
        // The file dialog, then No to the question about opening at start: two boxes in all.
        fx.presenter->answerFile(fx.path(QStringLiteral("anderswo/Sammlung.tarvo"))).answer(mrNo);
        OpenDatabaseCommand();
        QCOMPARE(fx.presenter->shown().at(0).caption, QStringLiteral("Datei öffnen"));
        QCOMPARE(DBBase, fx.path(QStringLiteral("anderswo/Sammlung/")));
        QCOMPARE(fx.presenter->shown().size(), 2);
        kit::setHelpHook(old);
    }

    // A database in a folder too long for SQLite: the box tells the path's
    // length and does not call the table damaged.
    void tooLongFolderIsNotCalledDamaged()
    {
        // A folder path built by PathOfBytes below "lang", holding a main file and the three
        // template tables.
        const QString base = PathOfBytes(fx.path(QStringLiteral("lang")), 520, QStringLiteral("/Videos"));
        QVERIFY(QDir().mkpath(base + QStringLiteral("/DB")));
        QVERIFY(platform::writeFileBytes(base + QStringLiteral(".tarvo"), "6.0\r\n"));
        for (const char *t : {"Med", "Film", "Pers"})
            QVERIFY(QFile::copy(ProgDir + QStringLiteral("Def60.%1.DB").arg(QLatin1String(t)),
                                base + QStringLiteral("/DB/%1.DB").arg(QLatin1String(t))));
        QCOMPARE(OpenDatabaseFile(base + QStringLiteral(".tarvo")), TOpenResult::Failed);
        const QString text = fx.presenter->last().text;
        // The message must name the path as too long and must not call the table damaged.
        QVERIFY2(text.contains(QStringLiteral("Die Datei lässt sich nicht öffnen.")) && text.contains(QStringLiteral("ist zu lang"))
                     && !text.contains(QStringLiteral("beschädigt")),
                 qPrintable(text));
    }

    void packing()
    {
        QVERIFY(CreateAndOpenDatabase(QStringLiteral("A"), true, true));
        // OK with no box checked: nothing, and no wait box.
        fx.presenter->answer(mrOk);
        bool waitBoxSeen = false;
        ExecPackDialog();
        QCOMPARE(fx.presenter->shown().size(), 1);
        QCOMPARE(fx.presenter->last().objectName, QStringLiteral("DPack"));
        QVERIFY(!Waitbox);
        // Media and films: packed, every cursor open again, the records kept.
        fx.presenter->clear();
        // All three boxes are checked, so media, films and persons are packed.
        fx.presenter->answerDialog([](QDialog &d) {
            d.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
            d.findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(true);
            d.findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->setChecked(true);
        });
        // Replaces the repair hook with one that records whether a wait box exists while t1 is
        // reopened during packing.
        repairOnOpen = t1->afterOpen.subscribe([&](engine::DataSet &) { waitBoxSeen = waitBoxSeen || Waitbox; });
        ExecPackDialog();
        QVERIFY(waitBoxSeen);
        // The wait box is gone again once packing ends.
        QVERIFY(!Waitbox);
        QCOMPARE(fx.presenter->shown().size(), 1);
        for (engine::Table *t : {t1.get(), t11.get(), t2.get(), film.get(), pers.get()})
            QVERIFY(t->active());
        QCOMPARE(t1->recordCount(), 1);
        QCOMPARE(film->recordCount(), 1);
        // Cancel: nothing.
        fx.presenter->clear();
        waitBoxSeen = false;
        // One box checked but the dialog cancelled: nothing is packed, so t1 is not reopened while
        // a wait box is shown.
        fx.presenter->answerDialog([](QDialog &d) {
            d.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
        }, mrCancel);
        ExecPackDialog();
        QVERIFY(!waitBoxSeen);
    }
};

// QTEST_MAIN makes the application object and runs every private slot of TstDatabase, with init
// and cleanup around each.
QTEST_MAIN(TstDatabase)
#include "tst_database.moc"
