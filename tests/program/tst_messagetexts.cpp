// The program's texts speak to a Linux user: no string of the sources names
// a Windows folder, profile, drive, the Windows registry or a Windows version.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// What a text of the program must not say.
const QRegularExpression &windowsWords()
{
    // The pattern is built once and matched without regard to case, so "explorer" hits as
    // "Explorer" does. Its backslash runs are escaped twice, once for C++ and once for the regex,
    // because a literal's captured text keeps its escapes as written in the source. Bare "Windows"
    // and "Windows-1252" pass, since a version needs one or two digits followed by a word
    // boundary.
    static const QRegularExpression re(
        QStringLiteral("Anwendungsdaten|Benutzerprofil|Windows[- ]?(NT|XP|Vista|Me|9\\d|2000|Registrierung|[0-9]{1,2}\\b)"
                       "|Win ?NT|Win ?9\\d|Administrator|Eigene Dateien|Systemsteuerung|Explorer"
                       "|Tarvo\\.exe|\\b[A-Z]:\\\\\\\\|\\\\\\\\Programme\\b|Program Files"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The string literals of a line of C++, comments left out.
QStringList literals(QString line)
{
    // A backslash and the character after it are taken as one pair, so an escaped quote stays
    // inside the text instead of ending it: f("a\"b") gives a\"b.
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList out;
    auto it = literal.globalMatch(line);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// Scans all .cpp and .h files below folder and reports each hit as "file:line: text". A file that
// cannot be opened stops the scan, and the result is that single "unreadable" entry, so the test
// fails.
QStringList offendingTexts(const QString &folder)
{
    QStringList found;
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("unreadable: ") + f.fileName()};
        // n counts from 1 and includes skipped comment lines, so the reported number matches the
        // line in the file.
        int n = 0;
        while (!f.atEnd()) {
            ++n;
            // Trimming lets indented comment lines be caught by the startsWith check below.
            QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.startsWith(QLatin1String("//")))
                continue;
            for (const QString &text : literals(line))
                if (windowsWords().match(text).hasMatch())
                    found << QStringLiteral("%1:%2: %3").arg(f.fileName()).arg(n).arg(text);
        }
    }
    return found;
}

} // namespace

class TstMessageTexts : public QObject
{
    Q_OBJECT
private slots:
    void noTextNamesAWindowsPlace()
    {
        // The failure message lists every hit on its own line.
        const QStringList found = offendingTexts(QStringLiteral(TARVO_SOURCE_DIR "/src"));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
    void theCheckSeesThem()
    {
        // Each text is written as it would stand between the quotes of a source line, escapes
        // included. It is wrapped as f("...") so that literals() must return exactly one text, and
        // the pattern must match that text.
        for (const char *text : {"im Windows-Benutzerprofil unter \\\"Anwendungsdaten\\\"",
                                 "(unter Windows NT/2000/XP oder neuer)", "In Win NT müssen Sie",
                                 "die Windows-Registrierung (\\\"Registry\\\")", "C:\\\\\\\\Programme"}) {
            const QStringList l = literals(QStringLiteral("f(\"%1\");").arg(QLatin1String(text)));
            QCOMPARE(l.size(), 1);
            QVERIFY2(windowsWords().match(l.first()).hasMatch(), text);
        }
        // These must pass: a code page name, a bare "Windows", a word the pattern does not list,
        // and a Linux data path.
        for (const char *text : {"ANSI (Windows)", "Windows-1252", "Registry-Fehler", "~/.local/share/Ozo-Software/Tarvo/"})
            QVERIFY2(!windowsWords().match(QLatin1String(text)).hasMatch(), text);
    }
};

QTEST_GUILESS_MAIN(TstMessageTexts)
#include "tst_messagetexts.moc"
