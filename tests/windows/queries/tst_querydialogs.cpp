// The dialogs of the stored queries, query by example, the film search and
// the lending and rating searches over a database in a temporary folder,
// driven through their components and the scripted presenter.
#include "windows/cardfixture.h"

#include "app/apppaths.h"
#include "engine/query.h"
#include "kit/enterexitbutton.h"
#include "kit/ozocheck.h"
#include "windows/main/mainmenus.h"
#include "platform/textfile.h"
#include "query/searchrules.h"
#include "windows/queries/dabfragedef.h"
#include "windows/queries/dqbe.h"
#include "windows/queries/dquerykind.h"
#include "windows/queries/dsqlparam.h"
#include "windows/queries/dsuchefilm.h"
#include "windows/dialogs/dverleiheinst.h"
#include "windows/main/dverlsuche.h"
#include "windows/queries/dwertungsuche.h"
#include "windows/queries/querycommands.h"
#include "windows/queries/queryform.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QSpinBox>

// Exercises the query dialogs end to end by queuing answers on the scripted presenter, calling the
// program's entry functions that show those dialogs, and then reading the rows of the global query
// form or the film table's position. Most slots first call fill, which builds three lent media
// with four films and sets a few film fields before the fixture opens the database. Each answer
// queued with p() is used up in order by the next dialog, box or file choice, so the answers must
// be queued before the call that shows them. init and cleanup reset the fixture and free the
// globally held dialogs, so no slot sees another slot's forms.
class TstQueryDialogs : public QObject
{
    Q_OBJECT
    card::Fixture fx;
    // Answers queued here are used up first in, first out; shown() and last() record what was
    // actually displayed, and pending() counts answers not yet used.
    kit::ScriptedPresenter &p() { return *fx.settings.presenter; }

    // Sets one field of the film titled title in the file, before the open.
    void setFilm(const QString &title, const char *field, const QVariant &value)
    {
        // A separate table object on the film file, so it must run before fx.open(); QVERIFY
        // returns from this helper only, and the calling slot carries on.
        engine::Table t;
        t.setTableName(FilmTablePath(fx.base));
        t.open();
        QVERIFY(t.locate(QStringLiteral("Titel"), title));
        t.edit();
        t.fieldByName(QLatin1String(field))->setValue(value);
        t.post();
    }
    void lend(engine::Table &m, const QString &who, const QDate &lent, const QDate &back)
    {
        // Called from addMedium's callback, so the three lending fields are set on the media
        // record while it is being added.
        m.fieldByName(QStringLiteral("Verliehen"))->setAsString(who);
        m.fieldByName(QStringLiteral("Verleihdatum"))->setAsDate(lent);
        m.fieldByName(QStringLiteral("Rueckgabedatum"))->setAsDate(back);
    }
    void fill()
    {
        // Return dates are relative to today: the first medium is two days overdue, the other two
        // are due in 30 and 10 days, so only the first is on a reminder list.
        const QDate today = QDate::currentDate();
        fx.addMedium("VHS-SB", 1, 240, {{1, "Rio Bravo", 140}, {2, "Alien", 100}},
                     [&](engine::Table &m) { lend(m, "Meier", QDate(2004, 3, 1), today.addDays(-2)); });
        fx.addMedium("DVD", 2, 120, {{1, "Casablanca", 100}},
                     [&](engine::Table &m) { lend(m, "Schmeichel", QDate(2004, 3, 9), today.addDays(30)); });
        fx.addMedium("DVD", 3, 120, {{1, "Alien 2", 120}},
                     [&](engine::Table &m) { lend(m, "Huber", QDate(2004, 11, 20), today.addDays(10)); });
        // Only two films get a rating (4 and 3); the other two stay without one, which the "genau"
        // search with "-" depends on.
        setFilm("Alien", "Free3", "Ridley Scott");
        setFilm("Alien", "Memo", "Ein spannender Weltraum-Krimi");
        setFilm("Alien", "Wertung", 4);
        setFilm("Rio Bravo", "Wertung", 3);
        // Opening last makes the main form see the fields just written by setFilm.
        fx.open();
    }
    QStringList resultTitles()
    {
        QStringList out;
        // An absent form or a closed query gives an empty list rather than a failure, so a
        // comparison with an expected title list still reports a clear mismatch.
        if (!QueryForm || !QueryForm->Query1->active())
            return out;
        engine::Query *q = QueryForm->Query1.get();
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName("Titel")->asString();
        // Sorted so that comparisons do not depend on the statement's row order.
        out.sort();
        return out;
    }
    QStringList resultField(const char *name)
    {
        QStringList out;
        if (!QueryForm || !QueryForm->Query1->active())
            return out;
        engine::Query *q = QueryForm->Query1.get();
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName(QLatin1String(name))->asString();
        out.sort();
        return out;
    }
    // The per-user folder, known to the settings without a question.
    QString sqlFolder()
    {
        // The profile folder lives under the fixture's temporary settings path, so stored query
        // files never leave the test folder.
        const QString profile = fx.settings.path(QStringLiteral("data/Profil-Tarvo"));
        QDir().mkpath(profile + QStringLiteral("/SQL"));
        // The cache is reset before the registry value is written, so ExpandProfilePath reads the
        // new ProfileDir instead of a value kept from an earlier slot.
        ResetProfileDirCache();
        SettingsFixture::seed([&](platform::Registry &r) { r.writeString(QStringLiteral("ProfileDir"), profile); });
        return ExpandProfilePath(QStringLiteral("SQL"));
    }
    // indexOf gives -1 for a field the grid lacks; qbeGridClicks checks for that before using the
    // column.
    static int column(const query::TQbeGrid &g, const QString &field) { return int(g.fields.indexOf(field)); }

private slots:
    void init() { fx.setUp(); }
    void cleanup()
    {
        // The query form, the query-by-example dialog and the editor are held by the program, not
        // by the fixture, so they are freed here before the fixture is torn down.
        delete QueryForm;
        delete DQBE;
        FreeAbfrageDef();
        fx.tearDown();
    }

