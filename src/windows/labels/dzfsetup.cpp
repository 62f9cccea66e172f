/*
 * Edits the self-adhesive label set-up in a five-tab dialog: an introduction, printer calibration,
 * the spine and window sheet measures, and the user's own label formats. The calibration and sheet
 * spins are filled from ZFSheetLayout and written back only by Apply on OK, after both built-in
 * sheets pass CheckLabelFormat. The own-format tab edits the user labels table, opened writable,
 * through edits bound to DataSource1. A beforePost hook checks each row and aborts bad posts. The
 * preview and the type combo follow every data or state change, and a separate frames window can
 * work on the same data source. Cancel drops an unposted row edit.
 */
#include "windows/labels/dzfsetup.h"
#include "windows/labels/labelprint.h"

#include "app/labelsettings.h"
#include "dbui/datasource.h"
#include "dbui/dbedit.h"
#include "dbui/dbnavigator.h"
#include "engine/engineerror.h"
#include "engine/field.h"
#include "engine/session.h"
#include "engine/table.h"
#include "kit/enterexitbutton.h"
#include "kit/msgboxmetal.h"
#include "kit/ozodbcheck.h"
#include "kit/presenter.h"
#include "kit/pzlabel.h"
#include "print/labelformat.h"
#include "print/labellayout.h"
#include "print/calibrationpage.h"
#include "print/labelscale.h"
#include "windows/labels/detikind.h"
#include "windows/labels/dzfsetupframes.h"
#include "windows/dialogs/dialogparts.h"
#include "windows/labels/sheetpreviewbox.h"

#include <QComboBox>
#include "platform/textfile.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include "kit/pagecontroles.h"

namespace {

// Places the caption at the left, 3 pixels lower than the spin to its right. The caption becomes
// the spin's buddy, so its & mnemonic focuses the spin.
QSpinBox *spin(QWidget *page, const char *name, const QString &caption, int y, int lo, int hi, int step)
{
    auto *l = new QLabel(caption, page);
    l->setObjectName(QStringLiteral("Label") + QLatin1String(name));
    l->setGeometry(12, y + 3, 300, 18);
    QSpinBox *s = MakeDialogSpin(page, name, lo, hi, QRect(316, y, 80, 23));
    s->setSingleStep(step);
    l->setBuddy(s);
    return s;
}

// Puts the caption at the given position and the edit 17 pixels below it, both w wide. The edit is
// bound to the named field of src, and both object names are derived from that field name.
dbui::DbEdit *fieldEdit(QWidget *page, dbui::DataSource *src, const char *field, const QString &caption, int x,
                        int y, int w)
{
    auto *l = new QLabel(caption, page);
    l->setObjectName(QStringLiteral("Label") + QLatin1String(field));
    l->setGeometry(x, y, w, 16);
    auto *e = new dbui::DbEdit(page);
    e->setObjectName(QStringLiteral("DBEdit") + QLatin1String(field));
    e->setDataSource(src);
    e->setDataField(QLatin1String(field));
    e->setGeometry(x, y + 17, w, 23);
    l->setBuddy(e);
    return e;
}

// Takes the bounds from a SheetRange entry instead of two numbers.
QSpinBox *spin(QWidget *page, const char *name, const QString &caption, int y, TValueRange range, int step)
{
    return spin(page, name, caption, y, range.Min, range.Max, step);
}

} // namespace

