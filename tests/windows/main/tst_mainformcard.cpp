// The medium card driven headless through its components: the edit lock and
// its mirroring, the film slots, the new-film command, the lending fields,
// the status line, the remaining-time filter, the label-printed question,
// the wheel, the zoom and the network refresh.
#include "windows/cardfixture.h"

#include "app/settings.h"
#include "data/locate.h"
#include "dbui/dbcombobox.h"
#include "dbui/dbedit.h"
#include "engine/engineerror.h"
#include "kit/enterexitbutton.h"
#include "kit/lockbutton.h"
#include "kit/pzspeedbutton.h"
#include "kit/ozodbcheck.h"
#include "windows/dialogs/askwithremember.h"
#include "windows/cards/freeareadialogs.h"
#include "windows/cards/mediumkind.h"
#include "windows/cards/wfilm.h"
#include "kit/ozocheck.h"
#include "kit/pzlabel.h"
#include <QListWidget>
#include "dbui/dbgrid.h"
#include "engine/query.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QWheelEvent>

using card::Film;

// Each test gets a fresh fixture from init and tears it down in cleanup, so the media and films a
// test adds are the only records the card sees. Controls are found by their object names through
// Component, and dialogs are answered in advance through the fixture's scripted presenter.
class TestMainformCard : public QObject
{
    Q_OBJECT
    card::Fixture fx;

