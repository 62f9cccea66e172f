/*
 * Builds the two modal dialogs of table and list printing and the functions that run them.
 * ExecTablePrintKindDialog creates the kind dialog, lets Setup lock or preselect choices from the
 * caller's flags, runs it and hands back "table or list" and "one line or two" only on OK.
 * ExecListPrintSettings creates the settings dialog, whose constructor copies the program's print
 * settings into its controls; only on OK does StoreSettings write them back and save them. In both
 * dialogs a change of a radio or check re-runs the method that enables the controls depending on
 * it.
 */
#include "windows/printing/tableprintdialogs.h"

#include "app/settings.h"
#include "kit/help.h"
#include "kit/ozocheck.h"
#include "kit/presenter.h"
#include "windows/dialogs/dialogparts.h"
#include "windows/labels/labelprint.h"
#include "windows/printing/printjob.h"
#include "windows/printing/tableprintjob.h"

#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

// Starts false in every run; only StoreSettings sets it, and LoadSettings shows it in the stars
// check.
bool ListPrintStars = false;

namespace {

// The page is owned by the tab widget and appended, so the tabs appear in the order of the page()
// calls in the constructor.
QWidget *page(QTabWidget *tabs, const char *name, const QString &title)
{
    auto *w = new QWidget(tabs);
    w->setObjectName(QLatin1String(name));
    tabs->addTab(w, title);
    return w;
}

// QSpinBox clamps any later setValue to lo..hi, which keeps stored values inside the ranges the
// settings expect.
QSpinBox *spin(QWidget *parent, const char *name, int lo, int hi, const QRect &g)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    s->setGeometry(g);
    return s;
}

} // namespace

// ---- TDTabDrckKind ------------------------------------------------------------------

TDTabDrckKind::TDTabDrckKind(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DTabDrckKind"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(500, 300);
    // The list and table radios share the trailing 1, the two line radios the trailing 2, so the
    // two pairs are passed to MakeDialogCheck with different values.
    GroupKind = MakeDialogGroup(this, "GroupKind", QStringLiteral("Tabelle oder Liste?"), QRect(12, 10, 476, 72));
    RadioList = MakeDialogCheck(GroupKind, "RadioList", QStringLiteral("&Standard-Liste (im Normalfall empfohlen)"),
                                QRect(10, 20, 456, 20), 1);
    RadioTable = MakeDialogCheck(GroupKind, "RadioTable",
                                 QStringLiteral("&1-zu-1-Tabelle (Tabellenabbild mit den angezeigten Spalten)"),
                                 QRect(10, 44, 456, 20), 1);
    // Defaults are a standard list with two lines; Setup may override both after construction.
    RadioList->SetChecked(true);
    GroupLines = MakeDialogGroup(this, "GroupLines", QStringLiteral("Art der Standard-Medienliste"), QRect(12, 92, 476, 72));
    RadioOneLine = MakeDialogCheck(GroupLines, "RadioOneLine",
                                   QStringLiteral("1 Zeile pro Medium (Nur Mediumnr und die Filmtitel)"),
                                   QRect(10, 20, 456, 20), 2);
    RadioTwoLines = MakeDialogCheck(
        GroupLines, "RadioTwoLines",
        QStringLiteral("2 Zeilen pro Medium (mit zusätzlichen Informationen in zweiter Zeile)"), QRect(10, 44, 456, 20), 2);
    RadioTwoLines->SetChecked(true);
    BtnPrinter = MakeDialogButton(this, "BtnPrinter", ibkOther, QRect(12, 180, 110, 25), QStringLiteral("Drucker..."));
    BtnOptions = MakeDialogButton(this, "BtnOptions", ibkOther, QRect(130, 180, 110, 25), QStringLiteral("Optionen..."));
    BitBtnHelp = MakeDialogButton(this, "BitBtnHelp", ibkHelp, QRect(12, 240, 100, 25));
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(280, 240, 100, 25));
    BitBtnOK->setDefault(true);
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(388, 240, 100, 25));
    connect(BtnPrinter, &QPushButton::clicked, this, [this] { ChooseProgramPrinter(this); });
    // The settings dialog opened here stores and saves its values on its own OK, even if this
    // dialog is cancelled afterwards.
    connect(BtnOptions, &QPushButton::clicked, this, [this] { ExecListPrintSettings(this); });
    connect(BitBtnHelp, &QPushButton::clicked, this, [] { kit::showHelp(121); });
    // mrOk is the result ExecTablePrintKindDialog checks; any other way out counts as cancel.
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Only the two kind radios re-run EnableLines, because the line group depends only on list
    // versus table and on FFilmList.
    for (TOzoCheck *r : {RadioList, RadioTable})
        r->OnStateChange = [this](QObject *) { EnableLines(); };
    Create();
    SetCaption(QStringLiteral("Tabelle / Liste drucken"));
}