TDZFSetup::TDZFSetup(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DZFSetup"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(600, 420);
    // The tab order matters: SheetsFit jumps to pages 2 and 3, and the own-format code refers to
    // page 4 by index.
    PageControl1 = new TPageControles(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 584, 366);

    auto *info = new QWidget;
    info->setObjectName(QStringLiteral("TabInfo"));
    PZLabelInfo = new TPZLabel(info);
    PZLabelInfo->setObjectName(QStringLiteral("PZLabelInfo"));
    PZLabelInfo->setGeometry(12, 12, 552, 300);
    PZLabelInfo->SetCaption(QStringLiteral(
        "Hier richten Sie den Druck auf \\BSelbstklebeetiketten\\b ein.\\lb\\lb"
        "1. Kalibrieren Sie Ihren Drucker: Drucken Sie die Testseite, messen Sie die Abstände der Linien "
        "zum Blattrand und tragen Sie sie auf der Seite \"Drucker-Kalibrierung\" ein.\\lb\\lb"
        "2. Stellen Sie die Maße Ihrer Etikettenbögen für Rücken- und Fensteretiketten ein (für die Bögen "
        "Zweckform 4746 und 4742 gibt es fertige Werte).\\lb\\lb"
        "3. Auf der letzten Seite legen Sie eigene Etikettenformate an.\\lb\\lb"
        "Alle Maße sind in zehntel Millimetern."));
    PageControl1->addTab(info, QStringLiteral("Information"));

    auto *calib = new QWidget;
    calib->setObjectName(QStringLiteral("TabKalibrierung"));
    BtnTestPrint = MakeDialogButton(calib, "BtnTestPrint", ibkOther,
                               QRect(12, 12, 200, 25), QStringLiteral("Testausdruck starten!"));
    BtnPrinter = MakeDialogButton(calib, "BtnPrinter", ibkOther, QRect(222, 12, 100, 25), QStringLiteral("Drucker..."));
    // Shown as the distance measured on the test page: 200 less the correction.
    const int measuredMin = 200 - SheetRange::K.Max, measuredMax = 200 - SheetRange::K.Min;
    // Example: a correction of 15 is shown as a measured 185, and SheetValues turns 185 back into
    // 15. The range is flipped, so the largest correction gives the smallest distance. Steps of 5
    // are half-millimetres, since all measures are tenths of a millimetre.
    SpinLeftKorr = spin(calib, "SpinLeftKorr", QStringLiteral("Abstand senkrechte Linie zum &linken Rand:"), 60,
                        measuredMin, measuredMax, 5);
    SpinTopKorr = spin(calib, "SpinTopKorr", QStringLiteral("Abstand waagerechte Linie zum &oberen Rand:"), 92,
                       measuredMin, measuredMax, 5);
    PageControl1->addTab(calib, QStringLiteral("Drucker-Kalibrierung"));

    auto *spine = new QWidget;
    spine->setObjectName(QStringLiteral("TabRuecken"));
    // The measures step by half a millimetre and the label count by 1.
    SpinRTop = spin(spine, "SpinRTop", QStringLiteral("Rand &oben (bis zum ersten Etikett):"), 12, SheetRange::RTop, 5);
    SpinRLeft = spin(spine, "SpinRLeft", QStringLiteral("Rand &links:"), 44, SheetRange::RLeft, 5);
    SpinRA = spin(spine, "SpinRA", QStringLiteral("&Abstand der Etiketten-Oberkanten:"), 76, SheetRange::RA, 5);
    SpinRAnz = spin(spine, "SpinRAnz", QStringLiteral("A&nzahl Etiketten:"), 108, SheetRange::RAnz, 1);
    BtnZ4746 = MakeDialogButton(spine, "BtnZ4746", ibkOther, QRect(12, 150, 160, 25), QStringLiteral("Zweckform 4746"));
    PageControl1->addTab(spine, QStringLiteral("VHS-Rückenetiketten"));

    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("TabFenster"));
    SpinGTop = spin(window, "SpinGTop", QStringLiteral("Rand &oben (bis zum ersten Etikett):"), 12, SheetRange::GTop, 5);
    SpinGLeft = spin(window, "SpinGLeft", QStringLiteral("Rand &links:"), 44, SheetRange::GLeft, 5);
    SpinGAVert = spin(window, "SpinGAVert", QStringLiteral("Abstand der Oberkanten (&senkrecht):"), 76,
                      SheetRange::GAv, 5);
    SpinGAHoriz = spin(window, "SpinGAHoriz", QStringLiteral("Abstand der linken Kanten (&waagerecht):"), 108,
                       SheetRange::GAh, 5);
    // The window label count steps by 2.
    SpinGAnz = spin(window, "SpinGAnz", QStringLiteral("A&nzahl Etiketten:"), 140, SheetRange::GAnz, 2);
    BtnZ4742 = MakeDialogButton(window, "BtnZ4742", ibkOther, QRect(12, 182, 160, 25), QStringLiteral("Zweckform 4742"));
    PageControl1->addTab(window, QStringLiteral("VHS-\"Fensteretiketten\""));

    auto *user = new QWidget;
    user->setObjectName(QStringLiteral("TabEigene"));
    // The data source is a child of the dialog, not of the tab, and the destructor detaches it
    // from the table.
    DataSource1 = new dbui::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBNavigator1 = new dbui::DbNavigator(user);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DataSource1);
    DBNavigator1->setVisibleButtons({dbui::DbNavigator::First, dbui::DbNavigator::Prior, dbui::DbNavigator::Next,
                                     dbui::DbNavigator::Last, dbui::DbNavigator::Insert,
                                     dbui::DbNavigator::Delete});
    DBNavigator1->setGeometry(12, 8, 240, 25);
    DBEditName = fieldEdit(user, DataSource1, "Name", QStringLiteral("&Name:"), 12, 40, 260);
    DBEditRandL = fieldEdit(user, DataSource1, "RandL", QStringLiteral("Rand links:"), 12, 84, 130);
    DBEditRandO = fieldEdit(user, DataSource1, "RandO", QStringLiteral("Rand oben:"), 148, 84, 124);
    DBEditBreite = fieldEdit(user, DataSource1, "Breite", QStringLiteral("Breite:"), 12, 128, 130);
    DBEditHoehe = fieldEdit(user, DataSource1, "Hoehe", QStringLiteral("Höhe:"), 148, 128, 124);
    DBEditAx = fieldEdit(user, DataSource1, "Ax", QStringLiteral("Abstand waagerecht:"), 12, 172, 130);
    DBEditAy = fieldEdit(user, DataSource1, "Ay", QStringLiteral("Abstand senkrecht:"), 148, 172, 124);
    DBEditSpaltenAnz = fieldEdit(user, DataSource1, "SpaltenAnz", QStringLiteral("Spalten:"), 12, 216, 80);
    DBEditZeilenAnz = fieldEdit(user, DataSource1, "ZeilenAnz", QStringLiteral("Zeilen:"), 100, 216, 80);
    DBEditMaxFAnz = fieldEdit(user, DataSource1, "MaxFAnz", QStringLiteral("Filme:"), 188, 216, 84);
    // The print type is not bound to a field: the combo writes Drucktyp when activated, and
    // UserRowShown sets it from the row.
    ComboBoxTyp = new QComboBox(user);
    ComboBoxTyp->setObjectName(QStringLiteral("ComboBoxTyp"));
    ComboBoxTyp->addItems(PrintTypeNames(false));
    ComboBoxTyp->setGeometry(12, 262, 260, 23);
    DBChkQuer = new TOzoDBCheck(user);
    DBChkQuer->setObjectName(QStringLiteral("DBChkQuer"));
    DBChkQuer->SetCaption(QStringLiteral("Druck im &Querformat"));
    DBChkQuer->SetDataSource(DataSource1);
    DBChkQuer->SetDataField(QStringLiteral("Quer"));
    DBChkQuer->setGeometry(12, 292, 200, 20);
    DBChkZF = new TOzoDBCheck(user);
    DBChkZF->setObjectName(QStringLiteral("DBChkZF"));
    DBChkZF->SetCaption(QStringLiteral("Selbstklebeetiketten"));
    DBChkZF->SetDataSource(DataSource1);
    // No data field is set yet. OpenUserTable binds it to ZF only when the table has that field,
    // and hides it otherwise.
    DBChkZF->setGeometry(12, 314, 200, 20);
    BtnFrames = MakeDialogButton(user, "BtnFrames", ibkOther,
                            QRect(280, 8, 284, 25), QStringLiteral("Etikett in Rahmen aufteilen..."));
    PaintBoxUser = new TSheetPreviewBox(user);
    PaintBoxUser->setObjectName(QStringLiteral("PaintBoxUser"));
    PaintBoxUser->setGeometry(280, 40, 284, 290);
    PageControl1->addTab(user, QStringLiteral("Eigene Etikettenformate"));

    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(384, 384, 100, 25), QString());
    BitBtnOK->setDefault(true);
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(492, 384, 100, 25), QString());

    // The sheet values are loaded before the change connections below exist, so loading does not
    // mark the set-up as changed.
    LoadSheetValues();
    OpenUserTable();

    // Any change to a calibration or sheet spin marks the set-up as changed, which makes Apply
    // save it.
    for (QSpinBox *s : {SpinLeftKorr, SpinTopKorr, SpinRTop, SpinRLeft, SpinRA, SpinRAnz, SpinGTop, SpinGLeft,
                        SpinGAVert, SpinGAHoriz, SpinGAnz})
        connect(s, &QSpinBox::valueChanged, this, [this] { MarkChanged(); });
    // Fills the spine sheet spins with fixed values; each setValue marks the set-up as changed.
    connect(BtnZ4746, &QPushButton::clicked, this, [this] {
        SpinRTop->setValue(184);
        SpinRLeft->setValue(313);
        SpinRA->setValue(200);
        SpinRAnz->setValue(13);
    });
    // Fills the window sheet spins in the same way.
    connect(BtnZ4742, &QPushButton::clicked, this, [this] {
        SpinGTop->setValue(87);
        SpinGLeft->setValue(250);
        SpinGAVert->setValue(466);
        SpinGAHoriz->setValue(813);
        SpinGAnz->setValue(12);
    });
    connect(BtnPrinter, &QPushButton::clicked, this, [this] { ChooseProgramPrinter(this); });
    // The test page is drawn on the printer's full page at its resolution without using the spin
    // values, so the printed lines can be measured from the paper edge.
    connect(BtnTestPrint, &QPushButton::clicked, this, [this] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dlg(&printer, this);
        if (kit::execDialog(dlg) != mrOk)
            return;
        printer.setDocName(QStringLiteral("TarVO - Testausdruck"));
        printer.setFullPage(true);
        QPainter p;
        // If painting cannot begin on the chosen printer, the user is told and nothing is printed.
        if (!p.begin(&printer)) {
            ShowMetalMessage(QStringLiteral("Fehler"), QStringLiteral("Der Testausdruck konnte nicht gestartet werden."));
            return;
        }
        TLabelLayout out;
        const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
        DrawCalibrationTestPage(out, page.size(), DpiLabelScale(printer.resolution(), printer.resolution()));
        PaintLabelLayout(p, out);
        p.end();
    });
    // DataSource1->edit() puts the row into edit mode. When that fails or there is no table, the
    // chosen type is not written.
    connect(ComboBoxTyp, &QComboBox::activated, this, [this](int index) {
        if (!m_table || !DataSource1->edit())
            return;
        m_table->fieldByName(QStringLiteral("Drucktyp"))->setValue(index);
    });
    // Both data changes and state changes of the data source refresh the preview, the type combo
    // and the frames window.
    connect(DataSource1, &dbui::DataSource::dataChange, this, [this] { UserRowShown(); });
    connect(DataSource1, &dbui::DataSource::stateChange, this, [this] { UserRowShown(); });
    // The frames window is created once and is deleted when it is closed, so the next click after
    // closing creates a new one.
    connect(BtnFrames, &QPushButton::clicked, this, [this] {
        if (!m_table)
            return;
        if (!m_frames) {
            m_frames = new TDZFSetupFrames(DataSource1, this);
            m_frames->setAttribute(Qt::WA_DeleteOnClose);
            m_frames->Create();
            // Beside the set-up, or at the screen's left edge when there is no room.
            const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
            // Example: if the dialog's frame ends at x 800 and the frames window is 400 wide on a
            // 1024-wide screen, 801 plus 400 passes the right edge, so x becomes the screen's left
            // edge.
            int x = frameGeometry().right() + 1;
            if (x + m_frames->width() > screen.right())
                x = screen.left();
            m_frames->move(x, frameGeometry().top());
        }
        m_frames->show();
        m_frames->raise();
    });
    // Leaving the own-format tab (index 4) closes the frames window, which works on that tab's
    // rows.
    connect(PageControl1, &TPageControles::currentChanged, this, [this](int index) {
        if (index != 4)
            CloseFrames();
    });
    // OK closes only when Apply returns true; otherwise the dialog stays open with the values as
    // typed.
    CloseWhenAccepted(BitBtnOK, [this] { return Apply(); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] {
        // An unposted row edit is cancelled before the dialog closes.
        Discard();
        done(mrCancel);
    });
    Create();
    SetCaption(QStringLiteral("Einrichtung für Selbstklebeetiketten"));
    // Set last, so whatever construction triggered does not count as a change by the user.
    m_changed = false;
}

