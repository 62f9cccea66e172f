// The statistics box, the pointing hint, the network dialog and the disc
// serial-number dialogs over a small collection, answered through the
// scripted presenter.
#include "windows/cardfixture.h"

#include "dbui/dbedit.h"
#include "engine/table.h"
#include "app/startup.h"
#include "kit/enterexitbutton.h"
#include "kit/ozocheck.h"
#include "kit/pzspeedbutton.h"
#include "kit/scriptedpresenter.h"
#include "platform/volumeserial.h"
#include "data/fakevolumereader.h"
#include "windows/dialogs/dinfo.h"
#include "windows/dialogs/dnetmode.h"
#include "windows/cards/dsn.h"
#include "windows/main/mainmenus.h"
#include "windows/main/whint.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QValueAxis>

namespace {

// A FAT-style UUID spells the number itself.
platform::VolumeFacts disc(const char *uuid)
{
    // Builds the facts the fake reader hands back: the UUID text, an empty second member and 0.
    return {QLatin1String(uuid), {}, 0};
}

} // namespace

class TstInfoDialogs : public QObject
{
    Q_OBJECT
    card::Fixture fx;
    // The fake stands in for the volume-serial reader: facts is what a read returns and asked
    // collects the paths that were read.
    FakeVolumeReader reader;
    kit::ScriptedPresenter &p() { return *fx.settings.presenter; }

    // Returns a setter that addMedium applies to a medium's record, putting v into its SN field.
    static std::function<void(engine::Table &)> sn(qint32 v)
    {
        return [v](engine::Table &t) { t.fieldByName(QStringLiteral("SN"))->setAsInteger(v); };
    }

private slots:
    void init()
    {
        fx.setUp();
        // Reset before every slot so facts and asked from an earlier slot cannot leak into the
        // next.
        reader = FakeVolumeReader();
        platform::setVolumeSerialReader(&reader);
        // A known default drive, so the serial test can see CDDrive change from /media/cdrom to
        // the drive chosen.
        CDDrive = QStringLiteral("/media/cdrom");
    }
    void cleanup()
    {
        // The reader is unhooked before the fixture is torn down, so nothing reads through it
        // after the slot.
        platform::setVolumeSerialReader(nullptr);
        fx.tearDown();
    }

