/*
 * Builds the two small dialogs about free tape space and the functions that run them modally.
 * TDFilter takes its minutes from a line edit and checks them on OK through MinutesValid;
 * ExecFreeLengthFilter then halves them for a long-play recording. TDSplitFree takes its minutes
 * from a spin box limited to 1..500 and hands them back with the long-play switch unchanged. Each
 * run function owns its dialog through a unique_ptr, so the dialog is deleted when the function
 * returns.
 */
#include "windows/cards/freeareadialogs.h"

#include "windows/dialogs/dialogparts.h"

#include "kit/enterexitbutton.h"
#include "kit/help.h"
#include "kit/msgboxmetal.h"
#include "kit/ozocheck.h"
#include "kit/presenter.h"
#include "kit/pzlabel.h"
#include "windows/dialogs/dialogparts.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>

TDFilter::TDFilter(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DFilter"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Tag = 29;
    resize(420, 236);
    Label1 = new QLabel(QStringLiteral("Verwenden Sie diese Funktion, wenn Sie einen Film einer bekannten Länge "
                                       "aufnehmen wollen, um alle Bänder zu bestimmen, auf denen genügend Platz "
                                       "frei ist..."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(12, 10, 396, 48);
    Label2 = new QLabel(QStringLiteral("Wieviel Platz muß mindestens frei sein?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 66, 396, 20);
    QFont f = Label2->font();
    f.setBold(true);
    Label2->setFont(f);
    Edit1 = new QLineEdit(QStringLiteral("100"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(12, 92, 60, 23);
    Label3 = new QLabel(QStringLiteral("Min."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(78, 95, 36, 18);
    CheckBox1 = MakeDialogCheck(this, "CheckBox1", QStringLiteral("LP"), QRect(124, 94, 60, 20), 0);
    RadioButton1 = MakeDialogCheck(this, "RadioButton1", QStringLiteral("Auch freie Bereiche (zu löschende Filme) berücksichtigen"),
                         QRect(12, 126, 396, 20), 1);
    RadioButton2 = MakeDialogCheck(this, "RadioButton2", QStringLiteral("Aufnahme am Bandende: Nur Restspielzeit durchsuchen"),
                         QRect(12, 150, 396, 20), 1);
    // includeFree reads this option's state, so it starts out true.
    RadioButton1->SetChecked(true);
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(200, 186, 100, 25));
    BitBtnOK->setDefault(true);
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(308, 186, 100, 25));
    // OK closes the dialog only when MinutesValid accepts the text. A rejected entry shows the
    // message and leaves the dialog open.
    CloseWhenAccepted(BitBtnOK, [this] { return MinutesValid(); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(QStringLiteral("Datenbank filtern nach Aufnahmelänge"));
}

// Accepts a whole number of zero or more after trimming, so " 90 " gives 90. Entries such as "-5",
// "" or "1,5" show "Keine gültige Nummer!" and leave FMinutes as it was.
bool TDFilter::MinutesValid()
{
    bool ok = false;
    const int n = Edit1->text().trimmed().toInt(&ok);
    if (!ok || n < 0) {
        ShowMetalMessage(QStringLiteral("Fehler"), QStringLiteral("Keine gültige Nummer!"));
        return false;
    }
    FMinutes = n;
    return true;
}

bool ExecFreeLengthFilter(int &minutes, bool &includeFree)
{
    auto dlg = std::unique_ptr<TDFilter>(CreateForm<TDFilter>());
    const TModalResult r = ExecMetalModal(*dlg);
    if (r != mrOk)
        return false;
    if (!dlg->MinutesValid()) // as OK did, for a dialog ended without it
        return false;
    const int n = dlg->Minutes();
    // Long play halves with integer division, so 125 typed minutes give 62.
    minutes = dlg->CheckBox1->Checked() ? n / 2 : n;
    includeFree = dlg->RadioButton1->Checked();
    return true;
}

TDSplitFree::TDSplitFree(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DSplitFree"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Tag = 53;
    resize(380, 176);
    PZLabel1 = new TPZLabel(this);
    PZLabel1->setObjectName(QStringLiteral("PZLabel1"));
    PZLabel1->setGeometry(12, 10, 356, 50);
    PZLabel1->SetCaption(QStringLiteral("Hiermit wird der freie Bereich in \\Izwei\\i freie Bereiche geteilt. "
                                        "\\lbWie lang soll der erste freie Bereich bleiben?"));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The spin box bounds the first part to 1..500 minutes, with 90 preset.
    SpinEdit1->setRange(1, 500);
    SpinEdit1->setValue(90);
    SpinEdit1->setGeometry(12, 70, 70, 23);
    Label1 = new QLabel(QStringLiteral("Minuten"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(88, 73, 60, 18);
    CheckBox1 = MakeDialogCheck(this, "CheckBox1", QStringLiteral("&LP"), QRect(160, 72, 60, 20), 0);
    BitBtnHelp = MakeDialogButton(this, "BitBtnHelp", ibkHelp, QRect(12, 120, 100, 25));
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(160, 120, 100, 25));
    BitBtnOK->setDefault(true);
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(268, 120, 100, 25));
    connect(BitBtnHelp, &QPushButton::clicked, this, [] { kit::showHelp(53); });
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(QStringLiteral("Freien Bereich teilen"));
}

bool ExecSplitFreeDialog(int &minutes, bool &longPlay)
{
    auto dlg = std::unique_ptr<TDSplitFree>(CreateForm<TDSplitFree>());
    const TModalResult r = ExecMetalModal(*dlg);
    if (r != mrOk)
        return false;
    // The minutes are returned as chosen; unlike ExecFreeLengthFilter, the long-play switch goes
    // back to the caller unapplied.
    minutes = dlg->SpinEdit1->value();
    longPlay = dlg->CheckBox1->Checked();
    return true;
}
