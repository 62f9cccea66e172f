// The query window and the chart window over a database in a temporary
// folder: running a free statement, the DML path and its reopen, edit mode
// on a one-table result, the chart buttons and the chart series.
#include "windows/cardfixture.h"

#include "data/categories.h"
#include "dbui/dbgrid.h"
#include "dbui/gridmodel.h"
#include "engine/query.h"
#include "engine/sqldialect.h"
#include "kit/pzspeedbutton.h"
#include "windows/queries/queryform.h"
#include "windows/cards/freefieldcaptions.h"
#include "windows/queries/dabfragedef.h"
#include "windows/exchange/tdtabexport.h"
#include "windows/queries/wdiagram.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QLineEdit>
#include <QPlainTextEdit>

// Each slot starts from a fresh fixture made by init, and cleanup closes whatever query or chart
// window is still open. A slot may therefore end with QueryForm or WDiagram alive, or with no
// window at all.
class TstQueryForm : public QObject
{
    Q_OBJECT
    card::Fixture fx;

    // Two media holding three films: VHS-SB number 1 with Len 240 holds Rio Bravo and Alien, and
    // DVD number 2 with Len 120 holds Casablanca. The third number of each film is the Len that
    // later queries read (140, 100, 100). open comes last, so the card form opens over rows that
    // already exist.
    void fill()
    {
        fx.addMedium("VHS-SB", 1, 240, {{1, "Rio Bravo", 140}, {2, "Alien", 100}});
        fx.addMedium("DVD", 2, 120, {{1, "Casablanca", 100}});
        fx.open();
    }
    // Query1 is closed before setSql, so the new text replaces the old one even when an earlier
    // run left the query open. The slots below keep using the pointer from their first run after
    // later run calls.
    TQueryForm *run(const QStringList &lines)
    {
        TQueryForm *f = EnsureQueryForm(fx.form.get());
        f->Query1->close();
        f->Query1->setSql(lines);
        f->RunQuery();
        return f;
    }
    // Closing and deleting the query window must clear both globals. QVERIFY on WDiagram shows
    // that the chart window does not outlive the query window.
    void closeQuery()
    {
        // The guard lets cleanup run after slots that never opened a window or already closed it
        // through closeQuery.
        if (QueryForm) {
            QueryForm->close();
            delete QueryForm;
        }
        QVERIFY(!QueryForm);
        QVERIFY(!WDiagram);
    }

private slots:
    void init() { fx.setUp(); }
    void cleanup()
    {
        // The window goes before tearDown, so none of its queries is left open over the fixture's
        // database.
        closeQuery();
        fx.tearDown();
    }

    void freeStatement()
    {
        fill();
        // Table words in lower case, KASS for the media; a join.
        TQueryForm *f = run({"select F.Titel, M.Nr, M.Medium from film F, kass M",
                             "WHERE F.Medium = M.Medium AND F.KassNr = M.Nr AND M.Len > 200"});
        // Only the VHS-SB medium has Len over 200, and it carries two films, so the join yields
        // two rows.
        QVERIFY(f->Query1->active());
        QCOMPARE(f->Query1->recordCount(), 2);
        // The caption is compared with its backslash-b sequence exactly as GetCaptionText returns
        // it.
        QCOMPARE(f->GetCaptionText(), QStringLiteral("Abfrageergebnisse \\b(Tabellenansicht)"));
        // A medium result: go-to works and moves the card.
        QVERIFY(f->SpBGoto->isEnabled());
        // Both rows belong to medium 1, so going to either row puts Nr 1 on the card.
        f->Query1->first();
        f->SpBGotoClick();
        QCOMPARE(fx.field("Nr")->asInteger(), 1);
        // A syntax error: a German message, the query stays closed.
        fx.settings.presenter->clear();
        // run hands back the same window, so f->Query1 is the query that just failed.
        run({"SELEKT * FROM FILM"});
        QVERIFY(!f->Query1->active());
        // presenter records every box shown, and last() is the most recent one.
        QCOMPARE(fx.settings.presenter->last().caption, QStringLiteral("Fehler"));
        QVERIFY(fx.settings.presenter->last().text.startsWith("Die Abfrage konnte nicht ausgeführt werden"));
        // A user SELECT does not write: DML through the query path is refused.
        run({"DELETE FROM FILM"});
        QVERIFY(!f->Query1->active());
        // A separate engine::Query counts the film file by its full path, so the window's closed
        // query plays no part. A count of 3 means every film from fill is still there.
        engine::Query count;
        count.setSql({"SELECT COUNT(*) FROM \"" + FilmTablePath(fx.base) + "\""});
        count.open();
        QCOMPARE(count.field(0)->asInteger(), 3);
    }