    void queryKindAndEditor()
    {
        fill();
        // Picks the join of film and media tables in the query-kind dialog that EnsureAbfrageDef
        // shows first; the preset lines below are the join's statement.
        p().answerDialog([](QDialog &d) { d.findChild<TOzoCheck *>("RadioButton3")->SetChecked(true); });
        TDAbfrageDef *e = EnsureAbfrageDef(fx.form.get());
        QCOMPARE(e->Lines(), QStringList({"SELECT * FROM", "Film F, Med M", "WHERE",
                                          "M.Medium = F.Medium AND M.Nr = F.KassNr", " "}));
        QStringList fields;
        for (int i = 0; i < e->ListBox1->count(); ++i)
            fields << e->ListBox1->item(i)->text();
        // Media fields are listed before film fields, and the internal fields bRest and bMaxFree
        // are left out of the list.
        QCOMPARE(fields.first(), QStringLiteral("M.Medium"));
        QVERIFY(fields.contains("M.Verliehen") && fields.contains("F.Titel"));
        QVERIFY(!fields.contains("M.bRest") && !fields.contains("M.bMaxFree"));
        QVERIFY(fields.indexOf("M.Memo") < fields.indexOf("F.Medium"));
        // The buttons work on the last line.
        e->Buttons[1]->click();
        // Selecting F.Titel and double-clicking inserts it at the end of the last line; together
        // with the button clicks this produces the sixth line checked below.
        e->ListBox1->setCurrentRow(int(fields.indexOf("F.Titel")));
        e->ListBox1DblClick();
        e->Buttons[18]->click();
        e->Buttons[12]->click();
        QCOMPARE(e->Lines().mid(5), QStringList{"AND  F.Titel LIKE \""});
        // Cancel in the source dialog leaves the text.
        const QStringList before = e->Lines();
        // Queued before BitBtn7 so the source dialog it opens gets Cancel, and the unchanged lines
        // show that Cancel writes nothing back.
        p().answer(mrCancel);
        e->BitBtn7->click();
        QCOMPARE(e->Lines(), before);

        // Saved and opened again: the same lines, umlauts included.
        const QString folder = sqlFolder();
        // The umlauts in both the file name and the text check that saving (BitBtn6) and opening
        // (BitBtn5) keep non-ASCII characters.
        e->SetLines({"SELECT * FROM FILM", "WHERE Titel = \"Grüße aus Köln\"", " "});
        p().answerFile(folder + "/Grüße.SQL");
        e->BitBtn6->click();
        e->SetLines({"x"});
        p().answerFile(folder + "/Grüße.SQL");
        e->BitBtn5->click();
        QCOMPARE(e->Lines(), QStringList({"SELECT * FROM FILM", "WHERE Titel = \"Grüße aus Köln\"", " "}));
        // The stored file runs from the menu's entry.
        p().answerFile(folder + "/Grüße.SQL");
        // Runs the file just saved: no film has that title, so the query opens with no rows.
        ExecQueryDefinition(true, QString(), fx.form.get());
        QVERIFY(QueryForm && QueryForm->Query1->active());
        QCOMPARE(QueryForm->Query1->recordCount(), 0);
        // A file that cannot be read: a message, the editor keeps its text.
        p().answerFile(folder + "/fehlt.SQL");
        e->BitBtn5->click();
        QCOMPARE(p().last().caption, QStringLiteral("Fehler"));
        // Still the three lines opened before; a failed read leaves the editor's text in place.
        QCOMPARE(e->Lines().size(), 3);
    }

