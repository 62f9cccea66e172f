// The three export dialogs and their entries, run through the scripted
// presenter: which options the chosen format enables, the Boolean style
// and the DIF text option following each other, the question about the
// filtered media table, a cancelled heading and a failed target.
#include "exchange/exportfixture.h"

#include "dbui/datasource.h"
#include "dbui/dbgrid.h"
#include "exchange/exportfieldtext.h"
#include "kit/enterexitbutton.h"
#include "kit/ozocheck.h"
#include "kit/scriptedpresenter.h"
#include "windows/exchange/exportcommands.h"
#include "windows/exchange/tdanhexport.h"
#include "windows/exchange/tdlistexport.h"
#include "windows/exchange/tdtabexport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>

#include <memory>

using fixture::Exports;

class TstExportDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points the standard locations at test-specific folders, so the documents folder
    // and any settings the exports touch stay apart from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void tableDialogFollowsTheFormat()
    {
        // A fresh dialog starts with XML memos checked and ';' as separator. The unique_ptr
        // deletes it when the case ends.
        std::unique_ptr<TDTabExport> d(CreateForm<TDTabExport>());
        QVERIFY(!d->BitBtnOK->isEnabled());
        QCOMPARE(d->EditFile->text(), QStringLiteral("Klicken Sie rechts auf den Button, um eine Datei festzulegen..."));
        QVERIFY(d->CheckXmlMemos->Checked());
        QCOMPARE(d->Separator(), QLatin1Char(';'));

        // The file's extension picks the format. For ".dif", charset, labels and the DIF text
        // option are enabled, while the separator group and the HTML line-break option are not.
        d->SetFileName(QStringLiteral("/tmp/a.dif"));
        QVERIFY(d->BitBtnOK->isEnabled());
        QVERIFY(d->GroupCharset->isEnabled());
        QVERIFY(!d->GroupSeparator->isEnabled());
        QVERIFY(d->GroupLabels->isEnabled());
        QVERIFY(d->CheckDifText->isEnabled());
        QVERIFY(!d->CheckHtmlBr->isEnabled());

        // With ".xml", charset and labels are switched off. The combined XML option stays disabled
        // until SetCombinedAllowed(true) permits it.
        d->SetFileName(QStringLiteral("/tmp/a.xml"));
        QVERIFY(!d->GroupCharset->isEnabled());
        QVERIFY(!d->GroupLabels->isEnabled());
        QVERIFY(d->CheckXmlMemos->isEnabled());
        QVERIFY(!d->CheckXmlCombined->isEnabled());
        d->SetCombinedAllowed(true);
        QVERIFY(d->CheckXmlCombined->isEnabled());
        // Without configured search sites there is no web-search column.
        QVERIFY(!d->CheckWebSearch->isEnabled());

        // A ".csv" name enables the separator group again. Picking RadioTab makes Separator()
        // return a tab instead of the default ';'.
        d->SetFileName(QStringLiteral("/tmp/a.csv"));
        QVERIFY(d->GroupSeparator->isEnabled());
        d->RadioTab->SetChecked(true);
        QCOMPARE(d->Separator(), QLatin1Char('\t'));

        // An X style wants the DIF text option; dropping it leaves the X style.
        QVERIFY(!d->CheckDifText->Checked());
        d->RadioBool3->SetChecked(true);
        QVERIFY(d->CheckDifText->Checked());
        QCOMPARE(d->BoolStyle(), int(ebsXEmpty));
        // Unticking the DIF option moves the Boolean radio group back to RadioBool0, so style and
        // option stay consistent.
        d->CheckDifText->SetChecked(false);
        QVERIFY(d->RadioBool0->Checked());
        QCOMPARE(d->BoolStyle(), int(ebsWahrFalsch));
    }

    void tableExportWithFilteredMedia()
    {
        // Three DVD media numbered 1 to 3. The grid's two column headings, Art and Nr, become the
        // CSV header line.
        Exports x;
        x.addMedium(QStringLiteral("DVD"), 1);
        x.addMedium(QStringLiteral("DVD"), 2);
        x.addMedium(QStringLiteral("DVD"), 3);
        dbui::DataSource src(&x.media);
        dbui::DbGrid grid;
        grid.setDataSource(&src);
        grid.setColumns({dbui::GridColumn(QStringLiteral("Medium"), QStringLiteral("Art")),
                         dbui::GridColumn(QStringLiteral("Nr"), QStringLiteral("Nr"))});
        const QString file = x.path(QStringLiteral("medien.csv"));
        kit::ScriptedPresenter p;
        // The scripted presenter replays its answers in order. The dialog callback clicks
        // ButtonFile, the file chooser then receives `file`, and mrYes answers the question about
        // the filtered table.
        p.answerDialog([](QDialog &d) { d.findChild<QPushButton *>(QStringLiteral("ButtonFile"))->click(); });
        p.answerFile(file);
        p.answer(mrYes);
        // The filter keeps odd numbers, so answering Yes exports only media 1 and 3, as
        // ';'-separated, CRLF-terminated lines.
        const MediaFilter odd = [](engine::DataSet &s) { return s.fieldByName(QStringLiteral("Nr"))->asInteger() % 2 == 1; };
        QVERIFY(ExecTableExport(nullptr, x.media, grid, ExportSource::MediaGrid, {}, odd));
        // The file chooser (asked while the dialog is open) comes first.
        QCOMPARE(p.shown().at(0).kind, QStringLiteral("FileDialog"));
        QCOMPARE(p.shown().at(0).input, QString()); // no proposed name: starts in the documents folder
        QCOMPARE(p.shown().at(1).caption, QStringLiteral("Tabelle exportieren"));
        QCOMPARE(p.shown().at(2).caption, QStringLiteral("Frage"));
        QVERIFY(p.shown().at(2).text.startsWith(QStringLiteral("Die Medientabelle ist momentan gefiltert!\r")));
        QCOMPARE(fixture::readAll(file), QByteArray("Art;Nr\r\nDVD;1\r\nDVD;3\r\n"));
        // The filter applied for the export is removed again once the file is written.
        QVERIFY(!x.media.filtered());

        // No: the whole table.
        p.clear();
        // clear() drops earlier answers and records. Here the dialog gets its file directly, so no
        // chooser appears, and mrNo exports all three media despite the filter.
        p.answerDialog([&](QDialog &d) { static_cast<TDTabExport &>(d).SetFileName(file); });
        p.answer(mrNo);
        QVERIFY(ExecTableExport(nullptr, x.media, grid, ExportSource::MediaGrid, {}, odd));
        QCOMPARE(fixture::readAll(file), QByteArray("Art;Nr\r\nDVD;1\r\nDVD;2\r\nDVD;3\r\n"));

        // A target that cannot be written: a German message, no success.
        p.clear();
        // The "no" directory does not exist, so the file cannot be created. The export returns
        // false and its last box is the "Fehler" message.
        p.answerDialog([&](QDialog &d) { static_cast<TDTabExport &>(d).SetFileName(x.path(QStringLiteral("no/dir.csv"))); });
        QVERIFY(!ExecTableExport(nullptr, x.media, grid, ExportSource::MediaGrid, {}));
        QCOMPARE(p.last().caption, QStringLiteral("Fehler"));
        QVERIFY(p.last().text.contains(QStringLiteral("kann nicht angelegt werden")));

        // Cancel writes nothing.
        p.clear();
        // With only mrCancel queued, the dialog itself is cancelled and the export returns false.
        p.answer(mrCancel);
        QVERIFY(!ExecTableExport(nullptr, x.media, grid, ExportSource::MediaGrid, {}));
    }

    // The chooser opens in HOME while HOME has no Documents folder, in HOME/Documents once that
    // folder exists, and afterwards in the folder of the last chosen file.
    void saveDialogStartsInAFolderThatExists()
    {
        Exports x;
        x.addMedium(QStringLiteral("DVD"), 1);
        dbui::DataSource src(&x.media);
        dbui::DbGrid grid;
        grid.setDataSource(&src);
        grid.setColumns({dbui::GridColumn(QStringLiteral("Nr"), QStringLiteral("Nr"))});
        // A fresh home without a documents folder.
        const QString home = x.path(QStringLiteral("home"));
        QDir().mkpath(home);
        // HOME is redirected into the temporary tree so the documents location resolves there. The
        // old value is put back at the end of the case.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.toLocal8Bit());
        kit::ScriptedPresenter p;
        // chooseIn opens the table export and clicks ButtonFile, then gives the chooser `answer`.
        // An empty answer also cancels the dialog, while a name confirms it with mrOk. It returns
        // the folder the chooser was opened in.
        auto chooseIn = [&](const QString &answer) {
            p.clear();
            p.answerDialog([](QDialog &d) { d.findChild<QPushButton *>(QStringLiteral("ButtonFile"))->click(); },
                           answer.isEmpty() ? mrCancel : mrOk);
            p.answerFile(answer);
            ExecTableExport(nullptr, x.media, grid, ExportSource::MediaGrid, {});
            return p.shown().at(0).folder;
        };
        QCOMPARE(chooseIn({}), home);
        QCOMPARE(p.shown().at(0).input, QString());
        QDir().mkpath(home + QStringLiteral("/Documents"));
        QCOMPARE(chooseIn({}), home + QStringLiteral("/Documents"));
        // Once a file is chosen, its folder is where the next export starts.
        QDir().mkpath(x.path(QStringLiteral("ziel")));
        // Choosing a file inside ziel makes ziel the starting folder for the next chooser, ahead
        // of Documents.
        chooseIn(x.path(QStringLiteral("ziel/medien.csv")));
        QCOMPARE(chooseIn({}), x.path(QStringLiteral("ziel")));
        qputenv("HOME", oldHome);
    }

    void listAndAttachmentEntries()
    {
        Exports x;
        // Only the title "Eins" and the memo "Ein Memo" of this film show up in the outputs
        // checked below.
        x.addFilm({QStringLiteral("DVD"), 1, 1, QStringLiteral("Eins"), QString(), 90, false, false, {}, {}, {},
                   QStringLiteral("Ein Memo")});
        x.addMedium(QStringLiteral("DVD"), 1);
        const QString file = x.path(QStringLiteral("liste.txt"));
        kit::ScriptedPresenter p;
        // Inside the list dialog, OK stays disabled until a file name is set. The width is then
        // set to 40 characters.
        p.answerDialog([&](QDialog &d) {
            auto &l = static_cast<TDListExport &>(d);
            QVERIFY(!l.BitBtnOK->isEnabled());
            l.SetFileName(file);
            QVERIFY(l.BitBtnOK->isEnabled());
            l.SpinWidth->setValue(40);
        });
        // The heading is asked for after the dialog. "Meine Filme" becomes the first line,
        // followed by an empty line.
        p.answerInput(QStringLiteral("Meine Filme"));
        ListExportContext ctx;
        ctx.films = &x.films;
        ctx.listColumns = 1;
        // With one list column, each film gives one line of the set width 40. "DVD      1 " takes
        // 11 characters and the title is padded to 29, so 11 + 29 = 40.
        QVERIFY(ExecListExport(nullptr, x.media, true, false, true, ctx));
        QCOMPARE(p.shown().at(1).caption, QStringLiteral("Liste exportieren"));
        QCOMPARE(fixture::readAll(file), "Meine Filme\r\n\r\nDVD      1 " + QByteArray("Eins").leftJustified(29) + "\r\n");

        // A cancelled heading leaves an empty file.
        p.clear();
        p.answerDialog([&](QDialog &d) { static_cast<TDListExport &>(d).SetFileName(file); });
        // Cancelling the heading still counts as success, but the file is left empty.
        p.answer(mrCancel);
        QVERIFY(ExecListExport(nullptr, x.media, true, false, true, ctx));
        QCOMPARE(fixture::readAll(file), QByteArray());

        // The film window allows play times, not the person's films.
        p.clear();
        // The film table's cursor is put on its first record, the film the attachment export
        // writes.
        x.films.first();
        // For a film, play times can be chosen but the person's films cannot. Setting the wrap
        // spin to 40 ticks CheckWrap by itself.
        p.answerDialog([&](QDialog &d) {
            auto &a = static_cast<TDAnhExport &>(d);
            QVERIFY(a.CheckPlayTimes->isEnabled());
            QVERIFY(!a.CheckFilms->isEnabled());
            QVERIFY(!a.CheckWrap->Checked());
            a.SpinWrap->setValue(40);
            QVERIFY(a.CheckWrap->Checked());
            a.SetFileName(file);
        });
        QVERIFY(ExecAttachmentExport(nullptr, AttachmentKind::Film, x.films, {}));
        // The attachment holds the title, two empty lines, then the memo, each ending in CRLF.
        QCOMPARE(fixture::readAll(file), QByteArray("Eins\r\n\r\n\r\nEin Memo\r\n"));
    }

    void charactersTheCodePageLacksAreAskedAbout()
    {
        Exports x;
        // The emoji in the title and the Japanese memo are the two values the code page cannot
        // hold, hence "2 Werte" in the question.
        x.addFilm({QStringLiteral("DVD"), 1, 1, QStringLiteral("Party 🎉"), QString(), 90, false, false, {}, {}, {},
                   QStringLiteral("七人の侍")});
        x.films.first();
        const QString file = x.path(QStringLiteral("anhang.txt"));
        kit::ScriptedPresenter p;
        // exportWith queues the dialog's file name and the answer to the character-set question,
        // then exports the first film's attachment.
        auto exportWith = [&](TModalResult answer) {
            p.clear();
            p.answerDialog([&](QDialog &d) { static_cast<TDAnhExport &>(d).SetFileName(file); });
            p.answer(answer);
            return ExecAttachmentExport(nullptr, AttachmentKind::Film, x.films, {});
        };
        // Cancel: no file, and no error box after the question.
        QVERIFY(!exportWith(mrCancel));
        // Exactly two boxes are recorded, the dialog and the character-set question, with no error
        // box after them.
        QCOMPARE(p.shown().size(), 2);
        QCOMPARE(p.last().caption, QStringLiteral("Zeichensatz"));
        QVERIFY(p.last().text.startsWith(QStringLiteral("2 Werte enthalten Zeichen")));
        QVERIFY(!QFile::exists(file));
        // Yes: UTF-8 with every character.
        QVERIFY(exportWith(mrYes));
        QCOMPARE(fixture::readAll(file), QStringLiteral("Party 🎉\r\n\r\n\r\n七人の侍\r\n").toUtf8());
        // No: the Windows code page with "?" in their place.
        QVERIFY(exportWith(mrNo));
        QCOMPARE(fixture::readAll(file), QByteArray("Party ??\r\n\r\n\r\n????\r\n"));
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn. The .moc include provides
// the meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TstExportDialogs)
#include "tst_exportdialogs.moc"
