// The caption editor, the category windows, the link-or-copy question and
// the type-ahead of the value drop-downs, driven through their components
// and the scripted presenter.
#include "app/settings.h"
#include "data/categories.h"
#include "data/database.h"
#include "data/freefieldlabels.h"
#include "data/tableschemas.h"
#include "engine/table.h"
#include "engine/tablefile.h"
#include "platform/filelock.h"
#include "platform/textfile.h"
#include "kit/dragdrop.h"
#include "kit/enterexitbutton.h"
#include "kit/ozocheck.h"
#include "kit/scriptedpresenter.h"
#include "kit/stubopener.h"
#include "program/programdialogs.h"
#include "windows/cards/categorydialogs.h"
#include "windows/cards/editlabels.h"
#include "windows/cards/flhint.h"
#include "windows/cards/freefieldcaptions.h"
#include "windows/cards/freefieldmenu.h"
#include "windows/cards/freefieldtypeahead.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QDropEvent>
#include <QMimeData>
#include <QtTest>

// Every test works on shared globals (DBBase, PersBase, DBTables, CategoryTable,
// CategoryFileBytes, ProgDir, SymbDirK). init() points these globals at a fresh folder for each
// test function. The media and film tables are owned here and lent to DBTables by raw pointer, so
// cleanup() clears those pointers before the tables are destroyed.
class TestCaptionDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // Created and opened in init() for each test and reset in cleanup(). Between the two,
    // DBTables.Table1 and DBTables.FilmTable point into them.
    std::unique_ptr<engine::Table> media, films;

    // Appends one caption row to the table CaptionTable() returns and posts it at once. In these
    // tests, set is "FILM", "KASS" or a medium kind, and nr is the free field. A failing QVERIFY
    // returns from this helper only; the failure is still recorded for the calling test.
    void addLabRow(const QString &set, int nr, const QString &label, bool fl = false, bool person = false)
    {
        engine::Table *lab = CaptionTable();
        QVERIFY(lab);
        lab->append();
        lab->fieldByName("ANH")->setAsString(set);
        lab->fieldByName("FreeNr")->setAsInteger(nr);
        lab->fieldByName("Label")->setAsString(label);
        lab->fieldByName("FreeIsFL")->setAsBoolean(fl);
        lab->fieldByName("FreeIsPerson")->setAsBoolean(person);
        lab->post();
    }

    // Posts a medium with a fixed length of 240. Callers then call media->first() so that a dialog
    // reading the current record finds it.
    void addMedium(const QString &kind, int nr)
    {
        media->append();
        media->fieldByName("Medium")->setAsString(kind);
        media->fieldByName("Nr")->setAsInteger(nr);
        media->fieldByName("Len")->setAsInteger(240);
        media->post();
    }

    // The categories as the program holds them after loading "KAT".
    void storeCategories()
    {
        // Fills the file and CategoryFileBytes from the same table, so they agree. If the save
        // fails, QVERIFY leaves before the bytes are set.
        QVERIFY(SaveCategories(CategoryFilePath(DBBase), CategoryTable));
        CategoryFileBytes = FormatCategories(CategoryTable);
    }

    // Scans the whole caption table from its first row and adds 1 for each exact ANH match. The
    // match is case-sensitive, which is why reservedKindRefused adds the counts for "Film" and
    // "FILM". The scan leaves the cursor at eof.
    int labRows(const QString &set)
    {
        engine::Table *lab = CaptionTable();
        int n = 0;
        for (lab->first(); !lab->eof(); lab->next())
            n += lab->fieldByName("ANH")->asString() == set;
        return n;
    }