    // A stored query another program changed since it was opened or saved
    // here is overwritten only after a question.
    void storedQueryChangedElsewhereAsks()
    {
        // Here the editor is fetched with false, and no query-kind answer is queued, because this
        // slot needs no database rows.
        TDAbfrageDef *e = EnsureAbfrageDef(fx.form.get(), false);
        const QString file = sqlFolder() + "/Krimis.SQL";
        e->SetLines({"SELECT * FROM FILM", "WHERE Kateg = \"2\""});
        p().answerFile(file);
        e->BitBtn6->click();
        const qsizetype shown = p().shown().size();
        // The file is changed behind the editor's back, with CRLF line ends, so the next save has
        // to notice the change.
        QVERIFY(platform::writeFileBytes(file, "SELECT * FROM FILM\r\nWHERE Kateg = \"3\"\r\n"));
        e->SetLines({"SELECT Titel FROM FILM"});
        p().answerFile(file);
        // No keeps the foreign content: the file still holds the externally written bytes.
        p().answer(mrNo);
        e->BitBtn6->click();
        QCOMPARE(p().last().caption, QStringLiteral("Abfragedatei geändert"));
        QCOMPARE(platform::readFileBytes(file).value(), QByteArray("SELECT * FROM FILM\r\nWHERE Kateg = \"3\"\r\n"));
        p().answerFile(file);
        // Yes overwrites, and each saved line ends with CRLF, giving the single line plus "\r\n".
        p().answer(mrYes);
        e->BitBtn6->click();
        QCOMPARE(platform::readFileBytes(file).value(), QByteArray("SELECT Titel FROM FILM\r\n"));
        // Unchanged since: saved without a question.
        const qsizetype asked = p().shown().size();
        // Four entries were recorded across the two saves that asked, each made of a file choice
        // and the change question.
        QCOMPARE(asked, shown + 4);
        p().answerFile(file);
        e->BitBtn6->click();
        // A single new entry: the file matches what was last saved here, so no question is added.
        QCOMPARE(p().shown().size(), asked + 1);
    }

    void parameterDialog()
    {
        fill();
        // Jahr_Z is preset as integer, X keeps that choice, Titel$ is text.
        QStringList seen;
        // Each queued answer records the type preset when its dialog opens, sets a value of the
        // chosen kind, and checks that the integer panel is shown exactly when the integer choice
        // is on.
        auto answer = [&](const char *set, const QVariant &v) {
            p().answerDialog([&seen, set, v](QDialog &d) {
                auto &dlg = static_cast<TDSQLParam &>(d);
                seen << (dlg.RadioInteger->Checked() ? "I" : dlg.RadioBoolean->Checked() ? "B" : "S");
                if (QLatin1String(set) == QLatin1String("S"))
                    dlg.EditString->setText(v.toString());
                else if (QLatin1String(set) == QLatin1String("I"))
                    dlg.SpinInteger->setValue(v.toInt());
                QCOMPARE(dlg.PanelInteger->isVisibleTo(&dlg), dlg.RadioInteger->Checked());
            });
        };
        // Queued in the order the parameters appear: Jahr_Z, X, T$ and Ok?. Their suffixes preset
        // integer, the previous choice, text and Boolean, which gives the expected I, I, S, B.
        answer("I", 1);
        answer("I", 2);
        answer("S", "Alien");
        answer("B", true);
        // With KassNr >= 1, FilmNr <= 2, the title given above and true, only one film matches.
        ExecQueryStatement({"SELECT * FROM FILM WHERE KassNr >= :Jahr_Z AND FilmNr <= :X AND Titel = :T$",
                            "AND (:Ok? = true)"},
                           fx.form.get());
        QCOMPARE(seen, QStringList({"I", "I", "S", "B"}));
        QCOMPARE(resultTitles(), QStringList{"Alien"});
        // Cancel stops asking; nothing opens.
        p().answer(mrCancel);
        ExecQueryStatement({"SELECT * FROM FILM WHERE Titel = :A AND Titel = :B"}, fx.form.get());
        QVERIFY(!QueryForm->Query1->active());
        QCOMPARE(p().pending(), 0);
    }

