/*
 * Builds the disc serial number dialogs and the main window commands that use them.
 * runSerialDialog fills TDSN's drive box with the candidate drives plus the last used one, shows
 * it, and on OK takes the read number or the deletion choice; AskVolumeSerial and
 * AskVolumeSerialForMedium are its two modes. LocateMediumBySerial searches the media for a
 * number, lets TDMultiSN choose when several match, and moves the data sets to the chosen medium.
 * LocateMediumOfInsertedDisc and ButtPPPSNClick both store a changed drive in CDDrive and the
 * settings before they locate a medium or write the "SN" field.
 */
#include "windows/cards/dsn.h"

#include "app/appmessage.h"
#include "app/settings.h"
#include "data/locate.h"
#include "engine/engineerror.h"
#include "engine/table.h"
#include "kit/enterexitbutton.h"
#include "kit/lockbutton.h"
#include "kit/msgboxmetal.h"
#include "kit/ozocheck.h"
#include "kit/pzlabel.h"
#include "platform/volumeserial.h"
#include "windows/dialogs/dialogparts.h"
#include "windows/main/mainform.h"
#include "windows/dialogs/windowparts.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

TDSN::TDSN(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DSN"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(520, 220);
    LabelText = new TPZLabel(this);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    LabelText->setGeometry(12, 12, 496, 40);
    LabelText->SetCaption(QStringLiteral("Legen Sie das Medium in ein Laufwerk ein und wählen Sie hier das "
                                         "korrekte Laufwerk aus:"));
    RadRead = MakeDialogCheck(this, QStringLiteral("RadRead"),
                              QStringLiteral("Neue Seriennummer von Datenträger einlesen und in Datenbank speichern:"),
                              QRect(12, 58, 496, 22), 1);
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(36, 86, 250, 24);
    DriveComboBox1->setEditable(true);
    RadDelete = MakeDialogCheck(this, QStringLiteral("RadDelete"),
                                QStringLiteral("Gespeicherte Seriennummer ersatzlos aus Datenbank löschen!"),
                                QRect(12, 122, 496, 22), 1);
    // Both checks call UpdateDriveBox, so the drive box disappears while deletion is checked and
    // comes back when reading is.
    RadRead->OnClick = [this](QObject *) { UpdateDriveBox(); };
    RadDelete->OnClick = [this](QObject *) { UpdateDriveBox(); };
    BitBtn1 = MakeDialogButton(this, "BitBtn1", ibkOK, QRect(300, 180, 100, 25));
    BitBtn1->setDefault(true);
    // OK closes the dialog only when ReadSerial succeeds; a failed read shows its message and
    // leaves the dialog open.
    CloseWhenAccepted(BitBtn1, [this] { return ReadSerial(); });
    BitBtn2 = MakeDialogButton(this, "BitBtn2", ibkCancel, QRect(408, 180, 100, 25));
    // Starts in reading-only mode: both choices hidden, reading checked, drive box shown.
    SetForMedium(false, false);
    Create();
    SetCaption(QStringLiteral("Datenträger-Seriennummer"));
}

void TDSN::SetForMedium(bool forMedium, bool deleteChoice)
{
    FForMedium = forMedium;
    RadRead->setVisible(forMedium);
    RadDelete->setVisible(forMedium);
    // The two checks are set here as opposites; deleteChoice true checks deletion and unchecks
    // reading.
    RadRead->SetChecked(!deleteChoice);
    RadDelete->SetChecked(deleteChoice);
    UpdateDriveBox();
}

void TDSN::UpdateDriveBox()
{
    // isVisibleTo(this) asks whether the check would show once the dialog does, so this works
    // before the first show: in reading-only mode the box always shows, and for a medium it hides
    // while deletion is checked.
    DriveComboBox1->setVisible(!RadDelete->isVisibleTo(this) || !RadDelete->Checked());
}

bool TDSN::DeleteChosen() const
{
    // In reading-only mode the hidden deletion check never counts, whatever its state.
    return FForMedium && RadDelete->Checked();
}

bool TDSN::ReadSerial()
{
    // Deletion needs no drive and passes without reading; otherwise the trimmed drive text is read
    // into FSerial.
    if (DeleteChosen() || ReadVolumeSerial(DriveComboBox1->currentText().trimmed(), FSerial))
        return true;
    ShowMetalMessage(QStringLiteral("Keine Seriennummer gefunden"),
                     QStringLiteral("\\BEs konnte auf dem ausgewählten Laufwerk keine Datenträger-Seriennummer gelesen "
                                    "werden.\\b\\lb\\lbVielleicht ist das Medium nicht eingelegt oder Sie haben das "
                                    "falsche Laufwerk ausgewählt?"));
    return false;
}

TDMultiSN::TDMultiSN(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DMultiSN"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(460, 290);
    LabelText = new TPZLabel(this);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    LabelText->setGeometry(12, 12, 436, 48);
    LabelText->SetCaption(QStringLiteral("Es sind \\Bmehrere Medien\\b erfasst, die \\Bdieselbe Seriennummer\\b "
                                         "aufweisen.\\lbWählen Sie das gewünschte Medium aus:"));
    StringGrid1 = new QTableWidget(0, 3, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(12, 66, 436, 170);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Medium"), QStringLiteral("Nr"), QStringLiteral("Film 1")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnWidth(0, 80);
    StringGrid1->setColumnWidth(1, 60);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click accepts like OK; Chosen then reports the current row.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { accept(); });
    BitBtn1 = MakeDialogButton(this, "BitBtn1", ibkOK, QRect(240, 250, 100, 25));
    BitBtn1->setDefault(true);
    BitBtn2 = MakeDialogButton(this, "BitBtn2", ibkCancel, QRect(348, 250, 100, 25));
    Create();
    SetCaption(QStringLiteral("Seriennummer nicht eindeutig!"));
}

