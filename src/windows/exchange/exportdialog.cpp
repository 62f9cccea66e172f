/*
 * The shared export dialog: a read-only file line that only the save dialog fills, a choice of
 * ANSI or DOS code page, and Help, OK and Cancel, all laid out from the Layout the caller passes.
 * OK stays off until a file is chosen. ExecExportDialog runs the dialog modally and succeeds only
 * with OK and a file name. The folder of the last chosen file is kept for the program's run and
 * opens the next save dialog.
 */
#include "windows/exchange/exportdialog.h"

#include "kit/help.h"
#include "kit/ozocheck.h"
#include "kit/presenter.h"
#include "kit/pzlabel.h"
#include "windows/dialogs/dialogparts.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>

TExportDialog::TExportDialog(QWidget *parent, const Layout &layout)
    : tOzoFormMetal(parent), FEmptyFile(layout.emptyFile), FFilter(layout.filter), FSuffix(layout.suffix)
{
    setObjectName(QLatin1String(layout.name));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Tag = layout.helpTag;
    resize(layout.size);
    // The content width leaves a 12-pixel margin on each side. The file line leaves 34 pixels for
    // the 30-pixel button and a 4-pixel gap.
    const int w = layout.size.width() - 24;
    PZLabel1 = new TPZLabel(this);
    PZLabel1->setObjectName(QStringLiteral("PZLabel1"));
    PZLabel1->setGeometry(12, 10, w, 54);
    PZLabel1->SetCaption(layout.intro);
    LabelFile = new QLabel(QStringLiteral("Zieldatei"), this);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    LabelFile->setGeometry(12, 68, w, 18);
    // Until a file is chosen, the read-only line shows the layout's placeholder text.
    EditFile = new QLineEdit(FEmptyFile, this);
    EditFile->setObjectName(QStringLiteral("EditFile"));
    EditFile->setReadOnly(true);
    EditFile->setGeometry(12, 88, w - 34, 23);
    ButtonFile = MakeDialogButton(this, "ButtonFile", ibkPPP, QRect(12 + w - 30, 88, 30, 23));

    GroupCharset = new QGroupBox(QStringLiteral("Zeichensatz (f. Umlaute)"), this);
    GroupCharset->setObjectName(QStringLiteral("GroupCharset"));
    GroupCharset->setGeometry(12, 120, layout.charsetWidth, 68);
    // Both are radios of group 1; ANSI is checked by default, and DosCharset reads the other.
    RadioAnsi = MakeDialogCheck(GroupCharset, "RadioAnsi", QStringLiteral("ANSI (Windows)"),
                            QRect(10, 20, layout.charsetWidth - 20, 20), 1);
    RadioDos = MakeDialogCheck(GroupCharset, "RadioDos", QStringLiteral("ASCII (DOS)"),
                           QRect(10, 42, layout.charsetWidth - 20, 20), 1);
    RadioAnsi->SetChecked(true);

    // The buttons sit 40 pixels above the bottom, with OK and Cancel at the right. With a width of
    // 400, w is 376, so OK starts at 180 and Cancel at 288.
    const int by = layout.size.height() - 40;
    BitBtnHelp = MakeDialogButton(this, "BitBtnHelp", ibkHelp, QRect(12, by, 100, 25));
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(12 + w - 208, by, 100, 25));
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(12 + w - 100, by, 100, 25));
    BitBtnOK->setDefault(true);
    // OK stays off until SetFileName receives a non-empty name.
    BitBtnOK->setEnabled(false);
    connect(ButtonFile, &QPushButton::clicked, this, [this] {
        kit::FileRequest req;
        req.mode = kit::FileMode::Save;
        req.caption = QStringLiteral("Speichern unter");
        const QFileInfo cur(FFileName);
        // The save dialog opens in the current file's folder, or at the start folder while no file
        // is chosen.
        req.folder = FFileName.isEmpty() ? ExportStartFolder() : cur.absolutePath();
        req.fileName = FFileName.isEmpty() ? QString() : cur.fileName();
        req.filter = FFilter;
        req.defaultSuffix = FSuffix;
        req.parent = this;
        const QString f = kit::chooseFile(req);
        if (!f.isEmpty()) {
            SetFileName(f);
            // Cancelling the save dialog returns an empty name and keeps the previous file and
            // folder.
            RememberExportFolder(f);
        }
    });
    connect(BitBtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BitBtnHelp, &QPushButton::clicked, this, [this] { kit::showHelp(Tag); });
}

void TExportDialog::SetFileName(const QString &fileName)
{
    FFileName = fileName;
    // The name is shown with native separators, and the placeholder comes back when the name is
    // cleared.
    EditFile->setText(fileName.isEmpty() ? FEmptyFile : QDir::toNativeSeparators(fileName));
    BitBtnOK->setEnabled(!fileName.isEmpty());
    FileChanged();
}

bool TExportDialog::DosCharset() const
{
    return RadioDos->Checked();
}

bool ExecExportDialog(TExportDialog &dialog)
{
    DeactivateMetalForm();
    const TModalResult r = kit::execDialog(dialog);
    ReactivateMetalForm();
    // Success needs both the OK result and a chosen file name.
    return r == mrOk && !dialog.FileName().isEmpty();
}

namespace {
QString &lastExportFolder()
{
    // A function-local static, created on first use and kept for the program's run; it stays empty
    // until a file has been chosen.
    static QString folder;
    return folder;
}
} // namespace

QString ExportStartFolder()
{
    // Only a folder that exists: the save dialog takes a missing one for the
    // file's name (a fresh home has no "Documents", a German desktop calls
    // it "Dokumente").
    const QString last = lastExportFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

void RememberExportFolder(const QString &fileName)
{
    // Only the folder of the chosen file is kept, so the next save dialog starts there.
    lastExportFolder() = QFileInfo(fileName).absolutePath();
}