    void qbeOnTheDatabase()
    {
        fill();
        // The join, the first criteria row left empty: the second and third
        // rows decide, and the join holds for both.
        p().answerDialog([](QDialog &d) { d.findChild<TOzoCheck *>("RadioButton3")->SetChecked(true); });
        p().answerDialog([this](QDialog &d) {
            auto &q = static_cast<TDQBE &>(d);
            query::TQbeGrid &g = q.Grid;
            // Clearing the whole selection row and then setting only F.Titel limits the output to
            // that column.
            for (QString &s : g.selection)
                s.clear();
            g.selection[column(g, "F.Titel")] = ">";
            g.rows[1][column(g, "F.Titel")] = "alien*";
            g.rows[2][column(g, "M.Nr")] = "1";
        });
        ExecQBE(fx.form.get());
        QVERIFY(DQBE);
        QVERIFY(QueryForm && QueryForm->Query1->active());
        // Alien, Alien 2 (title) and Rio Bravo, Alien (medium 1), once each.
        QCOMPARE(resultTitles(), QStringList({"Alien", "Alien 2", "Rio Bravo"}));
        // The two criteria rows are joined with OR; a film matching both rows, by title and by
        // medium number 1, is still counted once, giving three rows.
        QCOMPARE(QueryForm->Query1->recordCount(), 3);

        // The film table alone, a memo criterion in other letter case.
        delete DQBE;
        // The empty answer keeps the preset choice in the query-kind dialog, which is the film
        // table alone.
        p().answerDialog([](QDialog &) {}); // film table
        p().answerDialog([this](QDialog &d) {
            query::TQbeGrid &g = static_cast<TDQBE &>(d).Grid;
            // The lower-case text in the memo is matched by an upper-case criterion; the statement
            // below shows that UPPER on the field and a surrounding % make this work.
            g.rows[1][column(g, "Memo")] = "KRIMI";
        });
        ExecQBE(fx.form.get());
        QCOMPARE(resultTitles(), QStringList{"Alien"});

        // The dialog is kept: the next call shows the last grid; the editor
        // gets the statement with table words and is freed afterwards.
        p().answerDialog([](QDialog &d) { QCOMPARE(static_cast<TDQBE &>(d).Grid.rows[1][0].isEmpty(), true); },
                         mrQbeEdit);
        QStringList handed;
        p().answerDialog([&handed](QDialog &d) { handed = static_cast<TDAbfrageDef &>(d).Lines(); }, mrCancel);
        ExecQBE(fx.form.get());
        QCOMPARE(handed.value(1), QStringLiteral("FROM Film"));
        QCOMPARE(handed.value(2), QStringLiteral("WHERE  (UPPER(Memo) LIKE \"%KRIMI%\")"));
        // The editor opened for this hand-over is freed once it is cancelled.
        QVERIFY(!DAbfrageDef);

        // An empty selection row is refused with a message, the dialog stays.
        TDQBE *q = DQBE;
        for (QString &s : q->Grid.selection)
            s.clear();
        p().clear();
        // The dialog itself stays alive: DQBE is still used after the refusal.
        q->BitBtnOK->click();
        QCOMPARE(p().last().caption, QStringLiteral("Fehler"));
        // With an empty selection the statement builder also returns no text, so nothing could be
        // run.
        QVERIFY(q->BuildStatement(true).isEmpty());
    }

    void qbeRefusesSqlInTypedCells()
    {
        fill();
        // The join: a number, a date, a Boolean, a sound and a category cell,
        // each holding SQL text. Each is refused with its box; none selects
        // more than its literal would, and the film table keeps its rows.
        p().answerDialog([](QDialog &d) { d.findChild<TOzoCheck *>("RadioButton3")->SetChecked(true); });
        p().answerDialog([this](QDialog &d) {
            query::TQbeGrid &g = static_cast<TDQBE &>(d).Grid;
            // Each cell holds text that would widen the WHERE clause if pasted into the statement;
            // message row numbers are those of the grid widget, where rows[i] is shown as row i+2,
            // so rows[0] is "Zeile 2" and rows[4] is "Zeile 6".
            g.rows[0][column(g, "F.Len")] = "1) OR (1=1";
            g.rows[1][column(g, "M.Verleihdatum")] = "1.3.2004\" OR \"1\"=\"1";
            g.rows[2][column(g, "F.LP")] = "1 OR 1=1";
            // The grid starts with three criteria rows; each AddQbeRow adds the row the next index
            // needs.
            query::AddQbeRow(g);
            g.rows[3][column(g, "F.Ton")] = "\"x\") OR (1=1";
            query::AddQbeRow(g);
            g.rows[4][column(g, "F.Kateg")] = "1\" OR \"\"=\"";
        });
        ExecQBE(fx.form.get());
        QStringList errors;
        for (const kit::ShownBox &b : p().shown())
            if (b.text.startsWith(QLatin1String("In Zeile ")))
                errors << b.text.section(QLatin1String(" : "), 0, 0);
        QCOMPARE(errors, QStringList({"In Zeile 2 steht ein \\Bungültiger Wert\\b für die Spalte F.Len",
                                      "In Zeile 3 steht ein \\Bungültiger Wert\\b für die Spalte M.Verleihdatum",
                                      "In Zeile 4 steht ein \\Bungültiger Wahrheitswert\\b (true/false) für die Spalte F.LP",
                                      "In Zeile 5 steht ein \\Bungültiger Wert\\b für die Spalte F.Ton",
                                      "In Zeile 6 steht ein \\Bungültiger Wert\\b für die Kategorie-Spalte F.Kateg"}));
        // Any query that did open must be empty, so no refused cell selected extra rows.
        QVERIFY(!QueryForm || !QueryForm->Query1->active() || QueryForm->Query1->recordCount() == 0);
        engine::Table films;
        films.setTableName(FilmTablePath(fx.base));
        films.open();
        // All four films are still in the file, so no refused text changed the table.
        QCOMPARE(films.recordCount(), 4);
        // A number and a date in their German forms are taken.
        delete DQBE;
        p().clear();
        p().answerDialog([](QDialog &d) { d.findChild<TOzoCheck *>("RadioButton3")->SetChecked(true); });
        p().answerDialog([this](QDialog &d) {
            query::TQbeGrid &g = static_cast<TDQBE &>(d).Grid;
            g.rows[0][column(g, "F.Len")] = ">= 100";
            // All four films are at least 100 long, and only the media lent on 1.3.2004 and
            // 9.3.2004 meet the date, so three titles remain; "9.3.04" shows that two-digit years
            // and day-first dates are taken.
            g.rows[0][column(g, "M.Verleihdatum")] = "<= 9.3.04";
        });
        ExecQBE(fx.form.get());
        QCOMPARE(resultTitles(), QStringList({"Alien", "Casablanca", "Rio Bravo"}));
    }

