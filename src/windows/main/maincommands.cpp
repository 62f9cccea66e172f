/*
 * Binds the main window's menu entries, buttons and keys to their handlers, and carries out the
 * commands that need more than one call. The constructor registers each named menu entry through a
 * wrapper. That wrapper runs the handler inside guardedStep and then has the menus update their
 * states. Several handlers work on the form's tables directly. The password and bad-picture
 * commands post pending edits, close and reopen cursors, and may offer a pack afterwards. The
 * check-mark settings refresh Table1, redraw the film slots and save the settings. The object also
 * adds the film-table buttons to the card panel, filters the form's key presses, and follows
 * application activation to switch the metal and upper forms on and off.
 */
#include "windows/main/maincommands.h"

#include "app/appmessage.h"
#include "app/settings.h"
#include "data/database.h"
#include "data/filmcard.h"
#include "data/locate.h"
#include "data/mediumrecords.h"
#include "data/persons.h"
#include "windows/tables/tablemaintenancedialogs.h"
#include "data/tabletools.h"
#include "windows/tables/columnlayouts.h"
#include "windows/tables/tabform.h"
#include "windows/printing/tableprintjob.h"
#include "windows/tables/wliste.h"
#include "dbui/datasource.h"
#include "dbui/dbgrid.h"
#include "dbui/gridmodel.h"
#include "platform/pictureloader.h"
#include "engine/engineerror.h"
#include "engine/query.h"
#include "engine/session.h"
#include "engine/table.h"
#include "kit/dbtastennavigation.h"
#include "kit/enterexitbutton.h"
#include "kit/help.h"
#include "kit/lockbutton.h"
#include "kit/msgboxmetal.h"
#include "kit/oberform.h"
#include "kit/oberformmetal.h"
#include "kit/presenter.h"
#include "kit/pzspeedbutton.h"
#include "windows/exchange/backuprestore.h"
#include "windows/cards/categorydialogs.h"
#include "windows/labels/dzfsetup.h"
#include "windows/cards/editlabels.h"
#include "windows/dialogs/dinfo.h"
#include "windows/cards/dsn.h"
#include "windows/queries/dupdchk.h"
#include "windows/queries/dwebsuche.h"
#include "windows/labels/labelprint.h"
#include "windows/main/mainformparts.h"
#include "windows/printing/attachmentprint.h"
#include "windows/labels/labeloptions.h"
#include "windows/labels/labelselect.h"
#include "windows/labels/printedflag.h"
#include "windows/labels/prevform2.h"
#include "windows/queries/queryform.h"
#include "windows/main/tipofday.h"
#include "windows/queries/querycommands.h"
#include "windows/main/mainform.h"
#include "windows/main/mainmenus.h"
#include "windows/main/mainquicksearch.h"
#include "windows/cards/mediumkind.h"
#include "windows/cards/persondialogs.h"
#include "windows/cards/personcardhooks.h"
#include "windows/cards/wpers.h"
#include "windows/main/whint.h"
#include "windows/cards/wnotes.h"
#include "windows/dialogs/windowparts.h"
#include "windows/main/wimportrunning.h"

#include "kit/weblink.h"
#include "platform/desktopopen.h"
#include <QGuiApplication>
#include <QFileInfo>
#include <QKeyEvent>

const QString TarvoHomepageUrl = QStringLiteral("https://www.ozo-software.de/");
const QString TarvoForumUrl = QStringLiteral("https://www.ozo-software.de/forum/");

using mainparts::guardedStep;
using windowparts::showEngineError;

