/*
 * Backs up the open database to a folder, or restores a backup file into the standard database
 * folder. The dialog shows a folder tree and the *.tarvo files of the chosen folder, and its
 * result (Yes for backup, No for restore) drives ExecBackupRestore. ExecBackupRestore works out
 * the source and target, asks for the needed confirmations and calls BackupDatabase.
 * BackupDatabase lets the windows release a database it would overwrite and closes the tables. It
 * checks free space and the source set, copies with a percentage in a wait box, then reopens the
 * tables. It reloads categories and captions when the open database was replaced.
 */
#include "windows/exchange/backuprestore.h"

#include "app/apppaths.h"
#include "app/settings.h"
#include "data/backup.h"
#include "data/database.h"
#include "data/upwarddoors.h"
#include "engine/table.h"
#include "kit/enterexitbutton.h"
#include "kit/help.h"
#include "kit/inpboxmetal.h"
#include "kit/msgboxmetal.h"
#include "kit/presenter.h"
#include "kit/waitbox.h"
#include "windows/cards/freefieldcaptions.h"
#include "windows/dialogs/dialogparts.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTreeView>

namespace {

constexpr int hcBackupRestore = 150;

QString withoutSeparator(QString s)
{
    // Drops trailing slashes but keeps a lone "/", so "/data/db//" becomes "/data/db" and "/"
    // stays "/". DBBase may end in a separator, and the comparisons need both sides without one.
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

bool databaseOpen()
{
    // Open means the first database table exists and is active and a database path is set.
    return DBTables.Table1 && DBTables.Table1->active() && !DBBase.isEmpty();
}

// Whether the copy goes over the database that is open.
bool overOpenDatabase(const QString &target)
{
    // Both sides are made absolute before comparing, so a relative target naming the open database
    // still matches; the comparison is exact, with no link resolution.
    return databaseOpen()
        && QFileInfo(withoutSeparator(DBBase)).absoluteFilePath() == QFileInfo(target).absoluteFilePath();
}

// The folder the dialog starts in, kept for the program's run; it is set to the home folder before
// the first dialog and updated whenever the dialog ends with Yes or No.
QString lastFolder;

} // namespace

TDBackupRestore::TDBackupRestore(bool databaseOpen, const QString &startFolder, QWidget *parent)
    : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DBackupRestore"));
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    resize(540, 392);
    Label1 = MakeDialogLabel(this, QStringLiteral("Label1"), QStringLiteral("Laufwerk & Verzeichnis für Backup"),
                             QRect(12, 12, 260, 17));
    Label2 = MakeDialogLabel(this, QStringLiteral("Label2"), QStringLiteral("Vorhandene Datenbankdateien"),
                             QRect(284, 12, 244, 17));
    m_model = new QFileSystemModel(this);
    // Only folders and drives go into the tree; the files of the current folder come from
    // refreshFiles into the separate list.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QStringLiteral("/"));
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(12, 32, 260, 276);
    DirectoryListBox1->setModel(m_model);
    // Column 0 is the name; all other model columns are hidden, leaving a plain folder tree.
    for (int c = 1; c < m_model->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setGeometry(284, 32, 244, 276);
    OzoNewButton3 = MakeDialogButton(this, "OzoNewButton3", ibkOther, QRect(12, 316, 140, 25),
                                     QStringLiteral("Neuer Ordner..."));
    ButtBackup = MakeDialogButton(this, "ButtBackup", ibkOther, QRect(12, 356, 124, 25), QStringLiteral("Daten sichern"));
    // ExecBackupRestore reads the result Yes as a backup and No as a restore.
    ButtBackup->ModalResult = mrYes;
    ButtBackup->setEnabled(databaseOpen);
    ButtRestore = MakeDialogButton(this, "ButtRestore", ibkOther, QRect(144, 356, 124, 25),
                                   QStringLiteral("Zurückspielen"));
    ButtRestore->ModalResult = mrNo;
    // Restore stays off until a file in the list is selected (see selectionChanged).
    ButtRestore->setEnabled(false);
    OzoNewButton1 = MakeDialogButton(this, "OzoNewButton1", ibkHelp, QRect(320, 356, 100, 25), QStringLiteral("Hilfe"));
    OzoNewButton2 = MakeDialogButton(this, "OzoNewButton2", ibkCancel, QRect(428, 356, 100, 25),
                                     QStringLiteral("Abbruch"));
    LabelFolder = MakeDialogLabel(this, QStringLiteral("LabelFolder"), QString(), QRect(160, 320, 368, 17));
    LabelFolder->setTextFormat(Qt::PlainText);
    // The model reads folders in the background: once the folders on the
    // way to the chosen one are there, it is shown.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        // A loaded path counts when it is the chosen folder or one of its parents. The slash is
        // added so that "/data/d" does not match "/data/db", and a path already ending in "/" (the
        // root) is used as it is.
        if (m_folder == path || m_folder.startsWith(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/')))
            showFolderInTree();
    });
    connect(OzoNewButton3, &QAbstractButton::clicked, this, [this] { NewFolderClick(); });
    connect(OzoNewButton1, &QAbstractButton::clicked, this, [] { kit::showHelp(hcBackupRestore); });
    // A click on a folder makes it the current folder and relists its files. showFolderInTree
    // blocks these signals, so setting the index from code does not list the files a second time.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cur) {
                if (cur.isValid()) {
                    m_folder = m_model->filePath(cur);
                    refreshFiles();
                }
            });
    connect(FileListBox1, &QListWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    Create();
    SetCaption(QStringLiteral("Datensicherung / Rücksicherung"));
    // The start folder is set last, after every component and connection exists, because it fills
    // the file list and the Restore button's state.
    SetCurrentFolder(startFolder);
}