    // Labels are saved under KASS and then under DVD. Because the card stands on the DVD medium,
    // reloading brings back the DVD label. Grid titles drop the ampersand, so "&Regie" shows as
    // "Regie".
    void resultCarriesTheFreeFieldCaptions()
    {
        fill();
        // The film captions as they stand; the medium captions by the kind of
        // the row, with the card's kind keeping its own.
        SetFilmFreeLabel(1, "&Regie");
        // Each save stores the label current at that moment. The KASS save must come before the
        // label is changed to "&Hülle" for the DVD save.
        SetMediumFreeLabel(1, "Re&gal");
        QVERIFY(SaveFreeFieldLabelsNow("KASS"));
        SetMediumFreeLabel(1, "&Hülle");
        QVERIFY(SaveFreeFieldLabelsNow("DVD"));
        ReloadMediumFreeFieldLabels();
        QCOMPARE(GetMediumFreeLabel(1), QStringLiteral("&Hülle")); // the card stands on the DVD
        // The column is found by its field name, so the check holds whatever order the grid gives
        // its columns.
        auto title = [](TQueryForm *f, const QString &field) {
            const dbui::GridModel *m = f->DBGrid1->gridModel();
            return m->columnTitle(m->columnOfField(field));
        };
        TQueryForm *f = run({"SELECT * FROM FILM"});
        QCOMPARE(title(f, "Free1"), QStringLiteral("Regie"));
        // Ordering by Medium puts the DVD row first, so the title follows that row's kind.
        f = run({"SELECT * FROM MED ORDER BY Medium"});
        QCOMPARE(title(f, "Free1"), QStringLiteral("Hülle"));
        // Moving to the VHS-SB row switches the title to "Regal", the label saved under KASS. The
        // title follows the current row, not the first one.
        f->Query1->next();
        QCOMPARE(title(f, "Free1"), QStringLiteral("Regal"));
        // Showing the result left the card's own label unchanged.
        QCOMPARE(GetMediumFreeLabel(1), QStringLiteral("&Hülle"));
    }

    // The queued dialog answer types "Alien" into the EditString field of the parameter prompt, so
    // :T matches exactly one film.
    void parameters()
    {
        fill();
        fx.settings.presenter->answerDialog(
            [](QDialog &d) { d.findChild<QLineEdit *>("EditString")->setText("Alien"); });
        TQueryForm *f = run({"SELECT * FROM FILM WHERE Titel = :T"});
        QVERIFY(f->Query1->active());
        QCOMPARE(f->Query1->recordCount(), 1);
        // A cancelled parameter leaves the window empty.
        fx.settings.presenter->answer(mrCancel);
        run({"SELECT * FROM FILM WHERE Titel = :U"});
        QVERIFY(!f->Query1->active());
        // The query stays closed, yet the window itself is still shown.
        QVERIFY(f->isVisible());
    }