// The form is the QObject parent, so this object is deleted with the form; the stored form and
// menu references rely on that.
TMainCommands::TMainCommands(TMainform &form, TMainMenus &menus) : QObject(&form), m_form(form), m_menus(menus)
{
    setObjectName(QStringLiteral("MainCommands"));
    // Every entry registered through wire runs inside guardedStep and then calls UpdateStates, so
    // enabled and checked marks follow whatever the handler changed. The handler is copied into
    // the registered closure.
    auto wire = [this](const char *name, std::function<void()> handler) {
        m_menus.Wire(QLatin1String(name), [this, handler] {
            guardedStep(handler);
            m_menus.UpdateStates();
        });
    };
    TMainform &f = m_form;
    // Opening an old database's table imports it first.
    InstallOldDatabaseImport();
    wire("Neu1", [&f] { f.Neu1Click(); });
    wire("ffnen1", [&f] { f.ffnen1Click(); });
    wire("Datensicherung1", [&f] {
        ExecBackupRestore();
        f.UpdateStatusLine();
    });
    wire("Flush1", [&f] { f.Flush1Click(); });
    // The tables are closed for the packing and open again: the status line
    // counts anew.
    wire("Packen1", [&f] {
        ExecPackDialog();
        f.UpdateStatusLine();
    });
    wire("UngltigeGrafikenlschen1", [this] { UngltigeGrafikenlschen1Click(); });
    wire("Passwortschutz1", [this] { Passwortschutz1Click(); });
    wire("MenEditieren", [&f] { f.SpBReadOnlyClick(); });
    wire("MenBeenden", [&f] { f.close(); });
    wire("FilternnachRestspielzeit1", [&f] { f.FilternnachRestspielzeit1Click(); });
    // The numbering mode is read at click time, so the dialog follows a mode switched after
    // wiring.
    wire("MediumNrLokalisieren1", [&f] { ShowLocateMediumDialog(&f, f.DataSets(), f.Records->numberingMode()); });
    wire("MenNumProMedTyp", [&f] { f.Records->MenNumProMedTypClick(); });
    wire("MenNumAlleMedien", [&f] { f.Records->MenNumAlleMedienClick(); });
    // Each pair of entries calls one setter with opposite values: the rest-time mode here and the
    // counter mode below.
    wire("Filme1bis5bercksichtigen1", [this] { RestModeClick(true); });
    wire("AlleFilmebercksichtigen1", [this] { RestModeClick(false); });
    wire("ATTSZhlwerk1", [this] { CounterModeClick(true); });
    wire("KumulativSPLP1", [this] { CounterModeClick(false); });
    wire("Men_dvd_kk_nur1film", [&f] { f.Records->Men_dvd_kk_nur1filmClick(); });
    wire("NumHilfe1", [] { kit::showHelp(hcNumbering); });
    wire("RestHilfe1", [] { kit::showHelp(hcRemainingTime); });
    wire("ZhlHilfe1", [] { kit::showHelp(hcCounterMode); });
    wire("HauptfensterHilfe1", [] { kit::showHelp(hcMainWindow); });
    wire("WasistNeu1", [] { kit::showHelp(hcWhatsNew); });
    wire("BekannteProbleme1", [] { kit::showHelp(hcKnownProblems); });
    wire("HilfezurHilfe1", [] { kit::showHelp(hcHelpOnHelp); });
    wire("Inhalt1", [] { kit::showHelp(0); });
    wire("BeschriftenPDF1", [this] { OpenManualPdf(); });
    wire("TarvoHomepage1", [this] { OpenWebPage(TarvoHomepageUrl); });
    wire("TarvoFORUM1", [this] { OpenWebPage(TarvoForumUrl); });
    wire("About1", [&f] { f.Info1Click(); });
    wire("TippdesTages1", [&f] { ShowTipOfTheDay(&f); });
    wire("Kategoriendefinieren1", [&f] { ExecCategoryEditor(&f); });
    wire("KategorieSuche1", [&f] {
        // Only a positive category starts the query; zero or less is treated as no choice made.
        if (const int category = ExecFindCategory(&f); category > 0)
            ShowCategoryQuery(category, &f);
    });
    wire("AbfragedefinierenSQL1", [&f] { ExecSqlQueryWindow(&f); });
    // The query commands get the same wrapper, so they also run guarded and refresh the menu
    // states.
    WireQueryCommands(f, m_menus, wire);
    wire("FilmAnhang1", [&f] { ExecEditLabels(false, false, &f); });
    wire("MedienAnhang1", [&f] { ExecEditLabels(true, false, &f); });
    wire("PersonenKartei1", [&f] { ExecEditLabels(false, true, &f); });
    wire("OnlineUpdateprfung1", [] { ExecUpdateCheckSettings(); });
    wire("InternetSuche1", [&f] { ExecWebSearch(QStringLiteral("Med"), f.Table1.get()); });
    wire("FilmKarteikarte1", [&f] { f.ShowFilmCard(0, true, false); });
    for (int n = 1; n <= 5; ++n) {
        // Slot n maps to index n-1. For example, FilmKarte3 opens SlotFilmNr[2], read when clicked
        // rather than when wired. These registrations bypass the wire wrapper, so they have no
        // guardedStep and no UpdateStates.
        m_menus.Wire(QStringLiteral("FilmKarte%1").arg(n), [&f, n] { f.ShowFilmCard(f.SlotFilmNr[size_t(n - 1)], true, false); });
        // The slot's notes button opens the same film's attachment pages.
        const auto attachments = [&f, n] { f.ShowFilmCard(f.SlotFilmNr[size_t(n - 1)], false, true); };
        m_menus.Wire(QStringLiteral("AnhFilm%1").arg(n), attachments);
        // Each slot's notes button is enabled here, and its Click runs the same closure as the
        // AnhFilm entry.
        TPZSpeedButton *notes = f.SpBNotes[size_t(n - 1)];
        notes->setEnabled(true);
        connect(notes, &TPZSpeedButton::Click, this, attachments);
    }
    // The person card and the person file.
    wire("PersonenKarteikarte1", [&f] { ShowPersonCard(f); });
    wire("Auswhlenffnen1", [&f] {
        // The person card is bound and its side panel shown only when the file dialog reports
        // success.
        if (ExecPersonFileDialog(*f.PersTable, &f))
            BoundPersonCard(f)->ShowPersonSidePanel(0);
    });
    wire("Importieren1", [&f] {
        // The callback runs after a successful import: it first shows the card, then binds it and
        // opens side panel 0.
        ExecPersonImport(*f.PersTable, [&f] {
            ShowPersonCard(f);
            BoundPersonCard(f)->ShowPersonSidePanel(0);
        }, &f);
    });
    wire("SelbstklebeEtiketteneinrichten1", [&f] { ExecLabelSetupDialog(&f); });
    wire("Drucker1", [&f] { ChooseProgramPrinter(&f); });
    wire("SchriftartEtikettenText1", [&f] { ChooseLabelFont(false, &f); });
    wire("SchriftartNummernEtikett1", [&f] { ChooseLabelFont(true, &f); });
    wire("FuSymbolGrafik1", [] { ChooseFootSymbol(); });
    // The statistics, the pointing hints, the disc serial number and the
    // medium attachment window.
    wire("MenInfo", [] { ExecDatabaseInfo(); });
    wire("MediumzureingelegtenCDDVD1", [&f] { LocateMediumOfInsertedDisc(f); });
    f.ButtPPPSN->setEnabled(true);
    // The disc serial button is connected directly, so it is guarded but does not trigger
    // UpdateStates.
    connect(f.ButtPPPSN, &QAbstractButton::clicked, this, [&f] { guardedStep([&f] { ButtPPPSNClick(f); }); });
    HookNotesWindow(f);
    wire("AnhMedium1", [] { ShowMediumNotes(); });
    wire("EtikettenVorschau1", [&f] { ShowLabelPreview(f.Table1.get(), f.DataSource1, f.Table2.get(), &f); });
    // Attachment cards and description pages.
    wire("EinstellungenAnhangDruck1", [] { ExecAttachmentPrintOptions(); });
    // The table view, the list window and the printed tables and lists.
    auto *filmListSource = new dbui::DataSource(f.FilmTable.get(), this);
    filmListSource->setObjectName(QStringLiteral("DataSourceFilmList"));
    wire("Medientabelle1", [] { ShowTableView(TTabForm::PageMedia); });
    wire("Filmtabelle1", [] { ShowTableView(TTabForm::PageFilms); });
    wire("Personentabelle1", [] { ShowTableView(TTabForm::PagePersons); });
    wire("Medienliste1", [&f] { ShowListWindow(f.DataSource1, true, false); });
    wire("Filmliste1", [filmListSource] { ShowListWindow(filmListSource, true, true); });
    wire("MedienListedrucken1", [&f] { PrintMainList(false, &f); });
    wire("FilmListedrucken1", [&f] { PrintMainList(true, &f); });
    wire("EinstellungenListenDruck1", [&f] { ExecListPrintSettings(&f); });
    // The label collection and the printed flag.
    wire("Etikettendrucken1", [&f] { ShowPrintSelection(MainformLabelContext(), &f); });
    wire("Etikettenliste1", [&f] { ShowAllMediaLabelList(&f); });
    ConnectTableViewLabelCollection();
    wire("VerwaltungEtikettgedruckt1", [] { ExecPrintedFlagSettings(); });
    wire("Medienohnegedruckte1", [&f] { ExecFindNotPrinted(&f); });
    wire("ErweiterteDruckoptionen1", [] { ExecLabelOptions(); });
    // The two help buttons are plain connections outside the wrapper.
    connect(m_menus.SpBHelp, &TPZSpeedButton::Click, this, [] { kit::showHelp(hcMainWindow); });
    connect(m_menus.SPBHelpIdx, &TPZSpeedButton::Click, this, [] { kit::showHelp(0); });

    // Each button is made on the card panel at y 388 with size 26x22 at the given x. Show and hide
    // share x 548 and replace each other by visibility, while the standard-columns button sits to
    // their left at 520.
    auto cardButton = [this](const char *name, const QString &caption, const QString &hint, int x) {
        auto *b = new TPZSpeedButton(m_form.PanelKrt);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 388, 26, 22);
        b->SetCaption(caption);
        b->setToolTip(hint);
        return b;
    };
    ButtShowFilmtab = cardButton("ButtShowFilmtab", QStringLiteral("▼"), QStringLiteral("Filmtabelle anzeigen"), 548);
    ButtHideFilmtab = cardButton("ButtHideFilmtab", QStringLiteral("▲"), QStringLiteral("Filmtabelle ausblenden"), 548);
    SpbStd = cardButton("SpbStd", QStringLiteral("↺"), QStringLiteral("Standard-Spalten der Filmtabelle"), 520);
    // The film table starts hidden, so only the show button is visible at first.
    ButtHideFilmtab->hide();
    SpbStd->hide();
    connect(ButtShowFilmtab, &TPZSpeedButton::Click, this, [this] { ButtShowFilmtabClick(); });
    connect(ButtHideFilmtab, &TPZSpeedButton::Click, this, [this] { ButtHideFilmtabClick(); });
    connect(SpbStd, &TPZSpeedButton::Click, this, [this] { SpbStdClick(); });
    // Moving a column in the film grid stores the layout at once.
    connect(m_form.DBGridFL, &dbui::DbGrid::columnMoved, this, [this] { storeFilmListLayout(); });

    m_form.installEventFilter(this);
    // Only Active and Inactive are acted on; any other application state leaves the forms as they
    // are.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState st) {
        if (st == Qt::ApplicationActive)
            AppOnActivate();
        else if (st == Qt::ApplicationInactive)
            AppOnDeActivate();
    });
}