// Example from PrintQueryResult with a one-to-one result: tableAllowed, tableForced and filmList
// all true, so the table radio is checked, the list radio is disabled and the line group stays
// off.
void TDTabDrckKind::Setup(bool tableAllowed, bool tableForced, bool filmList)
{
    // Set before any SetChecked, so an EnableLines fired by a state change already sees the right
    // flag.
    FFilmList = filmList;
    if (tableForced) {
        // In the forced case the table radio's enabled state is left as built; only the way back
        // to a list is closed.
        RadioTable->SetChecked(true);
        RadioList->setEnabled(false);
    } else {
        RadioTable->setEnabled(tableAllowed);
    }
    // A film list always prints one line, and OneLine() reports that anyway; the radio is checked
    // so the disabled group shows it.
    if (filmList)
        RadioOneLine->SetChecked(true);
    // Called at the end as well, since nothing may have changed state (neither forced nor a film
    // list), and the line group must still be set.
    EnableLines();
}

void TDTabDrckKind::EnableLines()
{
    // The line choice matters only for a standard list that is not a film list.
    const bool on = RadioList->Checked() && !FFilmList;
    GroupLines->setEnabled(on);
    RadioOneLine->setEnabled(on);
    RadioTwoLines->setEnabled(on);
}

bool TDTabDrckKind::TableChosen() const
{
    return RadioTable->Checked();
}

bool TDTabDrckKind::OneLine() const
{
    // For a film list this is true whatever the radios say.
    return FFilmList || RadioOneLine->Checked();
}

// On cancel tableChosen and oneLine are left as the caller set them and false is returned; the
// unique_ptr frees the dialog on every path.
bool ExecTablePrintKindDialog(bool tableAllowed, bool tableForced, bool filmList, bool &tableChosen, bool &oneLine,
                              QWidget *owner)
{
    std::unique_ptr<TDTabDrckKind> dlg(CreateForm<TDTabDrckKind>(owner));
    dlg->Setup(tableAllowed, tableForced, filmList);
    if (ExecMetalModal(*dlg) != mrOk)
        return false;
    tableChosen = dlg->TableChosen();
    oneLine = dlg->OneLine();
    return true;
}

// ---- TDListDrckEinst ------------------------------------------------------------------