TDZFSetup::~TDZFSetup()
{
    // DataSource1, as a child widget, outlives the members. Detaching it stops it from pointing at
    // m_table after the table is destroyed.
    CloseFrames();
    DataSource1->setDataSet(nullptr);
}

TDZFSetupFrames *TDZFSetup::FramesWindow() const
{
    return m_frames.data();
}

void TDZFSetup::LoadSheetValues()
{
    const TZFSheetLayout &z = ZFSheetLayout;
    SpinRTop->setValue(z.ZFRTop);
    SpinRLeft->setValue(z.ZFRLeft);
    SpinRA->setValue(z.ZFRA);
    SpinRAnz->setValue(z.ZFRAnz);
    SpinGTop->setValue(z.ZFGTop);
    SpinGLeft->setValue(z.ZFGLeft);
    SpinGAVert->setValue(z.ZFGAv);
    SpinGAHoriz->setValue(z.ZFGAh);
    SpinGAnz->setValue(z.ZFGAnz);
    // The calibration spins show 200 less the stored correction, the inverse of SheetValues.
    SpinLeftKorr->setValue(200 - z.ZFKX);
    SpinTopKorr->setValue(200 - z.ZFKY);
}

void TDZFSetup::MarkChanged()
{
    m_changed = true;
}

void TDZFSetup::OpenUserTable()
{
    m_session = std::make_unique<engine::Session>();
    // Opened writable. When this fails the message is shown, the own-format tab is disabled and
    // the preview stays blank.
    m_table = OpenUserLabelsTableOrSay(*m_session, false);
    if (m_table)
        m_beforePost = m_table->beforePost.subscribe([this](engine::DataSet &) { CheckRowBeforePost(); });
    const bool hasZF = m_table && m_table->findField(QStringLiteral("ZF")) != nullptr;
    if (m_table)
        DataSource1->setDataSet(m_table.get());
    DBChkZF->setVisible(hasZF);
    if (hasZF)
        DBChkZF->SetDataField(QStringLiteral("ZF"));
    PageControl1->widget(4)->setEnabled(m_table != nullptr);
    UserRowShown();
}

