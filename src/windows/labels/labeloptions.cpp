/*
 * Builds the label print options dialog and the three small dialogs it opens for play-time
 * details, case tops on spine labels and picture-format symbol variants. The main dialog copies
 * the global print settings into its widgets in Load and marks edits by enabling the apply button.
 * Store writes the widgets back, saves the settings and refreshes the preview size and the label
 * list. The values that only the sub-dialogs edit (Length, EndPosition, Format, AlignMode,
 * Variant) live in members of the main dialog between Load and Store. Each Exec... function builds
 * its sub-dialog from those values, runs it modally and writes the choice back only when it closes
 * with OK.
 */
#include "windows/labels/labeloptions.h"

#include "app/settings.h"
#include "engine/table.h"
#include "kit/enterexitbutton.h"
#include "kit/ozocheck.h"
#include "kit/presenter.h"
#include "print/labelsymbols.h"
#include "windows/dialogs/dialogparts.h"
#include "windows/labels/labellist.h"
#include "windows/main/mainform.h"
#include "windows/labels/prevform2.h"

#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <memory>

// When the play-time choice is off, a value-initialized choice is returned. When it is on, length
// is forced on whenever end position is off, so at least one flag is set: (true, false, false)
// gives {true, false}, and (true, false, true) gives {false, true}.
TPlayTimeChoice StorePlayTimeChoice(bool radPrintLen, bool length, bool endPosition)
{
    if (!radPrintLen)
        return {};
    return {length || !endPosition, endPosition};
}

namespace {

// Creates a 20-pixel-high check at the given place. The callers pass the same nonzero group number
// to checks named Rad..., and the code treats each such set as one choice among several; the
// default group 0 is used for plain checks.
TOzoCheck *check(QWidget *parent, const char *name, const QString &caption, int x, int y, int w = 250, int group = 0)
{
    return MakeDialogCheck(parent, QLatin1String(name), caption, QRect(x, y, w, 20), group);
}

// The buttons are placed from the right edge using the form's current width, so the form must
// already be resized before this is called. OK is made the default button, so Enter triggers it.
void okCancel(tOzoFormMetal *f, TOzoNewButton *&ok, TOzoNewButton *&cancel, int y)
{
    const int w = f->width();
    ok = MakeDialogButton(f, "BitBtnOK", ibkOK, QRect(w - 220, y, 100, 25));
    ok->setDefault(true);
    cancel = MakeDialogButton(f, "BitBtnCancel", ibkCancel, QRect(w - 112, y, 100, 25), QStringLiteral("Abbruch"));
}

} // namespace

// ---- the options ---------------------------------------------------------------------

