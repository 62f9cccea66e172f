// The layers stay as docs/architecture.md draws them. What each library links
// is read from the build itself (the link lists CMake resolved, variables
// and generator expressions included, and the NEEDED entries of the built
// models), and every include of src/ is resolved as the compiler finds it
// (a folder path in quotes or angle brackets, or a path relative to the
// including file). Every link and include points down (or sideways inside
// the band of print, query, exchange and online, where the folder links the
// other), the libraries link no cycle, an include is covered by what the
// folder links, and the folders without windows (app, data and the models
// and renderers print, query, exchange and online) link no UI library (Qt
// Widgets, kit, dbui, windows, program), include none of its headers, and
// use no widget: no widget header of Qt (a class, a module or its file), no
// header of ours that makes a widget, shows a message or includes such a
// header, no class derived from a widget and no call of a widget class's
// static function. They return results and errors, and the windows show
// them. The windows' files lie in the folders of their areas.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <functional>

namespace {

// Lowest first; folders of one rank form a band.
const QHash<QString, int> &ranks()
{
    static const QHash<QString, int> r = {
        {"platform", 0}, {"engine", 1}, {"dbui", 2},     {"kit", 3},    {"app", 4},     {"data", 5},
        {"print", 6},    {"query", 6},  {"exchange", 6}, {"online", 6}, {"windows", 7}, {"program", 8},
    };
    return r;
}

// The areas of the windows, one folder each (docs/architecture.md).
const QSet<QString> &windowAreas()
{
    static const QSet<QString> a = {"main", "cards", "labels", "printing", "queries", "exchange", "tables", "dialogs"};
    return a;
}

// The folders whose code makes no window and shows no message.
bool withoutWidgets(const QString &folder)
{
    static const QSet<QString> f = {"app", "data", "print", "query", "exchange", "online"};
    return f.contains(folder);
}

// Our libraries of the user interface, which those folders neither link nor include.
bool uiFolder(const QString &folder)
{
    static const QSet<QString> f = {"kit", "dbui", "windows", "program"};
    return f.contains(folder);
}

// Qt's libraries of widgets (a print dialog, a chart view ... are widgets).
bool uiLinkItem(const QString &item)
{
    static const QSet<QString> f = {"Qt6::Widgets",        "Qt6::Charts",        "Qt6::PrintSupport",
                                    "Qt6::MultimediaWidgets", "Qt6::OpenGLWidgets", "Qt6::SvgWidgets",
                                    "Qt6::QuickWidgets"};
    return f.contains(item);
}

// A NEEDED entry of a built library that is a UI library.
bool uiSharedLibrary(const QString &soname)
{
    static const QRegularExpression ui(QStringLiteral(
        "^lib(Qt6(Widgets|Charts|PrintSupport|MultimediaWidgets|OpenGLWidgets|SvgWidgets|QuickWidgets)"
        "|tarvo_(kit|dbui|windows|program))\\.so"));
    return ui.match(soname).hasMatch();
}

QString srcDir()
{
    return QStringLiteral(TARVO_SOURCE_DIR "/src");
}

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The code without its comments, string and character literals, so that a
// comment naming a widget class is no call of it.
QString codeOnly(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < text.size() && text.at(i) != QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype close = text.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? text.size() : close + 1;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < text.size() && text.at(i) != c && text.at(i) != QLatin1Char('\n'); ++i)
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

// ---- What the libraries link -------------------------------------------------

// Folder -> what CMake links its library with (tarvo_x, Qt6::Core ...), as the
// build resolved it (tests/program/CMakeLists.txt writes the file).
QHash<QString, QStringList> readLinkLists(const QString &path, QStringList *problems)
{
    QHash<QString, QStringList> links;
    const QString text = readAll(path);
    if (text.isEmpty())
        *problems << path + QStringLiteral(": the link lists of the build are missing");
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString folder = line.section(QLatin1Char(':'), 0, 0).trimmed();
        links.insert(folder, line.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return links;
}

// Folder -> its built library file (tests/program/CMakeLists.txt writes the file).
QHash<QString, QString> readLibraryFiles(const QString &path)
{
    QHash<QString, QString> files;
    for (const QString &line : readAll(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        files.insert(line.section(QLatin1Char(':'), 0, 0).trimmed(), line.section(QLatin1Char(':'), 1).trimmed());
    return files;
}

// Folder -> the tarvo folders its library links.
QHash<QString, QSet<QString>> tarvoDeps(const QHash<QString, QStringList> &links)
{
    QHash<QString, QSet<QString>> deps;
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        QSet<QString> &d = deps[it.key()];
        for (const QString &item : it.value())
            if (item.startsWith(QLatin1String("tarvo_")))
                d.insert(item.mid(6));
    }
    return deps;
}

bool allowed(const QString &from, const QString &to, const QHash<QString, QSet<QString>> &deps)
{
    if (from == to)
        return true;
    const int a = ranks().value(from, -1), b = ranks().value(to, -1);
    if (b < a)
        return true;
    return a == b && deps.value(from).contains(to); // inside the band, named in DEPS
}

// A cycle through the DEPS, as "a -> b -> a", or empty.
QString findCycle(const QHash<QString, QSet<QString>> &deps)
{
    QHash<QString, int> mark; // 1: on the path, 2: done
    QStringList path;
    std::function<QString(const QString &)> visit = [&](const QString &n) -> QString {
        mark[n] = 1;
        path << n;
        for (const QString &m : deps.value(n)) {
            if (!ranks().contains(m))
                continue;
            if (mark.value(m) == 1)
                return (path.mid(path.indexOf(m)) << m).join(QStringLiteral(" -> "));
            if (mark.value(m) == 0) {
                const QString c = visit(m);
                if (!c.isEmpty())
                    return c;
            }
        }
        path.removeLast();
        mark[n] = 2;
        return QString();
    };
    for (const QString &n : deps.keys())
        if (mark.value(n) == 0) {
            const QString c = visit(n);
            if (!c.isEmpty())
                return c;
        }
    return QString();
}

QSet<QString> closure(const QString &folder, const QHash<QString, QSet<QString>> &deps)
{
    QSet<QString> seen;
    QStringList todo{folder};
    while (!todo.isEmpty()) {
        const QString n = todo.takeLast();
        for (const QString &m : deps.value(n))
            if (!seen.contains(m)) {
                seen.insert(m);
                todo << m;
            }
    }
    return seen;
}

// The UI libraries a folder's library links, itself or through the libraries
// of ours it links, as "links tarvo_kit" or "links Qt6::Widgets through data".
QStringList uiLinks(const QString &folder, const QHash<QString, QStringList> &links)
{
    const QHash<QString, QSet<QString>> deps = tarvoDeps(links);
    QStringList found;
    QSet<QString> reached = closure(folder, deps);
    reached.insert(folder);
    for (const QString &f : std::as_const(reached)) {
        const QString through = f == folder ? QString() : QStringLiteral(" through tarvo_") + f;
        if (uiFolder(f))
            found << QStringLiteral("links tarvo_") + f;
        for (const QString &item : links.value(f))
            if (uiLinkItem(item))
                found << QStringLiteral("links ") + item + through;
    }
    found.removeDuplicates();
    found.sort();
    return found;
}

// The NEEDED entries of a built shared library, as readelf -d shows them.
QStringList neededLibraries(const QString &library, QString *error)
{
    QProcess p;
    p.start(QStringLiteral("readelf"), {QStringLiteral("-d"), library});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        *error = QStringLiteral("readelf -d %1 failed: %2").arg(library, QString::fromLocal8Bit(p.readAllStandardError()));
        return {};
    }
    QStringList needed;
    static const QRegularExpression entry(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
    for (auto it = entry.globalMatch(QString::fromLocal8Bit(p.readAllStandardOutput())); it.hasNext();)
        needed << it.next().captured(1);
    return needed;
}

// ---- What the files include and use ------------------------------------------

const QRegularExpression &includePattern()
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*([\"<])([^\">]+)[\">]"),
                                            QRegularExpression::MultilineOption);
    return include;
}

// The header of ours an include of the file at rel (relative to src/) names,
// as "kit/x.h", or empty for a header that is not ours: a path relative to
// the including file ("../kit/x.h", "x.h" beside it) or below src/, in quotes
// or in angle brackets.
QString ourHeader(const QString &rel, const QString &name, bool quoted)
{
    const QString dir = rel.contains(QLatin1Char('/')) ? rel.section(QLatin1Char('/'), 0, -2) : QString();
    const auto inSrc = [](const QString &path) {
        return !path.startsWith(QLatin1String("..")) && ranks().contains(path.section(QLatin1Char('/'), 0, 0))
               && path.contains(QLatin1Char('/'));
    };
    if (quoted) {
        // Beside the including file, or a path relative to it.
        const QString beside = QDir::cleanPath(dir.isEmpty() ? name : dir + QLatin1Char('/') + name);
        if (!name.contains(QLatin1Char('/')))
            return dir.isEmpty() ? QStringLiteral("program/") + name : beside;
        if (name.startsWith(QLatin1String("./")) || name.startsWith(QLatin1String("../"))
            || QFile::exists(srcDir() + QLatin1Char('/') + beside))
            return inSrc(beside) ? beside : QString();
    }
    const QString below = QDir::cleanPath(name);
    return inSrc(below) ? below : QString();
}

QString folderOf(const QString &rel)
{
    return rel.contains(QLatin1Char('/')) ? rel.section(QLatin1Char('/'), 0, 0) : QStringLiteral("program");
}

// Qt's widget headers: every file of a widget module (QMessageBox,
// qmessagebox.h, QtWidgets), and the dialogs of the print support.
struct QtWidgetHeaders {
    QSet<QString> classes; // QWidget, QDialog, QPrintDialog ...
    QSet<QString> files;   // the module's files, by name
    QSet<QString> modules; // QtWidgets, QtCharts ...
};

const QtWidgetHeaders &qtWidgetHeaders()
{
    static const QtWidgetHeaders h = [] {
        QtWidgetHeaders w;
        const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
        for (const char *module : {"QtWidgets", "QtCharts", "QtMultimediaWidgets", "QtOpenGLWidgets", "QtSvgWidgets",
                                   "QtQuickWidgets"}) {
            w.modules.insert(QLatin1String(module));
            for (const QString &f : QDir(headers + QLatin1Char('/') + QLatin1String(module)).entryList(QDir::Files)) {
                w.files.insert(f);
                if (f.startsWith(QLatin1Char('Q')) && !f.contains(QLatin1Char('.')))
                    w.classes.insert(f);
            }
        }
        w.modules.insert(QStringLiteral("QtPrintSupport"));
        for (const char *c : {"QPrintDialog", "QAbstractPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog",
                              "QPrintPreviewWidget"}) {
            w.classes.insert(QLatin1String(c));
            w.files.insert(QLatin1String(c));
            w.files.insert(QString::fromLatin1(c).toLower() + QStringLiteral(".h"));
        }
        return w;
    }();
    return h;
}

// An include in angle brackets of a widget header of Qt.
bool qtWidgetInclude(const QString &name)
{
    const QtWidgetHeaders &q = qtWidgetHeaders();
    const QString module = name.section(QLatin1Char('/'), 0, 0), file = name.section(QLatin1Char('/'), -1);
    if (q.modules.contains(file) && (module == file || !name.contains(QLatin1Char('/'))))
        return true; // the module's own header: <QtWidgets>, <QtWidgets/QtWidgets>
    if (name.contains(QLatin1Char('/')) && q.modules.contains(module) && module != QLatin1String("QtPrintSupport"))
        return true; // any header of a widget module
    return q.files.contains(file);
}

// "class A : public B, ..." -> the bases named.
QStringList baseClasses(const QString &text, QStringList *derived = nullptr)
{
    static const QRegularExpression decl(
        QStringLiteral("\\b(?:class|struct)\\s+(?:\\w+\\s+)?(\\w+)\\s*(?:final\\s*)?:(?!:)\\s*([^{;]+)\\{"));
    static const QRegularExpression base(QStringLiteral("(?:public|protected|private)?\\s*([\\w:]+)"));
    QStringList bases;
    for (auto m = decl.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        for (const QString &part : hit.captured(2).split(QLatin1Char(','))) {
            const auto b = base.match(part.trimmed());
            if (b.hasMatch()) {
                bases << b.captured(1).section(QStringLiteral("::"), -1);
                if (derived)
                    *derived << hit.captured(1);
            }
        }
    }
    return bases;
}

// What makes a file a widget user: the widget classes of Qt and of src/ (every
// class that derives from one, to any depth), and the headers under src/ that
// declare such a class, include one, or show messages (the presenter).
struct WidgetWorld {
    QSet<QString> classes;
    QSet<QString> headers; // "kit/waitbox.h"
};

// Whether the text of the file at rel uses a widget; *what says how.
bool usesWidgets(const QString &rel, const QString &text, const WidgetWorld &w, QString *what)
{
    for (auto m = includePattern().globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        const QString name = hit.captured(2);
        const bool quoted = hit.captured(1) == QLatin1String("\"");
        const QString ours = ourHeader(rel, name, quoted);
        if (!ours.isEmpty() ? w.headers.contains(ours) : qtWidgetInclude(name)) {
            *what = QStringLiteral("includes ") + name;
            return true;
        }
    }
    const QString code = codeOnly(text);
    for (const QString &b : baseClasses(code))
        if (w.classes.contains(b)) {
            *what = QStringLiteral("derives from ") + b;
            return true;
        }
    static const QRegularExpression call(QStringLiteral("\\b([A-Z]\\w*)\\s*::\\s*(~?\\w+)"));
    for (auto m = call.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        if (w.classes.contains(hit.captured(1))) {
            *what = QStringLiteral("calls %1::%2").arg(hit.captured(1), hit.captured(2));
            return true;
        }
    }
    return false;
}

// Every header of src/ (or of another tree given), by its path below src/.
QHash<QString, QString> headerTexts()
{
    QHash<QString, QString> texts;
    QDirIterator files(srcDir(), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        texts.insert(QDir(srcDir()).relativeFilePath(path), readAll(path));
    }
    return texts;
}

WidgetWorld widgetWorld(const QHash<QString, QString> &texts = headerTexts())
{
    WidgetWorld w;
    w.classes = qtWidgetHeaders().classes;
    w.headers = {QStringLiteral("kit/presenter.h")};
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            QStringList derived;
            const QStringList bases = baseClasses(codeOnly(it.value()), &derived);
            for (int i = 0; i < bases.size(); ++i)
                if (w.classes.contains(bases[i]) && !w.classes.contains(derived[i])) {
                    w.classes.insert(derived[i]);
                    grew = true;
                }
            QString what;
            if (!w.headers.contains(it.key()) && usesWidgets(it.key(), it.value(), w, &what)) {
                w.headers.insert(it.key());
                grew = true;
            }
        }
    }
    return w;
}

