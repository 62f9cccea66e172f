// Every text of the built windows fits its control in the fonts they use:
// here the windows the walk over the menus does not open.
#include "windows/cardfixture.h"

#include "kit/textfit.h"
#include "data/upwarddoors.h"
#include "data/categories.h"
#include "windows/cards/categorydialogs.h"
#include "windows/cards/dsn.h"
#include "windows/cards/freeareadialogs.h"
#include "windows/main/mainquicksearch.h"
#include "windows/cards/mediumkind.h"
#include "windows/tables/tablemaintenancedialogs.h"
#include "windows/cards/tdlenenter.h"
#include "windows/cards/tdasknewperson.h"
#include "windows/cards/wfilm.h"
#include "windows/queries/dabfragedef.h"
#include "windows/queries/dqbe.h"
#include "kit/pzspeedbutton.h"
#include "kit/systemmessagebox.h"

#include <QAbstractButton>

#include <QApplication>
#include <QScrollBar>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QtTest>

// Turns a list of findings from the kit checks into one failure message, with the findings joined
// by " | ". A failing QVERIFY only returns from this helper, so the calling test goes on and can
// report further windows in the same run.
void fits(const QStringList &cut)
{
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
}

// Each slot gets a fresh database from the fixture in init and gives it up in cleanup, so windows
// built in one slot see nothing of another.
class TestTextFit : public QObject
{
    Q_OBJECT
    card::Fixture fx;

private slots:
    // Set once before any slot runs, so every measurement below uses the program font rather than
    // the platform default.
    void initTestCase() { kit::UseProgramFont(); }
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    // The main form is opened on a database with one medium before the kind chooser and the two
    // free-field dialogs are built. Each window is shown, then checked.
    void kindChooserAndFilterDialogs()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.open();
        TDMedienDropDown kinds;
        kinds.show();
        fits(kit::CutOffTexts(&kinds));
        // The unique_ptr deletes the form when the slot returns, also after a failed check.
        std::unique_ptr<TDFilter> filter(CreateForm<TDFilter>());
        filter->show();
        fits(kit::CutOffTexts(filter.get()));
        std::unique_ptr<TDSplitFree> split(CreateForm<TDSplitFree>());
        split->show();
        fits(kit::CutOffTexts(split.get()));
    }

    void cardDialogs()
    {
        // The playing-time dialog with all its pages; the keys of its labels
        // go to their fields, no "&" shows.
        std::unique_ptr<TDLenEnter> len(CreateForm<TDLenEnter>());
        // A filled state with a length of 95 on a 240 tape and atts on, so the dialog is measured
        // with values in its fields.
        LenEnterState s;
        s.length = 95;
        s.tapeLength = 240;
        s.atts = true;
        len->Setup(s, true);
        len->show();
        fits(kit::CutOffTexts(len.get()));
        // The password dialog draws its padlock, a picture of its own.
        std::unique_ptr<TDPwd> pwd(CreateForm<TDPwd>());
        pwd->show();
        fits(kit::CutOffTexts(pwd.get()));
        // The padlock must come as a pixmap on Image1, with no text standing in for it.
        QVERIFY(pwd->Image1->text().isEmpty());
        QVERIFY(!pwd->Image1->pixmap().isNull());
        // The serial number of a medium: read anew or deleted.
        std::unique_ptr<TDSN> sn(CreateForm<TDSN>());
        sn->SetForMedium(true, false);
        sn->show();
        fits(kit::CutOffTexts(sn.get()));
        // Besides cut texts, no control of the serial-number dialog may reach past the dialog's
        // edge.
        fits(kit::ControlsOutside(sn.get()));
    }

    void renameQuestionQueryWindowsAndBoxes()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, {{1, QStringLiteral("Alien"), 60}});
        TMainform &form = fx.open();
        // The question is measured with a field name and two person names in its labels, not with
        // its empty design-time texts.
        std::unique_ptr<TDAskNewPerson> ask(CreateForm<TDAskNewPerson>());
        ask->LabelField->setText(QStringLiteral("Regie"));
        ask->LabelOld->setText(QStringLiteral("Scott, Ridley"));
        ask->LabelNew->setText(QStringLiteral("Scott, Tony"));
        ask->show();
        fits(kit::CutOffTexts(ask.get()));
        fits(kit::ControlsOutside(ask.get()));
        std::unique_ptr<TDAbfrageDef> sql(CreateForm<TDAbfrageDef>(&form));
        sql->show();
        fits(kit::CutOffTexts(sql.get()));
        // The SQL window and the QBE window are also checked for buttons that touch each other.
        fits(kit::ButtonsTouching(sql.get()));
        std::unique_ptr<TDQBE> qbe(CreateForm<TDQBE>(&form));
        qbe->show();
        fits(kit::CutOffTexts(qbe.get()));
        fits(kit::ButtonsTouching(qbe.get()));
        // The row labels fit their column, the longest operator too.
        qbe->SetSource(1);
        QTableWidget *grid = qbe->StringGrid1;
        QVERIFY(grid->rowCount() > 3);
        const QPoint op = grid->visualRect(grid->model()->index(3, 0)).center();
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, op);
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }
        QCOMPARE(grid->item(3, 0)->text(), QStringLiteral("AND NOT"));
        // The text needs the focus-frame margin plus one pixel on each side. With a metric of 2
        // this is 2 * (2 + 1) = 6 pixels added to the text's advance.
        const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        // Row 0 is left out; each other row label must fit column 0.
        for (int r = 1; r < grid->rowCount(); ++r)
            QVERIFY2(grid->fontMetrics().horizontalAdvance(grid->item(r, 0)->text()) + margins <= grid->columnWidth(0),
                     qPrintable(grid->item(r, 0)->text()));
        // The film card: every button shows a caption or a glyph.
        form.ImageClick(1);
        QVERIFY(WFilm);
        WFilm->SpBExp->show();
        fits(kit::CutOffTexts(WFilm));
        // A box at the program font shows its whole title.
        kit::SystemMessageBox box(QStringLiteral("Ja."), QStringLiteral("Neue Person oder Person umbenennen?"),
                                  kit::MsgButtons::Ok, kit::BoxIcon::Question, 0, &form);
        box.show();
        fits(kit::CutOffTexts(&box));
        fits(kit::WindowTitleCut(&box));
    }

    // The hints of the tour and of the lock button show their whole text.
    void pointingHints()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.open();
        QStringList cut;
        // Twelve dialog answers are queued. Each one shows its dialog and collects its cut texts
        // instead of failing at once, so all findings come out in a single message at the end.
        for (int i = 0; i < 12; ++i)
            fx.settings.presenter->answerDialog([&cut](QDialog &d) {
                d.show();
                cut << kit::CutOffTexts(&d);
            });
        UpwardDoors.Database.LockButtonHint();
        UpwardDoors.Database.NewDatabaseTour();
        // The lock-button hint and the tour together must have put up more than five boxes;
        // otherwise the empty cut list would prove nothing.
        QVERIFY(fx.settings.presenter->shown().size() > 5);
        fits(cut);
    }

    // The category editor shows the longest default name and symbol file
    // whole, and its columns fit the grid without a sideways scroll bar.
    void categoryEditor()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        fx.open();
        // CategoryTable is a global. Row 6 is patched only while the editor is constructed, and
        // the copy is put back right away so later slots see the defaults. The check below still
        // finds the long texts, because the editor has taken them when it was built.
        const TCategoryTable before = CategoryTable;
        CategoryTable[6].name = QStringLiteral("Bühne (Theater/Oper/Musical)");
        CategoryTable[6].symbol = QStringLiteral("Symbole\\filmrolle.bmp");
        TDKatSymb editor(fx.form->FilmTable.get(), fx.form->Table1.get());
        CategoryTable = before;
        editor.show();
        QTableWidget *grid = editor.StringGrid1;
        const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        // Columns 2 and 3 of the patched row are measured in each item's own font, with the same
        // two-sided focus margin as in the QBE grid.
        for (int column : {2, 3}) {
            const QTableWidgetItem *item = grid->item(6, column);
            QVERIFY2(QFontMetrics(item->font()).horizontalAdvance(item->text()) + margins <= grid->columnWidth(column),
                     qPrintable(item->text()));
        }
        // QTRY_VERIFY polls until the scroll bar is hidden or the timeout runs out, since the grid
        // may resize its columns after the show.
        QTRY_VERIFY(!grid->horizontalScrollBar()->isVisible());
    }

    void quickSearchPanel()
    {
        // Two numbered films, so the search for "Film" has hits before the expanded mode 1 is
        // switched on.
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240, card::numberedFilms(2, 60));
        TMainform &form = fx.open();
        form.show();
        form.QuickSearch(QStringLiteral("Film"));
        form.SetQuickSearchMode(1);
        QWidget *panel = form.QuickSearchPart->PanelExpanded;
        QVERIFY(panel->isVisible());
        fits(kit::CutOffTexts(panel));
        fits(kit::ControlsOutside(panel));
    }

    void statusLineWhenFiltered()
    {
        fx.addMedium(QStringLiteral("VHS-SB"), 1, 240);
        TMainform &form = fx.open();
        form.show();
        // The status line is checked once filtered and once unfiltered. Only findings that mention
        // "Status" count, so other widgets that share the labels' parent cannot fail this slot.
        form.Table1->setFiltered(true);
        form.UpdateStatusLine();
        QVERIFY(form.Component<QLabel>("Status2")->text().contains(QStringLiteral("GEFILTERT")));
        fits(kit::CutOffTexts(form.Component<QLabel>("Status2")->parentWidget()).filter(QStringLiteral("Status")));
        form.Table1->setFiltered(false);
        form.UpdateStatusLine();
        fits(kit::CutOffTexts(form.Component<QLabel>("Status2")->parentWidget()).filter(QStringLiteral("Status")));
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