void TDZFSetup::CheckRowBeforePost()
{
    // The row as typed: a value beyond the sheet is refused, not held.
    TLabelFormat f;
    if (!ReadLabelRowAsStored(*m_table, f)) {
        ShowMetalMessage(ReadLabelDataFailedCaption, ReadLabelDataFailedText);
        // Throwing engine::Abort after the message stops the post. Apply catches it and keeps the
        // dialog open.
        throw engine::Abort();
    }
    const QString problem = CheckLabelFormat(f);
    if (!problem.isEmpty()) {
        ShowMetalMessage(QStringLiteral("Fehler"),
                         QStringLiteral("Das Etikettenformat \"%1\" kann so nicht gespeichert werden: %2")
                             .arg(f.Name, problem));
        throw engine::Abort();
    }
}

void TDZFSetup::UserRowShown()
{
    // With no table, an inactive table or no rows, an empty default format is drawn.
    if (!m_table || !m_table->active() || m_table->isEmpty()) {
        PaintBoxUser->SetSheet(TLabelFormat(), 0, 1, Qt::black);
        return;
    }
    // A row being typed may hold anything; the picture shows what can be
    // shown, its values held to the sheet.
    TLabelFormat f;
    ReadLabelDataFromDB(*m_table, f);
    // Example: 20 columns by 13 rows make 260 labels, more than 255, so the rows are set to 0.
    // This changes only the local copy for the picture, not the table row.
    if (LabelsPerSheet(f) > 255)
        f.ZeilenAnz = 0;
    PaintBoxUser->SetSheet(f, 0, 1, Qt::black);
    const int type = m_table->fieldByName(QStringLiteral("Drucktyp"))->asInteger();
    // A Drucktyp outside the combo's items leaves no item selected.
    ComboBoxTyp->setCurrentIndex(type >= 0 && type < ComboBoxTyp->count() ? type : -1);
    if (m_frames)
        m_frames->ShowTypes();
}

