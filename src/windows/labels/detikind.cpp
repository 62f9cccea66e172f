/*
 * Lets the user pick the label kind, the self-adhesive switch and, when printing, the first label
 * position on the sheet. The dialog keeps a working copy of the active format in m_format. Each
 * radio, list row or tick change rebuilds that copy, either from a built-in kind or from the user
 * formats table, which is opened read-only. It then redraws the sheet preview and the start range.
 * Only Apply, run by OK, copies the choice back into LabelKind, ZFOn and ActiveLabelFormat, saves
 * the settings and, for an own format, writes its tick into the table file.
 */
#include "windows/labels/detikind.h"
#include "windows/labels/labelprint.h"
#include "windows/labels/labellist.h"

#include "app/settings.h"
#include "engine/session.h"
#include "engine/table.h"
#include "kit/enterexitbutton.h"
#include "kit/msgboxmetal.h"
#include "kit/ozocheck.h"
#include "kit/presenter.h"
#include "windows/labels/dzfhint.h"
#include "windows/dialogs/dialogparts.h"
#include "windows/labels/sheetpreviewbox.h"

#include "platform/textfile.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

// The label count is held to at least 1, so the start range and the preview always have one label
// to place.
TDEtiKind::TDEtiKind(bool forPrinting, int labelsToPrint, QWidget *parent)
    : tOzoFormMetal(parent), m_forPrinting(forPrinting), m_labelsToPrint(std::max(1, labelsToPrint)),
      m_format(ActiveLabelFormat)
{
    setObjectName(QStringLiteral("DEtiKind"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(560, 372);
    RadTop = MakeDialogCheck(this, "RadTop", QStringLiteral("Etikett für VHS-Hüllen-&Oberkante"), QRect(12, 12, 300, 20), 1);
    RadBig = MakeDialogCheck(this, "RadBig", QStringLiteral("VHS-\"&Fensteretikett\""), QRect(12, 36, 300, 20), 1);
    RadRueck = MakeDialogCheck(this, "RadRueck", QStringLiteral("VHS-&Rückenetikett"), QRect(12, 60, 300, 20), 1);
    RadEigen = MakeDialogCheck(this, "RadEigen", QStringLiteral("&Eigenes Etikettenformat:"), QRect(12, 84, 300, 20), 1);
    DBGrid1 = new QListWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(32, 108, 280, 132);
    ChkZF = MakeDialogCheck(this, "ChkZF", QStringLiteral("Auf &Selbstklebeetiketten drucken"), QRect(12, 250, 300, 20), 0);
    LabelStart = new QLabel(QStringLiteral("&Start bei Etikett Nr.:"), this);
    LabelStart->setObjectName(QStringLiteral("LabelStart"));
    LabelStart->setGeometry(12, 282, 150, 20);
    SpinStart = new QSpinBox(this);
    SpinStart->setObjectName(QStringLiteral("SpinStart"));
    SpinStart->setGeometry(166, 280, 64, 23);
    LabelStart->setBuddy(SpinStart);
    BtnPrinter = MakeDialogButton(this, "BtnPrinter", ibkOther, QRect(240, 279, 100, 25), QStringLiteral("Drucker..."));
    PaintBox1 = new TSheetPreviewBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(330, 12, 218, 250);
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(340, 330, 100, 25), QString());
    BitBtnOK->setDefault(true);
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(448, 330, 100, 25), QString());

    // Without printing there is no start position, so these stay disabled and the spin range is
    // later pinned to 0.
    SpinStart->setEnabled(forPrinting);
    LabelStart->setEnabled(forPrinting);
    BtnPrinter->setEnabled(forPrinting);

    OpenUserTable();
    ChkZF->SetChecked(ZFOn);
    TOzoCheck *radios[] = {RadTop, RadBig, RadRueck, RadEigen};
    // A stored own-format kind falls back to the spine label when the table could not be opened,
    // because the own-format radio is then disabled.
    const quint8 kind = (LabelKind == lkUser && !m_table) ? quint8(lkSpine) : LabelKind;
    // The radios are indexed by kind minus one, so their order must follow the kind numbers 1 to
    // 4. An out-of-range stored kind is clamped to the first or last radio.
    radios[std::clamp<int>(kind, 1, 4) - 1]->SetChecked(true);
    if (kind == lkUser) {
        // Selects the row whose name equals the active format, else the first row.
        const auto hits = DBGrid1->findItems(ActiveLabelFormat.Name, Qt::MatchExactly);
        DBGrid1->setCurrentItem(hits.isEmpty() ? DBGrid1->item(0) : hits.first());
    } else if (DBGrid1->count()) {
        DBGrid1->setCurrentRow(0);
    }
    // Every radio change rebuilds the format with takeStoredTick left true, so choosing an own
    // format brings that row's stored tick.
    for (TOzoCheck *r : radios)
        r->OnStateChange = [this](QObject *) { KindChanged(); };
    // Ticking the box may first show the hint. Passing false keeps the user's new tick instead of
    // an own format's stored one.
    ChkZF->OnClick = [this](QObject *) {
        if (ChkZF->Checked() && ZFShowHint)
            ExecZFHint();
        KindChanged(false);
    };
    // A row change only counts while the own-format radio is checked; the built-in kinds ignore
    // the list.
    connect(DBGrid1, &QListWidget::currentRowChanged, this, [this] {
        if (RadEigen->Checked())
            UserRowChanged();
    });
    connect(SpinStart, &QSpinBox::valueChanged, this, [this] { UpdateStartAndPreview(); });
    connect(BtnPrinter, &QPushButton::clicked, this, [this] { ChooseProgramPrinter(this); });
    CloseWhenAccepted(BitBtnOK, [this] { return Apply(); }); // only a usable choice closes
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(forPrinting ? QStringLiteral("Etiketten-Art und Startposition für Druck")
                           : QStringLiteral("Etiketten-Art auswählen"));
    // Builds m_format and the preview for the preselected kind. As takeStoredTick is true, an own
    // format's stored tick replaces the ZFOn tick set above.
    KindChanged();
}