// The problems of one file's includes and uses.
QStringList fileProblems(const QString &rel, const QString &text, const QHash<QString, QSet<QString>> &deps,
                         const WidgetWorld &widgets)
{
    QStringList problems;
    const QString folder = folderOf(rel);
    if (!ranks().contains(folder))
        return {rel + QStringLiteral(": folder without a layer")};
    if (folder == QLatin1String("windows") && rel.count(QLatin1Char('/')) == 2
        && !windowAreas().contains(rel.section(QLatin1Char('/'), 1, 1)))
        problems << rel + QStringLiteral(": windows/ holds its files in the folders of its areas");
    else if (folder == QLatin1String("windows") && rel.count(QLatin1Char('/')) != 2)
        problems << rel + QStringLiteral(": a window file belongs in one folder of windows/");
    const QSet<QString> linked = closure(folder, deps);
    QString what;
    if (withoutWidgets(folder) && usesWidgets(rel, text, widgets, &what))
        problems << QStringLiteral("%1 %2: no widgets and no messages in %3").arg(rel, what, folder);
    for (auto m = includePattern().globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        const QString name = hit.captured(2);
        const QString ours = ourHeader(rel, name, hit.captured(1) == QLatin1String("\""));
        if (ours.isEmpty())
            continue;
        const QString to = folderOf(ours);
        if (!allowed(folder, to, deps))
            problems << QStringLiteral("%1 includes \"%2\", a layer above %3").arg(rel, name, folder);
        else if (to != folder && !linked.contains(to))
            problems << QStringLiteral("%1 includes \"%2\" but %3 does not link tarvo_%4").arg(rel, name, folder, to);
        if (withoutWidgets(folder) && uiFolder(to))
            problems << QStringLiteral("%1 includes \"%2\": %3 uses no UI library; it reaches the user through "
                                       "platform/userdialogs.h").arg(rel, name, folder);
    }
    return problems;
}