void TMainCommands::AppOnActivate()
{
    ReactivateMetalForm();
    ReactivateOberForm();
}

void TMainCommands::AppOnDeActivate()
{
    DeactivateMetalForm();
    DeactivateOberForm();
}

// ---- database commands -------------------------------------------------------------

void TMainCommands::Passwortschutz1Click()
{
    // The command does nothing while no media table is open.
    if (!m_form.Table1->active())
        return;
    QString password;
    // The dialog fills password; an empty password later counts as removing the protection.
    if (!ExecSetPasswordDialog(&password))
        return;
    // Pending inserts and edits of all three tables are posted before their files get a new
    // password.
    for (engine::Table *t : {m_form.Table1.get(), m_form.FilmTable.get(), m_form.PersTable.get()})
        engine::postPending(t);
    // The film list query is closed here and is not reopened by this method.
    if (m_form.QueryFL->active())
        m_form.QueryFL->close();
    // The second cursor of a table is closed around the change, so that
    // nobody else uses the file meanwhile.
    auto protect = [&password](engine::Table *second, engine::Table *table) {
        // Whether the second cursor was open is noted first, so that it is reopened only in that
        // case, after success or failure alike.
        const bool reopen = second->active();
        second->close();
        try {
            SetTablePassword(*table, password);
        } catch (...) {
            if (reopen)
                second->open();
            throw;
        }
        if (reopen)
            second->open();
    };
    bool ok = true;
    try {
        protect(m_form.Table11.get(), m_form.Table1.get());
        protect(m_form.Table2.get(), m_form.FilmTable.get());
    } catch (const engine::EngineError &e) {
        showEngineError(e);
        ok = false;
    }
    if (ok) {
        // The question asked depends on the password: removal asks about removing the person
        // file's protection too, and a new password asks about encrypting it.
        const bool removing = password.isEmpty();
        const TModalResult r = removing
            ? kit::messageBox(QStringLiteral("Soll auch der Passwortschutz der Personenkartei entfernt werden?"),
                              QStringLiteral("Auch Personenkartei?"), kit::MsgButtons::YesNo, kit::BoxIcon::Question)
            : kit::messageBox(
                  QStringLiteral(
                      "Soll die Personenkartei auch verschlüsselt werden?\nHintergrund der Frage:\nBenutzen nur Sie "
                      "allein die Personenkartei, so kann sie problemlos mit geschützt werden. Wird aber dieselbe "
                      "Personenkartei von mehreren Tarvo-Nutzern benutzt und wird sie nun mit Passwort geschützt, so "
                      "muss jeder Mitbenutzer der Personenkartei ebenfalls das Passwort kennen. Schützt dieser seine "
                      "eigene Medien-/Filmkartei mit einem anderen Passwort, so muss er beim Öffnen sogar beide "
                      "Passwörter eingeben: Das für seine Medien/Film-Kartei und das für Ihre Personenkartei. (Die "
                      "Reihenfolge bei der Eingabe der Passwörter spielt dabei keine Rolle.)"),
                  QStringLiteral("Personenkartei auch schützen?"), kit::MsgButtons::YesNo, kit::BoxIcon::Question);
        // The person table is changed only on Yes and only when it has a table name. guardedStep
        // reports a failure without stopping the redraw below.
        if (r == mrYes && !m_form.PersTable->tableName().isEmpty())
            guardedStep([&] { SetTablePassword(*m_form.PersTable, password); });
    }
    // The slots and status line are redrawn whether or not the password change succeeded.
    m_form.ShowMediumFilms();
    m_form.UpdateStatusLine();
}