    void caseBlindGermanLetters()
    {
        // A borrower and titles with umlauts and ß in both cases, added without fill, check
        // matching that ignores letter case outside ASCII.
        fx.addMedium("DVD", 4, 120, {{1, "Grüße aus Moskau", 90}, {2, "ÄRGER IM PARADIES", 80}},
                     [&](engine::Table &m) { lend(m, "Strauß", QDate(2004, 3, 1), QDate(2004, 4, 1)); });
        fx.open();
        // Query by example, case option off.
        p().answerDialog([](QDialog &) {}); // film table
        p().answerDialog([this](QDialog &d) {
            query::TQbeGrid &g = static_cast<TDQBE &>(d).Grid;
            g.rows[0][column(g, "Titel")] = "grüße*";
            g.rows[1][column(g, "Titel")] = "ärger im paradies";
        });
        ExecQBE(fx.form.get());
        QCOMPARE(resultTitles(), QStringList({"Grüße aus Moskau", "ÄRGER IM PARADIES"}));
        // The film search.
        p().answerDialog([](QDialog &d) { static_cast<TDSucheFilm &>(d).FilmName->setEditText("GRÜẞE"); });
        ExecQueryFilmSearch(fx.form.get());
        QCOMPARE(resultTitles(), QStringList{"Grüße aus Moskau"});
        TDSucheFilm::History().clear(); // the search's history is the program's, kept across tests
        // The lending search by borrower.
        p().answerDialog([](QDialog &d) {
            auto &v = static_cast<TDVerlSuche &>(d);
            // Focus on the combo box and the borrower choice select the search by name, as in
            // lendingSearch.
            v.ComboBox1->setFocus();
            v.ComboBox1->setEditText("STRAUß");
            v.RadioButton2->SetChecked(true);
        });
        ExecLendingSearch(fx.form.get());
        QCOMPARE(resultField("Verliehen"), QStringList{"Strauß"});
    }

    void qbeGridClicks()
    {
        fill();
        // Created directly, without the presenter, so the grid's click handlers can be called one
        // by one.
        auto *q = CreateForm<TDQBE>(fx.form.get());
        q->SetSource(1);
        // Widget column 0 holds the row labels, so a field's widget column is its grid index plus
        // one.
        const int lp = column(q->Grid, "LP") + 1;
        QVERIFY(lp > 0);
        // Double-clicking a Boolean column in widget row 2 writes "true" into the first criteria
        // row.
        q->StringGrid1DblClick(lp, 2);
        QCOMPARE(q->Grid.rows[0][lp - 1], QStringLiteral("true"));
        // A click in the label column of widget row 3 sets the operator of criteria row 1; widget
        // row 1 is the selection row, whose label click turns aggregates on.
        q->StringGrid1Click(0, 3);
        QCOMPARE(q->Grid.rowOps[1], QStringLiteral("AND"));
        q->StringGrid1Click(0, 1);
        QVERIFY(q->Grid.aggregate);
        QCOMPARE(q->StringGrid1->item(1, 0)->text(), QStringLiteral("Aggreg."));
        q->BtnNeueZeileClick();
        // One new row is added, and it gets OR as its operator.
        QCOMPARE(q->StringGrid1->rowCount(), 6);
        QCOMPARE(q->Grid.rowOps.last(), QStringLiteral("OR"));
        // Typing into a cell reaches the grid's values.
        q->StringGrid1->item(2, 1)->setText("VHS-SB");
        QCOMPARE(q->Grid.rows[0][0], QStringLiteral("VHS-SB"));
        delete q;
    }