    // The UPDATE names the film file by its full quoted path and uses a double-quoted string
    // literal. After ExecDmlStatement returns true, each of the card form's five tables checked
    // here is active.
    void dmlReopensTables()
    {
        fill();
        QStringList lines = {"UPDATE \"" + FilmTablePath(fx.base) + "\" SET Len = 99 WHERE Titel = \"Alien\""};
        QVERIFY(ExecDmlStatement(lines));
        QVERIFY(fx.form->Table1->active() && fx.form->Table2->active() && fx.form->FilmTable->active()
                && fx.form->Table11->active() && fx.form->PersTable->active());
        // The new Len is read back through a separate query, not through the card's tables.
        engine::Query q;
        q.setSql({"SELECT Len FROM \"" + FilmTablePath(fx.base) + "\" WHERE Titel = \"Alien\""});
        q.open();
        QCOMPARE(q.field(0)->asInteger(), 99);
        // A failing statement: the message names the error, every table is open again.
        fx.settings.presenter->clear();
        // Dropping a column that does not exist makes ExecDmlStatement return false and show the
        // "Fehler" box. The tables are still active afterwards.
        QVERIFY(!ExecDmlStatement({"ALTER TABLE \"" + FilmTablePath(fx.base) + "\" DROP Nonsense"}));
        QCOMPARE(fx.settings.presenter->last().caption, QStringLiteral("Fehler"));
        QVERIFY(fx.settings.presenter->last().text.startsWith("Der SQL-Befehl konnte nicht ausgeführt werden"));
        QVERIFY(fx.form->Table1->active() && fx.form->Table2->active() && fx.form->FilmTable->active()
                && fx.form->Table11->active() && fx.form->PersTable->active());
        // An unknown table fails the same way. Two of the five tables are checked to confirm they
        // are open again.
        QVERIFY(!ExecDmlStatement({"UPDATE NoSuchTable SET x = 1"}));
        QVERIFY(fx.form->Table1->active() && fx.form->PersTable->active());
    }

    void tablesNamedWithoutFolder()
    {
        fill();
        // Bare, quoted, with and without ".DB", in any letter case, with an
        // alias and in a sub-query: each is the table of the open database.
        const auto failure = [this](const QString &line) {
            fx.settings.presenter->clear();
            return ExecDmlStatement({line}) ? QString() : fx.settings.presenter->last().text;
        };
        // Nr 1 is the VHS-SB medium, so its Len goes from 240 to 180.
        QCOMPARE(failure("UPDATE Med SET Len = 180 WHERE Nr = 1"), QString());
        QCOMPARE(failure("UPDATE \"Film.DB\" F SET Len = 90 WHERE F.Titel = \"Alien\""), QString());
        // The sub-query yields Nr 2, the DVD medium, so only the film on that medium, Casablanca,
        // is deleted.
        QCOMPARE(failure("DELETE FROM film WHERE KassNr IN (SELECT Nr FROM \"Med\" WHERE Medium = \"DVD\")"),
                 QString());
        // A third medium, Nr 3 with Len 300, is added under an upper-case name with a lower-case
        // extension.
        QCOMPARE(failure("INSERT INTO \"MED.db\" (Medium, Nr, Len) VALUES (\"VHS-SB\", 3, 300)"), QString());
        // The lambda collects column 0 of every row as a string. The table is put into the SQL
        // through SQLTableRef of its full path.
        const auto column = [](const QString &sql, const QString &table) {
            engine::Query q;
            q.setSql({sql.arg(SQLTableRef(table))});
            q.open();
            QStringList out;
            for (q.first(); !q.eof(); q.next())
                out << q.field(0)->asString();
            return out;
        };
        // In Nr order the media read 180 (updated), 120 (untouched DVD) and 300 (inserted).
        QCOMPARE(column("SELECT Len FROM %1 ORDER BY Nr", MediaTablePath(fx.base)), QStringList({"180", "120", "300"}));
        // Casablanca is gone and Alien now has Len 90, which leaves 140 and 90.
        QCOMPARE(column("SELECT Len FROM %1 ORDER BY FilmNr", FilmTablePath(fx.base)), QStringList({"140", "90"}));
        // A query's sub-query after a bracket, where no table word is
        // replaced, finds the table the same way.
        TQueryForm *f = run({"SELECT Titel FROM FILM WHERE KassNr IN (SELECT Nr FROM Med)"});
        // The sub-query returns media 1, 2 and 3, and both remaining films sit on medium 1, so the
        // result has two rows.
        QVERIFY(f->Query1->active());
        QCOMPARE(f->Query1->recordCount(), 2);
    }