void TMainCommands::UngltigeGrafikenlschen1Click()
{
    if (kit::messageBox(QStringLiteral("Diese Funktion durchsucht die Film-Anhänge und die Personen-Kartei nach "
                                       "ungültigen Grafiken, die Fehlermeldungen verursachen. \nDiese werden gelöscht, "
                                       "damit Tarvo wieder ordnungsgemäß funktioniert!"),
                        QStringLiteral("Löschen ungültiger Grafiken!"), kit::MsgButtons::OkCancel,
                        kit::BoxIcon::Information)
        != mrOk)
        return;
    // Each check shows its own wait box and report.
    const auto decodes = [](const QByteArray &b) { return platform::PictureLoader::decode(b).ok(); };
    bool removed = false;
    // The scan is on the left of ||, so it always runs even when removed is already true. Each
    // scan has its own guardedStep, so a failing film scan still lets the person scan run.
    guardedStep([&] { removed = CheckFilmBitmaps(*m_form.FilmTable, decodes) || removed; });
    guardedStep([&] { removed = ScanPersonPictures(*m_form.PersTable, decodes) || removed; });
    // When nothing was removed, there is no refresh and no pack offer.
    if (!removed)
        return;
    guardedStep([this] {
        // Table2 is refreshed only when open, so the film records drop the struck pictures from
        // view.
        if (m_form.Table2->active())
            m_form.Table2->refresh();
    });
    m_form.ShowMediumFilms();
    if (kit::messageBox(QStringLiteral("Die ungültigen Bitmaps wurden bisher nur \"gestrichen\". Um sie auch "
                                       "physikalisch aus den Datenbankdateien zu entfernen, muss die Datenbank "
                                       "\"gepackt\" werden. Soll das nun geschehen?"),
                        QStringLiteral("Datenbank packen?"), kit::MsgButtons::YesNo, kit::BoxIcon::Question)
        == mrYes) {
        // The pack reopens the tables, so the status line is counted again, as for the Pack menu
        // entry.
        ExecPackDialog();
        m_form.UpdateStatusLine();
    }
}

