// The web search's sites read from a "search.ini" of 100,000 sections, as the
// search dialog reads them (the file loaded, then each "SearchN" section and
// its four keys looked up), beside a plain twin that reads the same bytes,
// splits them into lines and files every entry under its section in one
// hash, then looks up the same keys.
#include "online/websearch.h"
#include "platform/inifile.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks compare the number of sites they read with this count.
constexpr int kSections = 100000;

// The directory and path are static, so the file is written once, on the first call, and stays
// until the program ends; its lines end in CR LF, it opens with a comment line and it closes with
// a [Setup] section holding Default and Film.
const QString &searchIni()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("search.ini"));
        QByteArray bytes = "; Internet-Suchen\r\n";
        for (int n = 1; n <= kSections; ++n)
            bytes += "[Search" + QByteArray::number(n) + "]\r\nName=Seite " + QByteArray::number(n)
                     + "\r\nURI=https://example.org/suche?q=%s&n=" + QByteArray::number(n)
                     + "\r\nHome=https://example.org/\r\nDescription=Sucht Filme, Seite " + QByteArray::number(n)
                     + "\r\n\r\n";
        bytes += "[Setup]\r\nDefault=1\r\nFilm=Titel\r\n";
        QFile f(p);
        // When the open fails no file is written, but the path is still returned.
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return p;
    }();
    return path;
}

void BM_SearchIniOurs(benchmark::State &state)
{
    const QString path = searchIni();
    for (auto _ : state) {
        platform::IniFile ini(path);
        ini.load();
        TWebSearchSites sites;
        ParseWebSearchSites(ini, QStringLiteral("Film"), sites);
        if (sites.sites.size() != kSections)
            state.SkipWithError("not every site was read");
        benchmark::DoNotOptimize(sites.sites.size());
    }
    state.SetLabel("100,000 sections");
}
BENCHMARK(BM_SearchIniOurs)->Unit(benchmark::kMillisecond);

void BM_SearchIniPlainTwin(benchmark::State &state)
{
    const QString path = searchIni();
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Splitting on LF leaves the CR at the end of each line; the trim below removes it.
        const QList<QByteArray> lines = f.readAll().split('\n');
        QHash<QString, QHash<QString, QString>> sections;
        QHash<QString, QString> *current = nullptr;
        for (QByteArray line : lines) {
            line = line.trimmed();
            if (line.startsWith('[') && line.endsWith(']')) {
                // Section names are case-folded, so "[Search12]" is filed as "search12" and the
                // lowercase lookups below find it.
                current = &sections[QString::fromLatin1(line.mid(1, line.size() - 2)).toCaseFolded()];
                continue;
            }
            const qsizetype eq = line.indexOf('=');
            // A line is kept only when a section has been opened, it has a non-empty key and it is
            // not a comment, so the leading "; Internet-Suchen" line is dropped.
            if (current && eq > 0 && !line.startsWith(';'))
                current->insert(QString::fromLatin1(line.left(eq)).toCaseFolded(),
                                QString::fromLatin1(line.mid(eq + 1)));
        }
        int found = 0;
        // Sections are looked up from search1 upward until one is missing; with 100,000 sections,
        // search100001 ends the loop with found at 100,000.
        for (int n = 1;; ++n) {
            const auto it = sections.constFind(QStringLiteral("search%1").arg(n));
            if (it == sections.constEnd())
                break;
            // The same four keys the real parser reads are looked up, so both sides do the same
            // lookups per section.
            benchmark::DoNotOptimize(it->value(QStringLiteral("uri")));
            benchmark::DoNotOptimize(it->value(QStringLiteral("description")));
            benchmark::DoNotOptimize(it->value(QStringLiteral("home")));
            benchmark::DoNotOptimize(it->value(QStringLiteral("name")));
            ++found;
        }
        if (found != kSections)
            state.SkipWithError("not every site was read");
    }
    state.SetLabel("100,000 sections");
}
BENCHMARK(BM_SearchIniPlainTwin)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