TDListDrckEinst::TDListDrckEinst(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DListDrckEinst"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(470, 300);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(12, 10, 446, 230);

    QWidget *p = page(PageControl1, "TabFont", QStringLiteral("Schriftart"));
    MakeDialogLabel(p, QStringLiteral("LabelFont"), QStringLiteral("Schriftart für Listen und Tabellen:"),
                    QRect(10, 12, 400, 18));
    EditFont = new QLineEdit(p);
    EditFont->setObjectName(QStringLiteral("EditFont"));
    EditFont->setGeometry(10, 36, 240, 23);
    // The browse button starts the font dialog from the family typed in EditFont.
    BtnBrowse = MakeDialogButton(p, "BtnBrowse", ibkPPP, QRect(256, 35, 30, 25));
    BtnArial = MakeDialogButton(p, "BtnArial", ibkOther, QRect(294, 35, 80, 25), QStringLiteral("Arial"));
    CheckBoxKategFont = MakeDialogCheck(p, QStringLiteral("CheckBoxKategFont"),
                                        QStringLiteral("Sonderschriftarten der Film-Kategorien verwenden"),
                                        QRect(10, 76, 420, 20));
    connect(BtnArial, &QPushButton::clicked, this, [this] { EditFont->setText(QStringLiteral("Arial")); });
    connect(BtnBrowse, &QPushButton::clicked, this, [this] {
        // Only scalable fonts are offered, and only the chosen family is taken back; size and
        // style are dropped.
        QFontDialog dlg(QFont(EditFont->text()), this);
        dlg.setOption(QFontDialog::ScalableFonts);
        if (kit::execDialog(dlg) == mrOk)
            EditFont->setText(dlg.selectedFont().family());
    });

    p = page(PageControl1, "TabLines", QStringLiteral("Zeilenzahl"));
    CheckAuto = MakeDialogCheck(p, QStringLiteral("CheckAuto"), QStringLiteral("Automatisch wählen."), QRect(10, 12, 300, 20));
    // The range 1..255 fits the quint8 that StoreSettings writes; 0 is left free to mean
    // "automatic".
    SpinEdit = spin(p, "SpinEdit", 1, 255, QRect(10, 44, 70, 23));
    Btn54 = MakeDialogButton(p, "Btn54", ibkOther, QRect(90, 43, 50, 25), QStringLiteral("54"));
    Btn36 = MakeDialogButton(p, "Btn36", ibkOther, QRect(146, 43, 50, 25), QStringLiteral("36"));
    connect(Btn54, &QPushButton::clicked, this, [this] { SpinEdit->setValue(54); });
    connect(Btn36, &QPushButton::clicked, this, [this] { SpinEdit->setValue(36); });
    LabelLinesFit = MakeDialogLabel(p, QStringLiteral("LabelLinesFit"), QString(), QRect(10, 80, 420, 36));
    LabelLinesFit->setWordWrap(true);
    // Re-checked on each change of the number, so the too-many warning follows the value as it is
    // typed.
    connect(SpinEdit, &QSpinBox::valueChanged, this, [this] { EnableControls(); });
    CheckAuto->OnStateChange = [this](QObject *) { EnableControls(); };

    p = page(PageControl1, "TabMedia", QStringLiteral("Medienliste"));
    RadVarSpAnz = MakeDialogCheck(p, QStringLiteral("RadVarSpAnz"),
                                  QStringLiteral("Soviele Spalten wie Filme auf dem Medium (max. 5)"),
                                  QRect(10, 12, 420, 20), 1);
    RadConstSpAnz = MakeDialogCheck(p, QStringLiteral("RadConstSpAnz"), QStringLiteral("Immer konstant"),
                                    QRect(10, 40, 150, 20), 1);
    // The range 1..5 matches the span LoadSettings treats as a constant column count.
    SpinConstSpAnz = spin(p, "SpinConstSpAnz", 1, 5, QRect(166, 38, 60, 23));
    for (TOzoCheck *r : {RadVarSpAnz, RadConstSpAnz})
        r->OnStateChange = [this](QObject *) { EnableControls(); };

    p = page(PageControl1, "TabBool", QStringLiteral("Tab: Wahrheitswerte"));
    // The five radios stand for combinations of three stored flags; StoreSettings and LoadSettings
    // hold the mapping.
    RadioButton1 = MakeDialogCheck(p, QStringLiteral("RadioButton1"), QStringLiteral("\u2611 / \u2610"), QRect(10, 12, 300, 20), 2);
    RadioButton2 = MakeDialogCheck(p, QStringLiteral("RadioButton2"), QStringLiteral("\u2713 /"), QRect(10, 36, 300, 20), 2);
    RadioButton3 = MakeDialogCheck(p, QStringLiteral("RadioButton3"), QStringLiteral("\u2612 / \u2610"), QRect(10, 60, 300, 20), 2);
    RadioButton4 = MakeDialogCheck(p, QStringLiteral("RadioButton4"), QStringLiteral("\u2717 /"), QRect(10, 84, 300, 20), 2);
    RadioButton5 = MakeDialogCheck(p, QStringLiteral("RadioButton5"), QStringLiteral("X /"), QRect(10, 108, 300, 20), 2);
    // The four captions with Unicode box and tick symbols get an explicit font; the plain "X"
    // radio keeps the default.
    for (TOzoCheck *r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        r->setFont(QFont(QStringLiteral("DejaVu Sans")));

    p = page(PageControl1, "TabFilms", QStringLiteral("Filmliste"));
    ChkBoxSterne = MakeDialogCheck(p, QStringLiteral("ChkBoxSterne"),
                                   QStringLiteral("Wertungen (Sterne) in Filmliste mit ausdrucken"), QRect(10, 12, 420, 20));

    BitBtnHelp = MakeDialogButton(this, "BitBtnHelp", ibkHelp, QRect(12, 256, 100, 25));
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(250, 256, 100, 25));
    BitBtnOK->setDefault(true);
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(358, 256, 100, 25));
    connect(BitBtnHelp, &QPushButton::clicked, this, [] { kit::showHelp(121); });
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(QStringLiteral("Einstellungen für Listen-/Tabellen-Druck"));
    // Runs last because it ends with EnableControls, which touches controls on every page.
    LoadSettings();
}