    void statisticsBox()
    {
        // VHS-SB holds one real film and one entry marked as free space, DVD one film: three
        // entries in all, two real, one free, two media.
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240,
                     {{1, QStringLiteral("Alien"), 90}, {2, QStringLiteral("FREIER BEREICH"), 30, false, true}});
        fx.addMedium(QStringLiteral("DVD"), 2, 0, {{1, QStringLiteral("Brazil"), 130}});
        TMainform &m = fx.open();
        QVERIFY(m.Menus->Entry(QStringLiteral("MenInfo"))->isEnabled());
        // The answer must be queued before the menu entry fires, because the checks run while the
        // dialog is up.
        p().answerDialog([](QDialog &d) {
            auto text = [&d](const char *n) { return d.findChild<QLabel *>(QLatin1String(n))->text(); };
            QCOMPARE(text("LabelFilmeAlle"), QStringLiteral("3"));
            QCOMPARE(text("LabelFilmeEcht"), QStringLiteral("2"));
            QCOMPARE(text("LabelFilmeFrei"), QStringLiteral("1"));
            QCOMPARE(text("LabelPersGesamt"), QStringLiteral("0"));
            QCOMPARE(text("LabelSumme"), QStringLiteral("2"));
            auto *grid = d.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("DVD"));
            QChart *chart = d.findChild<QChartView *>(QStringLiteral("DBChart1"))->chart();
            QCOMPARE(chart->series().size(), 1);
            // One medium of each kind: the count axis reads 0 and 1, every
            // tick a whole number (not 0, 0.25, ... printed as 0, 0, 0, 0, 1).
            auto *y = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
            QVERIFY(y);
            QCOMPARE(y->min(), 0.0);
            QCOMPARE(y->max(), 1.0);
            QCOMPARE(y->tickCount(), 2);
        });
        m.Menus->Entry(QStringLiteral("MenInfo"))->trigger();
        QCOMPARE(p().last().objectName, QStringLiteral("DInfo"));
        // No queued answer is left over, so the statistics box was the only dialog shown.
        QCOMPARE(p().pending(), 0);
    }

    void theHintBlinksAt900ms()
    {
        TWHint h;
        QCOMPARE(h.TimerBlink->interval(), 900);
        h.PlaceArrow(80, THintArrow::Up);
        QVERIFY(h.TimerBlink->isActive());
        // For an upward arrow the tip sits on the top edge at the given x; for a left arrow,
        // later, on the left edge at the given y.
        QCOMPARE(h.ArrowTipPoint(), QPoint(80, 0));
        QVERIFY(!h.ImageArrowLeft->isVisibleTo(&h));
        QVERIFY(h.ImageArrowUp->isVisibleTo(&h));
        // Calling the timer slot by hand toggles the arrow's visibility once per call, so two
        // calls bring it back.
        h.TimerBlinkTimer();
        QVERIFY(!h.ImageArrowUp->isVisibleTo(&h));
        h.TimerBlinkTimer();
        QVERIFY(h.ImageArrowUp->isVisibleTo(&h));
        h.PlaceArrow(60, THintArrow::Left);
        QCOMPARE(h.ArrowTipPoint(), QPoint(0, 60));
        // Really blinking: the timer's own ticks change it.
        const bool before = h.ImageArrowLeft->isVisibleTo(&h);
        // 2000 ms leaves room for more than two 900 ms ticks, so at least one real tick must have
        // toggled the arrow.
        QTRY_VERIFY_WITH_TIMEOUT(h.ImageArrowLeft->isVisibleTo(&h) != before, 2000);
    }

    void withoutADatabaseTheHintPointsAtTheFileMenu()
    {
        ShowTipODay = false;
        // The form is created without fx.open, so no database is open and Table1 stays inactive.
        fx.form.reset(CreateForm<TMainform>());
        Mainform = fx.form.get();
        TMainform &m = *fx.form;
        // Moved off the screen origin so the check below really depends on mapToGlobal.
        m.move(100, 50);
        QVERIFY(!m.Table1->active());
        QString text;
        QPoint tip;
        p().answerDialog([&](QDialog &d) {
            auto &h = static_cast<TWHint &>(d);
            text = h.LabelHint->Caption();
            // Captured while the hint is shown, in global coordinates, to compare with the
            // button's global rectangle afterwards.
            tip = h.mapToGlobal(h.ArrowTipPoint());
            QVERIFY(h.TimerBlink->isActive());
        });
        m.FormActivate();
        QCOMPARE(p().last().kind, QStringLiteral("TWHint"));
        QCOMPARE(text, NoDatabaseHintText());
        const QRect datei(m.Component<TPZSpeedButton>("TBDatei")->mapToGlobal(QPoint(0, 0)), m.Component<TPZSpeedButton>("TBDatei")->size());
        // The tip must lie strictly inside the button's width and at most 3 pixels below its
        // bottom edge, i.e. just under TBDatei.
        QVERIFY2(tip.x() > datei.left() && tip.x() < datei.right() && tip.y() >= datei.bottom()
                     && tip.y() <= datei.bottom() + 3,
                 qPrintable(QStringLiteral("tip %1,%2").arg(tip.x()).arg(tip.y())));
    }

    void networkRefreshInterval()
    {
        TMainform &m = fx.open();
        // The timer runs in milliseconds and the spin box in seconds: 30000 ms shows as 30, and
        // 120 entered becomes 120000 ms.
        m.Component<QTimer>("NetRefresh")->setInterval(30000);
        p().answerDialog([](QDialog &d) {
            QCOMPARE(d.findChild<QSpinBox *>(QStringLiteral("SpinEdit1"))->value(), 30);
            d.findChild<QSpinBox *>(QStringLiteral("SpinEdit1"))->setValue(120);
        });
        ExecNetModeDialog();
        QCOMPARE(p().last().caption, QStringLiteral("Netzwerkmodus"));
        QCOMPARE(m.Component<QTimer>("NetRefresh")->interval(), 120000);
        QCOMPARE(NetRefreshInterval, 120000);
        NetRefreshInterval = 5000;
        // NetRefreshInterval is set to 5000 first, so reading back 120000 can only come from the
        // stored settings.
        LoadSettings();
        QCOMPARE(NetRefreshInterval, 120000); // saved
    }

    void theDeleteChoiceNeverReadsTheDrive()
    {
        fx.addMedium(QStringLiteral("DVD"), 1, 0, {}, sn(77));
        TMainform &m = fx.open();
        fx.unlock();
        // Queued for the second click as well; the first click must not read it.
        reader.facts = disc("0000-0005");
        p().answerDialog([](QDialog &d) {
            auto *del = d.findChild<TOzoCheck *>(QStringLiteral("RadDelete"));
            QVERIFY(del->isVisibleTo(&d));
            del->Click();
            QVERIFY(!d.findChild<QComboBox *>(QStringLiteral("DriveComboBox1"))->isVisibleTo(&d));
        });
        m.Component<TOzoNewButton>("ButtPPPSN")->click();
        QCOMPARE(p().last().objectName, QStringLiteral("DSN"));
        // Nothing was read, and the SN of 77 was cleared to null by the delete choice.
        QVERIFY(reader.asked.isEmpty());
        QVERIFY(fx.field("SN")->isNull());
        // The record is posted after each click so the next click starts from a stored value.
        m.Table1->post();
        // Reading a new one stores it and keeps the drive chosen.
        p().answerDialog([](QDialog &d) {
            d.findChild<QComboBox *>(QStringLiteral("DriveComboBox1"))->setCurrentText(QStringLiteral("/media/dvd"));
        });
        m.Component<TOzoNewButton>("ButtPPPSN")->click();
        // Exactly one read, with the drive chosen in the dialog; 0000-0005 gives 5, and the chosen
        // drive becomes the new CDDrive.
        QCOMPARE(reader.asked, QStringList{"/media/dvd"});
        QCOMPARE(fx.field("SN")->asInteger(), 5);
        QCOMPARE(CDDrive, QStringLiteral("/media/dvd"));
        m.Table1->post();
        // Nothing to read: the message, the number stays.
        reader.facts.reset();
        p().answer(mrOk);
        m.Component<TOzoNewButton>("ButtPPPSN")->click();
        QCOMPARE(p().last().caption, QStringLiteral("Keine Seriennummer gefunden"));
        QCOMPARE(fx.field("SN")->asInteger(), 5);
    }

    void severalMatchesGoToTheChooser()
    {
        // Two media share one serial, so a lookup by it has to ask which one; the CD has its own
        // serial 9.
        fx.addMedium(QStringLiteral("DVD"), 1, 0, {{1, QStringLiteral("Alien")}}, sn(-1294967296));
        fx.addMedium(QStringLiteral("DVD-R"), 2, 0, {{1, QStringLiteral("Brazil")}}, sn(-1294967296));
        fx.addMedium(QStringLiteral("CD"), 3, 0, {}, sn(9));
        TMainform &m = fx.open();
        // Starting on the CD makes the move to DVD-R visible in the Medium field.
        QVERIFY(fx.locate(QStringLiteral("CD"), 3));
        // 3000000000 is above the qint32 maximum of 2147483647, so it is kept as 3000000000 −
        // 4294967296 = −1294967296.
        reader.facts = disc("B2D0-5E00"); // 3000000000, stored as -1294967296
        QStringList rows;
        p().answer(mrOk); // the drive box
        p().answerDialog([&rows](QDialog &d) {
            auto *g = d.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
            for (int r = 0; r < g->rowCount(); ++r)
                rows << g->item(r, 0)->text() + " " + g->item(r, 1)->text() + " " + g->item(r, 2)->text();
            // Row 1 is the second match, DVD-R, which the card must then show.
            g->selectRow(1);
        });
        emit m.Menus->SpBLocateSN->Click();
        // Each row is medium, number and film title, one row per matching medium.
        QCOMPARE(rows, (QStringList{"DVD 1 Alien", "DVD-R 2 Brazil"}));
        QCOMPARE(fx.field("Medium")->asString(), QStringLiteral("DVD-R"));
        // Cancelling the choice moves nothing and shows nothing more.
        bool cancelled = false;
        p().answer(mrCancel);
        // On cancel the lookup returns false and sets cancelled, and the current record stays
        // where it was.
        QVERIFY(!LocateMediumBySerial(m, -1294967296, cancelled));
        QVERIFY(cancelled);
        QCOMPARE(fx.field("Medium")->asString(), QStringLiteral("DVD-R"));
        // One medium without films is found directly.
        QVERIFY(LocateMediumBySerial(m, 9, cancelled));
        QCOMPARE(fx.field("Medium")->asString(), QStringLiteral("CD"));
        // None: the message.
        reader.facts = disc("0000-0001");
        p().answer(mrOk);
        // F9 starts the same serial lookup as the speed button; serial 1 matches no medium, so the
        // record stays on the CD.
        QTest::keyClick(&m, Qt::Key_F9);
        QCOMPARE(p().last().caption, QStringLiteral("Nicht gefunden"));
        QCOMPARE(fx.field("Medium")->asString(), QStringLiteral("CD"));
    }
};

QTEST_MAIN(TstInfoDialogs)
#include "tst_infodialogs.moc"
