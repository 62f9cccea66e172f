// OK on a dialog whose entry is refused: the box is shown, the dialog stays
// open with what was typed, and a mended entry then closes it with OK.
#include "app/settingsfixture.h"
#include "data/lenenter.h"
#include "kit/enterexitbutton.h"
#include "kit/ozocheck.h"
#include "windows/cards/dsn.h"
#include "windows/cards/freeareadialogs.h"
#include "windows/cards/tdlenenter.h"
#include "windows/queries/dqbe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <memory>

// Each slot builds the dialogs of its table, clicks their default button and reads what the
// fixture's presenter recorded; the box captions compared are the fixture's recorded captions.
class TestDialogOk : public QObject
{
    Q_OBJECT
    SettingsFixture fx;

private slots:
    // Qt Test calls init before every slot, so the loop below starts from a fixture set up afresh.
    void init() { fx.setUp(); }

    void refusedEntryKeepsTheDialogOpen()
    {
        struct Case {
            const char *name;
            std::function<QDialog *()> make;  // the dialog with a refused entry typed
            const char *box;                  // the caption of the refusal
            // Checks that the typed entry survived the refusal, so the user does not have to type
            // it again.
            std::function<bool(QDialog &)> kept;
            std::function<void(QDialog &)> mend; // null: no mending without a device
        };
        const Case cases[] = {
            {"free space filter",
             [] {
                 auto *d = new TDFilter;
                 d->Edit1->setText(QStringLiteral("zwei Stunden"));
                 d->RadioButton2->Click();
                 return d;
             },
             "Fehler",
             [](QDialog &d) {
                 auto &f = static_cast<TDFilter &>(d);
                 return f.Edit1->text() == QStringLiteral("zwei Stunden") && f.RadioButton2->Checked();
             },
             [](QDialog &d) { static_cast<TDFilter &>(d).Edit1->setText(QStringLiteral("120")); }},
            {"playing time",
             [] {
                 // 3 h on a tape of 100 minutes: no room.
                 auto *d = new TDLenEnter;
                 LenEnterState s;
                 s.length = 50;
                 s.tapeLength = 100;
                 d->Setup(s, true);
                 // 3 h 5 min is 185 minutes, far more than the 100 minutes set as tapeLength in
                 // Setup.
                 d->EH->setValue(3);
                 d->EMin->setValue(5);
                 return d;
             },
             "Falsche Eingabe!",
             [](QDialog &d) {
                 auto &l = static_cast<TDLenEnter &>(d);
                 return l.EH->value() == 3 && l.EMin->value() == 5;
             },
             [](QDialog &d) {
                 auto &l = static_cast<TDLenEnter &>(d);
                 // 1 h 30 min is 90 minutes, under the 100-minute tape, so the second OK is
                 // expected to pass.
                 l.EH->setValue(1);
                 l.EMin->setValue(30);
             }},
            {"volume serial",
             [] {
                 auto *d = new TDSN;
                 d->SetForMedium(true, false);
                 d->DriveComboBox1->setCurrentText(QStringLiteral("/kein/laufwerk"));
                 return d;
             },
             "Keine Seriennummer gefunden",
             [](QDialog &d) {
                 return static_cast<TDSN &>(d).DriveComboBox1->currentText() == QStringLiteral("/kein/laufwerk");
             },
             [](QDialog &d) { static_cast<TDSN &>(d).RadDelete->Click(); }},
            {"query by example", [] { return static_cast<QDialog *>(new TDQBE); }, "Fehler",
             [](QDialog &) { return true; }, nullptr},
        };
        for (const Case &c : cases) {
            // The unique_ptr deletes each dialog at the end of its round, also when a QVERIFY
            // returns from the slot early.
            std::unique_ptr<QDialog> d(c.make());
            d->show();
            TOzoNewButton *ok = nullptr;
            // The OK button is found as the default TOzoNewButton; if several were default the
            // last one found would win, and none fails with the case's name.
            for (auto *b : d->findChildren<TOzoNewButton *>())
                if (b->isDefault())
                    ok = b;
            QVERIFY2(ok, c.name);
            // Cleared so that shown() counts only the boxes raised by this one click.
            fx.presenter->clear();
            QTest::mouseClick(ok, Qt::LeftButton);
            QCOMPARE(fx.presenter->shown().size(), 1);
            QCOMPARE(fx.presenter->last().caption, QString::fromUtf8(c.box));
            QVERIFY2(d->isVisible(), c.name);
            QVERIFY2(c.kept(*d), c.name);
            if (!c.mend)
                continue;
            c.mend(*d);
            // Cleared again so the refusal box from the first click does not count against the
            // mended click.
            fx.presenter->clear();
            QTest::mouseClick(ok, Qt::LeftButton);
            QVERIFY2(fx.presenter->shown().isEmpty(), c.name);
            QVERIFY2(!d->isVisible(), c.name);
            // result() must be mrOk, not just any closing, so the dialog really accepted the
            // mended entry.
            QCOMPARE(d->result(), int(mrOk));
        }
    }
};

QTEST_MAIN(TestDialogOk)
#include "tst_dialogok.moc"