void TDListDrckEinst::EnableControls()
{
    // With "automatic" checked, the number, its two presets and the warning are all off.
    const bool manual = !CheckAuto->Checked();
    SpinEdit->setEnabled(manual);
    Btn54->setEnabled(manual);
    Btn36->setEnabled(manual);
    SpinConstSpAnz->setEnabled(RadConstSpAnz->Checked());
    // A number larger than the page of the printer holds: the job prints
    // only what fits, and says so here.
    const int fit = TablePrintLinesThatFit(PrinterTableGeometry(ProgramPrinter()), FontNameOrArial(EditFont->text()));
    const bool tooMany = manual && SpinEdit->value() > fit;
    LabelLinesFit->setText(tooMany ? QStringLiteral("Auf eine Seite des eingestellten Druckers passen nur %1 Zeilen; "
                                                    "es werden je Seite nur so viele gedruckt.")
                                         .arg(fit)
                                   : QString());
    LabelLinesFit->setVisible(tooMany);
}

void TDListDrckEinst::LoadSettings()
{
    EditFont->setText(LFont);
    CheckBoxKategFont->SetChecked(ListUseKategFont);
    // An LPP of 0 means automatic; the spin then shows 54, so switching to manual starts from that
    // number.
    CheckAuto->SetChecked(LPP == 0);
    SpinEdit->setValue(LPP == 0 ? 54 : LPP);
    // Only 1..5 counts as constant; any other stored value, such as 0, shows the variable choice
    // with the spin at 1.
    const bool constant = ListSpAnz >= 1 && ListSpAnz <= 5;
    RadConstSpAnz->SetChecked(constant);
    RadVarSpAnz->SetChecked(!constant);
    SpinConstSpAnz->setValue(constant ? ListSpAnz : 1);
    // The order decides combinations: both symbols with tick style gives radio 1, true symbol only
    // with tick gives 2, both without tick 3, true only without tick 4, and anything else,
    // including tick style alone, gives 5.
    if (GridBoolBothSymbols && GridBoolTickStyle)
        RadioButton1->SetChecked(true);
    else if (GridBoolTrueSymbolOnly && GridBoolTickStyle)
        RadioButton2->SetChecked(true);
    else if (GridBoolBothSymbols)
        RadioButton3->SetChecked(true);
    else if (GridBoolTrueSymbolOnly)
        RadioButton4->SetChecked(true);
    else
        RadioButton5->SetChecked(true);
    ChkBoxSterne->SetChecked(ListPrintStars);
    // Settles the enabling and the warning from the loaded values in one pass.
    EnableControls();
}

void TDListDrckEinst::StoreSettings() const
{
    LFont = EditFont->text();
    ListUseKategFont = CheckBoxKategFont->Checked();
    // Automatic stores 0, which LoadSettings reads back as automatic.
    LPP = CheckAuto->Checked() ? 0 : quint8(SpinEdit->value());
    // The inverse of LoadSettings: radio 2 sets true-symbol-only and tick style, radio 5 clears
    // all three flags.
    GridBoolBothSymbols = RadioButton1->Checked() || RadioButton3->Checked();
    GridBoolTrueSymbolOnly = RadioButton2->Checked() || RadioButton4->Checked();
    GridBoolTickStyle = RadioButton1->Checked() || RadioButton2->Checked();
    // The variable choice stores 0, which LoadSettings reads as not constant.
    ListSpAnz = RadConstSpAnz->Checked() ? quint8(SpinConstSpAnz->value()) : 0;
    ListPrintStars = ChkBoxSterne->Checked();
    // Writes the program settings only after every global above is updated.
    SaveSettings();
}

bool ExecListPrintSettings(QWidget *owner)
{
    std::unique_ptr<TDListDrckEinst> dlg(CreateForm<TDListDrckEinst>(owner));
    // Settings are stored only on OK; a cancel leaves every global untouched.
    if (ExecMetalModal(*dlg) != mrOk)
        return false;
    dlg->StoreSettings();
    return true;
}