private slots:
    void initTestCase()
    {
        // Runs once before all tests. The caption table must exist from here on, because init()
        // only creates its file and cleanup() closes the table after each test.
        InstallFreeFieldCaptions();
        QVERIFY(DBTables.TableLAB);
    }

    void init()
    {
        // Each test function gets its own folder below the temporary one, ending in a separator so
        // that paths can be appended directly. For example, test mediumKindOnly gets
        // ".../mediumKindOnly/" and its media table ".../mediumKindOnly/DB/Med.DB".
        DBBase = QDir(tmp.path()).filePath(QStringLiteral("%1/").arg(QTest::currentTestFunction()));
        // A path prefix, not a folder. The person caption file that personCaptionsToFile reads is
        // derived from it.
        PersBase = DBBase + "DB/Pers";
        QDir().mkpath(DBBase + "DB");
        // All three table files are created empty before the media and film tables are opened on
        // them.
        engine::createTableFile(CaptionTablePath(DBBase), CaptionTableDef());
        engine::createTableFile(DBBase + "DB/Med.DB", MediaTableDef());
        engine::createTableFile(DBBase + "DB/Film.DB", FilmTableDef());
        media = std::make_unique<engine::Table>();
        media->setTableName(DBBase + "DB/Med.DB");
        media->open();
        films = std::make_unique<engine::Table>();
        films->setTableName(DBBase + "DB/Film.DB");
        films->open();
        // The code under test reaches the current media and film tables through DBTables. They are
        // lent here only after they have been opened.
        DBTables.Table1 = media.get();
        DBTables.FilmTable = films.get();
        // Captions, categories and the remembered category bytes are global. Resetting them keeps
        // one test from seeing what an earlier test stored.
        ResetFreeFieldLabels();
        CategoryTable = TCategoryTable{};
        CategoryFileBytes.clear();
    }

    void cleanup()
    {
        // Closes the caption table of the finished test's folder. The two pointers are cleared
        // before reset(), so DBTables never holds a freed table.
        DBTables.TableLAB->close();
        DBTables.Table1 = nullptr;
        DBTables.FilmTable = nullptr;
        media.reset();
        films.reset();
    }

    // A cancelled editor must undo changes it already applied live. After mrCancel, the two stored
    // rows and the defaults for fields 3 to 15 are back, and no further rows were written.
    void cancelRestoresEveryCaption()
    {
        addLabRow("FILM", 1, "&Regie", false, true);
        addLabRow("FILM", 2, "Datei", true);
        QVERIFY(LoadFreeFieldLabelsNow());
        QStringList seen;
        kit::ScriptedPresenter p;
        p.answerDialog(
            [&](QDialog &d) {
                // Fills all fifteen edits, so the restore is checked for fields without rows as
                // well.
                for (int n = 1; n <= 15; ++n)
                    d.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(n))->setText(QStringLiteral("neu%1").arg(n));
                // Each click sets the opposite of what is stored (field 1 becomes a file link,
                // field 2 a person), so the checks after cancelling show each flag restored.
                d.findChild<TOzoCheck *>("CheckFL1")->Click();
                d.findChild<TOzoCheck *>("CheckPers2")->Click();
                // Applied at once.
                seen << GetFilmFreeLabel(1) << GetFilmFreeLabel(15);
                QVERIFY(GetFilmFreeIsFileLink(1));
                QVERIFY(GetFilmFreeIsPerson(2));
            },
            mrCancel);
        // In these tests, (false, false) edits film captions, (true, false) medium captions and
        // (false, true) person captions. The result is false here because the dialog was answered
        // with mrCancel.
        QVERIFY(!ExecEditLabels(false, false));
        QCOMPARE(seen, (QStringList{"neu1", "neu15"}));
        QCOMPARE(GetFilmFreeLabel(1), QStringLiteral("&Regie"));
        QCOMPARE(GetFilmFreeLabel(2), QStringLiteral("Datei"));
        for (int n = 3; n <= 15; ++n)
            QCOMPARE(GetFilmFreeLabel(n), DefaultFreeCaption(n));
        QVERIFY(GetFilmFreeIsPerson(1));
        QVERIFY(!GetFilmFreeIsFileLink(1));
        QVERIFY(GetFilmFreeIsFileLink(2));
        // Still exactly the two rows added above, so the cancel wrote nothing.
        QCOMPARE(labRows("FILM"), 2);
    }

    void editorBesideItsWindowOnTheScreen()
    {
        // A record window near the screen's right edge: the editor opens
        // left of it, whole on the screen.
        QWidget owner;
        owner.show();
        const QRect screen = owner.screen()->availableGeometry();
        // Left edge at right-300 with width 280 puts the owner's right edge at right-21. There is
        // no room for the editor on the right, so it has to go left.
        owner.setGeometry(screen.right() - 300, screen.top() + 40, 280, 300);
        kit::ScriptedPresenter p;
        QRect placed;
        p.answerDialog([&](QDialog &d) {
            // Shown inside the answer, so frameGeometry holds the final placement before the
            // scripted result closes the dialog.
            d.show();
            placed = d.frameGeometry();
        }, mrCancel);
        ExecEditLabels(false, false, &owner);
        QVERIFY(screen.contains(placed));
        // Strictly left of the owner's frame, so the two windows do not overlap.
        QVERIFY(placed.right() < owner.frameGeometry().left());
    }

    void filmFlagsClearEachOther()
    {
        kit::ScriptedPresenter p;
        bool checked = false;
        p.answerDialog([&](QDialog &d) {
            // Field 3 has no caption row, so both boxes start unchecked. The sequence shows that
            // checking either box unchecks the other.
            auto *fl = d.findChild<TOzoCheck *>("CheckFL3");
            auto *pers = d.findChild<TOzoCheck *>("CheckPers3");
            QVERIFY(pers->isVisibleTo(&d));
            pers->Click();
            QVERIFY(pers->Checked());
            fl->Click();
            QVERIFY(fl->Checked());
            QVERIFY(!pers->Checked());
            pers->Click();
            QVERIFY(!fl->Checked());
            checked = true;
        });
        // This time the dialog is accepted, so the person flag set last for field 3 is kept.
        QVERIFY(ExecEditLabels(false, false));
        QVERIFY(checked);
        QVERIFY(GetFilmFreeIsPerson(3));
        QCOMPARE(labRows("FILM"), 1); // only the field that changed
    }

    // A caption pasted past the field's 40 characters is cut, and the
    // editor says so.
    void captionCutIsSaid()
    {
        kit::ScriptedPresenter p;
        p.answerDialog([](QDialog &d) {
            auto *edit = d.findChild<QLineEdit *>("Edit2");
            auto *note = d.findChild<QLabel *>("LabelCut");
            QVERIFY(note->text().isEmpty());
            edit->selectAll();
            // 39 'x' plus the emoji (two UTF-16 units) would be 41 units against the limit of 40.
            // The emoji is therefore dropped whole rather than split, "yz" after it is dropped
            // too, and 39 characters remain.
            edit->insert(QString(39, QLatin1Char('x')) + QStringLiteral("\U0001F600yz"));
            QCOMPARE(edit->text(), QString(39, QLatin1Char('x')));
            // The note names the field whose text was cut.
            QVERIFY(note->text().contains(QStringLiteral("Feld 2")));
            QVERIFY(note->isVisibleTo(&d));
            // Between the last row and the buttons, over neither.
            const QRect last = d.findChild<QLineEdit *>("Edit15")->geometry();
            // Both rectangles are in the dialog's coordinates. The note must lie below Edit15 and
            // above the OK button.
            QVERIFY(note->geometry().top() > last.bottom());
            QVERIFY(note->geometry().bottom() < d.findChild<QWidget *>("BitBtnOK")->geometry().top());
        });
        QVERIFY(ExecEditLabels(false, false));
        // After OK, the cut text is what gets stored as the caption.
        QCOMPARE(GetFilmFreeLabel(2), QString(39, QLatin1Char('x')));
    }

    // Answering mrNo edits the captions of the current medium's kind, "DVD". A general caption
    // from set "KASS" is used where the kind has none, and its own row is left untouched.
    void mediumKindOnly()
    {
        addMedium("DVD", 1);
        media->first();
        // A general caption for field 1. The DVD editor must show it as its starting text.
        addLabRow("KASS", 1, "&Regal");
        QVERIFY(LoadFreeFieldLabelsNow());
        kit::ScriptedPresenter p;
        p.answer(mrNo); // not the general captions: those of "DVD"
        p.answerDialog([](QDialog &d) {
            // Edit6 is hidden when medium captions are edited.
            QVERIFY(!d.findChild<QLineEdit *>("Edit6")->isVisibleTo(&d));
            QCOMPARE(d.findChild<QLineEdit *>("Edit1")->text(), QStringLiteral("&Regal"));
            d.findChild<QLineEdit *>("Edit1")->setText("&Sprache");
        });
        QVERIFY(ExecEditLabels(true, false));
        // The first box shown is the question, captioned "Auswahl", and its text names the kind.
        QCOMPARE(p.shown().at(0).caption, QStringLiteral("Auswahl"));
        QVERIFY(p.shown().at(0).text.contains("Typs \"DVD\"!)"));
        QCOMPARE(GetMediumFreeLabel(1), QStringLiteral("&Sprache"));
        // Now a "DVD" row exists besides the "KASS" row. The second locate leaves the cursor on
        // the "KASS" row, whose Label is checked next.
        QVERIFY(LocateLabelRow(*CaptionTable(), "DVD", 1));
        QVERIFY(LocateLabelRow(*CaptionTable(), "KASS", 1));
        QCOMPARE(CaptionTable()->fieldByName("Label")->asString(), QStringLiteral("&Regal"));
        // Another kind keeps the general caption.
        QVERIFY(LoadMediumFreeFieldLabels(*CaptionTable(), DBBase, "VHS-SB", {}));
        QCOMPARE(GetMediumFreeLabel(1), QStringLiteral("&Regal"));
    }

    // Answering mrYes edits the general captions. Field 2 starts at the default "Frei&2" even
    // though "DVD" has its own caption. The change writes one "KASS" row, while the DVD's own
    // caption stays in effect.
    void generalCaptionsKeepOwnShown()
    {
        addMedium("DVD", 1);
        media->first();
        addLabRow("DVD", 2, "Sprache");
        QVERIFY(LoadFreeFieldLabelsNow());
        kit::ScriptedPresenter p;
        p.answer(mrYes);
        p.answerDialog([](QDialog &d) {
            // The general captions are shown for editing.
            QCOMPARE(d.findChild<QLineEdit *>("Edit2")->text(), QStringLiteral("Frei&2"));
            d.findChild<QLineEdit *>("Edit2")->setText("Preis");
        });
        QVERIFY(ExecEditLabels(true, false));
        QCOMPARE(labRows("KASS"), 1); // only the caption that changed
        QCOMPARE(GetMediumFreeLabel(2), QStringLiteral("Sprache")); // the kind's own stays shown
    }

    void reservedKindRefused()
    {
        addMedium("Film", 1); // written past the card's own rule
        media->first();
        kit::ScriptedPresenter p;
        // mrNo picks the kind's own captions, which for "Film" leads to the refusal.
        // ExecEditLabels then returns false.
        p.answer(mrNo);
        QVERIFY(!ExecEditLabels(true, false));
        // Two boxes: the kind question, then the error whose text contains "reserviert".
        QCOMPARE(p.shown().size(), 2);
        QVERIFY(p.shown().at(1).text.contains("reserviert"));
        QCOMPARE(p.shown().at(1).caption, QStringLiteral("Fehler"));
        // No row was written under either spelling of the kind.
        QCOMPARE(labRows("Film") + labRows("FILM"), 0);
    }

    // Person captions are written to a text file derived from PersBase, not to the caption table.
    // Edit7 is visible and Edit8 hidden, and the person boxes are hidden.
    void personCaptionsToFile()
    {
        kit::ScriptedPresenter p;
        p.answerDialog([](QDialog &d) {
            QVERIFY(d.findChild<QLineEdit *>("Edit7")->isVisibleTo(&d));
            QVERIFY(!d.findChild<QLineEdit *>("Edit8")->isVisibleTo(&d));
            QVERIFY(!d.findChild<TOzoCheck *>("CheckPers1")->isVisibleTo(&d));
            d.findChild<QLineEdit *>("Edit4")->setText("Homepage");
            d.findChild<TOzoCheck *>("CheckFL4")->Click();
        });
        QVERIFY(ExecEditLabels(false, true));
        QFile f(PersonLabelsPath(PersBase));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Lines in the file end with CR LF.
        QVERIFY(bytes.contains("Homepage\r\n"));
        // The untouched seventh caption is still written in its default form, preceded by the
        // bytes checked here.
        QVERIFY(bytes.contains("\r\n\x10\r\nFrei&7\r\n"));
    }

    // The up arrow moves the selected category one place up and recodes the films that use it.
    // "Western" at index 2 moves to index 1, and the film's Kateg changes from "3" to "2".
    void categoryEditorArrows()
    {
        CategoryTable[0].name = "Keine";
        CategoryTable[1].name = "Krimi";
        CategoryTable[2].name = "Western";
        storeCategories();
        films->append();
        films->fieldByName("Medium")->setAsString("DVD");
        films->fieldByName("KassNr")->setAsInteger(1);
        films->fieldByName("FilmNr")->setAsInteger(1);
        films->fieldByName("Kateg")->setAsString("3");
        films->post();
        kit::ScriptedPresenter p;
        p.answerDialog([](QDialog &d) {
            auto &k = static_cast<TDKatSymb &>(d);
            // Neither arrow is enabled on row 0.
            k.StringGrid1->setCurrentCell(0, 2);
            QVERIFY(!k.BtnUp->isEnabled());
            QVERIFY(!k.BtnDown->isEnabled());
            // A disabled arrow still shows, greyed, darker than its face.
            const QImage up = k.BtnUp->grab().toImage();
            const QRect arrow = k.BtnUp->CaptionRect();
            // Scans every pixel of the arrow rectangle for the lowest grey value. A value of 160
            // or less on the 0..255 scale counts as drawn; on failure the message shows the value
            // found.
            int darkest = 255;
            for (int y = arrow.top(); y <= arrow.bottom(); ++y)
                for (int x = arrow.left(); x <= arrow.right(); ++x)
                    darkest = std::min(darkest, qGray(up.pixel(x, y)));
            QVERIFY2(darkest <= 160, qPrintable(QString::number(darkest)));
            // Row 2 can move up; the click swaps it with row 1.
            k.StringGrid1->setCurrentCell(2, 2);
            QVERIFY(k.BtnUp->isEnabled());
            k.BtnUp->click();
        });
        // mrYes answers the warning. The input answer is never used, as the final check on
        // pending() shows, so the arrow asks for no name.
        p.answer(mrYes); // the warning before the first recoding
        p.answerInput("Krimi & Thriller");
        ExecCategoryEditor();
        QVERIFY(std::any_of(p.shown().begin(), p.shown().end(),
                            [](const kit::ShownBox &b) { return b.caption == QLatin1String("Warnung"); }));
        QCOMPARE(CategoryTable[1].name, QStringLiteral("Western"));
        // Rereads the table so the recoded Kateg value is seen.
        films->refresh();
        films->first();
        QCOMPARE(films->fieldByName("Kateg")->asString(), QStringLiteral("2"));
        TCategoryTable saved;
        QVERIFY(LoadCategories(CategoryFilePath(DBBase), saved));
        QCOMPARE(saved[1].name, QStringLiteral("Western"));
        QCOMPARE(p.pending(), 1); // the input box was never asked for
    }

    // Rename asks for the new name with the old one as preset input. It puts the new name into
    // column 2 of the grid at once, while column 0 still shows 4 (index 3 plus one), and keeps it
    // in CategoryTable after closing.
    void categoryRename()
    {
        CategoryTable[3].name = "Alt";
        storeCategories();
        kit::ScriptedPresenter p;
        p.answerDialog([](QDialog &d) {
            auto &k = static_cast<TDKatSymb &>(d);
            k.StringGrid1->setCurrentCell(3, 2);
            k.BtnRename->click();
            QCOMPARE(k.StringGrid1->item(3, 2)->text(), QStringLiteral("Neu"));
            QCOMPARE(k.StringGrid1->item(3, 0)->text(), QStringLiteral("4"));
        });
        p.answerInput("Neu");
        ExecCategoryEditor();
        QVERIFY(std::any_of(p.shown().begin(), p.shown().end(), [](const kit::ShownBox &b) {
            return b.caption == QLatin1String("Kategoriename") && b.input == QLatin1String("Alt");
        }));
        QCOMPARE(CategoryTable[3].name, QStringLiteral("Neu"));
    }

    // A store refused (a folder stands where the category file was) is told
    // with the editor open and the rename kept; "Fertig" then stores it and
    // closes.
    void categoryStoreRefusedKeepsTheEditor()
    {
        CategoryTable[3].name = "Alt";
        storeCategories();
        const QString kat = CategoryFilePath(DBBase);
        // The file's bytes are kept so the file can be restored after the folder is removed;
        // value() expects the read to succeed.
        const QByteArray bytes = platform::readFileBytes(kat).value();
        kit::ScriptedPresenter p;
        p.answerDialog([&](QDialog &d) {
            auto &k = static_cast<TDKatSymb &>(d);
            k.show();
            k.StringGrid1->setCurrentCell(3, 2);
            k.BtnRename->click();
            // A folder with the file's name makes the store on "Fertig" fail.
            QVERIFY(QFile::remove(kat));
            QVERIFY(QDir().mkpath(kat));
            QTest::mouseClick(k.BtnFertig, Qt::LeftButton);
            // p is captured by reference, so the error box is checked while the editor is still
            // open.
            QCOMPARE(p.last().caption, QStringLiteral("Fehler"));
            QVERIFY(k.isVisible());
            QCOMPARE(k.StringGrid1->item(3, 2)->text(), QStringLiteral("Neu"));
            // With the file restored, the second click stores the table and closes the editor.
            QVERIFY(QDir().rmdir(kat));
            QVERIFY(platform::writeFileBytes(kat, bytes));
            QTest::mouseClick(k.BtnFertig, Qt::LeftButton);
            QVERIFY(!k.isVisible());
        });
        p.answerInput("Neu");
        ExecCategoryEditor();
        QCOMPARE(CategoryTable[3].name, QStringLiteral("Neu"));
        TCategoryTable saved;
        QVERIFY(LoadCategories(CategoryFilePath(DBBase), saved));
        QCOMPARE(saved[3].name, QStringLiteral("Neu"));
        QCOMPARE(p.shown().size(), 3); // the editor, the name, the one refusal
    }

    // Another program swapped two categories after this one loaded them:
    // opening the editor and closing it with "Fertig" writes nothing and
    // shows the other program's order.
    void categoryEditorKeepsAnotherProgramsChange()
    {
        CategoryTable[0].name = "Keine";
        CategoryTable[1].name = "Komödie";
        CategoryTable[2].name = "Trickfilm";
        storeCategories();
        TCategoryTable other = CategoryTable;
        std::swap(other[1], other[2]);
        // The file now holds the swapped order while CategoryFileBytes still holds the old bytes,
        // as if another program saved after this one loaded.
        QVERIFY(SaveCategories(CategoryFilePath(DBBase), other));
        const QByteArray theirs = FormatCategories(other);
        kit::ScriptedPresenter p;
        p.answerDialog([](QDialog &d) {
            auto &k = static_cast<TDKatSymb &>(d);
            // On opening, the grid already shows the file's order: row 1 is "Trickfilm".
            QCOMPARE(k.StringGrid1->item(1, 2)->text(), QStringLiteral("Trickfilm"));
            k.BtnFertig->click();
        });
        ExecCategoryEditor();
        // Closing with "Fertig" leaves the file byte for byte as the other program wrote it, and
        // the in-memory table takes that order.
        QCOMPARE(platform::readFileBytes(CategoryFilePath(DBBase)).value(), theirs);
        QCOMPARE(CategoryTable, other);
        QCOMPARE(p.shown().size(), 1); // the editor only, no box
    }

    // Only named categories are listed. With indexes 0 and 36 set, the box has two entries.
    // "anime" in lower case still finds index 36, which is returned as 37; an unknown name returns
    // 0.
    void findCategory()
    {
        CategoryTable[0].name = "Keine";
        CategoryTable[36].name = "Anime";
        kit::ScriptedPresenter p;
        p.answerDialog([](QDialog &d) {
            auto *c = d.findChild<QComboBox *>("ComboBox1");
            QCOMPARE(c->count(), 2);
            c->setEditText("anime");
        });
        QCOMPARE(ExecFindCategory(), 37);
        p.answerDialog([](QDialog &d) { d.findChild<QComboBox *>("ComboBox1")->setEditText("gibt es nicht"); });
        QCOMPARE(ExecFindCategory(), 0);
        // For category number 37, the last line of the query compares Kateg with the code "A".
        QCOMPARE(CategorySearchSql("/x/Film.DB", 37).last(), QStringLiteral("WHERE Kateg = \"A\""));
    }

    // With no symbol or a missing file, the chooser shows a text instead of an image. A chosen
    // file is stored relative to the program folder.
    void symbolOpenStates()
    {
        // Ends with a separator, so file names are appended directly.
        ProgDir = QDir(tmp.path()).filePath("prog/");
        QDir().mkpath(ProgDir);
        TDSymbolOpen d(false);
        d.SetSymbol(QString());
        QCOMPARE(d.Image1->text(), QStringLiteral("Kein Symbol gewählt..."));
        d.SetSymbol("fehlt.bmp");
        QCOMPARE(d.Image1->text(), QStringLiteral("Datei nicht gefunden!"));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(ProgDir + "da.bmp"));
        kit::ScriptedPresenter p;
        p.answerFile(ProgDir + "da.bmp");
        d.BtnOpenClick();
        QCOMPARE(d.Symbol(), QStringLiteral("da.bmp")); // directly in the program folder: the name alone
        QCOMPARE(SymbDirK, ProgDir);
        // At first the chooser starts in the program's "Symbole"; a symbol
        // there is stored as the built-in ones are.
        SymbDirK = QStringLiteral("Symbole");
        // SymbDirK is set to the relative name "Symbole", and the chooser resolves it below
        // ProgDir.
        QVERIFY(QDir().mkpath(ProgDir + "Symbole"));
        QVERIFY(img.save(ProgDir + "Symbole/eigen.bmp"));
        p.answerFile(ProgDir + "Symbole/eigen.bmp");
        d.BtnOpenClick();
        // cleanPath on both sides, so a trailing or doubled separator does not affect the
        // comparison.
        QCOMPARE(QDir::cleanPath(p.last().folder), QDir::cleanPath(ProgDir + "Symbole"));
        // The stored name joins folder and file with a backslash on every platform.
        QCOMPARE(d.Symbol(), QStringLiteral("Symbole\\eigen.bmp"));
        // Empty text means the image is shown instead of a message.
        QVERIFY(d.Image1->text().isEmpty());
        QVERIFY(d.Image1->text().isEmpty());
        // "None" clears the symbol to an empty string.
        d.BtnNoneClick();
        QCOMPARE(d.Symbol(), QString());
    }

    void pickerFollowsTheFile()
    {
        // Opening a database loads its "KAT" (the main window's door does this).
        TCategoryTable file;
        file[0].name = "Keine";
        file[2].name = "Komödie";
        file[36].name = "Anime";
        QVERIFY(SaveCategories(CategoryFilePath(DBBase), file));
        // Reads the file of the current database (DBBase) into CategoryTable.
        LoadDatabaseCategories();
        QCOMPARE(CategoryTable, file);

        kit::ScriptedPresenter p;
        p.answerDialog([](QDialog &d) {
            // One item per named category, 15 pixels each.
            QCOMPARE(d.findChildren<QRadioButton *>().size(), 3);
            auto *anime = d.findChild<QRadioButton *>("Kat37");
            QCOMPARE(anime->text(), QStringLiteral("Anime"));
            QCOMPARE(anime->height(), 15);
            QVERIFY(d.findChild<QRadioButton *>("Kat3")->isChecked()); // the film's code
            anime->setChecked(true);
        });
        // '3' is the code of index 2, "Komödie", which the picker marks as Kat3. Choosing Kat37
        // changes the code to 'A'.
        QChar code('3');
        QVERIFY(ExecCategoryPicker(code));
        QCOMPARE(code, QChar('A'));
    }

    // With PrintKategSymb set, changing a category's symbol asks whether labels should be updated.
    // Answering yes clears Gedruckt on the cassette whose film has that category; the DVD with the
    // same category keeps its flag.
    void symbolChangeResetsPrintedFlags()
    {
        ProgDir = QDir(tmp.path()).filePath("prog/");
        QDir().mkpath(ProgDir);
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(ProgDir + "neu.bmp"));
        PrintKategSymb = true;
        CategoryTable[1].name = "Krimi";
        // The cassette's flag is reset; a DVD's label shows no category symbol.
        for (const char *kind : {"VHS-SB", "DVD"}) {
            media->append();
            media->fieldByName("Medium")->setAsString(kind);
            media->fieldByName("Nr")->setAsInteger(1);
            media->fieldByName("Len")->setAsInteger(0);
            media->fieldByName("Gedruckt")->setAsBoolean(true);
            media->post();
            films->append();
            films->fieldByName("Medium")->setAsString(kind);
            films->fieldByName("KassNr")->setAsInteger(1);
            films->fieldByName("FilmNr")->setAsInteger(1);
            films->fieldByName("Kateg")->setAsString("2");
            films->post();
        }
        kit::ScriptedPresenter p;
        p.answerDialog([](QDialog &d) {
            auto &k = static_cast<TDKatSymb &>(d);
            k.StringGrid1->setCurrentCell(1, 2);
            k.BtnSymbol->click();
            QCOMPARE(k.StringGrid1->item(1, 3)->text(), QStringLiteral("neu.bmp"));
        });
        // The answers are queued in the order the boxes come: the editor, the symbol dialog it
        // opens, the file chooser of BtnOpenClick, then the question.
        p.answerDialog([](QDialog &d) { static_cast<TDSymbolOpen &>(d).BtnOpenClick(); });
        p.answerFile(ProgDir + "neu.bmp");
        p.answer(mrYes); // "Etiketten aktualisieren?"
        ExecCategoryEditor();
        QCOMPARE(CategoryTable[1].symbol, QStringLiteral("neu.bmp"));
        QVERIFY(std::any_of(p.shown().begin(), p.shown().end(),
                            [](const kit::ShownBox &b) { return b.caption == QLatin1String("Etiketten aktualisieren?"); }));
        // Rereads the table so the flags written by the editor are seen.
        media->refresh();
        QVERIFY(media->locate("Medium;Nr", QVariantList{"VHS-SB", 1}));
        QVERIFY(!media->fieldByName("Gedruckt")->asBoolean());
        QVERIFY(media->locate("Medium;Nr", QVariantList{"DVD", 1}));
        QVERIFY(media->fieldByName("Gedruckt")->asBoolean());
    }

    void droppedFiles()
    {
        // LNK lies below the database folder; files already in it are linked by name alone.
        QDir().mkpath(DBBase + "LNK/sub");
        QFile inside(DBBase + "LNK/a.pdf");
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        QTemporaryDir outside;
        QFile out(outside.filePath("b.pdf"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("b");
        out.close();
        addMedium("DVD", 1);
        media->first();
        // Target is the current medium's Free5, with no widget and no blink handler.
        TFreeFieldLinkTarget t;
        t.dataSet = media.get();
        t.field = media->fieldByName("Free5");
        kit::ScriptedPresenter p;
        // From inside LNK: linked without the question.
        QVERIFY(DropFileOnFreeField(t, DBBase + "LNK/a.pdf"));
        QCOMPARE(t.field->asString(), QStringLiteral("a.pdf"));
        QVERIFY(p.shown().isEmpty());
        // A folder: linked as well.
        QVERIFY(DropFileOnFreeField(t, DBBase + "LNK/sub"));
        QCOMPARE(t.field->asString(), QStringLiteral("sub"));
        // From outside: asked, link preselected; the copy choice copies.
        p.answerDialog([](QDialog &d) {
            QVERIFY(d.findChild<TOzoCheck *>("RadLNK")->Checked());
            d.findChild<TOzoCheck *>("RadCOPY")->Click();
        });
        // The copy choice puts a copy into LNK and stores only its name.
        QVERIFY(DropFileOnFreeField(t, outside.filePath("b.pdf")));
        QCOMPARE(t.field->asString(), QStringLiteral("b.pdf"));
        QVERIFY(QFileInfo::exists(DBBase + "LNK/b.pdf"));
        // Cancel stores nothing.
        p.answer(mrCancel);
        QVERIFY(!DropFileOnFreeField(t, outside.filePath("b.pdf")));
        // The earlier drops left the record in edit; cancel() discards them before the read-only
        // handle is opened.
        media->cancel();
        // A locked record only blinks.
        engine::Table locked;
        locked.setTableName(DBBase + "DB/Med.DB");
        locked.setReadOnly(true);
        locked.open();
        int blinks = 0;
        // A second, read-only handle on the same file. The last member counts calls of the blink
        // handler.
        TFreeFieldLinkTarget l{&locked, locked.fieldByName("Free5"), nullptr, QString(), [&] { ++blinks; }};
        QVERIFY(!DropFileOnFreeField(l, DBBase + "LNK/a.pdf"));
        QCOMPARE(blinks, 1);
    }

    void fileDroppedOnLinkEdit()
    {
        addMedium("DVD", 8);
        media->first();
        QLabel edit;
        edit.setObjectName(QStringLiteral("DBEFL5"));
        // The drop handler becomes a child of the edit, which then accepts drops.
        TDragDropFiles *dd = AttachFreeFieldFileDrop(&edit, [&] {
            return TFreeFieldLinkTarget{media.get(), media->fieldByName("Free5"), &edit, QString(), {}};
        });
        QVERIFY(edit.acceptDrops());
        QCOMPARE(dd->parent(), &edit);
        kit::ScriptedPresenter p;
        auto dropFiles = [&](const QStringList &paths) {
            QMimeData data;
            QList<QUrl> urls;
            for (const QString &f : paths)
                urls << QUrl::fromLocalFile(f);
            data.setUrls(urls);
            QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&edit, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&edit, &drop);
            QVERIFY(drop.isAccepted());
        };
        // Two files at once count for nothing.
        const QString before = media->fieldByName("Free5")->asString();
        dropFiles({DBBase + "LNK/a.pdf", DBBase + "LNK/b.pdf"});
        // Handles pending events, so the unchanged field shows nothing was queued by the two-file
        // drop either.
        QApplication::processEvents();
        QCOMPARE(media->fieldByName("Free5")->asString(), before);
        QCOMPARE(media->state(), engine::DataSetState::Browse);
        // One file from the LNK folder is linked once the drop has returned.
        dropFiles({DBBase + "LNK/a.pdf"});
        // Still browsing right after the drop; QTRY_COMPARE then waits for the deferred link.
        QCOMPARE(media->state(), engine::DataSetState::Browse);
        QTRY_COMPARE(media->fieldByName("Free5")->asString(), QStringLiteral("a.pdf"));
        // The link leaves the record in edit without posting it.
        QCOMPARE(media->state(), engine::DataSetState::Edit);
        QVERIFY(p.shown().isEmpty());
        media->cancel();
    }

    // The first menu choice creates a folder in LNK from the name given and stores the name while
    // the record stays in browse. The second stores a chosen file's full path and leaves the
    // record in edit.
    void freeFieldMenu()
    {
        addMedium("DVD", 7);
        media->first();
        TFreeFieldLinkTarget t{media.get(), media->fieldByName("Free5"), nullptr, "DVD-Nr7", {}};
        kit::ScriptedPresenter p;
        p.answerMenu("Sammelordner erstellen...");
        // Matches the preset name the target carries.
        p.answerInput("DVD-Nr7");
        PopupFreeFieldMenu(QPoint(0, 0), t);
        QVERIFY(QFileInfo(DBBase + "LNK/DVD-Nr7").isDir());
        QCOMPARE(media->state(), engine::DataSetState::Browse);
        QCOMPARE(media->fieldByName("Free5")->asString(), QStringLiteral("DVD-Nr7"));
        // The entries are shown as one text, one per line: three line breaks mean four entries.
        QCOMPARE(p.shown().at(0).text.count('\n') + 1, 4); // four entries
        QCOMPARE(p.shown().last().caption, QStringLiteral("Sammelorder erstellt"));
        QVERIFY(p.shown().last().literal);
        // Link to a chosen file.
        p.clear();
        p.answerMenu("Verknüpfung zu Datei einfügen...");
        p.answerFile("/srv/filme/kritik.pdf");
        PopupFreeFieldMenu(QPoint(0, 0), t);
        QCOMPARE(media->state(), engine::DataSetState::Edit);
        QCOMPARE(media->fieldByName("Free5")->asString(), QStringLiteral("/srv/filme/kritik.pdf"));
        media->cancel();
    }

    void webAddressInALinkFieldGoesToTheBrowser()
    {
        // A locked link edit holding a web address: a click hands it to the
        // desktop's opener as it stands.
        const QString address = QStringLiteral("http://www.example.org/film?id=7&teil=2");
        QLineEdit edit;
        edit.setText(address);
        edit.resize(200, 20);
        AttachFreeFieldLinkEdit(&edit, {{}, [] { return true; }, {}});
        kit::ScriptedPresenter p;
        {
            StubOpener opener;
            QTest::mouseClick(&edit, Qt::LeftButton);
            // QTRY is needed because the address is opened after the click has returned.
            QTRY_COMPARE(opener.opened(), QStringList{address});
            QCOMPARE(p.shown().size(), 0);
        }
        // The opener finds no browser: the address is told and on the clipboard.
        {
            StubOpener opener(3);
            QTest::mouseClick(&edit, Qt::LeftButton);
            QTRY_COMPARE(p.shown().size(), 1);
            QCOMPARE(opener.opened(), QStringList{address});
            // The warning ends with two carriage returns followed by the unchanged address, and
            // the address is also put on the clipboard.
            QVERIFY(p.last().text.endsWith(QStringLiteral("\r\r") + address));
            QCOMPARE(p.last().icon, kit::BoxIcon::Warning);
            QCOMPARE(QGuiApplication::clipboard()->text(), address);
        }
        // No opener at all: told at once.
        p.clear();
        // No opener exists at this point; the box is shown at once, not later.
        OpenLinkedFile(QStringLiteral("https://www.example.org/"));
        QCOMPARE(p.shown().size(), 1);
        QVERIFY(p.last().text.contains(QStringLiteral("https://www.example.org/")));
    }

    // The question preselects copy when copy is true. Choosing link sets copy to false, and
    // mrCancel makes the call return false.
    void linkOrCopy()
    {
        kit::ScriptedPresenter p;
        bool copy = true;
        p.answerDialog([](QDialog &d) {
            QVERIFY(d.findChild<TOzoCheck *>("RadCOPY")->Checked());
            d.findChild<TOzoCheck *>("RadLNK")->Click();
        });
        QVERIFY(AskLinkOrCopy(copy));
        QVERIFY(!copy);
        p.answer(mrCancel);
        QVERIFY(!AskLinkOrCopy(copy));
        QCOMPARE(p.shown().at(0).caption, QStringLiteral("Verknüpfung oder Kopie?"));
    }

    void typeAheadAndEscape()
    {
        QWidget w;
        auto *combo = new QComboBox(&w);
        combo->setEditable(true);
        // Completes "Ab" to "Abc" for field 2 only. Any other input gives an empty string, which
        // means no completion.
        TFreeFieldTypeAhead ta([](int nr, const QString &typed) {
            return nr == 2 && typed == QLatin1String("Ab") ? QStringLiteral("Abc") : QString();
        });
        ta.attach(combo, 2);
        w.show();
        combo->setFocus();
        QTest::keyClicks(combo->lineEdit(), "Ab");
        QVERIFY(ta.TimerFree->isActive());
        QCOMPARE(ta.TimerFree->interval(), 600);
        // Called directly instead of waiting 600 ms for the timer.
        ta.TimerFreeTimer();
        QCOMPARE(combo->currentText(), QStringLiteral("Abc"));
        // Only the added "c" is selected and the caret stays after the typed text, so typing on
        // replaces the completion.
        QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral("c"));
        QCOMPARE(combo->lineEdit()->cursorPosition(), 2);
        QVERIFY(ta.completed());
        QTest::keyClick(combo->lineEdit(), Qt::Key_Escape);
        QCOMPARE(combo->currentText(), QStringLiteral("Ab"));
        QCOMPARE(combo->lineEdit()->cursorPosition(), 2);
        // Backspace and Enter do not start the timer.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!ta.TimerFree->isActive());
        // Caret not at the end: no completion.
        combo->lineEdit()->setText("Ab");
        // Caret at 1, inside "Ab": even a text that would match is not completed.
        combo->lineEdit()->setCursorPosition(1);
        ta.TimerFreeTimer();
        QCOMPARE(combo->currentText(), QStringLiteral("Ab"));
    }
};

// The program's door for the data layer's messages, as at start.
static ProgramDialogs programDialogs;

// Generates the main function, which creates the application and runs each private slot, with
// init() and cleanup() around every test.
QTEST_MAIN(TestCaptionDialogs)
#include "tst_captiondialogs.moc"
