/*
 * Sets up a new database from the template files in the program folder. It refuses when the main
 * file or any of its tables already exists, checks each table path's length, writes the main file
 * with one version line, makes the DB and link folders, then copies the Film, Med and Pers
 * templates and, on request, the category and caption files. Each failure shows a message and
 * returns false. Files copied before a failure stay where they are. copyNormal is the one copy
 * step, and it leaves every copy readable and writable by its owner.
 */
#include "data/databasefiles.h"

#include "data/databaseplaces.h"
#include "engine/engineerror.h"
#include "engine/tablefile.h"

#include "app/appmessage.h"
#include "app/settings.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Owner and user may read and write, while group and others may only read.
const QFileDevice::Permissions kNormal = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                         | QFileDevice::ReadOther | QFileDevice::ReadUser | QFileDevice::WriteUser;

// Copies one file over its target and gives the copy normal rights.
bool copyNormal(const QString &from, const QString &to)
{
    // A missing source returns false before the target is touched, so an existing target survives.
    if (!QFileInfo(from).isFile())
        return false;
    if (QFileInfo::exists(to)) {
        // The target is made writable first so that a read-only file left from an earlier copy can
        // be removed, since QFile::copy does not overwrite.
        QFile::setPermissions(to, kNormal);
        if (!QFile::remove(to))
            return false;
    }
    // A copy whose rights cannot be set also counts as a failure.
    return QFile::copy(from, to) && QFile::setPermissions(to, kNormal);
}

} // namespace

bool CopyTableFiles(const QString &sourcePrefix, const QString &targetFolder, const QString &sourceTable,
                    const QString &targetTable)
{
    // The target goes into the DB subfolder, while the source name is the prefix and the table
    // name joined directly: with prefix ProgDir + "Def60." and table "Film", the program reads
    // Def60.Film.DB.
    const QString target = platform::withTrailingSeparator(targetFolder) + QStringLiteral("DB/") + targetTable;
    const QString source = platform::toNativeSeparators(sourcePrefix) + sourceTable;
    // The .DB file is required; side files are optional.
    if (!copyNormal(source + QStringLiteral(".DB"), target + QStringLiteral(".DB")))
        return false;
    // Our tables keep index, checks and memos in the one file; side files are
    // copied only where a template still has them.
    for (const char *ext : {".PX", ".VAL", ".MB"}) {
        // The LAB table never gets a .MB file, even where its template has one.
        if (targetTable.compare(QLatin1String("LAB"), Qt::CaseInsensitive) == 0 && QLatin1String(ext) == QLatin1String(".MB"))
            continue;
        const QString src = source + QLatin1String(ext);
        // A side file the template lacks is skipped, but one that exists and fails to copy stops
        // the whole copy.
        if (QFileInfo::exists(src) && !copyNormal(src, target + QLatin1String(ext)))
            return false;
    }
    return true;
}

bool CopyTemplateTable(const QString &targetFolder, const QString &table)
{
    // Source and target use the same table name.
    return CopyTableFiles(ProgDir + QStringLiteral("Def60."), targetFolder, table, table);
}

QString StripTarvoExtensions(const QString &name)
{
    QString n = name;
    // Repeated endings are stripped in any letter case: "a.Tarvo.TARVO" becomes "a"; 6 is the
    // length of ".TARVO".
    while (n.toUpper().endsWith(QLatin1String(".TARVO")))
        n.chop(6);
    return n;
}

bool CreateDatabaseFiles(const QString &path, bool copyCategories, bool copyCaptions)
{
    return CreateDatabaseFiles(TDatabasePlaces::fromPath(path), copyCategories, copyCaptions);
}

bool CreateDatabaseFiles(const TDatabasePlaces &places, bool copyCategories, bool copyCaptions)
{
    const QString &p = places.Name;
    const QString &mainFile = places.MainFile;
    const QString dbDir = places.Base + QStringLiteral("DB");
    // A database already standing there would lose its tables to the
    // templates: refuse instead.
    for (const QString &f : {mainFile, places.MediaTable, places.FilmTable, places.PersBase + QStringLiteral(".DB")}) {
        if (QFileInfo::exists(f)) {
            AppMessage(QStringLiteral("Unter dem Namen \"%1\" besteht bereits eine Tarvo-Datenbank (\"%2\"). Sie wird "
                                      "nicht überschrieben; bitte wählen Sie einen anderen Namen.")
                           .arg(p, f),
                       QStringLiteral("Fehler"), platform::MessageIcon::Error);
            return false;
        }
    }
    // Tables that SQLite could not open for the length of their path are
    // not made in the first place.
    for (const QString &f : {places.MediaTable, places.FilmTable, places.PersBase + QStringLiteral(".DB")}) {
        try {
            engine::checkTablePathLength(f);
        } catch (const engine::EngineError &e) {
            AppMessage(e.message(), QStringLiteral("Fehler"), platform::MessageIcon::Error);
            return false;
        }
    }
    QDir().mkpath(QFileInfo(mainFile).absolutePath());
    QString writeError;
    // The main file holds just the line "6.0".
    const bool mainWritten = platform::writeTextLines(mainFile, {QStringLiteral("6.0")}, &writeError);
    // LinkDir is not attempted once dbDir fails.
    const bool foldersMade = QDir().mkpath(dbDir) && QDir().mkpath(places.LinkDir);
    // Qt does not say why a folder could not be made: the system is asked.
    int folderError = 0;
    // This runs only after a failure; it keeps the errno of the first folder, starting at Base,
    // that mkdir cannot make for a reason other than already existing.
    for (const QString &dir : {places.Base, dbDir, places.LinkDir})
        if (!foldersMade && !folderError && ::mkdir(QFile::encodeName(dir).constData(), 0777) != 0 && errno != EEXIST)
            folderError = errno;
    // Existence is checked again even when both steps reported success.
    if (!mainWritten || !foldersMade || !QFileInfo(mainFile).isFile() || !QFileInfo(dbDir).isDir()) {
        // With the cause where it is known (a full disk, no permission).
        const QString cause = !mainWritten ? writeError
                              : !foldersMade && folderError ? platform::systemErrorText(folderError)
                                                            : QString();
        AppMessage(QStringLiteral("Fehler beim Erzeugen des Verzeichnisses \"%1\" oder der Hauptdatei \"%2\".")
                           .arg(dbDir, mainFile)
                       + (cause.isEmpty() ? QString() : QStringLiteral("\r") + cause),
                   QStringLiteral("Fehler"), platform::MessageIcon::Error);
        return false;
    }
    // Templates go into places.Name in the order Film, Med, Pers, and stop at the first that
    // fails.
    bool ok = CopyTemplateTable(p, QStringLiteral("Film")) && CopyTemplateTable(p, QStringLiteral("Med"))
              && CopyTemplateTable(p, QStringLiteral("Pers"));
    if (ok && copyCategories)
        ok = copyNormal(ProgDir + QStringLiteral("Def60.KAT"), places.Categories);
    if (ok && copyCaptions)
        ok = CopyTemplateTable(p, QStringLiteral("LAB"))
             && copyNormal(ProgDir + QStringLiteral("Def60.Pers.LAB"), places.PersCaptions);
    if (!ok) {
        AppMessage(QStringLiteral("Fehler beim Schreiben der Dateien!"), QStringLiteral("Fehler!"), platform::MessageIcon::Error);
        return false;
    }
    return true;
}
