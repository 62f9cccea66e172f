#include "windows/cards/freefieldcaptions.h"

#include "app/appmessage.h"
#include "app/apppaths.h"
#include "app/settings.h"
#include "data/categories.h"
#include "data/database.h"
#include "data/freefieldlinks.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/engineerror.h"
#include "kit/msgboxmetal.h"
#include "platform/filelock.h"
#include "windows/cards/categorydialogs.h"

#include "kit/weblink.h"
#include "platform/desktopopen.h"
#include <QFileInfo>
#include <QUrl>



void InstallFreeFieldCaptions()
{
    if (!DBTables.TableLAB) {
        // The session is made first so that it outlives the table at exit.
        engine::Session::instance();
        static engine::Table lab;
        lab.setName(QStringLiteral("TableLAB"));
        DBTables.TableLAB = &lab;
    }
}

void LoadDatabaseCategories()
{
    CategoryTable = TCategoryTable{};
    LoadCategories(CategoryFilePath(DBBase), CategoryTable, &CategoryFileBytes);
}

engine::Table *CaptionTable()
{
    engine::Table *lab = DBTables.TableLAB;
    if (!lab || DBBase.isEmpty())
        return nullptr;
    // A database switch may have left it on the previous database.
    if (lab->active() && lab->tableName() != CaptionTablePath(DBBase))
        lab->close();
    if (!lab->active() && OpenCaptionTable(*lab, DBBase))
        RepairLabelPrimaryIndex(*lab, UserMessageSink());
    return lab;
}

QString CurrentMediumKind()
{
    engine::Table *t = DBTables.Table1;
    if (!t || !t->active())
        return {};
    engine::Field *f = t->findField(QStringLiteral("Medium"));
    return f ? f->asString().left(6) : QString();
}

namespace {

// Which files the captions were last read from or written to: another
// file in place, another size or time means another program wrote it.
QString g_captionFiles;

QString captionFiles()
{
    return DBBase + QLatin1Char('|') + platform::fileStamp(CaptionTablePath(DBBase)) + QLatin1Char('|')
           + platform::fileStamp(PersonLabelsPath(PersBase));
}

} // namespace

bool LoadFreeFieldLabelsNow()
{
    engine::Table *lab = CaptionTable();
    if (!lab)
        return false;
    const bool ok = LoadFreeFieldLabels(*lab, DBBase, CurrentMediumKind(), PersonLabelsPath(PersBase),
                                        UserMessageSink());
    g_captionFiles = captionFiles();
    ApplyAllFreeFieldLabels();
    return ok;
}

bool ReloadSharedFilesIfChanged()
{
    if (DBBase.isEmpty())
        return false;
    bool changed = ReloadCategoriesIfChanged();
    if (captionFiles() != g_captionFiles) {
        engine::Table *lab = CaptionTable();
        try {
            if (lab && lab->active() && lab->state() == engine::DataSetState::Browse)
                lab->refresh();
        } catch (const engine::EngineError &) {
            // Read as it is; the next refresh tries again.
        }
        LoadFreeFieldLabelsNow();
        changed = true;
    }
    return changed;
}

void ReloadMediumFreeFieldLabels()
{
    if (engine::Table *lab = CaptionTable())
        LoadMediumFreeFieldLabels(*lab, DBBase, CurrentMediumKind(), UserMessageSink());
    ApplyMediumFreeFieldLabels();
}

bool SaveFreeFieldLabelsNow(const QString &set)
{
    engine::Table *lab = CaptionTable();
    if (!lab)
        return false;
    const bool saved = SaveFreeFieldLabels(*lab, DBBase, set, PersonLabelsPath(PersBase), UserMessageSink());
    // What this program wrote is no change of another.
    g_captionFiles = captionFiles();
    return saved;
}

void ShowUserMessage(const TUserMessage &m)
{
    if (m.box != TUserMessage::SystemBox) {
        ShowMetalMessage(m.caption, m.text, m.box == TUserMessage::MetalLiteral);
        return;
    }
    AppMessage(m.text, m.caption,
               m.icon == TUserMessage::Error ? platform::MessageIcon::Error : platform::MessageIcon::Information);
}

TMessageSink UserMessageSink()
{
    return [](const TUserMessage &m) { ShowUserMessage(m); };
}

void OpenLinkedFile(const QString &storedLink)
{
    if (storedLink.isEmpty())
        return;
    const QString path = ExpandLinkPath(storedLink);
    // A web address is the browser's, as the desktop would open it.
    if (IsWebAddress(path)) {
        OpenWebAddress(path);
        return;
    }
    const auto tell = [](int code) {
        AppMessage(OpenLinkErrorText(code), QStringLiteral("Fehler"), platform::MessageIcon::Error);
    };
    const QFileInfo fi(path);
    if (!fi.exists())
        tell(QFileInfo(fi.absolutePath()).isDir() ? 2 : 3);
    else if (!platform::openWithDesktop(QUrl::fromLocalFile(fi.absoluteFilePath()), [tell] { tell(11); }))
        tell(11); // no program for it
}