// The problems of the libraries: links, cycles, UI links and what the built
// models need.
QStringList libraryProblems(const QHash<QString, QStringList> &links, const QHash<QString, QString> &files)
{
    QStringList problems;
    const auto deps = tarvoDeps(links);
    for (auto it = deps.begin(); it != deps.end(); ++it)
        for (const QString &d : it.value())
            if (ranks().contains(d) && !allowed(it.key(), d, deps))
                problems << QStringLiteral("tarvo_%1 links tarvo_%2, a layer above it").arg(it.key(), d);
    const QString cycle = findCycle(deps);
    if (!cycle.isEmpty())
        problems << QStringLiteral("cycle of libraries: ") + cycle;
    for (const QString &folder : ranks().keys()) {
        if (!withoutWidgets(folder))
            continue;
        for (const QString &ui : uiLinks(folder, links))
            problems << QStringLiteral("tarvo_%1 %2").arg(folder, ui);
        const QString library = files.value(folder);
        if (library.isEmpty()) {
            problems << QStringLiteral("tarvo_%1: no built library to read").arg(folder);
            continue;
        }
        QString error;
        for (const QString &needed : neededLibraries(library, &error))
            if (uiSharedLibrary(needed))
                problems << QStringLiteral("%1 needs %2").arg(QFileInfo(library).fileName(), needed);
        if (!error.isEmpty())
            problems << error;
    }
    return problems;
}