    void filmSearch()
    {
        fill();
        // Partial match off: only the exact title (letter case ignored).
        p().answerDialog([](QDialog &d) {
            auto &s = static_cast<TDSucheFilm &>(d);
            s.FilmName->setEditText("alien 2");
            s.ChkTeil->SetChecked(false);
        });
        // A match moves the film table to the film found, so the result is read from its fields
        // and the medium number field.
        ExecFindFilm(fx.form.get());
        QCOMPARE(fx.form->FilmTable->fieldByName("Titel")->asString(), QStringLiteral("Alien 2"));
        QCOMPARE(fx.field("Nr")->asInteger(), 3);
        p().answerDialog([](QDialog &d) {
            auto &s = static_cast<TDSucheFilm &>(d);
            s.FilmName->setEditText("alien 3");
            s.ChkTeil->SetChecked(false);
        });
        ExecFindFilm(fx.form.get());
        QCOMPARE(p().last().text, QStringLiteral("Nicht gefunden!"));
        // Both search terms are kept in the program-wide history, the failed one too.
        QCOMPARE(TDSucheFilm::History(), QStringList({"alien 2", "alien 3"}));
        // A term only in Free3 needs that box of the wide layout.
        p().answerDialog([](QDialog &d) { static_cast<TDSucheFilm &>(d).FilmName->setEditText("Ridley"); });
        ExecFindFilm(fx.form.get());
        QCOMPARE(p().last().text, QStringLiteral("Nicht gefunden!"));
        p().answerDialog([](QDialog &d) {
            auto &s = static_cast<TDSucheFilm &>(d);
            // The history now has three terms, the earlier "Ridley" among them.
            QCOMPARE(s.FilmName->count(), 3); // the history
            s.FilmName->setEditText("Ridley");
            s.SetWide(true);
            // FreeBoxes[2] is the third box, the one for Free3.
            s.FreeBoxes[2]->SetChecked(true);
        });
        ExecFindFilm(fx.form.get());
        QCOMPARE(fx.form->FilmTable->fieldByName("Titel")->asString(), QStringLiteral("Alien"));
        QCOMPARE(fx.field("Nr")->asInteger(), 1);

        // The master box: all, none, some.
        auto *s = CreateForm<TDSucheFilm>(fx.form.get());
        QCOMPARE(s->BtnWide->text(), QStringLiteral(">>"));
        // Checking the master box turns on every free-field box and opens the wide layout, which
        // the button's text follows.
        s->CheckBoxFree->Click();
        QVERIFY(s->Wide());
        QCOMPARE(s->BtnWide->text(), QStringLiteral("<<"));
        QCOMPARE(s->CheckBoxFree->State(), cbChecked);
        s->FreeBoxes[7]->Click();
        // One box off out of all of them leaves the master box grayed.
        QCOMPARE(s->CheckBoxFree->State(), cbGrayed);
        for (TOzoCheck *c : s->FreeBoxes)
            c->SetChecked(false);
        QCOMPARE(s->CheckBoxFree->State(), cbUnchecked);
        // The last free-field box stays disabled in this dialog; the full-text search below
        // enables it.
        QVERIFY(!s->FreeBoxes[15]->isEnabled());
        delete s;

        // The full-text search lists every match, the memo box on.
        p().answerDialog([](QDialog &d) {
            auto &s = static_cast<TDSucheFilm &>(d);
            // In the full-text search partial matching is forced on and cannot be changed.
            QVERIFY(!s.ChkTeil->isEnabled() && s.ChkTeil->Checked());
            QVERIFY(s.FreeBoxes[15]->isEnabled());
            s.FilmName->setEditText("ALIEN");
        });
        ExecQueryFilmSearch(fx.form.get());
        // Every title containing the term is listed, not only the first match.
        QCOMPARE(resultTitles(), QStringList({"Alien", "Alien 2"}));
    }

