// Values typed and pasted into the cards as a user would: each is stored as
// it was typed or refused with a German message, the old value kept. The
// medium's kind and numbers, a return date without a borrower, pastes past a
// field's size or with line breaks, a title ending in an emoji, a negative
// film length, Tab in a memo and a person's name.
#include "windows/cardfixture.h"

#include "data/locate.h"
#include "data/mediumnumbering.h"
#include "dbui/dbcombobox.h"
#include "dbui/dbedit.h"
#include "dbui/dbmemo.h"
#include "dbui/errorsink.h"
#include "dbui/onelineinput.h"
#include "engine/engineerror.h"
#include "kit/scriptedpresenter.h"
#include "program/controlhandlers.h"
#include "windows/cards/personcardhooks.h"
#include "windows/cards/wfilm.h"
#include "windows/cards/wnotes.h"
#include "windows/main/mainmenus.h"
#include "windows/cards/wpers.h"

#include <QClipboard>
#include <QLineEdit>
#include <QToolButton>

class TstCardInput : public QObject
{
    Q_OBJECT
    card::Fixture fx;
    kit::ScriptedPresenter &p() { return *fx.settings.presenter; }

    static void typeInto(QWidget *w, const QString &text)
    {
        w->setFocus();
        if (auto *le = qobject_cast<QLineEdit *>(w))
            le->selectAll();
        QTest::keyClicks(w, text);
    }
    // Ctrl+V at the end of the text, as the user pastes.
    static void paste(QWidget *w, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_End);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    }
    void post() { QTest::mouseClick(fx.child<QToolButton>("NavPost"), Qt::LeftButton); }
    static void postQuietly(engine::Table *t)
    {
        try {
            t->post();
        } catch (const engine::EngineError &) {
        }
    }