// Every problem of the tree under src/ and of its build.
QStringList layerProblems()
{
    QStringList problems;
    const QHash<QString, QStringList> links = readLinkLists(QStringLiteral(TARVO_LINK_LISTS), &problems);
    problems << libraryProblems(links, readLibraryFiles(QStringLiteral(TARVO_LIBRARY_FILES)));
    const auto deps = tarvoDeps(links);
    const WidgetWorld widgets = widgetWorld();
    QDirIterator files(srcDir(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        problems << fileProblems(QDir(srcDir()).relativeFilePath(path), readAll(path), deps, widgets);
    }
    return problems;
}

} // namespace

class TstLayers : public QObject
{
    Q_OBJECT
private slots:
    void everyIncludeAndLinkPointsDown()
    {
        const QStringList problems = layerProblems();
        if (!problems.isEmpty())
            qWarning().noquote() << problems.join(QLatin1Char('\n'));
        QCOMPARE(problems, QStringList());
    }

    void theCheckSeesUpwardLinksAndCycles()
    {
        QHash<QString, QSet<QString>> deps{{"data", {"engine", "app"}}, {"app", {"data"}}};
        QVERIFY(!allowed(QStringLiteral("app"), QStringLiteral("data"), deps));
        QVERIFY(allowed(QStringLiteral("data"), QStringLiteral("app"), deps));
        QCOMPARE(findCycle(deps).count(QStringLiteral("->")), 2);
        deps[QStringLiteral("app")].clear();
        QVERIFY(findCycle(deps).isEmpty());
        // Inside the band only where DEPS names the other folder.
        QVERIFY(!allowed(QStringLiteral("query"), QStringLiteral("print"), deps));
        deps[QStringLiteral("query")] = {QStringLiteral("print")};
        QVERIFY(allowed(QStringLiteral("query"), QStringLiteral("print"), deps));
        QCOMPARE(closure(QStringLiteral("data"), deps), (QSet<QString>{"engine", "app"}));
    }

