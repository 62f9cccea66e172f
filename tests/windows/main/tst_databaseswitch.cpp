// Another database opened through the program's own open command while the
// windows of the first one are open with input in them: what was typed goes
// into the first database, every window shows the second one or is closed,
// and the first database's files stay as they are while the second is used.
#include "windows/cardfixture.h"

#include "data/categories.h"
#include "data/database.h"
#include "data/freefieldlabels.h"
#include "dbui/dbcombobox.h"
#include "engine/query.h"
#include "engine/sqldialect.h"
#include "kit/scriptedpresenter.h"
#include "windows/cards/freefieldcaptions.h"
#include "windows/cards/personcardhooks.h"
#include "windows/cards/wpers.h"
#include "windows/cards/wfilm.h"
#include "windows/exchange/backuprestore.h"
#include "windows/labels/labellist.h"
#include "windows/labels/labelselect.h"
#include "windows/queries/queryform.h"
#include "windows/tables/tabform.h"
#include "windows/tables/wliste.h"
#include "windows/tables/viewswitch.h"

#include <QDirIterator>
#include <QLineEdit>

class TstDatabaseSwitch : public QObject
{
    Q_OBJECT
    card::Fixture fx;
    QString baseA, baseB;

    kit::ScriptedPresenter &p() { return *fx.settings.presenter; }
    static QString mainFile(QString base)
    {
        base.chop(1);
        return base + QStringLiteral(".tarvo");
    }
    // Every file below a database folder with its bytes.
    static QMap<QString, QByteArray> filesOf(const QString &base)
    {
        QMap<QString, QByteArray> files;
        for (QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                files.insert(f.fileName(), f.readAll());
        }
        return files;
    }
    static void addPerson(const QString &base, const QString &name, const QString &free1)
    {
        engine::Table t;
        t.setTableName(base + QStringLiteral("DB/Pers.DB"));
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("Name"))->setAsString(name);
        t.fieldByName(QStringLiteral("Free1"))->setAsString(free1);
        t.post();
    }
    static QVariantList firstFilm(const QString &base)
    {
        engine::Query q;
        q.setSql({QStringLiteral("SELECT Titel, Len, Free2 FROM ") + SQLTableRef(FilmTablePath(base))});
        q.open();
        return {q.field(0)->asString(), q.field(1)->asInteger(), q.field(2)->asString()};
    }