// ---- settings with check marks -----------------------------------------------------

void TMainCommands::RestModeClick(bool firstFive)
{
    // Both the saved global and the records object get the mode, so the stored setting and the
    // record logic agree.
    bRest1bis4 = firstFive;
    m_form.Records->rest1to5 = firstFive;
    if (m_form.Table1->active())
        guardedStep([this] { m_form.Table1->refresh(); });
    m_form.ShowMediumFilms();
    SaveSettings();
}

void TMainCommands::CounterModeClick(bool atts)
{
    // Only the global ATTS changes here; the refresh and redraw then show the counters in that
    // mode.
    ATTS = atts;
    if (m_form.Table1->active())
        guardedStep([this] { m_form.Table1->refresh(); });
    m_form.ShowMediumFilms();
    SaveSettings();
}

// ---- manual and web pages --------------------------------------------------------------

void TMainCommands::OpenManualPdf()
{
    // ProgDir is joined directly to the file name, with no separator added.
    const QString path = ProgDir + QStringLiteral("Etikettendruck.pdf");
    const auto fail = [path](const QString &why) {
        AppMessage(QStringLiteral("Fehler beim Öffnen der PDF-Datei!\r%1").arg(why), QStringLiteral("Fehler!"),
                   platform::MessageIcon::Error);
    };
    const QString noViewer =
        QStringLiteral("Für die Datei \"%1\" ließ sich kein Programm starten, das PDF-Dateien anzeigt.").arg(path);
    // A missing file reports its own text. The no-viewer text is reported when openWithDesktop
    // returns false, or through the callback if opening fails later.
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("Die Datei \"%1\" fehlt.").arg(path));
    else if (!platform::openWithDesktop(QUrl::fromLocalFile(path), [fail, noViewer] { fail(noViewer); }))
        fail(noViewer);
}