void TDMultiSN::SetMedia(const QList<TSerialMedium> &media)
{
    StringGrid1->setRowCount(int(media.size()));
    for (int r = 0; r < media.size(); ++r) {
        StringGrid1->setItem(r, 0, new QTableWidgetItem(media[r].kind));
        StringGrid1->setItem(r, 1, new QTableWidgetItem(QString::number(media[r].nr)));
        StringGrid1->setItem(r, 2, new QTableWidgetItem(media[r].film1));
    }
    // Preselects the first row, for an OK without a click.
    if (!media.isEmpty())
        StringGrid1->selectRow(0);
}

int TDMultiSN::Chosen() const
{
    return StringGrid1->currentRow();
}

using windowparts::showEngineError;

namespace {

// The shared body of both Ask functions. drive goes in and out, deleteSerial only matters for a
// medium, and serial is written only when a number was read.
bool runSerialDialog(bool forMedium, QString &drive, bool &deleteSerial, qint32 &serial)
{
    TDSN dlg;
    QStringList drives = platform::CandidateDrives();
    // A stored drive missing from the candidates goes first, so setCurrentText still finds it and
    // the user sees the last choice.
    if (!drive.isEmpty() && !drives.contains(drive))
        drives.prepend(drive);
    dlg.DriveComboBox1->addItems(drives);
    dlg.DriveComboBox1->setCurrentText(drive);
    // deleteSerial only preselects deletion for a medium; in reading-only mode it is ignored.
    dlg.SetForMedium(forMedium, forMedium && deleteSerial);
    if (ExecMetalModal(dlg) != mrOk)
        return false;
    if (!dlg.ReadSerial()) // as OK did, for a dialog ended without it
        return false;
    drive = dlg.DriveComboBox1->currentText().trimmed();
    deleteSerial = dlg.DeleteChosen();
    // For a deletion serial keeps the caller's value.
    if (!deleteSerial)
        serial = dlg.Serial();
    return true;
}

} // namespace

bool AskVolumeSerial(QString &drive, qint32 &serial)
{
    bool del = false;
    return runSerialDialog(false, drive, del, serial);
}

bool AskVolumeSerialForMedium(QString &drive, bool &deleteSerial, qint32 &serial)
{
    return runSerialDialog(true, drive, deleteSerial, serial);
}

// False with cancelled still false means no medium: an inactive media table, an engine error
// (shown first), no match, or an invalid choice. Table2's name goes to the search only while
// Table2 is active, an empty string otherwise.
bool LocateMediumBySerial(TMainform &form, qint32 serial, bool &cancelled)
{
    cancelled = false;
    if (!form.Table1->active())
        return false;
    QList<TSerialMedium> media;
    try {
        media = FindMediaBySerial(*form.Table1, form.Table2->active() ? form.Table2->tableName() : QString(), serial);
    } catch (const engine::EngineError &e) {
        showEngineError(e);
        return false;
    }
    if (media.isEmpty())
        return false;
    // A single match is taken without asking.
    int chosen = 0;
    if (media.size() > 1) {
        TDMultiSN dlg;
        dlg.SetMedia(media);
        if (ExecMetalModal(dlg) != mrOk) {
            cancelled = true;
            return false;
        }
        chosen = dlg.Chosen();
        // An OK without a current row gives -1 and ends here as not found.
        if (chosen < 0 || chosen >= media.size())
            return false;
    }
    try {
        // Errors while locating are shown and count as not found.
        return LocateMedium(form.DataSets(), media[chosen].kind, media[chosen].nr, true);
    } catch (const engine::EngineError &e) {
        showEngineError(e);
        return false;
    }
}

void LocateMediumOfInsertedDisc(TMainform &form)
{
    if (!form.Table1->active())
        return;
    // The drive offered defaults to the stored CDDrive.
    QString drive = CDDrive;
    qint32 serial = 0;
    if (!AskVolumeSerial(drive, serial))
        return;
    // A different drive becomes the new default and is saved at once, even when no medium is found
    // afterwards.
    if (drive != CDDrive) {
        CDDrive = drive;
        SaveSettings();
    }
    bool cancelled = false;
    // A cancelled choice ends silently; only a number no medium carries is reported.
    if (LocateMediumBySerial(form, serial, cancelled) || cancelled)
        return;
    AppMessage(QStringLiteral("Es wurde kein Mediendatensatz gefunden, in dem bereits die Seriennummer des gerade "
                              "eingelegten Mediums gespeichert ist!"),
               QStringLiteral("Nicht gefunden"), platform::MessageIcon::Information);
}

// Writes the read number into the current medium's "SN" field, or clears it when deletion was
// chosen. A read-only table makes the lock button blink instead of asking.
void ButtPPPSNClick(TMainform &form)
{
    engine::Table &t = *form.Table1;
    if (!t.active())
        return;
    if (t.readOnly()) {
        form.Component<TLockButton>(QStringLiteral("LockButton1"))->BlinkIfLocked();
        return;
    }
    QString drive = CDDrive;
    bool del = false;
    qint32 serial = 0;
    if (!AskVolumeSerialForMedium(drive, del, serial))
        return;
    if (drive != CDDrive) {
        CDDrive = drive;
        SaveSettings();
    }
    try {
        // Only a browsing record is put into edit mode; a record already being edited or inserted
        // gets the value in place. Nothing is posted here.
        if (t.state() == engine::DataSetState::Browse)
            t.edit();
        engine::Field *sn = t.fieldByName(QStringLiteral("SN"));
        if (del)
            sn->clear();
        else
            sn->setAsInteger(serial);
    } catch (const engine::EngineError &e) {
        showEngineError(e);
    }
}