    void lendingSearch()
    {
        fill();
        // "mei" finds Meier and Schmeichel.
        p().answerDialog([](QDialog &d) {
            auto &v = static_cast<TDVerlSuche &>(d);
            // The first choice is preset when the dialog opens.
            QVERIFY(v.RadioButton1->Checked());
            v.ComboBox1->setFocus();
            v.ComboBox1->setEditText("mei");
            v.RadioButton2->SetChecked(true);
        });
        ExecLendingSearch(fx.form.get());
        QCOMPARE(resultField("Verliehen"), QStringList({"Meier", "Schmeichel"}));
        // Lent before 5.3.2004 (month first in the statement).
        p().answerDialog([](QDialog &d) {
            auto &v = static_cast<TDVerlSuche &>(d);
            // Typing a date is enough: the dialog selects the date choice itself, as the check on
            // RadioButton3 shows.
            v.Edit1->setText("5.3.2004");
            QVERIFY(v.RadioButton3->Checked());
        });
        ExecLendingSearch(fx.form.get());
        // Day 5, month 3 becomes 03/05/2004, month first; only the medium lent on 1.3.2004 is on
        // or before it.
        QCOMPARE(QueryForm->Query1->sql().value(1), QStringLiteral("Verleihdatum <= \"03/05/2004\""));
        QCOMPARE(resultField("Verliehen"), QStringList{"Meier"});
        p().answerDialog([](QDialog &d) { static_cast<TDVerlSuche &>(d).Edit1->setText("15.11.2004"); });
        ExecLendingSearch(fx.form.get());
        // 15.11.2004 includes the media lent on 1.3.2004 and 9.3.2004, but not the one lent on
        // 20.11.2004.
        QCOMPARE(QueryForm->Query1->sql().value(1), QStringLiteral("Verleihdatum <= \"11/15/2004\""));
        QCOMPARE(resultField("Verliehen"), QStringList({"Meier", "Schmeichel"}));
        // A date that is none: a message, no statement.
        p().clear();
        // February has no 31st, so the text is refused with a notice and no statement is built.
        p().answerDialog([](QDialog &d) { static_cast<TDVerlSuche &>(d).Edit1->setText("31.2.2004"); });
        ExecLendingSearch(fx.form.get());
        QCOMPARE(p().last().caption, QStringLiteral("Hinweis"));
        // A borrower with a double quote cannot break the statement.
        p().answerDialog([](QDialog &d) {
            auto &v = static_cast<TDVerlSuche &>(d);
            // The quotes in the name stay part of the compared value: the query opens and finds no
            // borrower of that name.
            v.ComboBox1->setEditText("a\") OR (\"1\"=\"1");
            v.RadioButton2->SetChecked(true);
        });
        ExecLendingSearch(fx.form.get());
        QVERIFY(QueryForm->Query1->active());
        QCOMPARE(QueryForm->Query1->recordCount(), 0);
        // The reminder list from the dialog.
        p().answerDialog([](QDialog &d) { static_cast<TDVerlSuche &>(d).RadioButton4->SetChecked(true); });
        ExecLendingSearch(fx.form.get());
        // Only the medium whose return date passed two days ago is reminded.
        QCOMPARE(resultField("Verliehen"), QStringList{"Meier"});
        QCOMPARE(QueryForm->GetCaptionText(), QStringLiteral("Mahnliste: \\bRückgabedatum erreicht oder überschritten!"));

        // The borrowers list: filled once, when it first drops down.
        auto *v = CreateForm<TDVerlSuche>(fx.form.get());
        // The list is empty until the first drop-down, which fills it from the media's borrowers.
        QCOMPARE(v->ComboBox1->count(), 0);
        v->ComboBox1DropDown();
        QStringList names;
        for (int i = 0; i < v->ComboBox1->count(); ++i)
            names << v->ComboBox1->itemText(i);
        names.sort();
        QCOMPARE(names, QStringList({"Huber", "Meier", "Schmeichel"}));
        // Moving the calendar by one month writes that date into the edit field in the dialog's
        // own date text form.
        v->MoveCalendar(0, 1);
        QCOMPARE(v->Edit1->text(), query::LendingDateText(QDate::currentDate().addMonths(1)));
        delete v;
    }

    void overdueListAtStart()
    {
        fill();
        // The flag is global and would carry into other slots, so it is set back to false at the
        // end.
        AutoMahnliste = true;
        // Shows the reminder list as it would open at program start, with the flag on.
        ShowReminderList(false, fx.form.get());
        QVERIFY(QueryForm && QueryForm->isVisible());
        QCOMPARE(resultField("Verliehen"), QStringList{"Meier"});
        delete QueryForm;
        // Nothing due: no window at all.
        ExecDmlStatement({"UPDATE \"" + MediaTablePath(fx.base) + "\" SET Rueckgabedatum = NULL"});
        ShowReminderList(false, fx.form.get());
        // With no overdue media no window is created at all, not even an empty one.
        QVERIFY(!QueryForm);
        AutoMahnliste = false;
    }