void TDBackupRestore::SetCurrentFolder(const QString &folder)
{
    // The folder is made absolute and cleaned, so "/home/u/./backups/" becomes "/home/u/backups"
    // and compares equal to the model's paths in the directoryLoaded handler.
    m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    showFolderInTree();
    refreshFiles();
}

void TDBackupRestore::showFolderInTree()
{
    // The model may not have read that far yet. An invalid index just returns, and the
    // directoryLoaded handler calls again once the folders on the way are loaded.
    const QModelIndex index = m_model->index(m_folder);
    if (!index.isValid())
        return;
    const QSignalBlocker block(DirectoryListBox1->selectionModel());
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString TDBackupRestore::SelectedFile() const
{
    const QListWidgetItem *item = FileListBox1->currentItem();
    // A current item that is not selected counts as no file, so the Restore button and the restore
    // both see an empty name.
    if (!item || !item->isSelected())
        return QString();
    return QDir(m_folder).filePath(item->text());
}

void TDBackupRestore::refreshFiles()
{
    LabelFolder->setText(m_folder);
    FileListBox1->clear();
    // Only readable *.tarvo files are listed, sorted by name ignoring case. Rebuilding the list
    // drops the selection, so the Restore button is updated at once.
    const QStringList files =
        QDir(m_folder).entryList({QStringLiteral("*.tarvo")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(files);
    selectionChanged();
}

void TDBackupRestore::selectionChanged()
{
    ButtRestore->setEnabled(!SelectedFile().isEmpty());
}

void TDBackupRestore::NewFolderClick()
{
    QString name = QStringLiteral("Neuer Ordner");
    if (!MetalInputBox(QStringLiteral("Neuen Ordner anlegen"), QStringLiteral("Ordnername:"), name))
        return;
    name = name.trimmed();
    // A slash would make mkpath create nested folders, and "." or ".." name no new folder; these
    // and blank names are refused.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) {
        ShowMetalMessage(QStringLiteral("Fehler"), QStringLiteral("Ungültiger Ordnername: ") + name, true);
        return;
    }
    const QString path = QDir(m_folder).filePath(name);
    // mkpath also succeeds when the folder exists already; that folder then simply becomes the
    // current one.
    if (!QDir().mkpath(path)) {
        ShowMetalMessage(QStringLiteral("Fehler"), QStringLiteral("Der Ordner kann nicht angelegt werden: ") + path, true);
        return;
    }
    SetCurrentFolder(path);
}

bool BackupDatabase(const QString &source, const QString &target, bool *declined)
{
    // declined tells the caller that the user turned the copy down at the space warning. It is
    // reset first, so any other false return leaves it false.
    if (declined)
        *declined = false;
    // A copy over the open database replaces everything loaded from it: the
    // windows that read its tables let go of them first.
    const bool overOpen = overOpenDatabase(target);
    // When the main window supplies LeaveDatabase and it returns false, nothing is closed or
    // copied and false is returned with declined still false.
    if (overOpen && UpwardDoors.Database.LeaveDatabase && !UpwardDoors.Database.LeaveDatabase())
        return false;
    TWaitbox *wait = ShowWaitBox(QStringLiteral("Kopieren der Datenbank läuft..."), QStringLiteral("Vorbereiten..."));
    // All database tables are closed before measuring and copying, even when the target is not the
    // open database. ReopenDatabaseTables runs on every path from here on, including a declined or
    // failed copy.
    CloseDatabaseTables();
    const qint64 need = BackupNeed(source);
    const qint64 free = BackupFree(target);
    bool ok = false;
    bool copy = true;
    // When the source needs more bytes than the target has free (need 5000000, free 3000000), the
    // user may still go ahead, since replacing an older backup of the same name frees space.
    if (need > free) {
        const QString text =
            QStringLiteral("Am Zielort (%1) steht nicht genügend Platz zur Verfügung! \r\n"
                           "Es sind %2 Bytes frei, benötigt werden aber %3 Bytes.\r\n"
                           "Die Daten werden also nicht auf den Zieldatenträger passen, außer möglicherweise, wenn "
                           "dort schon eine ältere Datensicherung liegt, die hiermit ersetzt wird.\r\n"
                           "Soll Tarvo dennoch versuchen, die Dateien zu kopieren?")
                .arg(QFileInfo(target).absolutePath())
                .arg(free)
                .arg(need);
        copy = kit::messageBox(text, QStringLiteral("Zieldatenträger zu klein!"), kit::MsgButtons::YesNo,
                               kit::BoxIcon::Warning, 1)
            == mrYes;
        if (!copy && declined)
            *declined = true;
    }
    QString error;
    if (copy) {
        // A set that would not open is never put in place of a database.
        SetWaitBoxText(wait, QStringLiteral("Prüfen der Tabellen..."));
        // A non-empty damage text means the source set is incomplete or broken; copying is skipped
        // and ok stays false, so the target is left unchanged.
        const QString damage = CheckDatabaseSet(source);
        if (!damage.isEmpty()) {
            error = QStringLiteral("Die zu kopierende Datenbank \"%1\" ist unvollständig oder beschädigt:\r%2\rAm Ziel \"%3\" "
                                   "wurde nichts verändert.")
                        .arg(QDir::toNativeSeparators(source), damage, QDir::toNativeSeparators(target));
            copy = false;
        }
    }
    if (copy) {
        SetWaitBoxText(wait, QStringLiteral("Dateien werden kopiert..."));
        int lastPercent = -1;
        ok = CopyDatabaseFiles(source, target,
                               [&](qint64 done, qint64 total) {
                                   // Progress in whole percent: 3000 of 12000 bytes gives 25, and
                                   // a zero total counts as 100. The wait box text changes only
                                   // when the percent does, and the callback always returns true,
                                   // so the copy is never stopped from here.
                                   const int percent = total > 0 ? int(done * 100 / total) : 100;
                                   if (percent != lastPercent) {
                                       lastPercent = percent;
                                       SetWaitBoxText(wait, QStringLiteral("Dateien werden kopiert... %1 %").arg(percent));
                                   }
                                   return true;
                               },
                               &error);
    }
    SetWaitBoxText(wait, QStringLiteral("Fertigstellen..."));
    // The categories first, so that the cards show the restored ones as the
    // tables open; the captions need the caption table open.
    if (ok && overOpen)
        LoadDatabaseCategories();
    // The tables reopen in every case, so a declined or failed copy leaves the program on its
    // database as before. The reopen error is kept and shown only after the wait box closes.
    const QString reopenError = ReopenDatabaseTables();
    if (ok && overOpen)
        LoadFreeFieldLabelsNow();
    CloseWaitBox(wait);
    // Messages wait until the wait box is gone; a copy error and a reopen error may both be shown,
    // one after the other.
    if (!error.isEmpty())
        ShowMetalMessage(QStringLiteral("Fehler"), error, true);
    if (!reopenError.isEmpty())
        ShowMetalMessage(QStringLiteral("Datenbank-Fehler"), reopenError, true);
    return ok;
}

void ExecBackupRestore()
{
    const bool open = databaseOpen();
    // A backup copies the open database, so the source is its path without a trailing separator;
    // with no database open, the source stays empty until a restore sets it.
    QString source = open ? withoutSeparator(DBBase) : QString();
    // A remembered folder that no longer exists falls back to the home folder.
    if (lastFolder.isEmpty() || !QFileInfo(lastFolder).isDir())
        lastFolder = QDir::homePath();
    TDBackupRestore dlg(open, lastFolder);
    const TModalResult r = ExecMetalModal(dlg);
    // Any result other than Yes or No ends here without remembering the folder.
    if (r != mrYes && r != mrNo)
        return;
    lastFolder = dlg.CurrentFolder();
    QString target;
    if (r == mrYes) {
        if (!open)
            return;
        // The backup keeps the database's own name inside the chosen folder: /data/movies with the
        // folder /media/usb gives /media/usb/movies.
        target = QDir(dlg.CurrentFolder()).filePath(QFileInfo(source).fileName());
    } else {
        const QString file = dlg.SelectedFile();
        if (file.isEmpty())
            return;
        // The list holds only *.tarvo files; dropping the six characters of ".tarvo" gives the
        // set's base path, so /media/usb/movies.tarvo becomes /media/usb/movies.
        source = file.left(file.size() - 6);
        // The restore target is built from the backup's name alone through ExpandDBPath, and the
        // user has to confirm that exact path.
        target = withoutSeparator(ExpandDBPath(QFileInfo(source).fileName()));
        if (kit::messageBox(QStringLiteral("Die gewählte Datenbank wird in den Tarvo-Datenbank-Standardordner "
                                           "zurückgespielt.\rExakter Zielpfad ist: ")
                                + target,
                            QStringLiteral("Bestätigen!"), kit::MsgButtons::OkCancel, kit::BoxIcon::Warning)
            != mrOk)
            return;
    }
    // BackupTargetRefusal may turn down a source and target pair; its text is shown as it is and
    // nothing is copied.
    const QString refusal = BackupTargetRefusal(source, target);
    if (!refusal.isEmpty()) {
        ShowMetalMessage(QStringLiteral("Fehler"), refusal, true);
        return;
    }
    // When the target holds newer data than the source, overwriting needs an explicit Yes; this
    // holds for backups as well as restores.
    if (BackupIsOlder(source, target)
        && kit::messageBox(QStringLiteral("Im Zielverzeichnis existiert bereits eine gleichnamige Datenbank welche "
                                          "NEUERE Daten enthält! Durch ein Zurückspielen der Sicherung würden diese "
                                          "hiermit ÜBERSCHRIEBEN!! Wollen Sie das wirklich?"),
                           QStringLiteral("WARNUNG!"), kit::MsgButtons::YesNo, kit::BoxIcon::Warning)
               != mrYes)
        return;
    if (kit::messageBox(QStringLiteral("Kopiert werden soll:\r") + source + QStringLiteral("\rnach:\r") + target,
                        QStringLiteral("Kopiervorgang bestätigen"), kit::MsgButtons::OkCancel)
        != mrOk)
        return;
    bool declined = false;
    // declined true means the user already said no at the space warning, so no failure box
    // follows.
    if (BackupDatabase(source, target, &declined))
        ShowMetalMessage(QStringLiteral("Backup abgeschlossen"),
                         QStringLiteral("Alle vorhandenen Dateien wurden erfolgreich kopiert.\\lb\\lbZur Probe können "
                                        "Sie die gesicherte Datei in Tarvo öffnen (per \"Datei / Öffnen\" oder per "
                                        "Doppelklick im Dateimanager)."));
    else if (!declined)
        kit::messageBox(QStringLiteral("Die Dateien konnten nicht fehlerfrei kopiert werden!"), QStringLiteral("Fehler"),
                        kit::MsgButtons::Ok, kit::BoxIcon::Error);
}