void TDZFSetup::CloseFrames()
{
    if (m_frames)
        m_frames->close();
}

TZFSheetLayout TDZFSetup::SheetValues() const
{
    // Starts from the stored layout, so fields without a spin, such as Changed, keep their values.
    TZFSheetLayout z = ZFSheetLayout;
    z.ZFRTop = SpinRTop->value();
    z.ZFRLeft = SpinRLeft->value();
    z.ZFRA = SpinRA->value();
    z.ZFRAnz = SpinRAnz->value();
    z.ZFGTop = SpinGTop->value();
    z.ZFGLeft = SpinGLeft->value();
    z.ZFGAv = SpinGAVert->value();
    z.ZFGAh = SpinGAHoriz->value();
    z.ZFGAnz = SpinGAnz->value();
    // Example: a measured 185 gives a correction of 15.
    z.ZFKX = 200 - SpinLeftKorr->value();
    z.ZFKY = 200 - SpinTopKorr->value();
    return z;
}

bool TDZFSetup::SheetsFit()
{
    // Both sheets as the labels are laid out on them: every label on the page.
    const TZFSheetLayout z = SheetValues();
    // The page numbers follow the tab order, so a failing sheet switches to its own tab. The spine
    // sheet is checked first, and only the first problem is shown.
    const struct { quint8 kind; int page; const char *name; } sheets[] = {
        {lkSpine, 2, "VHS-Rückenetiketten"}, {lkWindow, 3, "VHS-\"Fensteretiketten\""}};
    for (const auto &sheet : sheets) {
        TLabelFormat f;
        // Each sheet is laid out for self-adhesive printing with the pending spin values, not the
        // stored ones.
        ApplyBuiltInLabelKind(f, sheet.kind, true, z);
        const QString problem = CheckLabelFormat(f);
        if (problem.isEmpty())
            continue;
        PageControl1->setCurrentIndex(sheet.page);
        ShowMetalMessage(QStringLiteral("Fehler"), QStringLiteral("%1: %2").arg(QString::fromUtf8(sheet.name), problem));
        return false;
    }
    return true;
}