    // The slot index s is the position on screen, not the film number: after one scroll step, slot
    // 1 shows film 2.
    TPZSpeedButton *film(int s) { return fx.form->Component<TPZSpeedButton>(QStringLiteral("Film%1").arg(s)); }
    // The number label of a slot: its text is the film number, and its "Tag" property carries a
    // length that some tests read.
    QLabel *image(int s) { return fx.form->Component<QLabel>(QStringLiteral("Image%1").arg(s)); }
    // isVisibleTo relative to PanelKrt tells whether the widget would show once the panel does, so
    // visibility can be checked while the window itself is never shown.
    bool shown(QWidget *w) { return w->isVisibleTo(fx.form->Component<QWidget>("PanelKrt")); }
    // Labels are checked with the WindowText role and edits with the Text role, matching how the
    // card colours each.
    QColor textColour(QWidget *w, QPalette::ColorRole role) { return w->palette().color(role); }

private slots:
    // setUp is called here with no argument, so every test works on the fixture's default database
    // folder.
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    // Unlocking opens the card tables for writing and locking closes them again. Both directions
    // keep medium 2 and its film 2 as the current records, and they mirror the state into the
    // button, the menu item and a registered record-window lock.
    void lockReopensTablesAndKeepsPositions()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A")}});
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240, {{1, QStringLiteral("B")}, {2, QStringLiteral("C")}});
        TMainform &m = fx.open();
        QVERIFY(m.Table1->readOnly() && m.FilmTable->readOnly() && m.PersTable->readOnly());
        QVERIFY(m.Component<TLockButton>("LockButton1")->LockedState());
        // The fixture owns no such lock; a stand-alone button is registered against FilmTable to
        // show that registered locks follow the card's lock in both directions.
        TLockButton recordLock;
        m.RegisterRecordWindowLock(&recordLock, m.FilmTable.get());
        QVERIFY(recordLock.LockedState());
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 2));
        // Film 2 of medium 2 is made current first, so the checks after F12 prove that the reopen
        // returns to the same film and not to the first one.
        QVERIFY(LocateFilm(m.DataSets(), QStringLiteral("VHS-SB"), 2, 2, true));

        // F12 sent to the form is the keyboard route to unlocking; the lock is later turned back
        // on with SpBReadOnlyClick.
        QTest::keyClick(&m, Qt::Key_F12);
        QVERIFY(!m.Table1->readOnly());
        QVERIFY(!m.FilmTable->readOnly());
        QVERIFY(!m.PersTable->readOnly());
        // Only Table1, FilmTable and PersTable become writable; Table2 and Table11 stay read-only
        // after unlocking.
        QVERIFY(m.Table2->readOnly());
        QVERIFY(m.Table11->readOnly());
        QCOMPARE(fx.field("Nr")->asInteger(), 2);
        QCOMPARE(m.FilmTable->fieldByName(QStringLiteral("FilmNr"))->asInteger(), 2);
        QVERIFY(m.Component<TPZSpeedButton>("SpBReadOnly")->Down());
        QVERIFY(m.Component<QAction>("MenEditieren")->isChecked());
        QVERIFY(!m.Component<TLockButton>("LockButton1")->LockedState());
        QVERIFY(!recordLock.LockedState());
        // The kind button ButtPPPMed appears only while the card is unlocked, and it is hidden
        // again after locking.
        QVERIFY(shown(m.Component<TOzoNewButton>("ButtPPPMed")));

        m.SpBReadOnlyClick();
        QVERIFY(m.Table1->readOnly() && m.FilmTable->readOnly() && m.PersTable->readOnly());
        QCOMPARE(fx.field("Nr")->asInteger(), 2);
        QCOMPARE(m.FilmTable->fieldByName(QStringLiteral("FilmNr"))->asInteger(), 2);
        QVERIFY(!m.Component<TPZSpeedButton>("SpBReadOnly")->Down());
        QVERIFY(!m.Component<QAction>("MenEditieren")->isChecked());
        QVERIFY(m.Component<TLockButton>("LockButton1")->LockedState());
        QVERIFY(recordLock.LockedState());
        QVERIFY(!shown(m.Component<TOzoNewButton>("ButtPPPMed")));
    }

    // Every edit attempt on a locked card makes the lock button blink red and leaves the data
    // unchanged. The test resets the lock between attempts so that each route is checked on its
    // own.
    void lockedCardBlinksOnEditAttempts()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        QVERIFY(!m.Component<TLockButton>("LockButton1")->Blinking());
        // Typing into the medium field while locked starts the blinking; the field still reads
        // VHS-SB afterwards.
        QTest::keyClick(m.Component<dbui::DbEdit>("DBMed"), Qt::Key_X);
        QVERIFY(m.Component<TLockButton>("LockButton1")->Blinking());
        QCOMPARE(m.Component<TLockButton>("LockButton1")->GlyphName(), QStringLiteral("LOCKEDRED"));
        QCOMPARE(fx.field("Medium")->asString(), QStringLiteral("VHS-SB"));
        // SetLocked(true) stops the blinking, so the next attempt has to start it again to pass.
        m.Component<TLockButton>("LockButton1")->SetLocked(true);
        QVERIFY(!m.Component<TLockButton>("LockButton1")->Blinking());
        // Insert and delete keys and the kind button blink as well; nothing changes.
        QTest::keyClick(m.Component<dbui::DbEdit>("DBNr"), Qt::Key_Insert, Qt::ControlModifier);
        QVERIFY(m.Component<TLockButton>("LockButton1")->Blinking());
        m.Component<TLockButton>("LockButton1")->SetLocked(true);
        // The kind button is a third route. The record count stays at 1, so neither Ctrl+Insert
        // nor the kind button added a medium.
        m.ButtPPPMedClick();
        QVERIFY(m.Component<TLockButton>("LockButton1")->Blinking());
        QCOMPARE(m.Table1->recordCount(), 1);
    }

    // The five films cover each caption form: a suffix joined to the title, a suffix after a dash,
    // a free area, an unknown length and a film with a note.
    void slotCaptionsColoursAndHints()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240,
                     {{1, QStringLiteral("Alien"), 117, false, false, QStringLiteral(">, die Rückkehr")},
                      {2, QStringLiteral("Brazil"), 120, true, false, QStringLiteral("Director's Cut"), true},
                      {3, QStringLiteral("FREIER BEREICH"), 30, false, true},
                      {4, QStringLiteral("Casablanca"), 0, false, false, {}, false, QStringLiteral("x")},
                      {5, QStringLiteral("Dune"), 50, false, false, {}, false, {}, QStringLiteral("Notiz")}});
        TMainform &m = fx.open();
        // A suffix that begins with ">" is attached straight to the title without the ">", while
        // Brazil's suffix follows " - ".
        QCOMPARE(film(1)->Caption(), QStringLiteral("Alien, die Rückkehr"));
        QCOMPARE(film(2)->Caption(), QStringLiteral("Brazil - Director's Cut"));
        QCOMPARE(film(3)->Caption(), QStringLiteral("freier Bereich: ca. 30 min."));
        QVERIFY(!film(3)->font().strikeOut());
        // The tooltip gives the minutes and then hours and minutes: 117 min is 1h57'. Brazil's set
        // flags add " LP m.W.", and a length of 0 gives the unknown-time text.
        QCOMPARE(film(1)->toolTip(), QStringLiteral("ca. 117 min (1h57')"));
        QCOMPARE(film(2)->toolTip(), QStringLiteral("ca. 120 min (2h00') LP m.W."));
        QCOMPARE(film(4)->toolTip(), QStringLiteral("Unbekannte Spielzeit!"));
        // Each slot number has its own colour: navy, teal, green, olive and maroon for slots 1 to
        // 5.
        const QColor colours[5] = {QColor(0, 0, 128), QColor(0, 128, 128), QColor(0, 128, 0),
                                   QColor(128, 128, 0), QColor(128, 0, 0)};
        for (int s = 1; s <= 5; ++s) {
            QCOMPARE(image(s)->text(), QString::number(s));
            QCOMPARE(textColour(image(s), QPalette::WindowText), colours[s - 1]);
        }
        // Tape lengths in the number labels' tags, negative for a free area.
        QCOMPARE(image(1)->property("Tag").toInt(), 117);
        // Brazil runs 120 minutes, but its tag holds 60: the first flag set in its entry halves
        // the tape length. Film 1 keeps its 117, and the 30-minute free area is stored as -30.
        QCOMPARE(image(2)->property("Tag").toInt(), 60);
        QCOMPARE(image(3)->property("Tag").toInt(), -30);
        // Notes buttons: none for the free area; pictures by fields and memo.
        QVERIFY(!shown(m.Component<TPZSpeedButton>("SpBNotes3")));
        // SpbNotes1 is written with a small b, unlike the other notes buttons. Which glyph a slot
        // gets depends on the last two Film entries: with neither set it shows NONOTES, with the
        // eighth set NOMEMO, and with the ninth set NOTES.
        QCOMPARE(m.Component<TPZSpeedButton>("SpbNotes1")->property("GlyphName").toString(), QStringLiteral("NONOTES"));
        QCOMPARE(m.Component<TPZSpeedButton>("SpBNotes4")->property("GlyphName").toString(), QStringLiteral("NOMEMO"));
        QCOMPARE(m.Component<TPZSpeedButton>("SpBNotes5")->property("GlyphName").toString(), QStringLiteral("NOTES"));
        // The other free-area mode: the title, struck through, with its length.
        FreeStrikeOut = true;
        m.ShowMediumFilms();
        QCOMPARE(film(3)->Caption(), QStringLiteral("FREIER BEREICH (30 min.)"));
        QVERIFY(film(3)->font().strikeOut());
        QVERIFY(!film(1)->font().strikeOut());
    }

    // An empty medium hides all five slots. A new film appears in slot 1 only after FilmTable is
    // posted, which stands in for the film card storing it.
    void emptyMediumAndNewFilm()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        for (int s = 1; s <= 5; ++s)
            QVERIFY(!shown(film(s)) && !shown(image(s)));
        // The new-film button is hidden while the card is locked and shown once fx.unlock() runs.
        QVERIFY(!shown(m.Component<TOzoNewButton>("ButtNewFilm"))); // locked
        fx.unlock();
        QVERIFY(shown(m.Component<TOzoNewButton>("ButtNewFilm")));
        QTest::mouseClick(m.Component<TOzoNewButton>("ButtNewFilm"), Qt::LeftButton);
        m.FilmTable->post(); // the film card stores the new film
        QVERIFY(shown(film(1)));
        QCOMPARE(image(1)->text(), QStringLiteral("1"));
        // Table2 is the film table seen from the card; one record means the click created exactly
        // one film.
        QCOMPARE(m.Table2->recordCount(), 1);
    }

    // With eight films and five slots the card scrolls by one film per click. A ninth film scrolls
    // the card so that the new film sits in the last slot, and only that last film can be deleted.
    void eightFilmsScrollAndNewFilmNine()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 300, card::numberedFilms(8, 30));
        TMainform &m = fx.open();
        QCOMPARE(image(5)->text(), QStringLiteral("5"));
        // BDown appears because films lie past slot 5, and BUp stays hidden at offset 0.
        QVERIFY(shown(m.Component<TPZSpeedButton>("BDown")) && !shown(m.Component<TPZSpeedButton>("BUp")));
        m.BDownClick();
        QCOMPARE(m.SlotOffset, quint8(1));
        QCOMPARE(image(1)->text(), QStringLiteral("2"));
        // Tags are filled only at offset 0, so slot 1 showing film 2 carries a tag of 0.
        QCOMPARE(image(1)->property("Tag").toInt(), 0); // tags only at offset 0
        m.BUpClick();
        QCOMPARE(m.SlotOffset, quint8(0));
        // A second BUp at offset 0 leaves it at 0; the offset does not wrap round to the end.
        m.BUpClick();
        QCOMPARE(m.SlotOffset, quint8(0));
        // An offset past the last film falls back to 0.
        m.SlotOffset = 20;
        m.ShowMediumFilms();
        QCOMPARE(m.SlotOffset, quint8(0));
        fx.unlock();
        m.ButtNewFilmClick();
        m.FilmTable->post(); // the film card stores the new film
        // Nine films in five slots need offset 9 - 5 = 4, so film 9 is shown in slot 5.
        QCOMPARE(m.SlotOffset, quint8(4));
        QCOMPARE(image(5)->text(), QStringLiteral("9"));
        QCOMPARE(m.Table2->recordCount(), 9);
        // Only the last film can be deleted: the button sits at its row.
        QVERIFY(shown(m.Component<TPZSpeedButton>("SpBFilmDel")));
        // The delete button's FilmNr property names the film it removes, here the ninth and last,
        // and the button sits level with slot 5's notes button.
        QCOMPARE(m.Component<TPZSpeedButton>("SpBFilmDel")->property("FilmNr").toInt(), 9);
        QCOMPARE(m.Component<TPZSpeedButton>("SpBFilmDel")->y(), m.Component<TPZSpeedButton>("SpBNotes5")->y());
        // mrYes is queued before the click and is taken by the confirmation box, whose text and
        // caption are checked next.
        fx.settings.presenter->answer(mrYes);
        m.SpBFilmDelClick();
        QCOMPARE(fx.settings.presenter->last().text, QStringLiteral("Diesen Film wirklich löschen?"));
        QCOMPARE(fx.settings.presenter->last().caption, QStringLiteral("Bestätigen"));
        QCOMPARE(m.Table2->recordCount(), 8);
    }

    // The new film takes the first free number, 2, between films 1 and 3, and on a DVD-R its Ton
    // field is set to "A".
    void newFilmFillsTheFirstGapAndDvdSound()
    {
        fx.addMedium(QStringLiteral("DVD-R"), 1, 0, {{1, QStringLiteral("A")}, {3, QStringLiteral("C")}});
        TMainform &m = fx.open();
        fx.unlock();
        m.ButtNewFilmClick();
        m.FilmTable->post(); // the film card stores the new film
        QVERIFY(LocateFilm(m.DataSets(), QStringLiteral("DVD-R"), 1, 2, false));
        QCOMPARE(m.Table2->fieldByName(QStringLiteral("Ton"))->asString(), QStringLiteral("A"));
    }

    // Films 2 and 3 are neighbouring free areas of 30 and 20 minutes, which the join button merges
    // into one free area of 50.
    void joinAndSplitButtons()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240,
                     {{1, QStringLiteral("A"), 60},
                      {2, QStringLiteral("FREIER BEREICH"), 30, false, true},
                      {3, QStringLiteral("FREIER BEREICH"), 20, false, true},
                      {4, QStringLiteral("D"), 60}});
        TMainform &m = fx.open();
        // While the card is locked the join button is hidden; fx.unlock() makes it appear.
        QVERIFY(!shown(m.Component<TPZSpeedButton>("SpBJoinFree")));
        fx.unlock();
        QVERIFY(shown(m.Component<TPZSpeedButton>("SpBJoinFree")));
        // The join button sits 15 pixels above film 3's button, between the two areas it merges.
        QCOMPARE(m.Component<TPZSpeedButton>("SpBJoinFree")->y(), film(3)->y() - 15);
        QVERIFY(shown(m.Component<TPZSpeedButton>("SpBSplitFree2")) && shown(m.Component<TPZSpeedButton>("SpBSplitFree3")));
        // Split buttons appear only beside free areas: slots 2 and 3 have one, slot 1 holds a film
        // and has none. Each split button's Tag carries the length of its area, 30 for slot 2.
        QVERIFY(!shown(m.Component<TPZSpeedButton>("SpBSplitFree1")));
        QCOMPARE(m.Component<TPZSpeedButton>("SpBSplitFree2")->property("Tag").toInt(), 30);
        // Joining removes one record (4 to 3) and leaves a single free area, so the join button is
        // hidden again.
        m.SpBJoinFreeClick();
        QCOMPARE(m.Table2->recordCount(), 3);
        QCOMPARE(film(2)->Caption(), QStringLiteral("freier Bereich: ca. 50 min."));
        QVERIFY(!shown(m.Component<TPZSpeedButton>("SpBJoinFree")));
    }

    // On a VHS-KK medium the global dvd_kk_nur1film rule allows one film, so the new-film button
    // stays hidden even when unlocked. The purchase panel shows instead of the DVD panel.
    void oneFilmRuleHidesNewFilm()
    {
        fx.addMedium(QStringLiteral("VHS-KK"), 1, 0, {{1, QStringLiteral("Gekauft")}});
        TMainform &m = fx.open();
        fx.unlock();
        QVERIFY(!shown(m.Component<TOzoNewButton>("ButtNewFilm")));
        QVERIFY(shown(m.Component<QWidget>("PanelKauf")));
        QVERIFY(!shown(m.Component<QWidget>("PanelDVD")));
        // Clearing the rule and rebuilding the slots with ShowMediumFilms brings the new-film
        // button back.
        dvd_kk_nur1film = false;
        m.ShowMediumFilms();
        QVERIFY(shown(m.Component<TOzoNewButton>("ButtNewFilm")));
    }

    // A medium length of 0 shows no percent frames at all, so no share of the medium length is
    // computed for the DVD.
    void percentBarNeverDividesByZero()
    {
        fx.addMedium(QStringLiteral("DVD"), 1, 0, {{1, QStringLiteral("Film"), 100}});
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A"), 120}});
        TMainform &m = fx.open();
        QVERIFY(fx.locate(QStringLiteral("DVD"), 1));
        QVERIFY(shown(m.Component<QWidget>("PanelDVD")));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(!m.Component<QFrame>(QStringLiteral("PercentFilm%1").arg(i))->isVisibleTo(m.Component<QWidget>("PanelPercent")));
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        QVERIFY(m.Component<QFrame>("PercentFilm1")->isVisibleTo(m.Component<QWidget>("PanelPercent")));
        // On the 240-minute tape a 120-minute film fills half the panel's inner width: 120 / 240 =
        // 50%. The tooltip writes this with a decimal comma as "50,0%".
        QCOMPARE(m.Component<QFrame>("PercentFilm1")->width(), (m.Component<QWidget>("PanelPercent")->width() - 2) / 2);
        QVERIFY(m.Component<QFrame>("PercentFilm1")->toolTip().startsWith(QStringLiteral("50,0%")));
    }

    // Three media were lent ten days ago and are due back today, tomorrow and yesterday. The due
    // date is painted maroon, green and red in that order, and black once it is changed.
    void returnDateColours()
    {
        const QDate today = QDate::currentDate();
        int nr = 0;
        // nr counts up from 1 inside the loop, so the medium with number i + 1 is the one with
        // offset d at index i.
        for (int d : {0, 1, -1}) {
            fx.addMedium(QStringLiteral("VHS-SB"), ++nr, 240, {}, [&](engine::Table &t) {
                t.fieldByName(QStringLiteral("Verliehen"))->setAsString(QStringLiteral("Anna"));
                t.fieldByName(QStringLiteral("Verleihdatum"))->setAsDate(today.addDays(-10));
                t.fieldByName(QStringLiteral("Rueckgabedatum"))->setAsDate(today.addDays(d));
            });
        }
        TMainform &m = fx.open();
        const QColor expected[3] = {QColor(128, 0, 0), QColor(0, 128, 0), QColor(255, 0, 0)};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(fx.locate(QStringLiteral("VHS-SB"), i + 1));
            QCOMPARE(textColour(m.Component<dbui::DbEdit>("DBRueckgabedatum"), QPalette::Text), expected[i]);
        }
        // A changed return date is painted black.
        fx.unlock();
        // The return date is changed to today + 3 in edit mode and shows black; cancel then drops
        // the change.
        m.Table1->edit();
        fx.field("Rueckgabedatum")->setAsDate(today.addDays(3));
        QCOMPARE(textColour(m.Component<dbui::DbEdit>("DBRueckgabedatum"), QPalette::Text), QColor(0, 0, 0));
        m.Table1->cancel();
    }

    // Naming a borrower fills in today as the lending date and today + 14 as the return date, and
    // clearing the borrower empties both dates. The calendar writes into whichever date edit was
    // entered last.
    void borrowerRuleAndCalendar()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        fx.unlock();
        const QDate today = QDate::currentDate();
        m.Table1->edit();
        fx.field("Verliehen")->setAsString(QStringLiteral("Bernd"));
        QCOMPARE(fx.field("Verleihdatum")->asDate(), today);
        QCOMPARE(fx.field("Rueckgabedatum")->asDate(), today.addDays(14));
        m.Table1->post();
        QCOMPARE(m.Component<dbui::DbComboBox>("DBVerliehen")->text(), QStringLiteral("Bernd"));
        // After the post the borrower combo box holds its text but no items, because its list is
        // built only on drop-down.
        QCOMPARE(m.Component<dbui::DbComboBox>("DBVerliehen")->count(), 0); // the list is filled again when it drops down
        m.Table1->edit();
        fx.field("Verliehen")->clear();
        QVERIFY(fx.field("Verleihdatum")->isNull());
        QVERIFY(fx.field("Rueckgabedatum")->isNull());
        m.Table1->post();

        // The calendar: entering a date edit shows it; a picked lending date
        // keeps the span.
        m.DateEditEnter(m.Component<dbui::DbEdit>("DBVerleihdatum"));
        QVERIFY(shown(m.Component<QWidget>("PanelKalender")));
        QCOMPARE(textColour(m.Component<QLabel>("LabelVerleihdatum"), QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(textColour(m.Component<QLabel>("LabelRueckgabedatum"), QPalette::WindowText), QColor(0, 0, 0));
        // A pick on the calendar puts Table1 into edit by itself. A picked lending date moves the
        // return date with it: 4 May + 14 days gives 18 May.
        m.Calendar1Pick(QDate(2026, 5, 4));
        QCOMPARE(m.Table1->state(), engine::DataSetState::Edit);
        QCOMPARE(fx.field("Verleihdatum")->asDate(), QDate(2026, 5, 4));
        QCOMPARE(fx.field("Rueckgabedatum")->asDate(), QDate(2026, 5, 18));
        m.DateEditEnter(m.Component<dbui::DbEdit>("DBRueckgabedatum"));
        // A picked return date changes only the return date; the lending date stays 4 May.
        m.Calendar1Pick(QDate(2026, 5, 30));
        QCOMPARE(fx.field("Rueckgabedatum")->asDate(), QDate(2026, 5, 30));
        QCOMPARE(fx.field("Verleihdatum")->asDate(), QDate(2026, 5, 4));
        // Entering any other control hides the calendar and turns the highlighted label back to
        // black.
        m.OtherControlEnter();
        QVERIFY(!shown(m.Component<QWidget>("PanelKalender")));
        QCOMPARE(textColour(m.Component<QLabel>("LabelRueckgabedatum"), QPalette::WindowText), QColor(0, 0, 0));
        m.Table1->cancel();

        // Month and year steps cross the year.
        m.Component<QCalendarWidget>("Calendar1")->setCurrentPage(2026, 1);
        // The first argument steps years and the second steps months. From January 2026, (0, -1)
        // gives December 2025, (0, 1) returns to January 2026, and (1, 0) gives January 2027.
        m.CalendarStep(0, -1);
        QCOMPARE(m.Component<QCalendarWidget>("Calendar1")->yearShown(), 2025);
        QCOMPARE(m.Component<QCalendarWidget>("Calendar1")->monthShown(), 12);
        m.CalendarStep(0, 1);
        m.CalendarStep(1, 0);
        QCOMPARE(m.Component<QCalendarWidget>("Calendar1")->yearShown(), 2027);
        QCOMPARE(m.Component<QCalendarWidget>("Calendar1")->monthShown(), 1);
    }

    // The drop-down lists only the borrowers that are stored; medium 2 has none, so Anna is the
    // single entry.
    void borrowerDropDownListsStoredBorrowers()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {}, [](engine::Table &t) {
            t.fieldByName(QStringLiteral("Verliehen"))->setAsString(QStringLiteral("Anna"));
        });
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240);
        TMainform &m = fx.open();
        m.DBVerliehenDropDown();
        QCOMPARE(m.Component<dbui::DbComboBox>("DBVerliehen")->count(), 1);
        QCOMPARE(m.Component<dbui::DbComboBox>("DBVerliehen")->itemText(0), QStringLiteral("Anna"));
    }

    // Remaining time is counted without the free area. Medium 1 has 240 - 200 = 40 minutes left,
    // medium 2 has 240 - 60 = 180, and medium 3 has 240 - 60 - 120 - 50 = 10 left while holding a
    // free area of 120.
    void statusLineAndFilter()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A"), 200}});
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240, {{1, QStringLiteral("B"), 60}});
        fx.addMedium(QStringLiteral("VHS-SB"), 3, 240,
                     {{1, QStringLiteral("C"), 60}, {2, QStringLiteral("FREIER BEREICH"), 120, false, true},
                      {3, QStringLiteral("D"), 50}});
        TMainform &m = fx.open();
        // Free-area records count as films: 1 + 1 + 3 gives 5.
        QCOMPARE(m.Component<QLabel>("Status1")->text(), QStringLiteral("3 Medien, 5 Filme"));
        QCOMPARE(m.Component<QLabel>("Status2")->text(), QStringLiteral("Datei: ") + MediaTablePath(fx.base));
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 3));

        // Cancel leaves everything as it was.
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        // The empty handler together with mrCancel closes the filter dialog unchanged; its object
        // name DFilter is recorded by the presenter.
        p.answerDialog([](QDialog &) {}, mrCancel);
        m.FilternnachRestspielzeit1Click();
        QCOMPARE(p.last().objectName, QStringLiteral("DFilter"));
        QVERIFY(!m.Table1->filtered());
        // Remaining time of at least 100 minutes: medium 2 only.
        p.answerDialog([](QDialog &d) {
            auto &f = static_cast<TDFilter &>(d);
            f.Edit1->setText(QStringLiteral("100"));
            f.RadioButton2->Click();
        });
        // With at least 100 minutes remaining, only medium 2 (180) passes; medium 3's 10 fails,
        // because its free area is not counted in this mode.
        m.FilternnachRestspielzeit1Click();
        QVERIFY(m.Table1->filtered());
        QCOMPARE(m.Table1->recordCount(), 1);
        QCOMPARE(fx.field("Nr")->asInteger(), 2);
        QVERIFY(m.Component<QAction>("FilternnachRestspielzeit1")->isChecked());
        QVERIFY(m.Component<TPZSpeedButton>("SpBRest")->Down());
        QCOMPARE(m.Component<QLabel>("Status1")->text(), QStringLiteral("1 Medien gefunden"));
        QCOMPARE(m.Component<QLabel>("Status2")->text(), QStringLiteral("Die Datei ist momentan GEFILTERT, Sie sehen nicht alle Datensätze!"));
        QCOMPARE(textColour(m.Component<QLabel>("Status2"), QPalette::WindowText), QColor(255, 0, 0));
        // A second click removes the filter and returns to medium 3, the record that was current
        // before filtering.
        m.FilternnachRestspielzeit1Click();
        QVERIFY(!m.Table1->filtered());
        QCOMPARE(fx.field("Nr")->asInteger(), 3); // back to the medium shown before
        QVERIFY(!m.Component<TPZSpeedButton>("SpBRest")->Down());
        // With the largest free area: medium 3 has a free area of 120.
        p.answerDialog([](QDialog &d) {
            auto &f = static_cast<TDFilter &>(d);
            f.Edit1->setText(QStringLiteral("100"));
            f.RadioButton1->Click();
            QVERIFY(f.RadioButton1->Checked() && !f.RadioButton2->Checked());
        });
        // In the largest-free-area mode, medium 2 (180 unused minutes) and medium 3 (a 120-minute
        // free area) both pass, giving 2 records.
        m.FilternnachRestspielzeit1Click();
        QCOMPARE(m.Table1->recordCount(), 2);
        m.FilternnachRestspielzeit1Click();

        // With the tables closed, Status1 is empty and Status2 reports that no file is open.
        CloseDatabaseTables();
        m.UpdateStatusLine();
        QCOMPARE(m.Component<QLabel>("Status1")->text(), QString());
        QCOMPARE(m.Component<QLabel>("Status2")->text(), QStringLiteral("Keine Datei geöffnet."));
    }

    // Both media are marked as printed. Only a change to kind or number asks whether to print a
    // new label, and the "never" answer is remembered in PFClearNever.
    void labelPrintedQuestionOnlyForTheUsersChanges()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {}, [](engine::Table &t) {
            t.fieldByName(QStringLiteral("Gedruckt"))->setAsBoolean(true);
        });
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240, {}, [](engine::Table &t) {
            t.fieldByName(QStringLiteral("Gedruckt"))->setAsBoolean(true);
        });
        TMainform &m = fx.open();
        fx.unlock();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        // A change without bearing on the label asks nothing.
        m.Table1->edit();
        fx.field("Verliehen")->setAsString(QStringLiteral("Anna"));
        // A change to the borrower has no bearing on the label, so no box is shown at all.
        QCOMPARE(p.shown().size(), 0);
        // The number: asked; Yes clears the flag.
        p.answer(mrAskYes);
        // Changing the number asks once; mrAskYes clears the Gedruckt flag.
        fx.field("Nr")->setAsInteger(7);
        QCOMPARE(p.shown().size(), 1);
        QCOMPARE(p.last().caption, QStringLiteral("Neues Etikett drucken?"));
        QVERIFY(!fx.field("Gedruckt")->asBoolean());
        m.Table1->cancel();
        p.clear();

        // A key already taken: the program puts the old key back without a question.
        m.Table1->edit();
        p.answer(mrAskNo);
        // Medium 2 already holds number 2. The label question is still asked once, and the No
        // answer leaves the flag set.
        fx.field("Nr")->setAsInteger(2);
        QCOMPARE(p.shown().size(), 1);
        QVERIFY(!fx.form->Table1->fieldByName(QStringLiteral("Gedruckt"))->isNull());
        // Posting the taken key raises engine::Abort after the "key taken" box, and the program
        // puts number 1 back. The catch lets the test go on to count the boxes.
        try {
            m.Table1->post();
        } catch (const engine::Abort &) {
        }
        // The "key taken" box, and no second label question for the restore.
        int labelQuestions = 0;
        for (const kit::ShownBox &b : p.shown())
            if (b.caption == QLatin1String("Neues Etikett drucken?"))
                ++labelQuestions;
        // Restoring the old number must not ask the label question again, so exactly one such box
        // appears in this round.
        QCOMPARE(labelQuestions, 1);
        QCOMPARE(fx.field("Nr")->asInteger(), 1);
        m.Table1->cancel();
        p.clear();

        // An insert writes kind and number itself: no question.
        m.Table1->insert();
        // insert writes the kind and number itself, which asks nothing.
        QCOMPARE(p.shown().size(), 0);
        m.Table1->cancel();

        // "Nie" is remembered.
        m.Table1->edit();
        // Two answers are queued: mrAskNever for the label question and mrOk for the Information
        // box that follows it.
        p.answer(mrAskNever).answer(mrOk);
        fx.field("Medium")->setAsString(QStringLiteral("Hi8"));
        QVERIFY(PFClearNever);
        QCOMPARE(p.last().caption, QStringLiteral("Information"));
        p.clear();
        // With PFClearNever set, a later change of number shows no box at all.
        fx.field("Nr")->setAsInteger(5);
        QCOMPARE(p.shown().size(), 0);
        m.Table1->cancel();
        // PFClearNever is a global, so it is cleared here; otherwise later tests would never see
        // the question.
        PFClearNever = false;
    }

    // While browsing, a wheel step moves one record, with a negative delta going forward. During
    // an edit the wheel neither moves the record nor ends the edit.
    void wheelMovesTheCardWhileBrowsing()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240);
        TMainform &m = fx.open();
        auto wheel = [&](int dy) {
            // An angle delta of 120 is one wheel notch. sendEvent delivers the event directly to
            // the form, so nothing needs to be visible.
            QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, dy), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&m, &e);
        };
        QCOMPARE(fx.field("Nr")->asInteger(), 1);
        wheel(-120);
        QCOMPARE(fx.field("Nr")->asInteger(), 2);
        wheel(120);
        QCOMPARE(fx.field("Nr")->asInteger(), 1);
        fx.unlock();
        m.Table1->edit();
        wheel(-120);
        QCOMPARE(m.Table1->state(), engine::DataSetState::Edit);
        QCOMPARE(fx.field("Nr")->asInteger(), 1);
        m.Table1->cancel();
    }

    void zoomTakesTheLargeFilmStrips()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A")}});
        TMainform &m = fx.open();
        // Zooming swaps the film strip for its "120" variant, whose glyph is taller; unzooming
        // restores the plain strip name.
        QCOMPARE(film(1)->property("StripName").toString(), QStringLiteral("FILMSTREIFENGRAU"));
        const int small = film(1)->GetGlyph().height();
        m.SetZoomed(true);
        QCOMPARE(film(1)->property("StripName").toString(), QStringLiteral("FILMSTREIFENGRAU120"));
        QVERIFY(film(1)->GetGlyph().height() > small);
        m.SetZoomed(false);
        QCOMPARE(film(1)->property("StripName").toString(), QStringLiteral("FILMSTREIFENGRAU"));
    }

    // The second medium is written through the fixture behind the open card, as another client
    // would write it. NetRefreshTimer rereads the data, and the status line then counts it.
    void networkRefreshShowsOtherClientsMedia()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        QCOMPARE(m.Component<QLabel>("Status1")->text(), QStringLiteral("1 Medien, 0 Filme"));
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240, {{1, QStringLiteral("X")}});
        m.NetRefreshTimer();
        QCOMPARE(m.Component<QLabel>("Status1")->text(), QStringLiteral("2 Medien, 1 Filme"));
        // A medium being edited is left alone.
        fx.unlock();
        m.Table1->edit();
        // A refresh during an edit leaves Table1 in edit, so typed values are not thrown away by
        // rereading.
        m.NetRefreshTimer();
        QCOMPARE(m.Table1->state(), engine::DataSetState::Edit);
        m.Table1->cancel();
    }

    // The disc picture, the serial button, the other picture and the finalize button depend on the
    // kind of medium. The serial button also needs the card to be unlocked.
    void kindAndDiscControls()
    {
        fx.addMedium(QStringLiteral("DVD-R"), 1, 0, {}, [](engine::Table &t) {
            t.fieldByName(QStringLiteral("SN"))->setAsInteger(1234);
        });
        fx.addMedium(QStringLiteral("Hi8"), 1, 90);
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        QVERIFY(fx.locate(QStringLiteral("DVD-R"), 1));
        // The DVD-R shows ImgCD; its serial button ButtPPPSN appears only after unlocking, and
        // ImgCDX stays hidden.
        QVERIFY(shown(m.Component<QLabel>("ImgCD")));
        QVERIFY(!shown(m.Component<TOzoNewButton>("ButtPPPSN")));
        fx.unlock();
        QVERIFY(shown(m.Component<TOzoNewButton>("ButtPPPSN")));
        QVERIFY(!shown(m.Component<QLabel>("ImgCDX")));
        QVERIFY(fx.locate(QStringLiteral("Hi8"), 1));
        // Hi8 swaps the pictures: ImgCD is hidden and ImgCDX is shown.
        QVERIFY(!shown(m.Component<QLabel>("ImgCD")));
        QVERIFY(shown(m.Component<QLabel>("ImgCDX")));
        QVERIFY(shown(m.Component<TPZSpeedButton>("SpBFinalize"))); // 90 minutes left on a tape-like medium
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        // A VHS-SB medium shows none of the serial button, ImgCDX or the finalize button.
        QVERIFY(!shown(m.Component<TOzoNewButton>("ButtPPPSN")) && !shown(m.Component<QLabel>("ImgCDX")) && !shown(m.Component<TPZSpeedButton>("SpBFinalize")));
    }
    // Both free-area dialogs are driven through the scripted presenter. The filter dialog returns
    // its values or refuses text that is not a number, and the split dialog cuts a free area in
    // two.
    void filterDialogAndSplitDialog()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240,
                     {{1, QStringLiteral("A"), 60}, {2, QStringLiteral("FREIER BEREICH"), 120, false, true},
                      {3, QStringLiteral("C"), 30}});
        TMainform &m = fx.open();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        int minutes = 0;
        bool includeFree = false;
        p.answerDialog([](QDialog &d) {
            auto &f = static_cast<TDFilter &>(d);
            // The dialog opens with 100 and RadioButton1 checked, the same values the card's
            // filter command later uses.
            QCOMPARE(f.Edit1->text(), QStringLiteral("100"));
            QVERIFY(f.RadioButton1->Checked());
            f.Edit1->setText(QStringLiteral("90"));
            f.CheckBox1->SetChecked(true);
        });
        QVERIFY(ExecFreeLengthFilter(minutes, includeFree));
        // 90 entered with RadioButton1 and CheckBox1 set comes back as 45 minutes, with
        // includeFree true.
        QCOMPARE(minutes, 45);
        QVERIFY(includeFree);
        p.answerDialog([](QDialog &d) {
            auto &f = static_cast<TDFilter &>(d);
            f.Edit1->setText(QStringLiteral("abc"));
            f.RadioButton2->Click();
        });
        // "abc" is not a number: ExecFreeLengthFilter returns false after showing the message box.
        QVERIFY(!ExecFreeLengthFilter(minutes, includeFree));
        QCOMPARE(p.last().text, QStringLiteral("Keine gültige Nummer!"));
        // The card's filter command goes through the dialog.
        p.answerDialog([](QDialog &d) { static_cast<TDFilter &>(d).Edit1->setText(QStringLiteral("100")); });
        m.FilternnachRestspielzeit1Click();
        QVERIFY(m.Table1->filtered());
        // Only the free area counts in this mode: its 120 minutes pass the limit of 100, while the
        // remaining 240 - 60 - 120 - 30 = 30 minutes would not.
        QCOMPARE(m.Table1->recordCount(), 1); // the free area of 120 counts
        m.FilternnachRestspielzeit1Click();

        // Splitting the free area of film 2: 50 minutes stay, 70 follow.
        fx.unlock();
        QVERIFY(shown(m.Component<TPZSpeedButton>("SpBSplitFree2")));
        p.answerDialog([](QDialog &d) {
            auto &s = static_cast<TDSplitFree &>(d);
            // The spin box starts at 90. Setting it to 50 keeps 50 minutes in film 2's area and
            // moves 120 - 50 = 70 into a new free area.
            QCOMPARE(s.SpinEdit1->value(), 90);
            s.SpinEdit1->setValue(50);
        });
        // mrOk is queued after the dialog handler and is taken by the message shown once the split
        // is done.
        p.answer(mrOk);
        m.SpBSplitFreeClick(2);
        // The split adds one film record (3 to 4), so film C moves from slot 3 to slot 4.
        QCOMPARE(m.Table2->recordCount(), 4);
        QCOMPARE(image(2)->property("Tag").toInt(), -50);
        QCOMPARE(image(3)->property("Tag").toInt(), -70);
        QCOMPARE(film(4)->Caption(), QStringLiteral("C"));
        // The film card shows the first part, which the message names.
        QVERIFY(WFilm && WFilm->isVisible());
        QCOMPARE(m.FilmTable->fieldByName(QStringLiteral("FilmNr"))->asInteger(), 2);
        QCOMPARE(m.FilmTable->fieldByName(QStringLiteral("Titel"))->asString(), QStringLiteral("Freier Bereich 1"));
    }

    // The printed check box writes Gedruckt only when the card is unlocked; clicking it while
    // locked makes the lock blink and keeps the tick.
    void printedCheckBoxFollowsTheField()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {}, [](engine::Table &t) {
            t.fieldByName(QStringLiteral("Gedruckt"))->setAsBoolean(true);
        });
        TMainform &m = fx.open();
        QVERIFY(m.Component<TOzoDBCheck>("DBChkGedruckt")->Checked());
        m.Component<TOzoDBCheck>("DBChkGedruckt")->Click();
        QVERIFY(m.Component<TLockButton>("LockButton1")->Blinking());
        QVERIFY(m.Component<TOzoDBCheck>("DBChkGedruckt")->Checked());
        QVERIFY(fx.field("Gedruckt")->asBoolean());
        m.Component<TLockButton>("LockButton1")->SetLocked(true);
        fx.unlock();
        // The unlocked click alone puts the record into edit: the post that follows stores false
        // with no edit call before it.
        m.Component<TOzoDBCheck>("DBChkGedruckt")->Click();
        QVERIFY(!m.Component<TOzoDBCheck>("DBChkGedruckt")->Checked());
        m.Table1->post();
        QVERIFY(!fx.field("Gedruckt")->asBoolean());
    }
    // Navigation keys in the card's edits move through the media, and Ctrl+Insert starts a new
    // medium with the next free number. Escape cancels a pending insert, and Return posts a
    // pending edit.
    void recordKeysOnTheCard()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240);
        fx.addMedium(QStringLiteral("VHS-SB"), 3, 240);
        TMainform &m = fx.open();
        QTest::keyClick(m.Component<dbui::DbEdit>("DBNr"), Qt::Key_PageDown);
        QCOMPARE(fx.field("Nr")->asInteger(), 2);
        QTest::keyClick(m.Component<dbui::DbEdit>("DBNr"), Qt::Key_End);
        QCOMPARE(fx.field("Nr")->asInteger(), 3);
        // Ctrl+Home from the medium field goes back to the first medium, so the navigation keys
        // work from DBMed as well as from DBNr.
        QTest::keyClick(m.Component<dbui::DbEdit>("DBMed"), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(fx.field("Nr")->asInteger(), 1);
        fx.unlock();
        // Ctrl+Ins inserts the next number of the kind; Esc cancels.
        QTest::keyClick(m.Component<dbui::DbEdit>("DBNr"), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(m.Table1->state(), engine::DataSetState::Insert);
        // Numbers 1 to 3 exist, so the insert gets 4. Focus is to go to the Medium field, as
        // InsertFocusField shows.
        QCOMPARE(fx.field("Nr")->asInteger(), 4);
        QCOMPARE(m.InsertFocusField, QStringLiteral("Medium"));
        QTest::keyClick(m.Component<dbui::DbEdit>("DBNr"), Qt::Key_Escape);
        QCOMPARE(m.Table1->state(), engine::DataSetState::Browse);
        QCOMPARE(m.Table1->recordCount(), 3);
        // Enter posts an edit.
        QTest::keyClick(m.Component<dbui::DbEdit>("DBLen"), Qt::Key_Backspace);
        QCOMPARE(m.Table1->state(), engine::DataSetState::Edit);
        QTest::keyClick(m.Component<dbui::DbEdit>("DBLen"), Qt::Key_Return);
        QCOMPARE(m.Table1->state(), engine::DataSetState::Browse);
        QCOMPARE(fx.field("Len")->asInteger(), 24);
    }

    // Letters, signs, a space, a comma and a superscript two are all kept in the number and length
    // edits.
    void numberAndLengthKeepWhatIsTyped()
    {
        // Nothing is filtered away unseen: the field refuses what is no
        // number when it is written, with its message.
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        fx.unlock();
        for (const char *name : {"DBNr", "DBLen"}) {
            auto *e = m.Component<dbui::DbEdit>(name);
            const QString before = e->text();
            e->setFocus();
            // end(false) puts the cursor after the current text without selecting it, so the typed
            // text is appended rather than replacing the old value.
            e->end(false);
            QTest::keyClicks(e, QStringLiteral("7-x ,8\u00B2"));
            QCOMPARE(e->text(), before + QStringLiteral("7-x ,8\u00B2"));
        }
        // cancel drops what was typed, so the text that is no number is never written to the
        // fields.
        m.Table1->cancel();
    }

    // With ErsterVerleih set, the first borrower entry shows two hints in a row and clears the
    // flag; a second borrower shows none.
    void firstLendingShowsTheTwoHints()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        // Each hint is a modal pointing window; its text is read as it shows.
        QStringList hints;
        // Two handlers are queued, one per hint window. Each one checks the window's name and
        // collects its LabelHint caption in the order shown.
        for (int i = 0; i < 2; ++i)
            fx.settings.presenter->answerDialog([&](QDialog &d) {
                QCOMPARE(d.objectName(), QStringLiteral("WHint"));
                hints << d.findChild<TPZLabel *>(QStringLiteral("LabelHint"))->Caption();
            });
        ErsterVerleih = true;
        fx.unlock();
        m.Table1->edit();
        fx.field("Verliehen")->setAsString(QStringLiteral("Carla"));
        QCOMPARE(hints.size(), 2);
        QVERIFY(hints.at(0).startsWith(QStringLiteral("Sie erfassen anscheinend gerade Ihren ersten Verleih.")));
        QVERIFY(hints.at(1).startsWith(QStringLiteral("Mit diesem Symbol rechts von der Verliehen-Zeile")));
        QVERIFY(!ErsterVerleih);
        // The second borrower adds no caption, and the presenter's record still holds only the two
        // WHint boxes.
        fx.field("Verliehen")->setAsString(QStringLiteral("Dora"));
        QCOMPARE(hints.size(), 2);
        int shownHints = 0;
        for (const kit::ShownBox &b : fx.settings.presenter->shown())
            shownHints += b.objectName == QLatin1String("WHint");
        QCOMPARE(shownHints, 2);
        m.Table1->post();
    }
    // Choosing another kind in the kind dialog renumbers the medium being inserted, and leaving
    // the window posts it.
    void kindButtonAndLeavingTheWindow()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.addMedium(QStringLiteral("Hi8"), 1, 90);
        fx.addMedium(QStringLiteral("Hi8"), 2, 90);
        TMainform &m = fx.open();
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        fx.unlock();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        // A new medium takes the next number of the kind chosen.
        m.Table1->insert();
        // The insert starts on VHS-SB, where number 1 exists, so it proposes 2.
        QCOMPARE(fx.field("Nr")->asInteger(), 2);
        p.answerDialog([](QDialog &d) {
            auto &dd = static_cast<TDMedienDropDown &>(d);
            QVERIFY(dd.RadSB->Checked());
            const auto hits = dd.Listbox1->findItems(QStringLiteral("Hi8"), Qt::MatchExactly);
            dd.Listbox1->setCurrentItem(hits.first());
        });
        // Hi8 already has 1 and 2, so the kind change sets the number to 3.
        m.ButtPPPMedClick();
        QCOMPARE(fx.field("Medium")->asString(), QStringLiteral("Hi8"));
        QCOMPARE(fx.field("Nr")->asInteger(), 3);
        // Leaving the window posts the new medium.
        fx.field("Len")->setAsInteger(90);
        m.FormDeactivate();
        // QTRY_COMPARE keeps processing events until the state is Browse or the timeout passes.
        // After that the new medium is stored as the fourth.
        QTRY_COMPARE(m.Table1->state(), engine::DataSetState::Browse);
        QCOMPARE(m.Table1->recordCount(), 4);
        QCOMPARE(fx.field("Nr")->asInteger(), 3);
    }
    // The film list under the card lists the current medium's films and makes the form taller
    // while it is open. It can be edited only when the card is unlocked, and hiding it restores
    // the height and closes its query.
    void filmTableUnderTheCard()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}});
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240, {{1, QStringLiteral("C")}});
        TMainform &m = fx.open();
        const int h = m.height();
        m.ShowFilmList(true);
        QVERIFY(m.Component<QWidget>("PanelFilmListe")->isVisibleTo(&m));
        QVERIFY(m.height() > h);
        // Medium 1 has films A and B; after moving to medium 2 the list holds only C, so the query
        // follows Table1.
        QCOMPARE(m.QueryFL->recordCount(), 2);
        QCOMPARE(m.QueryFL->fieldByName(QStringLiteral("Titel"))->asString(), QStringLiteral("A"));
        QVERIFY(!m.QueryFL->requestLive() && !m.QueryFL->canModify());
        QVERIFY(m.Component<dbui::DbGrid>("DBGridFL")->rowSelect() && m.Component<dbui::DbGrid>("DBGridFL")->isReadOnly());
        m.Table1->next();
        QCOMPARE(m.QueryFL->recordCount(), 1);
        fx.unlock();
        // Unlocking turns the query live and modifiable, and the grid becomes editable with free
        // cell selection.
        QVERIFY(m.QueryFL->requestLive() && m.QueryFL->canModify());
        QVERIFY(!m.Component<dbui::DbGrid>("DBGridFL")->rowSelect() && !m.Component<dbui::DbGrid>("DBGridFL")->isReadOnly());
        m.ShowFilmList(false);
        QCOMPARE(m.height(), h);
        QVERIFY(!m.QueryFL->active());
    }
    // The refresh timer runs only in network mode, and FormShow starts it with a 30000 ms (30 s)
    // interval.
    void networkRefreshTimerRunsOnlyInNetworkMode()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        QVERIFY(!m.Component<QTimer>("NetRefresh")->isActive());
        // The returning-user settings are seeded before FormShow is called.
        SettingsFixture::seedReturningUser();
        NetworkMode = true;
        m.FormShow();
        QVERIFY(m.Component<QTimer>("NetRefresh")->isActive());
        QCOMPARE(m.Component<QTimer>("NetRefresh")->interval(), 30000);
        // NetworkMode is global and the timer was started, so both are reset for the tests that
        // follow.
        NetworkMode = false;
        m.Component<QTimer>("NetRefresh")->stop();
    }
    // Deleting a medium also removes its films. While locked the delete only blinks the lock, and
    // the last medium cannot be deleted.
    void deletingAMediumTakesItsFilms()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}});
        fx.addMedium(QStringLiteral("VHS-SB"), 2, 240, {{1, QStringLiteral("C")}});
        TMainform &m = fx.open();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        // Locked: the lock blinks, nothing is asked.
        m.Component<QToolButton>("NavDelete")->click();
        QVERIFY(m.Component<TLockButton>("LockButton1")->Blinking());
        QCOMPARE(p.shown().size(), 0);
        m.Component<TLockButton>("LockButton1")->SetLocked(true);
        fx.unlock();
        p.answer(mrYes);
        m.Component<QToolButton>("NavDelete")->click();
        QCOMPARE(p.last().text, QStringLiteral("Wollen Sie den aktuell angezeigten Datensatz wirklich löschen?"));
        QCOMPARE(m.Table1->recordCount(), 1);
        QCOMPARE(fx.field("Nr")->asInteger(), 2);
        // Medium 1 took films A and B with it, so 1 medium and 1 film remain, and slot 1 now shows
        // C.
        QCOMPARE(m.Component<QLabel>("Status1")->text(), QStringLiteral("1 Medien, 1 Filme"));
        QCOMPARE(film(1)->Caption(), QStringLiteral("C"));
        // The last medium stays.
        p.answer(mrYes).answer(mrOk);
        m.Component<QToolButton>("NavDelete")->click();
        QCOMPARE(m.Table1->recordCount(), 1);
    }

    // With the global bRest1bis4 set, a push-down button for slot 5 moves the fifth film down to
    // number 6.
    void pushDownAndNumberLabelHover()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, card::numberedFilms(5, 30));
        TMainform &m = fx.open();
        bRest1bis4 = true;
        fx.unlock();
        QVERIFY(shown(m.Component<TPZSpeedButton>("SpB5PushDown")));
        fx.settings.presenter->answer(mrOk);
        // The "Achtung!" message is taken by the queued mrOk. Film 5 becomes film 6, which empties
        // slot 5 and brings up BDown for the film past it.
        m.SpB5PushDownClick();
        QCOMPARE(fx.settings.presenter->last().caption, QStringLiteral("Achtung!"));
        QVERIFY(!shown(film(5)));
        QVERIFY(LocateFilm(m.DataSets(), QStringLiteral("VHS-SB"), 1, 6, false));
        QVERIFY(shown(m.Component<TPZSpeedButton>("BDown")));
        // Clearing bRest1bis4 and rebuilding the slots hides the push-down button; clearing the
        // global also keeps later tests from seeing it.
        bRest1bis4 = false;
        m.ShowMediumFilms();
        QVERIFY(!shown(m.Component<TPZSpeedButton>("SpB5PushDown")));

        // The number label grows by 3 points and rises by 2 pixels under the mouse.
        const QFont before = image(1)->font();
        const int y = image(1)->y();
        // Enter and Leave events are sent directly to the label, so the hover effect is checked
        // without a real mouse.
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        QApplication::sendEvent(image(1), &enter);
        QCOMPARE(image(1)->font().pointSizeF(), before.pointSizeF() + 3);
        QCOMPARE(image(1)->y(), y - 2);
        QApplication::sendEvent(image(1), &leave);
        QCOMPARE(image(1)->font().pointSizeF(), before.pointSizeF());
        QCOMPARE(image(1)->y(), y);
        // A click on it moves the film window to that film.
        QTest::mouseClick(image(3), Qt::LeftButton);
        QCOMPARE(m.FilmTable->fieldByName(QStringLiteral("FilmNr"))->asInteger(), 3);
    }
};

QTEST_MAIN(TestMainformCard)
#include "tst_mainformcard.moc"
