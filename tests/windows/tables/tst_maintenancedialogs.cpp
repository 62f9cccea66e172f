/*
 * Tests the password dialogs by scripting each box through the fixture's presenter and checking
 * the list of shown boxes afterwards. ExecSetPasswordDialog shows a warning, then the DPwd dialog
 * with two entries; if the entries differ it shows an error and asks again, until they agree or
 * one step is cancelled. AskTablePassword uses the same dialog with only the first entry visible.
 * A TDPwd built directly shows how its check box switches masking.
 */
#include "app/settingsfixture.h"
#include "windows/tables/tablemaintenancedialogs.h"
#include "kit/pzlabel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

class TstMaintenanceDialogs : public QObject
{
    Q_OBJECT
    SettingsFixture fx;

    // Returns a fill that types a and b into the dialog's Edit1 and Edit2 before the presenter
    // closes it with the scripted result.
    static kit::ScriptedPresenter::Fill entries(const QString &a, const QString &b)
    {
        return [a, b](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(a);
            d.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(b);
        };
    }

private slots:
    void init() { fx.setUp(); }

    // The script gives the warning, then "geheim"/"gehiem", then "a" against an empty entry, then
    // a matching pair. That makes six boxes in order: warning, dialog, error, dialog, error,
    // dialog. The errors sit at indices 2 and 4.
    void newPasswordIsAskedUntilBothEntriesAgree()
    {
        fx.presenter->answer(mrOk)
            .answerDialog(entries(QStringLiteral("geheim"), QStringLiteral("gehiem")))
            .answer(mrOk)
            .answerDialog(entries(QStringLiteral("a"), QString()))
            .answer(mrOk)
            .answerDialog(entries(QStringLiteral("geheim"), QStringLiteral("geheim")));
        QString pwd;
        QVERIFY(ExecSetPasswordDialog(&pwd));
        QCOMPARE(pwd, QStringLiteral("geheim"));
        const auto &shown = fx.presenter->shown();
        QCOMPARE(shown.size(), 6);
        QCOMPARE(shown[0].caption, QStringLiteral("ACHTUNG!!!!!"));
        QCOMPARE(shown[0].icon, kit::BoxIcon::Warning);
        QCOMPARE(shown[1].objectName, QStringLiteral("DPwd"));
        QCOMPARE(shown[2].caption, QStringLiteral("Fehler"));
        QCOMPARE(shown[2].text, QStringLiteral("Ihre Eingaben waren nicht identisch!"));
        QCOMPARE(shown[4].text, QStringLiteral("Ihre Eingaben waren nicht identisch!"));
    }

    // Two empty entries count as agreeing: the call succeeds and the previous password is replaced
    // by an empty one.
    void emptyEntriesRemoveTheProtection()
    {
        fx.presenter->answer(mrOk).answerDialog(entries(QString(), QString()));
        QString pwd = QStringLiteral("alt");
        QVERIFY(ExecSetPasswordDialog(&pwd));
        QVERIFY(pwd.isEmpty());
    }

    // Cancelling the warning stops after one box. Cancelling the last dialog also gives false,
    // even though its two entries agree.
    void cancelAnywhereGivesFalse()
    {
        QString pwd;
        fx.presenter->answer(mrCancel);
        QVERIFY(!ExecSetPasswordDialog(&pwd));
        QCOMPARE(fx.presenter->shown().size(), 1);
        fx.presenter->clear();
        fx.presenter->answer(mrOk)
            .answerDialog(entries(QStringLiteral("a"), QStringLiteral("b")))
            .answer(mrOk)
            .answerDialog(entries(QStringLiteral("a"), QStringLiteral("a")), mrCancel);
        QVERIFY(!ExecSetPasswordDialog(&pwd));
    }

    // Only Edit1 is shown here. A cancelled dialog returns an empty string even when text was
    // typed.
    void askTablePassword()
    {
        fx.presenter->answerDialog([](QDialog &d) {
            QVERIFY(d.findChild<QLineEdit *>(QStringLiteral("Edit2"))->isHidden());
            d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("pw"));
        });
        QCOMPARE(AskTablePassword(), QStringLiteral("pw"));
        fx.presenter->answerDialog([](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("pw"));
        }, mrCancel);
        QCOMPARE(AskTablePassword(), QString());
    }

    // The prompt keeps the \B ... \b marks around the word in its caption text rather than plain
    // text.
    void promptTextCarriesItsMarkup()
    {
        fx.presenter->answerDialog([](QDialog &d) {
            QVERIFY(d.findChild<TPZLabel *>(QStringLiteral("PZLabel1"))->Caption().contains(
                QStringLiteral("\\Bpasswortgeschützt\\b")));
        }, mrCancel);
        AskTablePassword();
    }

    // Checked, both entries show plain text, and Edit2 uses Arial. Showing the dialog clears the
    // check and masks both entries again.
    void maskingFollowsTheCheckBox()
    {
        TDPwd d;
        d.CheckBox1->setChecked(true);
        QCOMPARE(d.Edit1->echoMode(), QLineEdit::Normal);
        QCOMPARE(d.Edit2->echoMode(), QLineEdit::Normal);
        QCOMPARE(d.Edit2->font().family(), QStringLiteral("Arial"));
        d.show(); // every show starts masked
        QVERIFY(!d.CheckBox1->isChecked());
        QCOMPARE(d.Edit1->echoMode(), QLineEdit::Password);
        QCOMPARE(d.Edit2->echoMode(), QLineEdit::Password);
    }

};

QTEST_MAIN(TstMaintenanceDialogs)
#include "tst_maintenancedialogs.moc"