    // Three answers are queued in this order: cancel for the question about the editor's query
    // source, the editor dialog filled with a DELETE and closed with mrYes, and OK for the
    // warning.
    void dmlThroughTheEditor()
    {
        fill();
        // The statement runs unchanged: the table word is the name of the
        // film table's file.
        fx.settings.presenter->answer(mrCancel); // the new editor's query source: left as it is
        fx.settings.presenter->answerDialog(
            [](QDialog &d) {
                d.findChild<QPlainTextEdit *>("Memo1")->setPlainText("DELETE FROM FILM WHERE Titel = \"Alien\"");
            },
            mrYes);
        fx.settings.presenter->answer(mrOk); // the warning
        // The DELETE runs as a statement and opens no query window. The third box shown is the
        // warning.
        ExecSqlQueryWindow(fx.form.get());
        QVERIFY(!QueryForm);
        const auto &shown = fx.settings.presenter->shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[2].caption, QStringLiteral("WARNUNG"));
        QVERIFY(fx.form->Table2->active());
        // Table2 is active again and holds two records.
        QCOMPARE(fx.form->Table2->recordCount(), 2);
        // OK runs the text as a query; the editor keeps it.
        fx.settings.presenter->answerDialog(
            [](QDialog &d) { d.findChild<QPlainTextEdit *>("Memo1")->setPlainText("SELECT * FROM FILM"); }, mrOk);
        ExecSqlQueryWindow(fx.form.get());
        QVERIFY(QueryForm && QueryForm->Query1->active());
        QVERIFY(DAbfrageDef);
        QCOMPARE(DAbfrageDef->Lines(), QStringList{"SELECT * FROM FILM"});
    }

    void liveEdit()
    {
        // Editing needs fx.unlock, and FormActivate is what sets the enabled state of
        // MenEditieren. lockedEditing below shows both being off without the unlock.
        fill();
        fx.unlock();
        TQueryForm *f = run({"SELECT * FROM FILM WHERE Titel = \"Alien\""});
        f->FormActivate();
        QVERIFY(f->MenEditieren->isEnabled());
        QVERIFY(f->Query1->isLive());
        // Edit mode on a live one-table result makes the grid writable.
        f->SetEditMode(true);
        QVERIFY(!f->DBGrid1->isReadOnly());
        f->Query1->edit();
        f->Query1->fieldByName("Len")->setAsInteger(77);
        // The pending edit is posted when edit mode ends, and the change is then read back from
        // the file through a separate query.
        f->SetEditMode(false); // posts
        QVERIFY(f->DBGrid1->isReadOnly());
        engine::Query q;
        q.setSql({"SELECT Len FROM \"" + FilmTablePath(fx.base) + "\" WHERE Titel = \"Alien\""});
        q.open();
        QCOMPARE(q.field(0)->asInteger(), 77);
        // A join is no live result: edit mode leaves the grid read-only.
        run({"SELECT * FROM FILM F, MED M WHERE F.KassNr = M.Nr"});
        f->SetEditMode(true);
        QVERIFY(f->DBGrid1->isReadOnly());
    }

    void lockedEditing()
    {
        fill();
        TQueryForm *f = run({"SELECT * FROM FILM"});
        f->FormActivate();
        // Without fx.unlock, both the menu item and the button stay disabled after FormActivate.
        QVERIFY(!f->MenEditieren->isEnabled());
        QVERIFY(!f->SpBEdit->isEnabled());
    }

    void chartsOfCounts()
    {
        fill();
        // Grouping gives two rows, DVD with count 1 and VHS-SB with count 2, and all three chart
        // kinds are enabled.
        TQueryForm *f = run({"SELECT Medium, COUNT(*) FROM FILM GROUP BY Medium"});
        QCOMPARE(f->Query1->recordCount(), 2);
        QVERIFY(f->SpBPie->isEnabled() && f->SpBBar->isEnabled() && f->SpBLine->isEnabled());
        QVERIFY(f->MenPie->isEnabled() && f->MenBar->isEnabled() && f->MenLine->isEnabled());
        // Go-to is off for this grouped result, unlike for the medium result in freeStatement.
        QVERIFY(!f->SpBGoto->isEnabled());
        f->ChartClick(query::ChartKind::Pie);
        QVERIFY(WDiagram);
        QChart *c = WDiagram->Chart();
        QCOMPARE(c->series().size(), 1);
        auto *pie = qobject_cast<QPieSeries *>(c->series().first());
        QVERIFY(pie);
        QCOMPARE(pie->count(), 2);
        // Slices follow the row order of the query, so DVD comes first with value 1.
        QCOMPARE(pie->slices()[0]->label(), QStringLiteral("DVD"));
        QCOMPARE(pie->slices()[0]->value(), 1.0);
        QCOMPARE(pie->slices()[1]->label(), QStringLiteral("VHS-SB"));
        QCOMPARE(pie->slices()[1]->value(), 2.0);
        QVERIFY(c->title().startsWith("Dargestelltes Feld:"));
        // The chart title names the second column, the one whose values are charted.
        QVERIFY(c->title().contains(f->Query1->field(1)->fieldName()));
        // A new chart replaces the window.
        QPointer<TWDiagram> first = WDiagram;
        f->ChartClick(query::ChartKind::Bar);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(WDiagram);
        auto *bars = qobject_cast<QBarSeries *>(WDiagram->Chart()->series().first());
        QVERIFY(bars);
        // One numeric column gives one bar set.
        QCOMPARE(bars->count(), 1);
    }

    void barAndLineChartsShowEveryRow()
    {
        fill();
        // Three rows, two of them with the same label: three bars, three points.
        TQueryForm *f = run({"SELECT M.Medium, F.Len FROM film F, kass M",
                             "WHERE F.Medium = M.Medium AND F.KassNr = M.Nr ORDER BY F.Titel"});
        // Ordered by title, the rows are Alien (VHS-SB, 100), Casablanca (DVD, 100) and Rio Bravo
        // (VHS-SB, 140).
        QCOMPARE(f->Query1->recordCount(), 3);
        const QStringList shown = {"VHS-SB", "DVD", "VHS-SB"}; // Alien, Casablanca, Rio Bravo
        // QBarCategoryAxis does not keep duplicate category names. The two VHS-SB labels can only
        // both appear if they differ in U+200B characters, so plain strips those before the labels
        // are compared.
        auto plain = [](QStringList l) {
            for (QString &t : l)
                t.remove(QChar(0x200B));
            return l;
        };
        f->ChartClick(query::ChartKind::Bar);
        QVERIFY(WDiagram);
        auto *bars = qobject_cast<QBarSeries *>(WDiagram->Chart()->series().first());
        QVERIFY(bars);
        QCOMPARE(bars->barSets().size(), 1);
        QCOMPARE(bars->barSets()[0]->count(), 3);
        // The third bar is Rio Bravo's Len of 140.
        QCOMPARE(bars->barSets()[0]->at(2), 140.0);
        auto *barAxis = qobject_cast<QBarCategoryAxis *>(WDiagram->Chart()->axes(Qt::Horizontal).first());
        QVERIFY(barAxis);
        QCOMPARE(plain(barAxis->categories()), shown);

        f->ChartClick(query::ChartKind::Line);
        auto *line = qobject_cast<QLineSeries *>(WDiagram->Chart()->series().first());
        QVERIFY(line);
        QCOMPARE(line->count(), 3);
        // Each point's x is the row index and its y is the Len. Row 0 is (0, 100) and row 2 is (2,
        // 140).
        QCOMPARE(line->at(0), QPointF(0, 100));
        QCOMPARE(line->at(2), QPointF(2, 140));
        auto *lineAxis = qobject_cast<QCategoryAxis *>(WDiagram->Chart()->axes(Qt::Horizontal).first());
        QVERIFY(lineAxis);
        QCOMPARE(plain(lineAxis->categoriesLabels()), shown);
    }

    void xmlExportNamesTheCategorySymbols()
    {
        // One medium with a single film, whose Kateg is then set to "a" through an engine::Table
        // edit and post.
        fx.addMedium("VHS-SB", 1, 240, {{1, "Rio Bravo", 140}});
        engine::Table films;
        films.setTableName(FilmTablePath(fx.base));
        films.open();
        films.edit();
        films.fieldByName("Kateg")->setAsString("a");
        films.post();
        films.close();
        // The database's KAT file: category 11 (code "a") with its symbol.
        QByteArray kat;
        // Each of the 62 entries is two CRLF-ended lines, a name and then a symbol. All entries
        // except the eleventh are empty.
        for (int n = 1; n <= 62; ++n)
            kat += n == 11 ? QByteArray("Western\r\nwestern.bmp\r\n") : QByteArray("\r\n\r\n");
        QFile file(CategoryFilePath(fx.base));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kat) == kat.size());
        file.close();
        // open comes after the file is written, so the database is opened with the KAT file
        // already in place.
        fx.open();
        TQueryForm *f = run({"SELECT Titel, Kateg FROM FILM"});
        const QString xml = fx.settings.path(QStringLiteral("abfrage.xml"));
        // The export dialog is answered by giving it the target file name, so SpBExportClick
        // writes to the settings folder.
        fx.settings.presenter->answerDialog([&](QDialog &d) { static_cast<TDTabExport &>(d).SetFileName(xml); });
        f->SpBExportClick();
        QFile out(xml);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // The category comes out as a KATEG block holding ID, BEZ and SYMBOL. It uses space
        // indentation and CRLF line ends.
        QVERIFY(out.readAll().contains("    <KATEG>\r\n      <ID>a</ID>\r\n      <BEZ>Western</BEZ>\r\n"
                                       "      <SYMBOL>western.bmp</SYMBOL>\r\n    </KATEG>\r\n"));
    }

    void chartsOfTwoColumns()
    {
        fill();
        // One row, Alien, with Len 100 and KassNr 1. With a single row only the bar chart is
        // enabled.
        TQueryForm *f = run({"SELECT Titel, Len, KassNr FROM FILM WHERE Titel = \"Alien\""});
        QCOMPARE(f->Query1->recordCount(), 1);
        QVERIFY(!f->SpBPie->isEnabled() && f->SpBBar->isEnabled() && !f->SpBLine->isEnabled());
        f->ChartClick(query::ChartKind::Bar);
        QVERIFY(WDiagram);
        auto *bars = qobject_cast<QBarSeries *>(WDiagram->Chart()->series().first());
        QVERIFY(bars);
        // Each numeric column becomes its own bar set, labelled with the field name.
        QCOMPARE(bars->count(), 2);
        QCOMPARE(bars->barSets()[0]->label(), QStringLiteral("Len"));
        QCOMPARE(bars->barSets()[1]->label(), QStringLiteral("KassNr"));
        QCOMPARE(bars->barSets()[0]->at(0), 100.0);
        // Hiding a numeric column takes away the bar chart.
        f->DBGrid1->setSelectedColumn(2);
        f->HideSelectedColumn();
        QCOMPARE(f->DBGrid1->selectedColumn(), 1);
        QCOMPARE(f->ColInfo[2].SavedWidth > 0, true);
        f->DBGrid1->setSelectedColumn(1);
        f->HideSelectedColumn();
        // With Len hidden as well, no numeric column is shown and the bar chart is disabled.
        QVERIFY(!f->SpBBar->isEnabled());
        f->DBGrid1->setSelectedColumn(0);
        // From column 0, ShowNeighbourColumn(1) brings back column 1, selects it and gives it a
        // width again.
        f->ShowNeighbourColumn(1);
        QCOMPARE(f->DBGrid1->selectedColumn(), 1);
        QVERIFY(f->DBGrid1->gridColumnWidth(1) > 0);
        // One row and one numeric column shown: still no bar chart.
        QVERIFY(!f->SpBBar->isEnabled());
        // From column 1, the same call brings back column 2. Two numeric columns turn the bar
        // chart on again.
        f->ShowNeighbourColumn(1);
        QCOMPARE(f->DBGrid1->selectedColumn(), 2);
        QVERIFY(f->SpBBar->isEnabled());
    }

    void cannedQueries()
    {
        // The lent-to names hold double quotes and the two media have different return dates, so
        // the lending queries can tell them apart.
        fx.addMedium("VHS-SB", 1, 240, {{1, "Rio Bravo", 140}}, [](engine::Table &m) {
            m.fieldByName("Verliehen")->setAsString("Max \"Maxi\" M");
            m.fieldByName("Rueckgabedatum")->setAsDate(QDate(2024, 1, 20));
        });
        fx.addMedium("DVD", 2, 120, {}, [](engine::Table &m) {
            m.fieldByName("Verliehen")->setAsString("Erika");
            m.fieldByName("Rueckgabedatum")->setAsDate(QDate(2024, 3, 1));
        });
        fx.open();
        // The filter "maxi\" M" finds the name written with a capital letter, so the match ignores
        // case and survives the embedded quote.
        ShowLendingQuery(false, false, true, "maxi\" M", fx.form.get());
        QVERIFY(QueryForm && QueryForm->Query1->active());
        QCOMPARE(QueryForm->Query1->recordCount(), 1);
        // The date filter keeps only medium Nr 1.
        ShowLendingQuery(false, true, true, "1.2.2024", fx.form.get());
        QCOMPARE(QueryForm->Query1->recordCount(), 1);
        QCOMPARE(QueryForm->Query1->fieldByName("Nr")->asInteger(), 1);
        // An empty filter lists both lent media.
        ShowLendingQuery(false, false, true, QString(), fx.form.get());
        QCOMPARE(QueryForm->Query1->recordCount(), 2);
        // A bad date: a message, nothing runs.
        fx.settings.presenter->clear();
        // A string that is no valid calendar day produces only the "Hinweis" box.
        ShowLendingQuery(true, false, true, "30.2.2024", fx.form.get());
        QCOMPARE(fx.settings.presenter->last().caption, QStringLiteral("Hinweis"));
        // Without showFirst an empty result takes the window away, silently.
        closeQuery();
        fx.settings.presenter->clear();
        ShowLendingQuery(false, true, false, "1.1.2000", fx.form.get());
        QVERIFY(!QueryForm);
        QVERIFY(fx.settings.presenter->shown().isEmpty());
        // The reminder list names itself; the next query in the window does not
        // keep that name.
        ShowReminderList(true, fx.form.get());
        QCOMPARE(QueryForm->GetCaptionText(), QStringLiteral("Mahnliste: \\bRückgabedatum erreicht oder überschritten!"));
        // Only one film was added, so the rating query yields one row. It also brings the caption
        // back to the default one in place of the reminder list's.
        ShowRatingQuery(false, -1, "Titel", fx.form.get());
        QVERIFY(QueryForm && QueryForm->Query1->active());
        QCOMPARE(QueryForm->Query1->recordCount(), 1);
        QCOMPARE(QueryForm->GetCaptionText(), QStringLiteral("Abfrageergebnisse \\b(Tabellenansicht)"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(TstQueryForm)
#include "tst_queryform.moc"