    void theCheckSeesUiLinksHoweverNamed()
    {
        // The link lists as the build resolved them: a variable or a generator
        // expression has become the library it names.
        const QHash<QString, QStringList> links{
            {"print", {"tarvo_data", "Qt6::Gui"}},
            {"data", {"tarvo_engine", "Qt6::Core"}},
            {"engine", {"Qt6::Core"}},
            {"exchange", {"tarvo_data", "tarvo_kit"}},
            {"kit", {"tarvo_engine", "Qt6::Widgets"}},
            {"online", {"tarvo_data", "Qt6::Network", "Qt6::PrintSupport"}}};
        QCOMPARE(uiLinks(QStringLiteral("print"), links), QStringList());
        QCOMPARE(uiLinks(QStringLiteral("exchange"), links),
                 QStringList({QStringLiteral("links Qt6::Widgets through tarvo_kit"), QStringLiteral("links tarvo_kit")}));
        QCOMPARE(uiLinks(QStringLiteral("online"), links), QStringList({QStringLiteral("links Qt6::PrintSupport")}));
        // What a built library needs.
        QVERIFY(uiSharedLibrary(QStringLiteral("libQt6Widgets.so.6")));
        QVERIFY(uiSharedLibrary(QStringLiteral("libtarvo_dbui.so")));
        QVERIFY(!uiSharedLibrary(QStringLiteral("libQt6Gui.so.6")));
        QVERIFY(!uiSharedLibrary(QStringLiteral("libtarvo_data.so")));
        QString error;
        const QStringList needed =
            neededLibraries(readLibraryFiles(QStringLiteral(TARVO_LIBRARY_FILES)).value(QStringLiteral("platform")), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(needed.contains(QStringLiteral("libQt6Core.so.6")));
    }

    void theCheckSeesIncludesHoweverWritten()
    {
        const QHash<QString, QSet<QString>> deps{{"print", {"data", "app", "engine", "platform"}}};
        const WidgetWorld w = widgetWorld();
        auto problemsOf = [&](const QString &line) {
            return fileProblems(QStringLiteral("print/planted.cpp"), line + QLatin1Char('\n'), deps, w);
        };
        QVERIFY(problemsOf(QStringLiteral("#include \"data/mediumcard.h\"")).isEmpty());
        QVERIFY(problemsOf(QStringLiteral("#include \"labellayout.h\"")).isEmpty());
        for (const char *include : {"#include \"kit/textfit.h\"", "#include \"../kit/textfit.h\"",
                                    "#include <kit/textfit.h>", "#include \"../dbui/datasource.h\"",
                                    "#  include <windows/main/mainform.h>"})
            QVERIFY2(!problemsOf(QLatin1String(include)).isEmpty(), include);
        // A header of ours beside the file, in a layer above, is found too.
        QVERIFY(!fileProblems(QStringLiteral("data/planted.cpp"), QStringLiteral("#include \"../print/labellayout.h\"\n"),
                              {{"data", {"app", "engine", "platform"}}}, w)
                     .isEmpty());
    }

    void theCheckSeesWidgetsInModels()
    {
        const WidgetWorld w = widgetWorld();
        const QString rel = QStringLiteral("print/planted.cpp");
        QString what;
        QVERIFY(usesWidgets(rel, QStringLiteral("#include <QString>\n#include <QMessageBox>\n"), w, &what));
        QCOMPARE(what, QStringLiteral("includes QMessageBox"));
        // Qt's widget headers however named: a class in its module, the
        // module, the module's own file.
        for (const char *include : {"#include <QtWidgets/QDialog>", "#include <QtWidgets>",
                                    "#include <QtWidgets/QtWidgets>", "#include <qmessagebox.h>",
                                    "#include <QtWidgets/qwidget.h>", "#include <QtCharts>",
                                    "#include <QtPrintSupport>", "#include <QPrintDialog>"})
            QVERIFY2(usesWidgets(rel, QLatin1String(include), w, &what), include);
        QVERIFY(!usesWidgets(rel, QStringLiteral("#include <QtGui/QPainter>\n#include <QPrinter>\n"
                                                 "#include <QtPrintSupport/QPrinter>\n#include <QtGui>\n"),
                             w, &what));
        // Our own widgets are found through their bases, to any depth, and
        // through a header of ours that includes one, however written.
        QVERIFY(usesWidgets(rel, QStringLiteral("#include \"kit/waitbox.h\"\n"), w, &what));
        QVERIFY(usesWidgets(rel, QStringLiteral("#include \"kit/presenter.h\"\n"), w, &what));
        QHash<QString, QString> texts = headerTexts();
        texts.insert(QStringLiteral("platform/planted.h"), QStringLiteral("#include <QtWidgets>\n"));
        texts.insert(QStringLiteral("engine/planted2.h"), QStringLiteral("#include \"../platform/planted.h\"\n"));
        const WidgetWorld planted = widgetWorld(texts);
        QVERIFY(usesWidgets(rel, QStringLiteral("#include \"engine/planted2.h\"\n"), planted, &what));
        QCOMPARE(what, QStringLiteral("includes engine/planted2.h"));
        QVERIFY(usesWidgets(rel, QStringLiteral("class TBox final : public QObject, private TWaitbox\n{\n};"), w, &what));
        QCOMPARE(what, QStringLiteral("derives from TWaitbox"));
        // A widget class's static function, called without any include.
        QVERIFY(usesWidgets(rel, QStringLiteral("void f() { QMessageBox::warning(nullptr, t, t); }"), w, &what));
        QCOMPARE(what, QStringLiteral("calls QMessageBox::warning"));
        QVERIFY(usesWidgets(rel, QStringLiteral("int n() { return QApplication :: topLevelWidgets().size(); }"), w, &what));
        QVERIFY(usesWidgets(rel, QStringLiteral("void g() { TWaitbox::ShowWait(); }"), w, &what));
        // Not in a comment or a text, and not the application's core.
        QVERIFY(!usesWidgets(rel, QStringLiteral("// QMessageBox::warning is the windows' business\n"
                                                 "const char *t = \"QApplication::exec\";\n"
                                                 "void h() { QCoreApplication::processEvents(); }\n"
                                                 "#include <QPrinter>\n#include \"platform/textconv.h\"\n"
                                                 "class TJob : public QObject\n{\n};"),
                             w, &what));
    }
};

QTEST_GUILESS_MAIN(TstLayers)
#include "tst_layers.moc"
