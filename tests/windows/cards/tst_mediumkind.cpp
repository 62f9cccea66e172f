// The medium-kind chooser (list order, preselection, choice, position) and
// the go-to-medium dialog, answered through the scripted presenter.
#include "windows/cardfixture.h"

#include "kit/enterexitbutton.h"
#include "kit/ozocheck.h"
#include "windows/cards/mediumkind.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

// Each test slot gets a fresh fixture, and the scripted presenter in fx.settings answers every
// dialog and message, so no window waits for a user.
class TestMediumKind : public QObject
{
    Q_OBJECT
    card::Fixture fx;

    // Collects the text of every row in row order, so a whole list can be checked in one QCOMPARE;
    // an empty list gives an empty QStringList.
    static QStringList items(const QListWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }

private slots:
    // QtTest calls init before and cleanup after each private slot, so every test starts from
    // fx.setUp() and ends with fx.tearDown().
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    void listOrderAndPreselection()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.addMedium(QStringLiteral("Beta"), 1, 180);
        fx.addMedium(QStringLiteral("Hi8"), 1, 90);
        fx.open();
        TDMedienDropDown dd;
        // The media added were VHS-SB, Beta and Hi8. The expected list starts with Beta and holds
        // Hi8 but not VHS-SB. It also holds kinds that were never added, such as Laserd and the
        // four DVD kinds.
        QCOMPARE(items(dd.Listbox1), QStringList({"Beta", "Laserd", "CDi", "DV", "miniDV", "Hi8", "VHS-C",
                                                  "DVD-R", "DVD-RW", "DVD+R", "DVD+RW"}));
        dd.Preselect(QStringLiteral("Hi8"));
        QCOMPARE(dd.Listbox1->currentItem()->text(), QStringLiteral("Hi8"));
        QVERIFY(!dd.RadSB->Checked() && !dd.RadKK->Checked() && !dd.RadDVD->Checked());
        // The argument "xx" does not come back here, because a list row is current.
        QCOMPARE(dd.ChosenKind(QStringLiteral("xx")), QStringLiteral("Hi8"));
        TDMedienDropDown dd2;
        // VHS-KK is not a list entry. Preselecting it checks the KK radio and selects no row, and
        // ChosenKind then reports it.
        dd2.Preselect(QStringLiteral("VHS-KK"));
        QVERIFY(dd2.RadKK->Checked());
        QVERIFY(dd2.Listbox1->selectedItems().isEmpty());
        QCOMPARE(dd2.ChosenKind(QStringLiteral("xx")), QStringLiteral("VHS-KK"));
        // The radio boxes exclude each other; a radio clears the list and back.
        dd2.RadDVD->Click();
        QVERIFY(dd2.RadDVD->Checked() && !dd2.RadKK->Checked());
        dd2.Listbox1->setCurrentRow(0);
        // setCurrentRow fires no itemClicked, so the signal is emitted by hand to stand for a
        // mouse click. The click must clear the DVD radio.
        emit dd2.Listbox1->itemClicked(dd2.Listbox1->item(0));
        QVERIFY(!dd2.RadDVD->Checked());
        QCOMPARE(dd2.ChosenKind(QStringLiteral("xx")), QStringLiteral("Beta"));
        // The hint for new kinds.
        dd2.LabelNewKindClick();
        // The hint is read back from the presenter's last recorded entry.
        QCOMPARE(fx.settings.presenter->last().caption, QStringLiteral("Neuen Medientyp anlegen"));
        QVERIFY(fx.settings.presenter->last().text.startsWith(
            QStringLiteral("Sie können direkt in der Medien-Karteikarte im Feld ")));
    }

    void chooseReturnsTheChoiceOrTheCurrentKind()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.open();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        // The callback runs on the dialog as it is shown. Clicking the DVD radio there, with the
        // default result, makes the call return "DVD" instead of the current "VHS-SB".
        p.answerDialog([](QDialog &d) {
            static_cast<TDMedienDropDown &>(d).RadDVD->Click();
        });
        QCOMPARE(ChooseMediumKind(10, 10, QStringLiteral("VHS-SB")), QStringLiteral("DVD"));
        QCOMPARE(p.last().objectName, QStringLiteral("DMedienDropDown"));
        // Answered with mrCancel, the same click is dropped and the current kind comes back.
        p.answerDialog([](QDialog &d) { static_cast<TDMedienDropDown &>(d).RadDVD->Click(); }, mrCancel);
        QCOMPARE(ChooseMediumKind(10, 10, QStringLiteral("VHS-SB")), QStringLiteral("VHS-SB"));
        // A long current kind comes back cut to six characters.
        QCOMPARE(ChooseMediumKind(10, 10, QStringLiteral("Betamax")), QStringLiteral("Betama"));
    }

    void positionBelowOrAbove()
    {
        // With 330 as the third argument: 200 + 330 = 530 fits under 1000, so the point stays. 900
        // + 330 does not fit, so the point moves up to 900 - 20 - 330 = 550. At 300 with a limit
        // of 400, neither below nor above fits, so y becomes 0.
        QCOMPARE(MediumDropDownPosition(100, 200, 330, 1000), QPoint(100, 200));
        QCOMPARE(MediumDropDownPosition(100, 900, 330, 1000), QPoint(100, 900 - 20 - 330));
        QCOMPARE(MediumDropDownPosition(100, 300, 330, 400), QPoint(100, 0));
    }

    void goToMedium()
    {
        // VHS-SB has numbers 1 and 7, and DVD has 3. The "last" button must give 7, the highest
        // VHS-SB number, not the DVD's 3.
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.addMedium(QStringLiteral("VHS-SB"), 7, 240);
        fx.addMedium(QStringLiteral("DVD"), 3, 0);
        TMainform &m = fx.open();
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        p.answerDialog([](QDialog &d) {
            auto &dlg = static_cast<TDLocateKass &>(d);
            // A failing QCOMPARE inside the lambda returns only from the lambda. The failure is
            // still recorded for the test.
            QCOMPARE(dlg.EditMed->text(), QStringLiteral("DVD")); // the card's first medium
            QVERIFY(dlg.EditMed->isEnabled());
            dlg.EditMed->setText(QStringLiteral("VHS-SB"));
            dlg.ButtLetzteClick();
            QCOMPARE(dlg.SpinEdit1->value(), 7);
        });
        ShowLocateMediumDialog(&m, m.DataSets(), m.Records->numberingMode());
        QCOMPARE(p.last().objectName, QStringLiteral("DLocateKass"));
        // The card moved to the medium found: Medium and Nr now read VHS-SB and 7.
        QCOMPARE(fx.field("Medium")->asString(), QStringLiteral("VHS-SB"));
        QCOMPARE(fx.field("Nr")->asInteger(), 7);
        // Not found: a box, the card stays.
        p.answerDialog([](QDialog &d) { static_cast<TDLocateKass &>(d).SpinEdit1->setValue(99); });
        ShowLocateMediumDialog(&m, m.DataSets(), m.Records->numberingMode());
        QCOMPARE(p.last().text, QStringLiteral("Medium nicht gefunden!"));
        QCOMPARE(p.last().caption, QStringLiteral("Fehler"));
        QCOMPARE(fx.field("Nr")->asInteger(), 7);
        // Cancel moves nothing.
        p.answerDialog([](QDialog &d) { static_cast<TDLocateKass &>(d).SpinEdit1->setValue(1); }, mrCancel);
        ShowLocateMediumDialog(&m, m.DataSets(), m.Records->numberingMode());
        QCOMPARE(fx.field("Nr")->asInteger(), 7);
    }

    void goToMediumAcrossAllKinds()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.addMedium(QStringLiteral("DVD"), 2, 0);
        TMainform &m = fx.open();
        // Numbering across all media.
        fx.unlock();
        m.Records->MenNumAlleMedienClick();
        QCOMPARE(m.Records->numberingMode(), NumberingMode::AcrossAll);
        kit::ScriptedPresenter &p = *fx.settings.presenter;
        // Across all kinds, the kind field shows "Alle" and it and ButtMedPPP are disabled. "Last"
        // then gives 2, the highest number over VHS-SB 1 and DVD 2, so the card lands on the DVD.
        p.answerDialog([](QDialog &d) {
            auto &dlg = static_cast<TDLocateKass &>(d);
            QCOMPARE(dlg.EditMed->text(), QStringLiteral("Alle"));
            QVERIFY(!dlg.EditMed->isEnabled());
            QVERIFY(!dlg.ButtMedPPP->isEnabled());
            dlg.ButtLetzteClick();
            QCOMPARE(dlg.SpinEdit1->value(), 2);
        });
        ShowLocateMediumDialog(&m, m.DataSets(), m.Records->numberingMode());
        QCOMPARE(fx.field("Medium")->asString(), QStringLiteral("DVD"));
        QCOMPARE(fx.field("Nr")->asInteger(), 2);
    }
};

// QTEST_MAIN supplies main(), which runs each private slot. The trailing moc include is needed
// because this Q_OBJECT class is declared in the .cpp.
QTEST_MAIN(TestMediumKind)
#include "tst_mediumkind.moc"