private slots:
    void init()
    {
        fx.setUp(QStringLiteral("A"));
        baseA = fx.base;
        // A: 140 minutes left on the tape, DVDs 1 and 2. B: 90 minutes left,
        // DVDs 1, 2 and 4.
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("Alpha"), 100}});
        fx.addMedium(QStringLiteral("DVD"), 1, 120);
        fx.addMedium(QStringLiteral("DVD"), 2, 120);
        baseB = fx.settings.path(QStringLiteral("B")) + QLatin1Char('/');
        card::Fixture::createTables(baseB);
        fx.base = baseB;
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("Beta"), 150}});
        for (int nr : {1, 2, 4})
            fx.addMedium(QStringLiteral("DVD"), nr, 120);
        fx.base = baseA;
        addPerson(baseA, QStringLiteral("Anna"), QStringLiteral("Wert A"));
        addPerson(baseB, QStringLiteral("Bernd"), QStringLiteral("Wert B"));
        addPerson(baseB, QStringLiteral("Berta"), QStringLiteral("Wert B"));
        for (const QString &b : {baseA, baseB}) {
            QFile f(mainFile(b));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    void cleanup()
    {
        ResetFreeFieldLabels();
        if (QueryForm) {
            QueryForm->close();
            delete QueryForm;
        }
        fx.tearDown();
    }

    void anotherDatabaseWhileWindowsAreOpen()
    {
        TMainform &m = fx.open();
        fx.unlock();
        QCOMPARE(m.Records->NextFreeNumber(QStringLiteral("DVD")), 3);
        // A free field typed on the film card, not posted.
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        m.ImageClick(1);
        QVERIFY(WFilm && WFilm->isVisible());
        QTest::keyClicks(WFilm->DBEF[1], QStringLiteral("Getippt"));
        QCOMPARE(m.FilmTable->state(), engine::DataSetState::Edit);
        // An editable query result with a change not posted.
        TQueryForm *q = EnsureQueryForm(&m);
        q->Query1->setSql({QStringLiteral("SELECT * FROM FILM")});
        QVERIFY(q->RunQuery());
        q->SetEditMode(true);
        q->Query1->edit();
        q->Query1->fieldByName(QStringLiteral("Len"))->setAsInteger(77);
        ShowListWindow(q->DataSource2, false, true);
        // A medium collected for labels, the label list of every medium.
        TDDrckSelect *select = ShowPrintSelection(MainformLabelContext(), &m);
        QVERIFY(select->AddToLabelCollection(*m.Table1));
        ShowAllMediaLabelList(&m);
        QVERIFY(LabelListWindow() && LabelListWindow()->isVisible());
        // The table view sorted by title.
        SortFilmTable(0);
        QVERIFY(TabForm && TabForm->MenSortTitel->isChecked());
        // The person card with its value list dropped down.
        TWPers &pers = *BoundPersonCard(m);
        pers.show();
        emit pers.DBEF[0]->dropDown();
        QCOMPARE(pers.DBEF[0]->itemText(0), QStringLiteral("Wert A"));

        p().answerFile(mainFile(baseB)).answer(mrNo);
        OpenDatabaseCommand();
        QCOMPARE(m.Table1->tableName(), MediaTablePath(baseB));
        QCOMPARE(firstFilm(baseA), (QVariantList{QStringLiteral("Alpha"), 77, QStringLiteral("Getippt")}));
        QVERIFY(!QueryForm);
        QVERIFY(!WListe || !WListe->isVisible());
        QVERIFY(select->Items().isEmpty() && !select->isVisible());
        QVERIFY(!LabelListWindow() || !LabelListWindow()->isVisible());
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        m.ImageClick(1);
        QCOMPARE(WFilm->DBETitel->text(), QStringLiteral("Beta"));
        QCOMPARE(m.Records->NextFreeNumber(QStringLiteral("DVD")), 3); // B's gap
        emit pers.DBEF[0]->dropDown();
        QCOMPARE(pers.DBEF[0]->itemText(0), QStringLiteral("Wert B"));
        pers.ShowPersonSidePanel(1);
        QCOMPARE(pers.QueryNames->recordCount(), 2);
        QCOMPARE(TabForm->MenSortTitel->isChecked(), CurrentFilmSort() == 0);
        QCOMPARE(TabForm->MenSortNummern->isChecked(), CurrentFilmSort() == 2);

        // Working in B leaves A's files as they are.
        const QMap<QString, QByteArray> a = filesOf(baseA);
        m.FilmTable->edit();
        m.FilmTable->fieldByName(QStringLiteral("Titel"))->setAsString(QStringLiteral("Gamma"));
        m.FilmTable->post();
        QCOMPARE(firstFilm(baseB).first().toString(), QStringLiteral("Gamma"));
        QVERIFY(filesOf(baseA) == a);

        // And back to A: its own numbers and films again.
        p().answerFile(mainFile(baseA)).answer(mrNo);
        OpenDatabaseCommand();
        QCOMPARE(m.Table1->tableName(), MediaTablePath(baseA));
        QCOMPARE(m.Records->NextFreeNumber(QStringLiteral("DVD")), 3);
        QCOMPARE(firstFilm(baseA).last().toString(), QStringLiteral("Getippt"));
        pers.ShowPersonSidePanel(1);
        QCOMPARE(pers.QueryNames->recordCount(), 1);
    }

    // The remaining-time filter in B counts B's films.
    void filterAfterTheSwitch()
    {
        TMainform &m = fx.open();
        m.FilterMinRest = 100;
        m.FilterOnMaxFree = false;
        m.Table1->setFiltered(true);
        m.Table1->first();
        QCOMPARE(m.Table1->fieldByName(QStringLiteral("Medium"))->asString(), QStringLiteral("VHS-SB"));
        p().answerFile(mainFile(baseB)).answer(mrNo);
        OpenDatabaseCommand();
        QCOMPARE(m.Table1->tableName(), MediaTablePath(baseB));
        QVERIFY(m.Table1->filtered());
        QCOMPARE(m.Table1->recordCount(), 0);
    }

    // A stored query asks its parameter on every run.
    void storedQueryAsksEveryTime()
    {
        TMainform &m = fx.open();
        const QString file = fx.settings.path(QStringLiteral("Titel.SQL"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("SELECT * FROM FILM WHERE Titel = :T\r\n");
        }
        for (const QString &title : {QStringLiteral("Alpha"), QStringLiteral("Keiner")}) {
            p().answerDialog([title](QDialog &d) { d.findChild<QLineEdit *>("EditString")->setText(title); });
            ExecQueryDefinition(true, file, &m);
            QVERIFY(QueryForm);
            QCOMPARE(QueryForm->Query1->recordCount(), title == QLatin1String("Alpha") ? 1 : 0);
        }
    }

    // A restore over the open database: what was loaded from it (captions,
    // categories) is loaded again, so that the card shows the restored values
    // and no editor writes the replaced ones back.
    void restoreOverTheOpenDatabase()
    {
        TMainform &m = fx.open();
        fx.unlock();
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        m.ImageClick(1);
        QVERIFY(WFilm && WFilm->isVisible());
        const QString caption = GetFilmFreeLabel(1), category = QStringLiteral("Krimi");
        CategoryTable[0].name = category;
        QVERIFY(SaveCategories(CategoryFilePath(DBBase)));
        const QString saved = fx.settings.path(QStringLiteral("Sicherung")) + QStringLiteral("/A");
        QDir().mkpath(fx.settings.path(QStringLiteral("Sicherung")));
        QString a = baseA;
        a.chop(1);
        QVERIFY(BackupDatabase(a, saved));

        SetFilmFreeLabel(1, QStringLiteral("Regie"));
        QVERIFY(SaveFreeFieldLabelsNow(QStringLiteral("FILM")));
        CategoryTable[0].name = QStringLiteral("Geändert");
        QVERIFY(SaveCategories(CategoryFilePath(DBBase)));
        TQueryForm *q = EnsureQueryForm(&m);
        q->Query1->setSql({QStringLiteral("SELECT * FROM FILM")});
        QVERIFY(q->RunQuery());

        QVERIFY(BackupDatabase(saved, a));
        QVERIFY(!QueryForm); // it read the files replaced
        QCOMPARE(GetFilmFreeLabel(1), caption);
        QCOMPARE(CategoryTable[0].name, category);
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        m.ImageClick(1);
        QCOMPARE(WFilm->ComboBoxKateg->currentText(), category);
    }
};

QTEST_MAIN(TstDatabaseSwitch)
#include "tst_databaseswitch.moc"
