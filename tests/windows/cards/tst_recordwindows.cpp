// The record windows used with mouse and keys as a user meets them: a double
// click into the memo of the attachment window, the film card and the person
// card opens the memo window with what was typed; a film slot's notes button
// opens that film's attachment pages; the film card's lock button
// and F12 switch the write protection; its drop-downs keep the choice and the
// category symbol follows it; a file dropped on a plain field is refused; a
// duplicate person's name gives one box and keeps what was typed; after a
// change by another program the conflict box and the film card agree.
#include "windows/cardfixture.h"

#include "data/categories.h"
#include "data/filmcard.h"
#include "data/freefieldlabels.h"
#include "dbui/dbcombobox.h"
#include "dbui/dbedit.h"
#include "dbui/dbnavigator.h"
#include "dbui/dbmemo.h"
#include "dbui/dbtext.h"
#include "engine/table.h"
#include "kit/lockbutton.h"
#include "kit/pagecontroles.h"
#include "kit/pzspeedbutton.h"
#include "kit/scriptedpresenter.h"
#include "kit/wmemo.h"
#include "program/controlhandlers.h"
#include "windows/cards/personcardhooks.h"
#include "windows/cards/wfilm.h"
#include "windows/cards/wnotes.h"
#include "windows/cards/wpers.h"
#include "windows/main/mainmenus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

class TstRecordWindows : public QObject
{
    Q_OBJECT
    card::Fixture fx;

    // Types into a memo and double-clicks it with the mouse, as a user does:
    // the memo window comes up bound to the same record with the typed text.
    static void typeAndDoubleClick(dbui::DbMemo *memo, const QString &text)
    {
        memo->setFocus();
        QTest::keyClicks(memo, text);
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(WMemo && WMemo->isVisible());
        QCOMPARE(WMemo->DBMemo1->dataSource(), memo->dataSource());
        QCOMPARE(WMemo->DBMemo1->toPlainText(), text);
    }
    static QString storedMemo(const QString &path)
    {
        engine::Table t;
        t.setTableName(path);
        t.open();
        return t.fieldByName(QStringLiteral("Memo"))->asString();
    }

    // A click as a user makes it: the pointer comes over the button first.
    static void click(QWidget *button)
    {
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), button->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(button, &enter);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }
    TWFilm &filmCard(const TCategoryTable *categories = nullptr)
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("Alien"), 60}});
        fx.open();
        if (categories)
            CategoryTable = *categories;
        fx.unlock();
        fx.form->ImageClick(1);
        Q_ASSERT(WFilm);
        return *WFilm;
    }
    // A one-colour symbol file for a category.
    QString symbol(const char *name, Qt::GlobalColor colour)
    {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(colour);
        const QString file = fx.settings.path(QLatin1String(name));
        img.save(file, "BMP");
        return file;
    }