TDEtiKind::~TDEtiKind() = default;

void TDEtiKind::OpenUserTable()
{
    // The session and table belong to the dialog. The table is opened read-only and its names are
    // listed in table order.
    m_session = std::make_unique<engine::Session>();
    m_table = OpenUserLabelsTableOrSay(*m_session, true);
    if (m_table)
        for (m_table->first(); !m_table->eof(); m_table->next())
            DBGrid1->addItem(m_table->fieldByName(QStringLiteral("Name"))->asString());
    // When the table cannot be opened, the message has already been shown and the own-format
    // choice is disabled.
    RadEigen->setEnabled(m_table != nullptr);
    DBGrid1->setEnabled(m_table != nullptr);
}

quint8 TDEtiKind::ChosenKind() const
{
    // Checked in order. The spine radio needs no test because it is the fallback, which also
    // covers the own-format radio being checked without a table.
    if (RadTop->Checked())
        return lkCaseTop;
    if (RadBig->Checked())
        return lkWindow;
    if (RadEigen->Checked() && m_table)
        return lkUser;
    return lkSpine;
}

void TDEtiKind::KindChanged(bool takeStoredTick)
{
    const quint8 kind = ChosenKind();
    // The case top goes on sheets only when it is set to use the spine stickers.
    ChkZF->setEnabled(kind != lkCaseTop || PrintHZF);
    // For the built-in kinds the sheet layout is used only when the box is both ticked and
    // enabled, so a ticked box greyed out for the case top counts as unticked.
    if (kind == lkUser)
        UserRowChanged(takeStoredTick);
    else
        ApplyBuiltInLabelKind(m_format, kind, ChkZF->Checked() && ChkZF->isEnabled(), ZFSheetLayout);
    UpdateStartAndPreview();
}

void TDEtiKind::UserRowChanged(bool takeStoredTick)
{
    const QListWidgetItem *item = DBGrid1->currentItem();
    if (!m_table || !item)
        return;
    // The list shows names, so the row is found by name. When no row matches, m_format stays as it
    // was. A failed read is reported, but the preview is still drawn.
    if (m_table->locate(QStringLiteral("Name"), item->text())) {
        if (!ReadLabelDataFromDB(*m_table, m_format))
            ShowMetalMessage(ReadLabelDataFailedCaption, ReadLabelDataFailedText);
        if (takeStoredTick && m_format.ZFValid)
            ChkZF->SetChecked(m_format.ZF);
    }
    UpdateStartAndPreview();
}