    void ratingSearch()
    {
        fill();
        // "mindestens" with "-": every film, no WHERE.
        p().answerDialog([](QDialog &d) {
            auto &w = static_cast<TDWertungSuche &>(d);
            // Index 4 is the preset of three stars, and index 0 is "-".
            QCOMPARE(w.ComboBoxWertung->currentIndex(), 4);
            QCOMPARE(w.ComboBoxSort->currentText(), QStringLiteral("Wertung / Nr"));
            w.ComboBoxWertung->setCurrentIndex(0);
            w.ComboBoxSort->setCurrentText("Titel");
        });
        QVERIFY(ExecRatingSearch(fx.form.get()));
        QCOMPARE(QueryForm->Query1->recordCount(), 4);
        // "mindestens" with "-" drops the condition, so all four films come back.
        QVERIFY(!QueryForm->Query1->sql().join(' ').contains("WHERE"));
        QCOMPARE(QueryForm->Query1->sql().last(), QStringLiteral("ORDER BY Titel, Untertitel"));
        // "genau" with "-": the films without rating.
        p().answerDialog([](QDialog &d) {
            auto &w = static_cast<TDWertungSuche &>(d);
            w.RadioButton2->SetChecked(true);
            w.ComboBoxWertung->setCurrentIndex(0);
        });
        // "genau" with "-" keeps only the two films that fill left without a rating.
        ExecRatingSearch(fx.form.get());
        QCOMPARE(resultTitles(), QStringList({"Alien 2", "Casablanca"}));
        // At least 3 stars (the preset).
        p().answerDialog([](QDialog &) {});
        // An empty answer keeps the presets: at least 3 stars, which the ratings 4 and 3 meet.
        ExecRatingSearch(fx.form.get());
        QCOMPARE(resultTitles(), QStringList({"Alien", "Rio Bravo"}));
        p().answer(mrCancel);
        // Cancel makes the search return false.
        QVERIFY(!ExecRatingSearch(fx.form.get()));
    }

    void lendingSettings()
    {
        fill();
        // Both settings are globals; they are set to known values first and put back at the end so
        // other slots are not affected.
        RegelVerleihzeit = 14;
        AutoMahnliste = false;
        p().answerDialog([](QDialog &d) {
            auto &e = static_cast<TDVerleihEinst &>(d);
            QCOMPARE(e.SpinEdit1->value(), 14);
            QVERIFY(!e.CheckBox1->Checked());
            e.SpinEdit1->setValue(21);
            e.CheckBox1->SetChecked(true);
        });
        ExecLendingSettings(fx.form.get());
        QCOMPARE(int(RegelVerleihzeit), 21);
        QVERIFY(AutoMahnliste);
        RegelVerleihzeit = 0;
        AutoMahnliste = false;
        // Setting the globals to other values and reloading proves the dialog stored its values,
        // not only set them in memory.
        LoadSettings();
        QCOMPARE(int(RegelVerleihzeit), 21);
        QVERIFY(AutoMahnliste);
        // Cancel keeps them.
        p().answer(mrCancel);
        ExecLendingSettings(fx.form.get());
        QCOMPARE(int(RegelVerleihzeit), 21);
        AutoMahnliste = false;
    }

    void querySlotFromFile()
    {
        fill();
        const QString folder = sqlFolder();
        // The file is written through the stored-query writer, and the read-back below shows its
        // lines joined with CRLF.
        QVERIFY(query_write(folder + "/Krimis.SQL", {"SELECT * FROM FILM", "WHERE Titel = \"Alien\""}));
        QString name, sql;
        p().answerFile(folder + "/Krimis.SQL");
        QVERIFY(ChooseStoredQuery(fx.form.get(), name, sql));
        QCOMPARE(sql, QStringLiteral("SELECT * FROM FILM\r\nWHERE Titel = \"Alien\""));
        // QuerySlotLines splits the stored text back into its lines.
        QCOMPARE(QuerySlotLines(sql), QStringList({"SELECT * FROM FILM", "WHERE Titel = \"Alien\""}));
        // A slot holding only the file's path runs the file.
        QCOMPARE(QuerySlotLines(folder + "/Krimis.SQL"), QStringList({"SELECT * FROM FILM", "WHERE Titel = \"Alien\""}));
        // Running the slot text through the main menus gives the single title of the stored WHERE
        // clause.
        fx.form->Menus->RunQuerySQL(sql);
        QCOMPARE(resultTitles(), QStringList{"Alien"});
    }

private:
    static bool query_write(const QString &path, const QStringList &lines);
};

#include "query/storedquery.h"
// Passes the lines and the path to the stored-query writer and returns whether the file was
// written.
bool TstQueryDialogs::query_write(const QString &path, const QStringList &lines)
{
    return query::WriteStoredQuery(path, lines);
}

// Creates the application and runs every private slot, each one framed by init and cleanup.
QTEST_MAIN(TstQueryDialogs)
#include "tst_querydialogs.moc"
