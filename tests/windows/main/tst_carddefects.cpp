// Faults found by using the medium card, each driven headless through the
// components' names: the film delete button, the status line after the lock,
// the navigator without a database, the one-film setting, values in the
// card's SQL, the kind typed over the card, the input checks, a reload while
// the user types, closing after a refused change, zoom and resize, and
// opening with a damaged person table.
#include "windows/cardfixture.h"

#include "program/controlhandlers.h"
#include "program/guardedapplication.h"
#include "program/introbox.h"
#include "app/settings.h"
#include "data/database.h"
#include "data/locate.h"
#include "dbui/dbcombobox.h"
#include "dbui/dbedit.h"
#include "dbui/dbgrid.h"
#include "dbui/errorsink.h"
#include "engine/engineerror.h"
#include "engine/query.h"
#include "kit/enterexitbutton.h"
#include "kit/lockbutton.h"
#include "kit/pzspeedbutton.h"
#include "kit/scriptedpresenter.h"
#include "windows/cards/mediumkind.h"

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

// Each private slot is one Qt Test case. Qt Test runs init before and cleanup after every slot, so
// each case starts from a freshly set-up fixture, and fx is the only state the cases share.
class TestCardDefects : public QObject
{
    Q_OBJECT
    card::Fixture fx;

    // isVisibleTo asks whether w would be visible if the card panel were shown. That lets the
    // checks on the card work even when the main window itself was never shown.
    bool shown(QWidget *w) { return w->isVisibleTo(fx.form->Component<QWidget>("PanelKrt")); }
    // The tests queue answers on this presenter before an action and afterwards read back the
    // boxes it recorded through shown(), last() and clear().
    kit::ScriptedPresenter &presenter() { return *fx.settings.presenter; }
    // Probes film numbers 1 to 20 one by one with LocateFilm, so the result is ascending and never
    // holds a film above 20. For example, a medium with films 1 to 6 gives {1, 2, 3, 4, 5, 6}.
    QList<int> filmNumbers(const QString &kind, int nr)
    {
        QList<int> out;
        for (int f = 1; f <= 20; ++f)
            if (LocateFilm(fx.form->DataSets(), kind, nr, f, false))
                out << f;
        return out;
    }

private slots:
    // Sets the fixture up again for every test, so data added in one case never reaches the next.
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    // The medium gets seven films while the card has five film slots, so the last film starts off
    // screen.
    void filmDeleteTakesOnlyTheLastFilm()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 300, card::numberedFilms(7, 30));
        TMainform &m = fx.open();
        fx.unlock();
        auto *del = fx.child<TPZSpeedButton>("SpBFilmDel");
        // Slots 1..5 show films 1..5: the last film (7) is not on screen.
        QVERIFY(!shown(del));
        // Each BDown click scrolls by one film. After one click the slots show films 2 to 6, so
        // film 7 and its delete button are still hidden.
        fx.child<TPZSpeedButton>("BDown")->Click();
        QVERIFY(!shown(del));
        fx.child<TPZSpeedButton>("BDown")->Click();
        // After the second click the slots show films 3 to 7, and slot 5 carries film 7.
        QCOMPARE(fx.child<QLabel>("Image5")->text(), QStringLiteral("7"));
        QVERIFY(shown(del));
        // The delete button is placed in the row of the slot holding the last film, level with
        // that slot's notes button.
        QCOMPARE(del->y(), fx.child<TPZSpeedButton>("SpBNotes5")->y());
        // The Yes answer is queued before the click, so the confirmation box that the click opens
        // is answered at once.
        presenter().answer(mrYes);
        del->Click();
        QCOMPARE(presenter().last().text, QStringLiteral("Diesen Film wirklich löschen?"));
        // Only film 7 is gone; films 1 to 6 are kept unchanged.
        QCOMPARE(filmNumbers(QStringLiteral("VHS-SB"), 1), QList<int>({1, 2, 3, 4, 5, 6}));
        // Now film 6 is the last one, in slot 4.
        QVERIFY(shown(del));
        QCOMPARE(del->y(), fx.child<TPZSpeedButton>("SpBNotes4")->y());
        // SlotFilmNr is indexed from zero, so index 3 is slot 4.
        QCOMPARE(m.SlotFilmNr[3], 6);
    }

    // Two media with one film each give the counts in the left status text, and the right text
    // names the media table's file.
    void statusLineAfterLockAndUnlock()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A")}});
        fx.addMedium(QStringLiteral("DVD"), 2, 0, {{1, QStringLiteral("B")}});
        TMainform &m = fx.open();
        const QString left = QStringLiteral("2 Medien, 2 Filme");
        const QString right = QStringLiteral("Datei: ") + m.Table1->tableName();
        QCOMPARE(fx.child<QLabel>("Status1")->text(), left);
        QCOMPARE(fx.child<QLabel>("Status2")->text(), right);
        fx.unlock();
        QCOMPARE(fx.child<QLabel>("Status1")->text(), left);
        QCOMPARE(fx.child<QLabel>("Status2")->text(), right);
        // After unlocking, the file name is drawn in the form's normal text colour, not in a
        // colour of its own.
        QCOMPARE(fx.child<QLabel>("Status2")->palette().color(QPalette::WindowText),
                 m.palette().color(QPalette::WindowText));
        // Locks the card again. Neither text may change through the round trip.
        m.SpBReadOnlyClick();
        QVERIFY(m.Table1->readOnly());
        QCOMPARE(fx.child<QLabel>("Status1")->text(), left);
        QCOMPARE(fx.child<QLabel>("Status2")->text(), right);
    }

    void navigatorIsOffWithoutADatabase()
    {
        // A form is created without opening any database, and the global Mainform is pointed at it
        // as the program code expects.
        fx.form.reset(CreateForm<TMainform>());
        Mainform = fx.form.get();
        for (const char *n : {"NavFirst", "NavPrior", "NavNext", "NavLast"}) {
            auto *b = fx.child<QToolButton>(n);
            QVERIFY2(!b->isEnabledTo(fx.form.get()), n);
            // Qt ignores clicks on disabled buttons. The empty presenter checked below confirms
            // that no handler ran and showed a box.
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QVERIFY(presenter().shown().isEmpty());
        // Destroys the bare form before the fixture opens a form of its own.
        fx.form.reset();
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240);
        TMainform &m = fx.open();
        auto *last = fx.child<QToolButton>("NavLast");
        QVERIFY(last->isEnabledTo(&m));
        QTest::mouseClick(last, Qt::LeftButton);
        // NavLast moves the card to the second medium.
        QCOMPARE(fx.field("Nr")->asInteger(), 2);
        // Closing the tables must disable the navigator again on the same form.
        CloseDatabaseTables();
        QVERIFY(!last->isEnabledTo(&m));
    }

    void oneFilmSettingFollowsEverywhere()
    {
        fx.addMedium(QStringLiteral("DVD"), 1, 0, {{1, QStringLiteral("A")}});
        TMainform &m = fx.open();
        fx.unlock();
        // The fixture starts with the one-film setting switched on.
        QVERIFY(dvd_kk_nur1film);
        // With the setting on, a DVD card offers no button for a further film.
        QVERIFY(!shown(m.Component<TOzoNewButton>("ButtNewFilm")));
        // The menu handler flips the setting in the records object and in the global at once.
        m.Records->Men_dvd_kk_nur1filmClick();
        QVERIFY(!m.Records->dvdKkNur1Film);
        QVERIFY(!dvd_kk_nur1film);
        QVERIFY(shown(m.Component<TOzoNewButton>("ButtNewFilm"))); // the slots follow
        // The global is forced to the opposite value before LoadSettings. Reading back false
        // therefore proves that the menu click saved the setting.
        dvd_kk_nur1film = true;
        LoadSettings();
        QVERIFY(!dvd_kk_nur1film); // and the saved settings
        m.Records->Men_dvd_kk_nur1filmClick();
        QVERIFY(dvd_kk_nur1film && m.Records->dvdKkNur1Film);
        QVERIFY(!shown(m.Component<TOzoNewButton>("ButtNewFilm")));
        // The same check in the other direction after switching the setting back on.
        dvd_kk_nur1film = false;
        LoadSettings();
        QVERIFY(dvd_kk_nur1film);
    }

    void reloadNeverMergesTheUsersKeys()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        fx.unlock();
        auto *len = fx.child<dbui::DbEdit>("DBLen");
        QCOMPARE(len->text(), QStringLiteral("240"));
        // Another copy of the program changes the medium meanwhile.
        {
            // A second, independent Table on the same file plays the other program. It changes the
            // length from 240 to 150 and closes again.
            engine::Table other;
            other.setTableName(MediaTablePath(fx.base));
            other.open();
            // The media table is located by its compound key of kind and number.
            QVERIFY(other.locate(QStringLiteral("Medium;Nr"), QVariantList{QStringLiteral("VHS-SB"), 1}));
            other.edit();
            other.fieldByName(QStringLiteral("Len"))->setAsInteger(150);
            other.post();
            other.close();
        }
        // Selecting all before typing replaces the 240 shown, so the edit then holds exactly 90.
        len->setFocus();
        len->selectAll();
        QTest::keyClicks(len, QStringLiteral("90"));
        QCOMPARE(len->text(), QStringLiteral("90"));
        // The 90 was typed over the 240 the card showed, not over the other
        // program's 150: the first post says so and keeps the input; the
        // second is the user's decision.
        try {
            // The first post must fail with ErrRecordChanged, because the record on disk differs
            // from the one the edit started from.
            m.Table1->post();
            QFAIL("the other program's change was overwritten unseen");
        } catch (const engine::EngineError &e) {
            QCOMPARE(e.code(), int(engine::ErrRecordChanged));
        }
        QCOMPARE(len->text(), QStringLiteral("90"));
        // The second post is taken as the user's decision and stores 90 over the other program's
        // 150.
        m.Table1->post();
        QCOMPARE(fx.field("Len")->asInteger(), 90);
    }

    void cardFollowsATypedKind()
    {
        fx.addMedium(QStringLiteral("DVD"), 1, 0, {{1, QStringLiteral("A")}});
        TMainform &m = fx.open();
        fx.unlock();
        // A DVD card shows the DVD panel and hides the length field.
        QVERIFY(shown(fx.child<QWidget>("PanelDVD")));
        QVERIFY(!shown(fx.child<QWidget>("DBLen")));
        // NavInsert starts a new record, which the next line checks through the table's state.
        QTest::mouseClick(fx.child<QToolButton>("NavInsert"), Qt::LeftButton);
        QCOMPARE(m.Table1->state(), engine::DataSetState::Insert);
        auto *med = fx.child<dbui::DbEdit>("DBMed");
        med->setFocus();
        med->selectAll();
        // Typing the kind alone switches the panels, before any post.
        QTest::keyClicks(med, QStringLiteral("VHS-SB"));
        // At once, before the kind is written into the record.
        QVERIFY(!shown(fx.child<QWidget>("PanelDVD")));
        QVERIFY(shown(fx.child<QWidget>("DBLen")));
        QVERIFY(shown(fx.child<QWidget>("LabelLen")));
        // A post without a length names the caption, not the field.
        presenter().clear();
        // Posting without a length is refused, and the message names the caption Länge instead of
        // the field name Len.
        QTest::mouseClick(fx.child<QToolButton>("NavPost"), Qt::LeftButton);
        QCOMPARE(presenter().last().text, QStringLiteral("Das Feld \"Länge\" muss einen Wert haben."));
        auto *len = fx.child<dbui::DbEdit>("DBLen");
        len->setFocus();
        // No selectAll is needed, since the length edit of the new record is still empty.
        QTest::keyClicks(len, QStringLiteral("240"));
        QTest::mouseClick(fx.child<QToolButton>("NavPost"), Qt::LeftButton);
        // The state is back to Browse, so the second post was accepted.
        QCOMPARE(m.Table1->state(), engine::DataSetState::Browse);
        // The new record is found under kind VHS-SB and number 1 even though no number was typed.
        // It does not clash with the existing DVD number 1.
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        QCOMPARE(fx.field("Len")->asInteger(), 240);
    }

    void inputChecks()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        fx.unlock();
        auto *len = fx.child<dbui::DbEdit>("DBLen");
        auto *nr = fx.child<dbui::DbEdit>("DBNr");
        len->setFocus();
        len->selectAll();
        // What is typed stays as typed, to be refused with its message.
        QTest::keyClicks(len, QStringLiteral("-5x0"));
        QCOMPARE(len->text(), QStringLiteral("-5x0"));
        nr->setFocus();
        nr->selectAll();
        QTest::keyClicks(nr, QStringLiteral("a1b"));
        QCOMPARE(nr->text(), QStringLiteral("a1b"));
        // Cancel drops both typed texts, and the stored length is still 240.
        QTest::mouseClick(fx.child<QToolButton>("NavCancel"), Qt::LeftButton);
        QCOMPARE(fx.field("Len")->asInteger(), 240);
        // A negative length that gets into the record anyway is refused at the post.
        presenter().clear();
        // Setting the field directly bypasses the edit's own check. The post check alone must then
        // refuse the value.
        m.Table1->edit();
        fx.field("Len")->setAsInteger(-50);
        QTest::mouseClick(fx.child<QToolButton>("NavPost"), Qt::LeftButton);
        QCOMPARE(presenter().last().text, QStringLiteral("Das Feld \"Länge\" darf nicht kleiner als 0 sein."));
        // A refused post leaves the table in Edit, so the user's values are not lost.
        QCOMPARE(m.Table1->state(), engine::DataSetState::Edit);
        m.Table1->cancel();
        // A return date typed before the lending date.
        auto typeInto = [](dbui::DbEdit *e, const QString &text) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, text);
        };
        typeInto(fx.child<dbui::DbEdit>("DBVerleihdatum"), QStringLiteral("10.05.2026"));
        typeInto(fx.child<dbui::DbEdit>("DBRueckgabedatum"), QStringLiteral("01.05.2026"));
        // The focus moves off the date edit before the post, as when the user clicks elsewhere.
        len->setFocus();
        presenter().clear();
        QTest::mouseClick(fx.child<QToolButton>("NavPost"), Qt::LeftButton);
        QCOMPARE(presenter().last().text,
                 QStringLiteral("Das Datum im Feld \"Rückgabe bis\" darf nicht vor dem Datum im Feld "
                                "\"Verleihdatum\" liegen."));
        // After the refusal, cancel leaves the return date empty, with nothing half written.
        m.Table1->cancel();
        QVERIFY(fx.field("Rueckgabedatum")->isNull());
        // In order, and lent to someone, they are stored.
        m.Table1->edit();
        // The medium is marked as lent to someone, and the dates are then typed in the right
        // order, so the post stores them.
        fx.field("Verliehen")->setAsString(QStringLiteral("Anna"));
        typeInto(fx.child<dbui::DbEdit>("DBVerleihdatum"), QStringLiteral("01.05.2026"));
        typeInto(fx.child<dbui::DbEdit>("DBRueckgabedatum"), QStringLiteral("10.05.2026"));
        len->setFocus();
        QTest::mouseClick(fx.child<QToolButton>("NavPost"), Qt::LeftButton);
        QCOMPARE(fx.field("Rueckgabedatum")->asDate(), QDate(2026, 5, 10));
    }

    void closeAfterARefusedKindChange()
    {
        // A VHS medium with three films, so a change of kind meets existing films.
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, card::numberedFilms(3, 30));
        TMainform &m = fx.open();
        m.show();
        fx.unlock();
        // A pending film edit ...
        QVERIFY(LocateFilm(m.DataSets(), QStringLiteral("VHS-SB"), 1, 2, true));
        // Leaves a film title change pending in FilmTable while the medium record is being
        // changed.
        m.FilmTable->edit();
        m.FilmTable->fieldByName(QStringLiteral("Titel"))->setAsString(QStringLiteral("Neu"));
        // ... and a kind the medium may not take.
        auto *med = fx.child<dbui::DbEdit>("DBMed");
        med->setFocus();
        med->selectAll();
        QTest::keyClicks(med, QStringLiteral("DVD"));
        presenter().clear();
        // close must still succeed after the refused kind change. It shows exactly one error box
        // and leaves every one of the five tables inactive.
        QVERIFY(m.close());
        QVERIFY(!m.isVisible());
        QCOMPARE(presenter().shown().size(), 1);
        QCOMPARE(presenter().last().caption, QStringLiteral("Fehler"));
        for (engine::Table *t : {m.Table1.get(), m.Table11.get(), m.Table2.get(), m.FilmTable.get(), m.PersTable.get()})
            QVERIFY2(!t->active(), qPrintable(t->name()));
        // Fresh tables read the files after the close: the film edit was stored, while the medium
        // kept its kind and stayed the only record.
        engine::Table films;
        films.setTableName(FilmTablePath(fx.base));
        films.open();
        QVERIFY(films.locate(QStringLiteral("Medium;KassNr;FilmNr"), QVariantList{QStringLiteral("VHS-SB"), 1, 2}));
        QCOMPARE(films.fieldByName(QStringLiteral("Titel"))->asString(), QStringLiteral("Neu"));
        films.close();
        engine::Table media;
        media.setTableName(MediaTablePath(fx.base));
        media.open();
        QCOMPARE(media.recordCount(), 1);
        QCOMPARE(media.fieldByName(QStringLiteral("Medium"))->asString(), QStringLiteral("VHS-SB"));
        media.close();
    }

    void noExceptionLeavesAHandler()
    {
        // RunGuarded returns the lambda's result when nothing is thrown.
        QVERIFY(RunGuarded([] { return true; }));
        // A silent abort makes RunGuarded return false without any box.
        QVERIFY(!RunGuarded([]() -> bool { engine::abortSilently(); }));
        QVERIFY(presenter().shown().isEmpty());
        // The box comes from the event loop, not inside the handler, and
        // once for the same error raised again meanwhile.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!RunGuarded([]() -> bool { engine::raise(engine::ErrGeneral, QStringLiteral("Tabelle gesperrt")); }));
        QVERIFY(presenter().shown().isEmpty());
        // Only when the event loop runs is the box shown, and then once for the three repeats,
        // under the database error caption.
        QCoreApplication::processEvents();
        QCOMPARE(presenter().shown().size(), 1);
        QCOMPARE(presenter().last().caption, QStringLiteral("Datenbank-Fehler"));
        QCOMPARE(presenter().last().text, QStringLiteral("Tabelle gesperrt"));
        // Any other exception gives the general caption and a text that starts with a fixed
        // sentence and contains the exception's own message.
        QVERIFY(!RunGuarded([]() -> bool { throw std::runtime_error("kaputt"); }));
        QCoreApplication::processEvents();
        QCOMPARE(presenter().shown().size(), 2);
        QCOMPARE(presenter().last().caption, QStringLiteral("Fehler"));
        QVERIFY(presenter().last().text.startsWith(QStringLiteral("Ein unerwarteter Fehler ist aufgetreten.")));
        QVERIFY(presenter().last().text.contains(QStringLiteral("kaputt")));
    }

    void openWithADamagedPersonTable()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A")}});
        // Path of the person table inside the database folder of the fixture base.
        const QString pers = fx.base + QStringLiteral("DB/Pers.DB");
        {
            QFile f(pers);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Overwrites the person table with 4096 filler bytes, so the file no longer reads as a
            // table.
            f.write(QByteArray(4096, '\x5a'));
        }
        // The main file sits beside the database folder. The base ends in a separator, which chop
        // removes, so a base such as /tmp/x/ gives /tmp/x.tarvo.
        QString tarvo = fx.base;
        tarvo.chop(1);
        tarvo += QStringLiteral(".tarvo");
        {
            // The main file only has to exist, so it is left empty.
            QFile f(tarvo);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        fx.form.reset(CreateForm<TMainform>());
        Mainform = fx.form.get();
        TMainform &m = *fx.form;
        // A file that is no table is refused as damaged (no password is asked).
        presenter().answerFile(tarvo).answer(mrOk).answer(mrOk).answer(mrNo);
        OpenDatabaseCommand();
        const auto &shown = presenter().shown();
        // No password box may appear: the damaged file is reported as damaged.
        QVERIFY(std::none_of(shown.begin(), shown.end(),
                             [](const kit::ShownBox &b) { return b.caption == QStringLiteral("Passwort"); }));
        const auto it = std::find_if(shown.begin(), shown.end(), [](const kit::ShownBox &b) {
            return b.text.startsWith(QStringLiteral("Die Personen-Tabelle "));
        });
        QVERIFY(it != shown.end());
        const kit::ShownBox &box = *it;
        QCOMPARE(box.caption, QStringLiteral("Fehler"));
        // The message names the full path of the person table and adds the database system's own
        // message.
        QVERIFY2(box.text.startsWith(QStringLiteral("Die Personen-Tabelle ") + pers + QStringLiteral(" lässt sich nicht öffnen!")),
                 qPrintable(box.text));
        QVERIFY(box.text.contains(QStringLiteral("Meldung des Datenbanksystems:")));
        // The other tables still open, only the person table stays closed, and the card shows
        // medium 1.
        QVERIFY(m.Table1->active() && m.FilmTable->active() && m.Table2->active());
        QVERIFY(!m.PersTable->active());
        QCOMPARE(fx.field("Nr")->asInteger(), 1);
    }

    void modalBoxesAtStartComeAboveTheIntroBox()
    {
        Introbox = new TIntrobox;
        // A QPointer becomes null when its widget is deleted, so it shows whether the intro box
        // really went away.
        QPointer<TIntrobox> box = Introbox;
        Introbox->show();
        QWidget other;
        other.show();
        // A click elsewhere is not a click on the intro box.
        QTest::mouseClick(&other, Qt::LeftButton);
        QVERIFY(Introbox && Introbox->isVisible());
        // The first-start question (or any modal box) opens: the intro box
        // gives way at once and closes.
        QDialog question;
        question.setModal(true);
        // Showing a modal dialog hides the intro box at once.
        question.show();
        QVERIFY(!box->isVisible());
        // QTRY_VERIFY keeps running the event loop until the global pointer is cleared.
        QTRY_VERIFY(!Introbox);
        // Deletions posted with deleteLater run only when DeferredDelete events are delivered.
        // After that the QPointer must be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!box);
        QVERIFY(question.isVisible());
    }

    void zoomAndResizeKeepEveryControl()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A")}});
        TMainform &m = fx.open();
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        // The card's geometry before zooming, to compare with after unzooming.
        const QRect card = m.Component<QWidget>("PanelKrt")->geometry();
        // Every control lies inside the window, and the lock stands just left
        // of the title's zoom button.
        auto check = [&](const char *when) {
            const QRect window = m.rect();
            for (const char *n : {"ToolBar1", "TBDatei", "SpBRest", "PanelKrt", "DBVerliehen", "DBVerleihdatum",
                                  "DBRueckgabedatum", "DBChkGedruckt", "Status1", "Status2", "LockButton1"}) {
                auto *w = m.findChild<QWidget *>(QLatin1String(n));
                QVERIFY2(w && w->isVisible(), n);
                // The widget's rectangle in window coordinates, found by mapping its top-left
                // corner.
                const QRect g(w->mapTo(&m, QPoint(0, 0)), w->size());
                QVERIFY2(window.contains(g), qPrintable(QStringLiteral("%1 %2").arg(when, QLatin1String(n))));
            }
            const QPoint lock = m.Component<TLockButton>("LockButton1")->mapTo(&m, QPoint(0, 0));
            const QPoint zoom = m.WinZoomButt->mapTo(&m, QPoint(0, 0));
            // The lock ends at or before the zoom button's left edge, and the lock's left edge is
            // at most 40 pixels from it.
            QVERIFY2(lock.x() + m.Component<TLockButton>("LockButton1")->width() <= zoom.x(), when);
            QVERIFY2(zoom.x() - lock.x() <= 40, when);
        };
        check("start");
        m.SetZoomed(true);
        check("zoomed");
        // Zooming widens the card panel.
        QVERIFY(m.Component<QWidget>("PanelKrt")->width() > card.width());
        m.SetZoomed(false);
        check("unzoomed");
        // Unzooming restores exactly the geometry recorded at the start.
        QCOMPARE(m.Component<QWidget>("PanelKrt")->geometry(), card);
        // Narrowing the window to 800 and then to 600 pixels must still keep every control inside
        // it.
        m.resize(800, m.height());
        check("800");
        m.resize(600, m.height());
        check("600");
    }

    void valuesInTheCardsSqlAreBound()
    {
        // A kind holding a double quote. As literal SQL text it would break the card's queries.
        const QString odd = QStringLiteral("A\"B");
        fx.addMedium(odd, 1, 240, {{1, QStringLiteral("Eins")}, {2, QStringLiteral("Zwei")}});
        // Nine VHS-SB media numbered 1 to 9 and one DVD numbered 12 give the highest numbers that
        // "Letzte!" has to find.
        for (int n = 1; n <= 9; ++n)
            fx.addMedium(QStringLiteral("VHS-SB"), n, 240);
        fx.addMedium(QStringLiteral("DVD"), 12, 0);
        TMainform &m = fx.open();
        QVERIFY(fx.locate(odd, 1));
        // The film list under the card.
        m.ShowFilmList(true);
        // The film list opens without any box, and its query finds the two films of the odd kind.
        QVERIFY(presenter().shown().isEmpty());
        QVERIFY(m.QueryFL->active());
        QCOMPARE(m.QueryFL->recordCount(), 2);
        // The chooser lists the odd kind among the stored ones.
        {
            // The drop-down fills its list from the stored kinds when it is constructed.
            TDMedienDropDown dd;
            auto *list = dd.findChild<QListWidget *>(QStringLiteral("Listbox1"));
            QVERIFY(!list->findItems(odd, Qt::MatchExactly).isEmpty());
        }
        // "Letzte!" in the go-to dialog: the highest number of the kind typed.
        QList<int> last;
        for (const QString &kind : {QStringLiteral("VHS-SB"), odd, QStringLiteral("DVD")}) {
            // The callback runs while the dialog is up. It enters the kind, clicks "Letzte!",
            // records the number shown, and the dialog is then answered with Cancel.
            presenter().answerDialog([&last, kind](QDialog &d) {
                d.findChild<QLineEdit *>(QStringLiteral("EditMed"))->setText(kind);
                d.findChild<QPushButton *>(QStringLiteral("ButtLetzte"))->click();
                last << d.findChild<QSpinBox *>(QStringLiteral("SpinEdit1"))->value();
            }, mrCancel);
            ShowLocateMediumDialog(&m, m.DataSets(), m.Records->numberingMode());
        }
        // The highest numbers found are 9 for VHS-SB, 1 for the odd kind and 12 for DVD.
        QCOMPARE(last, QList<int>({9, 1, 12}));
    }
    void aBadDateIsReportedOnce()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        m.show();
        fx.unlock();
        // Routes the controls' errors to the program's boxes.
        InstallControlHandlers(); // the program's boxes for the controls' errors
        // Resets the error sink when the test leaves, also when a failed check returns early, so
        // later tests get no sink.
        struct SinkBack {
            ~SinkBack() { dbui::setErrorSink({}); }
        } sinkBack;
        auto *lent = fx.child<dbui::DbEdit>("DBVerleihdatum");
        lent->setFocus();
        lent->selectAll();
        // An impossible date, typed as day and month only.
        QTest::keyClicks(lent, QStringLiteral("31.02."));
        presenter().clear();
        // Return posts; the box that refuses the post takes the focus from
        // the edit, as a window does when it opens.
        presenter().answerDialog([lent](QDialog &) {
            QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(lent, &away);
        });
        // Return posts the record, which the bad date refuses with one box.
        QTest::keyClick(lent, Qt::Key_Return);
        QCOMPARE(presenter().shown().size(), 1);
        QCOMPARE(presenter().last().text,
                 QStringLiteral("'31.02.' ist im Feld \"Verleihdatum\" kein gültiges Datum (TT.MM.JJJJ)."));
        // Nothing is lost: the typed text waits to be corrected.
        QCOMPARE(m.Table1->state(), engine::DataSetState::Edit);
        // The table stays in Edit, and the edit keeps the typed text for correction.
        QCOMPARE(lent->text(), QStringLiteral("31.02."));
        // Going on to the next control reports it once too, under the caption
        // the user sees.
        auto *back = fx.child<dbui::DbEdit>("DBRueckgabedatum");
        back->setFocus();
        back->selectAll();
        QTest::keyClicks(back, QStringLiteral("30.02.2026"));
        presenter().clear();
        // A tab focus loss checks the return date and reports it once, under its caption "Rückgabe
        // bis".
        QFocusEvent next(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(back, &next);
        QCOMPARE(presenter().shown().size(), 1);
        QCOMPARE(presenter().last().text,
                 QStringLiteral("'30.02.2026' ist im Feld \"Rückgabe bis\" kein gültiges Datum (TT.MM.JJJJ)."));
        // Cancel discards both dates, and the lending date stays empty.
        m.Table1->cancel();
        QVERIFY(fx.field("Verleihdatum")->isNull());
    }
};

// Generates the test program's main function, which creates the application object and runs every
// test slot.
QTEST_MAIN(TestCardDefects)
#include "tst_carddefects.moc"