void TMainCommands::OpenWebPage(const QString &url)
{
    OpenWebAddress(url);
}

// ---- the film table under the card -------------------------------------------------------

void TMainCommands::ButtShowFilmtabClick()
{
    // The stored MF column layout is applied only when the layouts are valid; otherwise the grid
    // keeps its current columns.
    m_form.ShowFilmList(true);
    if (SPLayoutsValid)
        ApplyColumnLayout(TLayoutGrid::MF, *m_form.DBGridFL);
    ButtShowFilmtab->hide();
    ButtHideFilmtab->show();
    SpbStd->show();
    m_form.ShowMediumFilms();
}

void TMainCommands::ButtHideFilmtabClick()
{
    // The layout is stored before the list is hidden, so column widths and order survive the next
    // show.
    StoreMainGridLayout();
    m_form.ShowFilmList(false);
    ButtHideFilmtab->hide();
    SpbStd->hide();
    ButtShowFilmtab->show();
    m_form.ShowMediumFilms();
}

void TMainCommands::SpbStdClick()
{
    // Resetting and then storing makes the default columns the stored layout.
    m_form.DBGridFL->gridModel()->resetColumns();
    storeFilmListLayout();
}

void TMainCommands::storeFilmListLayout()
{
    StoreColumnLayout(TLayoutGrid::MF, *m_form.DBGridFL);
    // The layouts are stored together, once the table window has stored them.
    if (SPLayoutsValid)
        SaveSettings();
}