private slots:
    void init()
    {
        fx.setUp();
        InstallControlHandlers(); // the controls' errors as boxes
    }
    void cleanup()
    {
        delete WNotes;
        dbui::setErrorSink({});
        fx.tearDown();
    }

    void mediumKindAndNumbers()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("Alien")}});
        TMainform &m = fx.open();
        fx.unlock();
        // An emptied kind, even with Yes ready for the question: refused, the
        // kind back, the film still on its medium.
        auto *med = fx.child<dbui::DbEdit>("DBMed");
        for (const QString &kind : {QString(), QStringLiteral(" ")}) {
            med->setFocus();
            med->selectAll();
            QTest::keyClick(med, Qt::Key_Backspace);
            QTest::keyClicks(med, kind);
            p().clear();
            p().answer(mrYes);
            post();
            QCOMPARE(p().shown().first().text, KindMissingText());
            QCOMPARE(fx.field("Medium")->asString(), QStringLiteral("VHS-SB"));
            m.Table1->cancel();
        }
        QVERIFY(LocateFilm(m.DataSets(), QStringLiteral("VHS-SB"), 1, 1, false));
        // Number and length take what the field takes, or say why not.
        auto *len = fx.child<dbui::DbEdit>("DBLen");
        auto *nr = fx.child<dbui::DbEdit>("DBNr");
        for (const QString &bad : {QStringLiteral("1e3"), QStringLiteral("12a")}) {
            typeInto(len, bad);
            QCOMPARE(len->text(), bad); // nothing filtered away unseen
            p().clear();
            post();
            QCOMPARE(p().last().text, QStringLiteral("'%1' ist im Feld \"Länge\" kein gültiger Integerwert.").arg(bad));
            m.Table1->cancel();
        }
        paste(nr, QStringLiteral("x"));
        QCOMPARE(nr->text(), QStringLiteral("1x"));
        m.Table1->cancel();
        typeInto(nr, QStringLiteral("-1"));
        p().clear();
        post();
        QVERIFY(p().last().text.endsWith(QStringLiteral("darf nicht kleiner als 0 sein.")));
        m.Table1->cancel();
        QVERIFY(fx.locate(QStringLiteral("VHS-SB"), 1));
        QCOMPARE(fx.field("Len")->asInteger(), 240);
    }

    void returnDateWithoutBorrower()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        fx.unlock();
        typeInto(fx.child<dbui::DbEdit>("DBRueckgabedatum"), QStringLiteral("10.05.2026"));
        fx.child<dbui::DbEdit>("DBLen")->setFocus();
        p().clear();
        post();
        QCOMPARE(p().last().caption, QStringLiteral("Korrektur!"));
        QCOMPARE(p().last().text, QString::fromUtf8(kReturnCorrectionText));
        QCOMPARE(m.Table1->state(), engine::DataSetState::Browse);
        m.Table1->refresh();
        QVERIFY(fx.field("Rueckgabedatum")->isNull());
    }

    void pastesIntoOneLineFields()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &m = fx.open();
        fx.unlock();
        // The attachment window's Free1 holds 40 characters: 41 pasted are
        // refused whole and said so.
        m.Menus->Entry(QStringLiteral("AnhMedium1"))->trigger();
        QVERIFY(WNotes);
        dbui::DbComboBox *free1 = WNotes->DBEF[0];
        p().clear();
        paste(free1, QString(41, u'a'));
        QCOMPARE(free1->text(), QString());
        QTRY_COMPARE(p().shown().size(), 1); // once the edit is over
        QCOMPARE(p().last().text, dbui::TextTooLongText(fx.field("Free1")->displayLabel(), 40, 41));
        // Line breaks and tabs become blanks, NUL goes, as typing does.
        paste(free1, QStringLiteral("a\r\nb\tc") + QChar(0) + QStringLiteral("d\ne"));
        QCOMPARE(free1->text(), QStringLiteral("a b cd e"));
        // The borrower too.
        auto *borrower = fx.child<dbui::DbComboBox>("DBVerliehen");
        p().clear();
        paste(borrower, QString(41, u'b'));
        QCOMPARE(borrower->text(), QString());
        QTRY_COMPARE(p().shown().size(), 1);
        paste(borrower, QStringLiteral("Anna\r\n"));
        fx.child<dbui::DbEdit>("DBLen")->setFocus();
        post();
        QCOMPARE(m.Table1->state(), engine::DataSetState::Browse);
        QCOMPARE(fx.field("Free1")->asString(), QStringLiteral("a b cd e"));
        QCOMPARE(fx.field("Verliehen")->asString(), QStringLiteral("Anna "));
    }

    void filmCardFields()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QString(39, u'x')}});
        TMainform &m = fx.open();
        fx.unlock();
        m.ImageClick(1);
        QVERIFY(WFilm);
        TWFilm &w = *WFilm;
        // An emoji typed as the 40th character of the title is kept whole.
        QLineEdit *title = w.DBETitel->lineEdit();
        title->setFocus();
        title->end(false);
        QKeyEvent emoji(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("😀"));
        QApplication::sendEvent(w.DBETitel, &emoji);
        QCOMPARE(title->text(), QString(39, u'x') + QStringLiteral("😀"));
        postQuietly(w.Table1);
        QCOMPARE(w.Table1->fieldByName(QStringLiteral("Titel"))->asString(), QString(39, u'x') + QStringLiteral("😀"));
        // One more character, typed or pasted: the title's own message.
        p().clear();
        paste(w.DBETitel, QStringLiteral("y"));
        QTRY_COMPARE(p().shown().size(), 1);
        QCOMPARE(p().last().caption, QStringLiteral("Titel zu lang..."));
        QCOMPARE(title->text(), QString(39, u'x') + QStringLiteral("😀"));
        // The subtitle holds 44 characters: 60 pasted are refused whole.
        p().clear();
        paste(w.DBESub, QString(60, u's'));
        QCOMPARE(w.DBESub->text(), QString());
        QTRY_COMPARE(p().shown().size(), 1);
        QVERIFY(p().last().text.contains(QStringLiteral("kann nur 44 Zeichen aufnehmen")));
        // A negative length is refused at the post.
        typeInto(w.DBELen, QStringLiteral("-1"));
        w.DBETitel->setFocus();
        QVERIFY_THROWS_EXCEPTION(engine::EngineError, w.Table1->post());
        w.Table1->cancel();
        QCOMPARE(w.Table1->fieldByName(QStringLiteral("Len"))->asInteger(), 90);
        // Tab leaves the memo without a tab in it; Ctrl+Tab writes one.
        w.DBMemo->setFocus();
        QTest::keyClicks(w.DBMemo, QStringLiteral("Notiz"));
        QTest::keyClick(w.DBMemo, Qt::Key_Tab);
        QCOMPARE(w.DBMemo->toPlainText(), QStringLiteral("Notiz"));
        QTest::keyClick(w.DBMemo, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.DBMemo->toPlainText(), QStringLiteral("Notiz\t"));
        w.Table1->cancel();
    }

    void personName()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        {
            engine::Table t;
            t.setTableName(fx.base + QStringLiteral("DB/Pers.DB"));
            t.open();
            t.append();
            t.fieldByName(QStringLiteral("Name"))->setAsString(QStringLiteral("Maier"));
            t.post();
        }
        fx.open();
        fx.unlock();
        TWPers &c = *BoundPersonCard(*fx.form);
        // The name holds 60 characters: 56 more pasted after "Maier" do not fit.
        p().clear();
        paste(c.DBEName, QString(56, u'n'));
        QCOMPARE(c.DBEName->text(), QStringLiteral("Maier"));
        QTRY_COMPARE(p().shown().size(), 1);
        QVERIFY(p().last().text.contains(QStringLiteral("kann nur 60 Zeichen aufnehmen")));
        paste(c.DBEName, QString(55, u'n'));
        QCOMPARE(c.DBEName->text(), QStringLiteral("Maier") + QString(55, u'n'));
    }
};

QTEST_MAIN(TstCardInput)
#include "tst_cardinput.moc"