private slots:
    void init()
    {
        fx.setUp();
        ResetFreeFieldLabels();
        m_categories = CategoryTable;
    }
    void cleanup()
    {
        delete WMemo;
        delete WNotes;
        fx.tearDown();
        ResetFreeFieldLabels();
        CategoryTable = m_categories;
    }

    void memoDoubleClickOnEveryRecordWindow()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("Alien"), 60}});
        fx.addPersons({QStringLiteral("Maier")});
        TMainform &m = fx.open();
        fx.unlock();

        ShowMediumNotes();
        QVERIFY(WNotes);
        typeAndDoubleClick(WNotes->DBMemo, QStringLiteral("Kurz"));
        // Leaving the memo window posts; the text is the medium's.
        m.Table1->post();
        QCOMPARE(storedMemo(MediaTablePath(fx.base)), QStringLiteral("Kurz"));
        WMemo->close();

        m.ImageClick(1);
        QVERIFY(WFilm);
        typeAndDoubleClick(WFilm->DBMemo, QStringLiteral("Film"));
        QCOMPARE(WMemo->DBText1->text(), QStringLiteral("Alien"));
        WFilm->Table1->post();
        QCOMPARE(storedMemo(FilmTablePath(fx.base)), QStringLiteral("Film"));

        QVERIFY(m.Menus->Run(QStringLiteral("PersonenKarteikarte1")));
        QVERIFY(WPers);
        typeAndDoubleClick(WPers->DBMemo, QStringLiteral("Person"));
        QCOMPARE(WMemo->DBText1->text(), QStringLiteral("Maier"));
        WPers->Table1->post();
        QCOMPARE(storedMemo(fx.base + QStringLiteral("DB/Pers.DB")), QStringLiteral("Person"));
    }

    void filmCardLockButtonAndF12()
    {
        TWFilm &w = filmCard();
        QVERIFY(fx.form->Editing() && !w.LockButton1->LockedState());
        click(w.LockButton1);
        QVERIFY(!fx.form->Editing());
        QVERIFY(w.LockButton1->LockedState() && w.Table1->readOnly());
        QTest::keyClick(w.DBETitel, Qt::Key_F12);
        QVERIFY(fx.form->Editing());
        QVERIFY(!w.LockButton1->LockedState() && !w.Table1->readOnly());
    }

    void filmCardDropDownsKeepTheChoice()
    {
        TCategoryTable categories{};
        categories[0] = {QStringLiteral("Krimi"), symbol("rot.bmp", Qt::red), {}};
        categories[1] = {QStringLiteral("Western"), symbol("blau.bmp", Qt::blue), {}};
        TWFilm &w = filmCard(&categories);
        QCOMPARE(w.ComboBoxKateg->currentText(), QStringLiteral("Krimi"));
        QCOMPARE(w.ImageKateg->pixmap().toImage().pixelColor(12, 12), QColor(Qt::red));
        // Chosen by key while the film is browsing: the film goes into edit,
        // the choice stays shown and the symbol follows it at once.
        w.ComboBoxKateg->setFocus();
        QTest::keyClick(w.ComboBoxKateg, Qt::Key_Down);
        QCOMPARE(w.Table1->state(), engine::DataSetState::Edit);
        QCOMPARE(w.ComboBoxKateg->currentText(), QStringLiteral("Western"));
        QCOMPARE(w.Table1->fieldByName(QStringLiteral("Kateg"))->asString(), QStringLiteral("2"));
        QCOMPARE(w.ImageKateg->pixmap().toImage().pixelColor(12, 12), QColor(Qt::blue));
        w.Table1->post();
        w.ComboBoxWertung->setFocus();
        QTest::keyClick(w.ComboBoxWertung, Qt::Key_Down);
        QCOMPARE(w.Table1->state(), engine::DataSetState::Edit);
        QCOMPARE(w.ComboBoxWertung->currentIndex(), 1);
        QCOMPARE(w.Table1->fieldByName(QStringLiteral("Wertung"))->value(), ItemToRating(1));
        QCOMPARE(w.ComboBoxKateg->currentText(), QStringLiteral("Western"));
    }

    void fileDropOnAPlainFieldIsRefused()
    {
        TWFilm &w = filmCard();
        QLineEdit *plain = w.DBEF[0]->lineEdit();
        QVERIFY(plain);
        const QString before = plain->text();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fx.settings.path(QStringLiteral("film.txt")))});
        data.setText(data.urls().constFirst().toString());
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(plain, &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plain, &drop);
        QCOMPARE(plain->text(), before);
        QCOMPARE(w.Table1->state(), engine::DataSetState::Browse);
    }

    void filmSlotNotesButtonOpensTheFilmsAttachmentPages()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, card::numberedFilms(3, 60));
        TMainform &m = fx.open();
        auto *notes = fx.child<TPZSpeedButton>("SpBNotes2");
        QVERIFY(notes->isVisibleTo(&m) && notes->isEnabled());
        click(notes);
        QVERIFY(WFilm && WFilm->isVisible());
        QCOMPARE(WFilm->DBETitel->text(), QStringLiteral("Film 2"));
        QCOMPARE(WFilm->TabSet1->currentIndex(), 0);
    }

    void duplicatePersonGivesOneBox()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.addPersons({QStringLiteral("Maier")});
        TMainform &m = fx.open();
        fx.unlock();
        QVERIFY(m.Menus->Run(QStringLiteral("PersonenKarteikarte1")));
        TWPers &w = *WPers;
        QApplication::setActiveWindow(&w);
        w.Table1->insert();
        w.DBEName->setFocus();
        QTest::keyClicks(w.DBEName, QStringLiteral("Maier"));
        // The box comes up modal and active, as a real one does; the card
        // loses the activation to it.
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        p.clear();
        p.answerDialog([](QDialog &box) {
            box.setModal(true);
            box.show();
            QApplication::setActiveWindow(&box);
            box.hide();
        });
        QTest::mouseClick(w.DBNavigator1->findChild<QAbstractButton *>(QStringLiteral("Post")), Qt::LeftButton);
        QCOMPARE(p.shown().size(), 1);
        QCOMPARE(p.last().caption, QStringLiteral("Indexfehler"));
        QCOMPARE(w.Table1->state(), engine::DataSetState::Insert);
        QCOMPARE(w.DBEName->text(), QStringLiteral("Maier"));
    }

    void conflictBoxAndFilmCardAgree()
    {
        InstallControlHandlers(); // the program's boxes for the controls' errors
        TWFilm &w = filmCard();
        auto *title = w.DBETitel->lineEdit();
        // Another copy of the program changes the film meanwhile.
        {
            engine::Table other;
            other.setTableName(FilmTablePath(fx.base));
            other.open();
            other.edit();
            other.fieldByName(QStringLiteral("Titel"))->setAsString(QStringLiteral("Aliens"));
            other.fieldByName(QStringLiteral("Len"))->setAsInteger(137);
            other.post();
        }
        title->setFocus();
        title->end(false);
        QTest::keyClicks(w.DBETitel, QStringLiteral(" 2"));
        // The keys belong to the title the user saw.
        QCOMPARE(title->text(), QStringLiteral("Alien 2"));
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        p.clear();
        auto *post = w.DBNavigator1->findChild<QAbstractButton *>(QStringLiteral("Post"));
        QTest::mouseClick(post, Qt::LeftButton);
        QApplication::processEvents();
        // The box and the card agree: the other's values, the user's title kept.
        QCOMPARE(p.shown().size(), 1);
        QVERIFY(p.last().text.contains(QStringLiteral("Die Anzeige zeigt jetzt dessen Werte, Ihre Eingaben sind erhalten")));
        QCOMPARE(w.DBELen->text(), QStringLiteral("137"));
        QCOMPARE(title->text(), QStringLiteral("Alien 2"));
        QCOMPARE(w.Table1->state(), engine::DataSetState::Edit);
        // Saving again takes the user's title over the other's values.
        QTest::mouseClick(post, Qt::LeftButton);
        engine::Table stored;
        stored.setTableName(FilmTablePath(fx.base));
        stored.open();
        QCOMPARE(stored.fieldByName(QStringLiteral("Titel"))->asString(), QStringLiteral("Alien 2"));
        QCOMPARE(stored.fieldByName(QStringLiteral("Len"))->asInteger(), 137);
    }

private:
    TCategoryTable m_categories;
};

QTEST_MAIN(TstRecordWindows)
#include "tst_recordwindows.moc"