TDEtiEinst::TDEtiEinst(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DEtiEinst"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(640, 430);
    // Labels get an empty object name. They are reached only through the returned pointer, for
    // setBuddy.
    auto label = [this](const QString &text, int x, int y, int w = 230) {
        return MakeDialogLabel(this, QString(), text, QRect(x, y, w, 20));
    };
    QLabel *lTit = label(QStringLiteral("Maximalgröße des (Film)-&Titels:"), 12, 12);
    // The three text-size spins share the 4 to 72 range; Store narrows their values to quint8,
    // which this range fits.
    SpinEditTit = MakeDialogSpin(this, "SpinEditTit", 4, 72, QRect(246, 10, 60, 22));
    // The buddy lets the label's & mnemonic move the focus to the spin box.
    lTit->setBuddy(SpinEditTit);
    QLabel *lSub = label(QStringLiteral("Maximalgröße des &Untertitels:"), 12, 38);
    SpinEditSub = MakeDialogSpin(this, "SpinEditSub", 4, 72, QRect(246, 36, 60, 22));
    lSub->setBuddy(SpinEditSub);
    QLabel *lLen = label(QStringLiteral("Maximalgröße der &Spielzeit-Angabe :"), 12, 64);
    SpinEditLen = MakeDialogSpin(this, "SpinEditLen", 4, 72, QRect(246, 62, 60, 22));
    lLen->setBuddy(SpinEditLen);
    QLabel *lSymb = label(QStringLiteral("Maximalgröße der &Symbole (in mm) :"), 12, 90);
    // The symbol size is in millimetres and limited to 3 to 20.
    SpinEditSymb = MakeDialogSpin(this, "SpinEditSymb", 3, 20, QRect(246, 88, 60, 22));
    lSymb->setBuddy(SpinEditSymb);
    CheckBox1 = check(this, "CheckBox1", QStringLiteral("Alle &Filmtitel gleich groß"), 12, 120);
    ChkVCenter = check(this, "ChkVCenter", QStringLiteral("Schriftzüge &vertikal zentrieren"), 12, 142);
    ChkNrSep = check(this, "ChkNrSep", QStringLiteral("Separates Nummernetikett"), 12, 164);
    ChkFreeStrikeOut = check(this, "ChkFreeStrikeOut", QStringLiteral("zu löschende Filmtitel durchstreichen"), 12, 186);
    ChkPrintRest = check(this, "ChkPrintRest", QStringLiteral("Restspielzeit (auf Nummernetikett)"), 12, 208);

    label(QStringLiteral("Symbole:"), 330, 12);
    ChkPrintTon = check(this, "ChkPrintTon", QStringLiteral("Ton-, Breitbild- und S/W-Symbole"), 330, 34, 240);
    BtnFormatSymb = MakeDialogButton(this, "BtnFormatSymb", ibkOther, QRect(574, 32, 54, 23), QStringLiteral("..."));
    ChkPrintKateg = check(this, "ChkPrintKateg", QStringLiteral("Kategorie-Symbol"), 330, 56);
    ChkPrintSterne = check(this, "ChkPrintSterne", QStringLiteral("Wertung (Sterne)"), 330, 78);
    ChkAnhSymb = check(this, "ChkAnhSymb", QStringLiteral("Anhang-Symbol"), 330, 100, 140);
    ChkAnhSymbMemo = check(this, "ChkAnhSymbMemo", QStringLiteral("nur bei Memo"), 474, 100, 150);

    label(QStringLiteral("Zusatzzeile (Fensteretikett):"), 330, 130);
    // Group 1 holds the four extra-line choices, and Load checks exactly one of them.
    RadPrintLen = check(this, "RadPrintLen", QStringLiteral("Spielzeitangaben"), 330, 152, 180, 1);
    BtnPlayTime = MakeDialogButton(this, "BtnPlayTime", ibkOther, QRect(574, 150, 54, 23), QStringLiteral("..."));
    RadPrintFree = check(this, "RadPrintFree", QStringLiteral("Freies Anhang-Feld Nr."), 330, 174, 180, 1);
    SpinEdit1 = MakeDialogSpin(this, "SpinEdit1", 1, 15, QRect(574, 173, 54, 22));
    RadPrintKat = check(this, "RadPrintKat", QStringLiteral("Kategorie"), 330, 196, 180, 1);
    RadWederNoch = check(this, "RadWederNoch", QStringLiteral("weder noch"), 330, 218, 180, 1);

    label(QStringLiteral("Hüllen-Oberkante:"), 12, 250);
    RadHTitel = check(this, "RadHTitel", QStringLiteral("Filmtitel und Untertitel"), 12, 272, 250, 2);
    RadHFree = check(this, "RadHFree", QStringLiteral("Freies Anhang-Feld Nr."), 12, 294, 200, 2);
    SpinHFree = MakeDialogSpin(this, "SpinHFree", 1, 15, QRect(246, 293, 60, 22));
    RadHKateg = check(this, "RadHKateg", QStringLiteral("Kategorie"), 12, 316, 250, 2);
    ChkPrintHNr = check(this, "ChkPrintHNr", QStringLiteral("KassNr. dazu (wie auf Rückenetikett)"), 12, 342, 300);
    RadHNormal = check(this, "RadHNormal", QStringLiteral("Immer auf Normalpapier drucken"), 330, 272, 290, 3);
    RadHZF = check(this, "RadHZF", QStringLiteral("Selbstklebe-Rückenetiketten"), 330, 294, 240, 3);
    BtnZF = MakeDialogButton(this, "BtnZF", ibkOther, QRect(574, 292, 54, 23), QStringLiteral("..."));

    BtnPreview = MakeDialogButton(this, "BtnPreview", ibkOther, QRect(12, 392, 100, 25), QStringLiteral("Vorschau..."));
    BtnApply = MakeDialogButton(this, "BtnApply", ibkOther, QRect(312, 392, 100, 25), QStringLiteral("Über&nehmen"));
    okCancel(this, BitBtnOK, BitBtnCancel, 392);

    // Load runs before the change handlers below are attached, so filling the widgets does not
    // enable the apply button.
    Load();
    // Every TOzoCheck child, radios included, marks the dialog as changed and re-evaluates which
    // dependent controls are enabled.
    for (TOzoCheck *c : findChildren<TOzoCheck *>())
        c->OnStateChange = [this](QObject *) { Changed(); };
    for (QSpinBox *s : findChildren<QSpinBox *>())
        connect(s, &QSpinBox::valueChanged, this, [this] { Changed(); });
    connect(BtnPlayTime, &QPushButton::clicked, this, [this] { BtnPlayTimeClick(); });
    connect(BtnZF, &QPushButton::clicked, this, [this] { BtnZFClick(); });
    connect(BtnFormatSymb, &QPushButton::clicked, this, [this] { BtnFormatSymbClick(); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { Store(); });
    // The preview runs only when the main form exists and its media table is open.
    connect(BtnPreview, &QPushButton::clicked, this, [] {
        if (Mainform && Mainform->Table1->active())
            ShowLabelPreview(Mainform->Table1.get(), Mainform->DataSource1, Mainform->Table2.get(), Mainform);
    });
    // OK stores before closing. Cancel does not store, but anything already applied with the apply
    // button stays applied.
    connect(BitBtnOK, &QPushButton::clicked, this, [this] {
        Store();
        done(mrOk);
    });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // This is disabled explicitly so the dialog opens unchanged, whatever the handlers did during
    // construction.
    BtnApply->setEnabled(false);
    // This runs after Load so the dependent spins and buttons match the loaded state from the
    // start.
    UpdateEnabling();
    Create();
    SetCaption(QStringLiteral("Etiketten-Druckoptionen"));
}

void TDEtiEinst::Load()
{
    SpinEditTit->setValue(LabelFont.Size);
    SpinEditSub->setValue(MaxSizeSub);
    SpinEditLen->setValue(MaxSizeMin);
    SpinEditSymb->setValue(MaxSizeSymb);
    // Any nonzero stored value counts as checked; Store writes back only 0 or 1.
    CheckBox1->SetChecked(FilmSizeIdent != 0);
    ChkVCenter->SetChecked(VCenter);
    ChkNrSep->SetChecked(NrEtiSeparate);
    ChkFreeStrikeOut->SetChecked(FreeStrikeOut);
    ChkPrintRest->SetChecked(PrintRest);
    ChkPrintTon->SetChecked(PrintTon);
    ChkPrintKateg->SetChecked(PrintKategSymb);
    ChkPrintSterne->SetChecked(PrintSterne);
    ChkAnhSymb->SetChecked(PrintAnhSymb);
    ChkAnhSymbMemo->SetChecked(PrintAnhSymbMemo);
    // One of the four extra-line choices; "Spielzeitangaben" wins over the others.
    TOzoCheck *extra = (PrintLen || PrintEndPos) ? RadPrintLen : PrintFree ? RadPrintFree : PrintKat ? RadPrintKat
                                                                                                  : RadWederNoch;
    // Exactly one extra-line radio is checked here.
    extra->SetChecked(true);
    // Out-of-range stored numbers are shown as the nearest allowed value, so 0 appears as 1 and 20
    // appears as 15.
    SpinEdit1->setValue(std::clamp(int(PrintFreeNr), 1, 15));
    (PrintHFree ? RadHFree : PrintHKateg ? RadHKateg : RadHTitel)->SetChecked(true);
    SpinHFree->setValue(std::clamp(int(PrintHFreeNr), 1, 15));
    ChkPrintHNr->SetChecked(PrintHNr);
    (PrintHZF ? RadHZF : RadHNormal)->SetChecked(true);
    // This follows the same rule as StorePlayTimeChoice: when both stored flags are false, Length
    // becomes true and EndPosition stays false, so the sub-dialog never opens with both off.
    Length = PrintLen || !PrintEndPos;
    EndPosition = PrintEndPos;
    // The stored format is zero-based (0 to 4) and the sub-dialog uses 1 to 5. A stored 2 becomes
    // 3, and a stored 9 is clamped to 4 and becomes 5.
    Format = std::clamp(PlayTimeFormat, 0, 4) + 1;
    AlignMode = std::clamp(LabelAlignMode, 0, 2);
    // The symbol variant is stored zero-based (0 to 3) and shown one-based (1 to 4).
    Variant = std::clamp(FormatSymbMode, 0, 3) + 1;
}

void TDEtiEinst::Store()
{
    LabelFont.Size = SpinEditTit->value();
    MaxSizeSub = quint8(SpinEditSub->value());
    MaxSizeMin = quint8(SpinEditLen->value());
    MaxSizeSymb = quint8(SpinEditSymb->value());
    FilmSizeIdent = CheckBox1->Checked() ? 1 : 0;
    VCenter = ChkVCenter->Checked();
    NrEtiSeparate = ChkNrSep->Checked();
    FreeStrikeOut = ChkFreeStrikeOut->Checked();
    PrintRest = ChkPrintRest->Checked();
    PrintTon = ChkPrintTon->Checked();
    PrintKategSymb = ChkPrintKateg->Checked();
    PrintSterne = ChkPrintSterne->Checked();
    PrintAnhSymb = ChkAnhSymb->Checked();
    PrintAnhSymbMemo = ChkAnhSymbMemo->Checked();
    // When the play-time radio is checked, the flags come from the Length and EndPosition members
    // last set by the sub-dialog.
    const TPlayTimeChoice play = StorePlayTimeChoice(RadPrintLen->Checked(), Length, EndPosition);
    PrintLen = play.PrintLen;
    PrintEndPos = play.PrintEndPos;
    PrintFree = RadPrintFree->Checked();
    PrintFreeNr = quint8(SpinEdit1->value());
    PrintKat = RadPrintKat->Checked();
    PrintHFree = RadHFree->Checked();
    PrintHFreeNr = quint8(SpinHFree->value());
    PrintHKateg = RadHKateg->Checked();
    PrintHNr = ChkPrintHNr->Checked();
    PrintHZF = RadHZF->Checked();
    // This converts back to the zero-based stored form, the inverse of Load.
    PlayTimeFormat = Format - 1;
    FormatSymbMode = Variant - 1;
    LabelAlignMode = AlignMode;
    // The settings are saved before the apply button is disabled, so the button stays disabled
    // until the next edit.
    SaveSettings();
    BtnApply->setEnabled(false);
    ::UpdatePreviewSize();
    ArrangeLabelList();
}

// Each dependent control is enabled only while the check or radio it belongs to is checked. For
// example, the free-field number spin follows RadPrintFree, and the symbol format button follows
// the sound symbols check.
void TDEtiEinst::UpdateEnabling()
{
    SpinEdit1->setEnabled(RadPrintFree->Checked());
    BtnPlayTime->setEnabled(RadPrintLen->Checked());
    SpinHFree->setEnabled(RadHFree->Checked());
    BtnZF->setEnabled(RadHZF->Checked());
    ChkAnhSymbMemo->setEnabled(ChkAnhSymb->Checked());
    BtnFormatSymb->setEnabled(ChkPrintTon->Checked());
}

void TDEtiEinst::Changed()
{
    BtnApply->setEnabled(true);
    UpdateEnabling();
}

// The sub-dialog changes Length, EndPosition and Format through references only on OK, so the
// apply button is enabled only when a choice was confirmed.
void TDEtiEinst::BtnPlayTimeClick()
{
    if (ExecPlayTimeDetails(Length, EndPosition, Format))
        Changed();
}

void TDEtiEinst::BtnZFClick()
{
    if (ExecCaseTopOnSpineLabels(AlignMode))
        Changed();
}

void TDEtiEinst::BtnFormatSymbClick()
{
    if (ExecFormatSymbolVariant(Variant))
        Changed();
}

// The dialog lives on the stack for one modal run. The settings change only through Apply or OK.
void ExecLabelOptions()
{
    TDEtiEinst dlg;
    ExecMetalModal(dlg);
}

// ---- play-time details ---------------------------------------------------------------

TDEtiEinst2::TDEtiEinst2(bool length, bool endPosition, int format, QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DEtiEinst2"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(470, 230);
    ChkLen = check(this, "ChkLen", QStringLiteral("&Spielzeit des Filmes"), 12, 12, 220);
    ChkEP = check(this, "ChkEP", QStringLiteral("Band&position des Filmendes"), 240, 12, 220);
    const QStringList captions{
        QStringLiteral("in Minuten: Format 1 (z.B. \" 25 min \" oder \" 95 min \")"),
        QStringLiteral("in Minuten: Format 2 (z.B. \" 25' \" oder \" 95'  \")"),
        QStringLiteral("in Stunden && Minuten: Format 1 (z.B. \" 25' \" oder \" 1h35' \")"),
        QStringLiteral("in Stunden && Minuten: Format 2 (z.B. \" 0h25' \" oder \" 1h35' \")"),
        QStringLiteral("in Stunden && Minuten: Format 3 (z.B. \" 0:25 \" oder \" 1:35 \")")};
    const char *names[] = {"RadMin1", "RadMin2", "RadHm1", "RadHm2", "RadHm3"};
    TOzoCheck **rads[] = {&RadMin1, &RadMin2, &RadHm1, &RadHm2, &RadHm3};
    // Five radios in group 1, spaced 24 pixels apart; names, captions and target members are
    // matched by index.
    for (int i = 0; i < 5; ++i)
        *rads[i] = check(this, names[i], captions[i], 12, 44 + 24 * i, 446, 1);
    ChkLen->SetChecked(length);
    ChkEP->SetChecked(endPosition);
    // When both flags arrive false, length is checked, so the dialog never opens with neither on.
    if (!length && !endPosition)
        ChkLen->SetChecked(true);
    (*rads[std::clamp(format, 1, 5) - 1])->SetChecked(true);
    // At least one of the two stays on.
    ChkLen->OnClick = [this](QObject *) {
        // Unchecking the last checked box re-checks it at once.
        if (!ChkLen->Checked() && !ChkEP->Checked())
            ChkLen->SetChecked(true);
    };
    ChkEP->OnClick = [this](QObject *) {
        if (!ChkLen->Checked() && !ChkEP->Checked())
            ChkEP->SetChecked(true);
    };
    okCancel(this, BitBtnOK, BitBtnCancel, 190);
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(QStringLiteral("Spielzeitangaben auf Etikett..."));
}

// Returns the one-based index of the first checked radio, and 1 when none is checked.
int TDEtiEinst2::ChosenFormat() const
{
    const TOzoCheck *rads[] = {RadMin1, RadMin2, RadHm1, RadHm2, RadHm3};
    for (int i = 0; i < 5; ++i)
        if (rads[i]->Checked())
            return i + 1;
    return 1;
}

// The references are changed only when the dialog closes with OK; the return value tells the
// caller whether they changed.
bool ExecPlayTimeDetails(bool &length, bool &endPosition, int &format)
{
    TDEtiEinst2 dlg(length, endPosition, format);
    if (ExecMetalModal(dlg) != mrOk)
        return false;
    length = dlg.ChkLen->Checked();
    endPosition = dlg.ChkEP->Checked();
    format = dlg.ChosenFormat();
    return true;
}

// ---- case tops on spine labels ------------------------------------------------------------

TDEtiEinst3::TDEtiEinst3(int mode, QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DEtiEinst3"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(470, 200);
    auto *note = MakeDialogLabel(this, QStringLiteral("Label1"),
                                 QStringLiteral("Die Selbstklebe-Rückenetiketten sind länger als die Oberkante der "
                                                "Kassettenhülle. Wie soll das Hüllen-Etikett darauf gedruckt werden?"),
                                 QRect(12, 10, 446, 40));
    note->setWordWrap(true);
    RadMode0 = check(this, "RadMode0", QStringLiteral("1.) Linksbündig drucken, Rest freilassen"), 12, 58, 446, 1);
    RadMode1 = check(this, "RadMode1", QStringLiteral("2.) Linksbündig drucken, Rechts Kassettennummer aufdrucken"),
                     12, 82, 446, 1);
    RadMode2 = check(this, "RadMode2", QStringLiteral("3.) Linken Rand (zum Umknicken) freilassen"), 12, 106, 446, 1);
    (mode == 1 ? RadMode1 : mode == 2 ? RadMode2 : RadMode0)->SetChecked(true);
    okCancel(this, BitBtnOK, BitBtnCancel, 160);
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(QStringLiteral("Hüllen-Etiketten auf Selbstklebe-Rückenetiketten drucken..."));
}

int TDEtiEinst3::ChosenMode() const
{
    // This is the inverse of the selection in the constructor; 0 is returned when neither RadMode1
    // nor RadMode2 is checked.
    return RadMode1->Checked() ? 1 : RadMode2->Checked() ? 2 : 0;
}

bool ExecCaseTopOnSpineLabels(int &mode)
{
    // The mode is changed only on OK.
    TDEtiEinst3 dlg(mode);
    if (ExecMetalModal(dlg) != mrOk)
        return false;
    mode = dlg.ChosenMode();
    return true;
}

// ---- picture-format symbols ----------------------------------------------------------------

TDEtiEinst4::TDEtiEinst4(int variant, QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DEtiEinst4"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(520, 330);
    const QStringList captions{
        QStringLiteral("Variante 1 (variable Symbolzahl: 0 bis 2 Symbole):"),
        QStringLiteral("Variante 2 (fixe Symbolzahl:  Immer 2 Symbole):"),
        QStringLiteral("Variante 3 (fixe Symbolzahl: Immer genau 1 Symbol):"),
        QStringLiteral("Variante 4 (fixe Symbolzahl: Immer genau 1 Symbol):")};
    const QStringList notes{
        QStringLiteral("Nur Abweichungen von Farbe und Vollbild bekommen ein Symbol."),
        QStringLiteral("Immer ein Farb- und ein Bildformat-Symbol."),
        QStringLiteral("Ein Symbol für die Kombination aus Farbe und Bildformat."),
        QStringLiteral("Ein Symbol für das Bildformat, Schwarz-Weiß als eigenes Symbol.")};
    const char *names[] = {"RadVar1", "RadVar2", "RadVar3", "RadVar4"};
    TOzoCheck **rads[] = {&RadVar1, &RadVar2, &RadVar3, &RadVar4};
    // Each variant gets a radio in group 1 and a note line under it, in blocks 44 pixels high.
    for (int i = 0; i < 4; ++i) {
        *rads[i] = check(this, names[i], captions[i], 12, 10 + 44 * i, 496, 1);
        MakeDialogLabel(this, QStringLiteral("LabelVar%1").arg(i + 1), notes[i], QRect(36, 32 + 44 * i, 470, 18));
        (*rads[i])->OnStateChange = [this](QObject *) { UpdateDemo(); };
    }
    // The demo label is created after the radios; UpdateDemo returns early while it is still null.
    LabelDemo = MakeDialogLabel(this, QStringLiteral("LabelDemo"), QString(), QRect(12, 190, 496, 90));
    LabelDemo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (*rads[std::clamp(variant, 1, 4) - 1])->SetChecked(true);
    okCancel(this, BitBtnOK, BitBtnCancel, 292);
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // This is called explicitly so the demo is filled even if no state change has reached
    // UpdateDemo yet.
    UpdateDemo();
    Create();
    SetCaption(QStringLiteral("Einstellungen für Druck von Bildformat-Symbolen"));
}

int TDEtiEinst4::ChosenVariant() const
{
    // This falls back to 1 when none of RadVar2 to RadVar4 is checked.
    return RadVar2->Checked() ? 2 : RadVar3->Checked() ? 3 : RadVar4->Checked() ? 4 : 1;
}

void TDEtiEinst4::UpdateDemo()
{
    if (!LabelDemo)
        return;
    // FormatSymbolFiles takes the zero-based mode, so variant 3 is passed as 2.
    const int mode = ChosenVariant() - 1;
    QStringList lines;
    const struct { const char *name; bool wide, bw; } cases[] = {{"Farbe Vollbild", false, false},
                                                                {"Schwarz-Weiß Vollbild", false, true},
                                                                {"Farbe Breitbild", true, false},
                                                                {"Schwarz-Weiß Breitbild", true, true}};
    for (const auto &c : cases) {
        // An empty list means this variant prints no symbol for that combination; otherwise the
        // file names are joined with commas.
        const QStringList files = FormatSymbolFiles(mode, c.wide, c.bw);
        lines << QString::fromUtf8(c.name) + QStringLiteral(": ")
                     + (files.isEmpty() ? QStringLiteral("(kein Symbol)") : files.join(QStringLiteral(", ")));
    }
    // The result is one line for each of the four colour and picture-format combinations.
    LabelDemo->setText(lines.join(QLatin1Char('\n')));
}

bool ExecFormatSymbolVariant(int &variant)
{
    // The variant is changed only on OK.
    TDEtiEinst4 dlg(variant);
    if (ExecMetalModal(dlg) != mrOk)
        return false;
    variant = dlg.ChosenVariant();
    return true;
}