void TDEtiKind::UpdateStartAndPreview()
{
    const int largest = std::max(1, LargestStartLabel(m_format, m_labelsToPrint));
    // setRange can clamp the value and emit valueChanged, which is connected back to this method;
    // blocking signals stops that re-entry. Example: if LargestStartLabel gives 13 and the spin
    // shows 20, the value silently becomes 13.
    SpinStart->blockSignals(true);
    // Without printing the range is pinned to 0..0, and the preview gets start 0.
    SpinStart->setRange(m_forPrinting ? 1 : 0, m_forPrinting ? largest : 0);
    SpinStart->blockSignals(false);
    // Self-adhesive sheets are drawn with a grey pen, plain ones in black.
    const QColor pen = ChkZF->Checked() ? QColor(192, 192, 192) : QColor(Qt::black);
    PaintBox1->SetSheet(m_format, m_forPrinting ? SpinStart->value() : 0, m_labelsToPrint, pen);
}

bool TDEtiKind::Apply()
{
    const quint8 kind = ChosenKind();
    // The format is checked before anything is stored, so a refused format leaves the settings
    // untouched and the dialog open.
    const QString problem = CheckLabelFormat(m_format);
    if (!problem.isEmpty()) {
        ShowMetalMessage(QStringLiteral("Fehler"),
                         QStringLiteral("Dieses Etikettenformat kann nicht verwendet werden: ") + problem);
        return false;
    }
    LabelKind = kind;
    ActiveLabelFormat = m_format;
    ZFOn = ChkZF->Checked();
    // Settings are saved before the table write, so they keep the choice even when that write
    // fails.
    SaveSettings();
    if (kind == lkUser && m_table) {
        const QString path = m_table->tableName();
        // The dialog's read-only handle is closed before StoreUserLabelZF writes the tick into the
        // file by path and format name. Apply still returns true after a failed write and its
        // message.
        m_table->close();
        const QString failed = StoreUserLabelZF(path, m_format.Name, ZFOn);
        if (failed.isEmpty()) {
            // The active format takes the tick as stored only when the write succeeded.
            ActiveLabelFormat.ZF = ZFOn;
            ActiveLabelFormat.ZFValid = true;
        } else {
            ShowMetalMessage(QStringLiteral("Fehler"), failed);
        }
    }
    return true;
}

std::unique_ptr<engine::Table> OpenUserLabelsTableOrSay(engine::Session &session, bool readOnly)
{
    std::unique_ptr<engine::Table> t = OpenUserLabelsTable(session, readOnly);
    if (!t) {
        const QString path = UserLabelsTablePath();
        // The reason is the missing file, none for a read-only open, or the platform's reason why
        // the file cannot be written. The \lb markers start new lines in the message.
        const QString why = !QFileInfo::exists(path) ? QStringLiteral("Die Datei fehlt.")
                            : readOnly              ? QString()
                                                    : platform::whyNotWritable(path);
        ShowMetalMessage(QStringLiteral("Fehler"), UserLabelsOpenFailedText
                                                       + QStringLiteral("\\lbDatei: \"%1\"").arg(path)
                                                       + (why.isEmpty() ? QString() : QStringLiteral("\\lb") + why));
    }
    return t;
}

bool ExecLabelKindDialog(bool forPrinting, int labelsToPrint, int &startLabel)
{
    // The dialog is deleted when this returns. Other metal forms are deactivated only while it
    // runs modally.
    auto dlg = std::unique_ptr<TDEtiKind>(CreateForm<TDEtiKind>(forPrinting, labelsToPrint));
    DeactivateMetalForm();
    const TModalResult r = kit::execDialog(*dlg);
    ReactivateMetalForm();
    if (r != mrOk)
        return false;
    // Read after exec while the dialog still exists. The label list is rearranged only after OK.
    startLabel = forPrinting ? dlg->SpinStart->value() : 0;
    ArrangeLabelList();
    return true;
}