bool TDZFSetup::Apply()
{
    // The sheets are checked before the row is posted, so a bad sheet leaves both the table and
    // the settings unchanged.
    if (!SheetsFit())
        return false;
    if (m_table && DataSource1->isEditing()) {
        try {
            m_table->post();
        } catch (const engine::Abort &) {
            return false; // refused with a message: the user mends the row first
        } catch (const std::exception &e) {
            // The row stays as typed, the dialog open.
            const QString path = UserLabelsTablePath();
            // The platform's reason for the file not being writable is preferred; the exception
            // text is used only when there is none.
            const QString why = platform::whyNotWritable(path);
            ShowMetalMessage(QStringLiteral("Datenbank-Fehler"),
                             QStringLiteral("Das eigene Etikettenformat konnte nicht in der Datei \"%1\" gespeichert "
                                            "werden: %2")
                                 .arg(path, why.isEmpty() ? QString::fromUtf8(e.what()) : why));
            return false;
        }
    }
    CloseFrames();
    TZFSheetLayout &z = ZFSheetLayout;
    z = SheetValues();
    // Changed is set here but not cleared, so a change that was stored earlier but not yet saved
    // is still saved.
    if (m_changed)
        z.Changed = true;
    if (z.Changed)
        SaveSelfAdhesiveSetup();
    return true;
}

void TDZFSetup::Discard()
{
    CloseFrames();
    // Only the unposted edit is cancelled; rows posted earlier are not undone.
    if (m_table && DataSource1->isEditing())
        m_table->cancel();
}

bool ExecSelfAdhesiveSetup(QWidget *owner)
{
    // The dialog is deleted on return. The result is true only for OK, which closes the dialog
    // only after Apply succeeded.
    auto dlg = std::unique_ptr<TDZFSetup>(CreateForm<TDZFSetup>(owner));
    DeactivateMetalForm();
    const TModalResult r = kit::execDialog(*dlg);
    ReactivateMetalForm();
    return r == mrOk;
}

void ExecLabelSetupDialog(QWidget *owner)
{
    // The result is not used.
    ExecSelfAdhesiveSetup(owner);
}
