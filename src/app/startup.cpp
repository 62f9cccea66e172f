/*
 * Turns the start-up input into decisions. ReadStartParameters records the first argument, takes
 * look keywords from the arguments or, failing those, from the parameter file, and maps them
 * through LookActions to ordered actions. ChooseStartDatabase derives a base folder from a
 * ".tarvo" argument or the stored database path and accepts it only when its tables exist; a
 * ".tarvo" file without its folder is reported before anything else. FirstActivationSteps consumes
 * a one-shot flag owned by the caller, and ReadCommandLine also sets NetworkMode.
 */
#include "app/startup.h"

#include "app/appmessage.h"
#include "app/settings.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString CmdFirstArg;
QString NetFileDir;
QStringList LookKeywords;

namespace {

const QStringList &lookKeywordNames()
{
    // Built once on first use and held in upper case, because callers upper-case what they compare
    // against it.
    static const QStringList names = {QStringLiteral("NOMETAL"), QStringLiteral("METAL"),
                                      QStringLiteral("WINBORDER"), QStringLiteral("NORGN"),
                                      QStringLiteral("NOBUTTBMPS"), QStringLiteral("ASK")};
    return names;
}

} // namespace

std::optional<QString> CommandLineInfoText(const QStringList &args)
{
    const QString version = QStringLiteral("Tarvo %1\n").arg(platform::TarvoVersionString());
    // Arguments are checked in order and the first match returns, so "--version -h" prints only
    // the version. These comparisons are case-sensitive, unlike those in ReadCommandLine.
    for (const QString &a : args) {
        if (a == QLatin1String("--version"))
            return version;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return version
                + QStringLiteral(
                    "Katalog der eigenen Videosammlung mit Etikettendruck.\n"
                    "\n"
                    "Aufruf: tarvo [DATEI.tarvo] [/NET ORDNER] [STICHWORT ...]\n"
                    "\n"
                    "  DATEI.tarvo    öffnet diese Datenbank statt der zuletzt benutzten\n"
                    "  /NET ORDNER    Netzwerkmodus; ORDNER ist der gemeinsame Steuerordner\n"
                    "                 aller Arbeitsplätze\n"
                    "  ASK            startet Tarvo neu in einem normalen Fenster\n"
                    "  NOMETAL, METAL, WINBORDER, NORGN, NOBUTTBMPS\n"
                    "                 Aussehen der Fenster und Schaltflächen (auch in\n"
                    "                 der Datei \"tarvo.par\" im Programmordner)\n"
                    "  --help, -h     zeigt diese Hilfe und endet\n"
                    "  --version      zeigt die Version und endet\n"
                    "\n"
                    "Ihre eigenen Dateien liegen in ~/.local/share/Ozo-Software/Tarvo/,\n"
                    "die Einstellungen in ~/.config/Ozo-Software/TARVO/. Ausführliche\n"
                    "Hilfe: Menü \"Hilfe\" im Programm oder \"man tarvo\".\n");
    }
    return std::nullopt;
}

QStringList ReadCommandLine(const QStringList &args)
{
    QStringList found;
    for (int i = 0; i < args.size(); ++i) {
        // Upper-casing makes "/net" and "nometal" match; the folder at the next index is read from
        // the unchanged argument.
        const QString a = args.at(i).toUpper();
        if (a == QLatin1String("/NET")) {
            if (i + 1 >= args.size())
                break; // nothing behind it: ignored
            // Advancing i consumes the folder, so it is never read as a keyword: for {"/NET",
            // "ASK"}, "ASK" is taken as the folder.
            const QString folder = args.at(++i);
            // A later valid "/NET" overwrites NetFileDir; an invalid one keeps any earlier value.
            if (QFileInfo(folder).isDir()) {
                NetFileDir = folder;
                NetworkMode = true;
            } else {
                AppMessage(QStringLiteral("Der angegebene Netzwerkpfad ist ungültig! Tarvo läuft nicht im Netzwerkmodus!"),
                           QStringLiteral("Fehler"), platform::MessageIcon::Error);
            }
        } else if (lookKeywordNames().contains(a)) {
            // A repeated keyword is appended again; duplicates are harmless to LookActions.
            found.append(a);
        }
    }
    return found;
}

QStringList ReadParameterFile(const QString &path)
{
    QStringList found;
    if (!QFileInfo::exists(path))
        return found;
    QString error;
    const auto lines = platform::readTextLines(path, &error);
    if (!lines) {
        AppMessage(QStringLiteral("Die Parameterdatei \"%1\" lässt sich nicht lesen; sie wird nicht beachtet.\r%2")
                       .arg(path, error),
                   QStringLiteral("Fehler"), platform::MessageIcon::Error);
        return found;
    }
    for (const QString &line : *lines) {
        // Each line is compared whole after upper-casing; this code trims nothing itself.
        const QString k = line.toUpper();
        if (k != QLatin1String("ASK") && lookKeywordNames().contains(k))
            found.append(k);
    }
    return found;
}