// ---- the card's keys ---------------------------------------------------------------------

bool TMainCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the form itself are examined; everything else goes to the base filter.
    if (watched != &m_form || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    // The keypad flag is removed so that Ctrl with a keypad digit acts like Ctrl with a main-row
    // digit. For example, Ctrl+3 clicks Film[2].
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && ke->key() >= Qt::Key_1 && ke->key() <= Qt::Key_5) {
        TPZSpeedButton *film = m_form.Film[size_t(ke->key() - Qt::Key_1)];
        if (film->isVisibleTo(&m_form) && film->isEnabled())
            emit film->Click();
        // The key is consumed even when that film button is hidden or disabled.
        return true;
    }
    // While the quick search's result panel is open: its film, media and person list.
    if (mods == Qt::ControlModifier && m_form.QuickSearchPart && m_form.QuickSearchPart->Mode != 0) {
        // F selects list 1 (films), M list 2 (media) and P list 3 (persons); any other key gives 0
        // and falls through.
        const int list = ke->key() == Qt::Key_F ? 1 : ke->key() == Qt::Key_M ? 2 : ke->key() == Qt::Key_P ? 3 : 0;
        if (list) {
            m_form.SetQuickSearchMode(list);
            return true;
        }
    }
    // Without an open media table, the remaining keys pass through unfiltered.
    if (!m_form.Table1->active())
        return false;
    if (mods == Qt::NoModifier) {
        auto click = [](TPZSpeedButton *b) {
            if (b->isEnabled())
                emit b->Click();
            return true;
        };
        switch (ke->key()) {
        case Qt::Key_F6:
            // Because of the || true, F6 to F8 are consumed whether or not the menu entry ran.
            return m_menus.Run(QStringLiteral("AnhMedium1")) || true;
        case Qt::Key_F7:
            return m_menus.Run(QStringLiteral("FilmKarteikarte1")) || true;
        case Qt::Key_F8:
            return m_menus.Run(QStringLiteral("PersonenKarteikarte1")) || true;
        case Qt::Key_F9:
            // F9 and F10 are consumed even when the button is disabled.
            return click(m_menus.SpBLocateSN);
        case Qt::Key_F10:
            return click(m_menus.SpBWeb);
        default:
            break;
        }
    }
    const int vk = VirtualKeyOf(*ke);
    // On a read-only table, Insert, Delete, plus and minus blink the lock and are swallowed, so
    // they never reach the table's key handling; other keys pass.
    if (m_form.Table1->readOnly() && (vk == VK_INSERT || vk == VK_DELETE || vk == VK_ADD || vk == VK_SUBTRACT)) {
        m_form.LockButton1->BlinkIfLocked();
        return true;
    }
    return false;
}