QList<TLookAction> LookActions(const QStringList &keywords)
{
    QList<TLookAction> actions;
    // Restart is appended first, so it precedes every look action.
    if (keywords.contains(QLatin1String("ASK")))
        actions.append(TLookAction::Restart);
    // METAL cancels NOMETAL whatever their order: {"NOMETAL", "METAL"} yields no FreeMetalSkins,
    // and METAL alone adds nothing.
    const bool noMetal = keywords.contains(QLatin1String("NOMETAL")) && !keywords.contains(QLatin1String("METAL"));
    if (keywords.contains(QLatin1String("WINBORDER")))
        actions.append(TLookAction::UseStandardFrames);
    if (noMetal)
        actions.append(TLookAction::FreeMetalSkins);
    if (keywords.contains(QLatin1String("NORGN")))
        actions.append(TLookAction::NoRegions);
    if (keywords.contains(QLatin1String("NOBUTTBMPS")))
        actions.append(TLookAction::NoButtonBitmaps);
    return actions;
}

QList<TLookAction> ReadStartParameters(const QStringList &args)
{
    CmdFirstArg = args.isEmpty() ? QString() : args.first();
    LookKeywords = ReadCommandLine(args);
    // The file is read only when the command line gave no keyword, so an argument list holding
    // only "/NET" still reads it.
    if (LookKeywords.isEmpty())
        LookKeywords = ReadParameterFile(ProgDir + QStringLiteral("tarvo.par"));
    return LookActions(LookKeywords);
}

QString MissingDatabaseFolder(const QString &tarvoFile)
{
    const QFileInfo file(tarvoFile);
    // An empty or non-existing path fails isFile and yields the empty string.
    if (!file.isFile() || !file.fileName().toUpper().endsWith(QLatin1String(".TARVO")))
        return {};
    const QString full = file.absoluteFilePath();
    // Removing six characters strips ".tarvo": "/home/a/Filme.tarvo" becomes "/home/a/Filme/".
    const QString folder = full.left(full.size() - 6) + QLatin1Char('/');
    return QFileInfo(folder).isDir() ? QString() : folder;
}

QString MissingDatabaseFolderText(const QString &tarvoFile)
{
    const QFileInfo file(tarvoFile);
    // MissingDatabaseFolder is evaluated again here, so %2 is empty for a file that is not
    // affected.
    return QStringLiteral("Die Datenbank \"%1\" lässt sich nicht öffnen: Neben der Datei fehlt ihr Ordner \"%2\" "
                          "mit den Tabellen.\rEine Tarvo-Datenbank besteht aus der Datei \"%3\" und dem "
                          "gleichnamigen Ordner daneben. Wurde nur die Datei kopiert, kopieren Sie bitte auch den "
                          "Ordner.")
        .arg(file.absoluteFilePath(), MissingDatabaseFolder(tarvoFile), file.fileName());
}

TStartDatabase ChooseStartDatabase(const QString &firstArg, const QString &dbFile, const QString &persDBFile)
{
    TStartDatabase r;
    QString base;
    // A relative argument is resolved against the current directory.
    const QString full = firstArg.isEmpty() ? QString() : QFileInfo(firstArg).absoluteFilePath();
    r.MissingFolder = MissingDatabaseFolder(full);
    // Returns with Use still false, leaving the caller to show MissingDatabaseFolderText.
    if (!r.MissingFolder.isEmpty())
        return r;
    // A first argument that is not an existing ".tarvo" file falls back to dbFile.
    if (full.toUpper().endsWith(QLatin1String(".TARVO")) && QFileInfo(full).isFile())
        base = full.left(full.size() - 6) + QLatin1Char('/');
    else
        base = platform::toNativeSeparators(dbFile);
    // "Def" or an empty path means no stored database; the check happens before any separator is
    // added.
    if (base.isEmpty() || base == QLatin1String("Def"))
        return r;
    base = platform::withTrailingSeparator(base);
    const QString pers = platform::toNativeSeparators(persDBFile);
    // The person table named by persDBFile is used only if it exists with ".DB"; otherwise the
    // base's own DB/Pers.DB is used.
    const bool ownPers = pers.isEmpty() || !QFileInfo::exists(pers + QStringLiteral(".DB"));
    const QString persTable = ownPers ? base + QStringLiteral("DB/Pers.DB") : pers + QStringLiteral(".DB");
    if (!QFileInfo::exists(base + QStringLiteral("DB/Med.DB")) || !QFileInfo::exists(base + QStringLiteral("DB/Film.DB"))
        || !QFileInfo::exists(persTable))
        return r;
    r.Use = true;
    r.Base = base;
    r.PersBase = ownPers ? base + QStringLiteral("DB/Pers") : pers;
    return r;
}

std::optional<TFirstActivationSteps> FirstActivationSteps(bool &firstActivation, bool introVisible, bool showTip,
                                                          bool mediaTableOpen, bool autoMahnliste)
{
    // When the intro is visible the flag stays set, so a later call can still run the steps; after
    // it has been cleared, every call returns nullopt.
    if (!firstActivation || introVisible)
        return std::nullopt;
    firstActivation = false;
    TFirstActivationSteps s;
    s.ShowTip = showTip;
    s.ShowNoDatabaseHint = !mediaTableOpen;
    // The overdue list needs the media table, so the hint and the list are never chosen together.
    s.RunOverdueList = mediaTableOpen && autoMahnliste;
    return s;
}

QString NoDatabaseHintText()
{
    return QStringLiteral("\\BEs ist bisher noch keine Datenbankdatei geöffnet.\\b\\lb\\lbÖffnen Sie eine mit "
                          "Menüpunkt \\BDatei | Öffnen\\b oder erstellen Sie eine neue mit \\BDatei | Neu\\b. Sie "
                          "können dann angeben, dass die Datei in Zukunft beim Start automatisch geöffnet werden "
                          "soll...");
}
