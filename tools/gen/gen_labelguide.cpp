// "Etikettendruck.pdf": the guide to labelling CDs and DVDs that the print
// menu's "(PDF)" entry opens, made from the help's label page (its body
// without the navigation lines), with a title and a short first section on
// discs. A4, written with Qt's PDF writer.
#include "generator.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

namespace {

// The body of a help page without its navigation lines and links.
QString helpBody(const QString &file)
{
    // Any failure here or below returns an empty string, which the generator reports as a missing
    // label page.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString html = QString::fromUtf8(f.readAll());
    // Only a bare "<body>" tag without attributes is found, and the last "</body>" is used, so
    // everything between the first opening and the last closing tag is kept.
    const qsizetype from = html.indexOf(QLatin1String("<body>"));
    const qsizetype to = html.lastIndexOf(QLatin1String("</body>"));
    if (from < 0 || to < from)
        return {};
    // The 6 is the length of "<body>": with "<body>" at 100 and "</body>" at 500, mid(106, 394)
    // keeps exactly characters 106 to 499.
    html = html.mid(from + 6, to - from - 6);
    // The lazy ".*?" with DotMatchesEverything removes each navigation paragraph separately, even
    // across line breaks, instead of everything from the first to the last one.
    html.remove(QRegularExpression(QStringLiteral("<p class=\"nav[^\"]*\">.*?</p>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    // Only the anchor tags themselves go; the link text stays in the body.
    html.remove(QRegularExpression(QStringLiteral("</?a[^>]*>")));
    // The page's own title is dropped because the generator supplies its own h1 above the body.
    html.remove(QRegularExpression(QStringLiteral("<h1>.*?</h1>")));
    return html;
}

} // namespace

TARVO_GENERATOR(genLabelGuide, "guide to labelling CDs and DVDs")
{
    const QString page = QStringLiteral(TARVO_HELP_DIR "/etiketten.html");
    const QString body = helpBody(page);
    // The body is also empty when the page holds nothing but navigation lines.
    if (body.isEmpty()) {
        std::fprintf(stderr, "no label page in %s\n", qPrintable(page));
        return false;
    }
    const QString html =
        QStringLiteral("<h1>Beschriften von CDs &amp; DVDs mit Tarvo</h1>"
                       "<p>Diese Anleitung zeigt, wie Sie mit Tarvo Etiketten für Ihre CDs, DVDs und "
                       "Kassetten drucken: für den Rücken der Hülle, ihre Oberkante und das Fenster, auf "
                       "Papier oder auf Bögen mit Selbstklebe-Etiketten.</p>"
                       "<h2>CDs und DVDs</h2>"
                       "<p>Für die schmale Hülle einer CD oder DVD richten Sie unter <b>Einstellungen | "
                       "(Selbstklebe)-Etiketten einrichten</b> auf der Seite <b>Eigene Etikettenformate</b> ein "
                       "Format mit den Maßen Ihres Einlegers oder Ihrer Etiketten ein und wählen als Druck-Typ "
                       "„wie Rückenetikett“ (Querformat für den Rücken der Hülle) oder „wie Fensteretikett“ für "
                       "den Einleger. Wählen Sie es dann im Dialog <b>Etiketten-Art und Startposition für "
                       "Druck</b>; die Etiketten-Vorschau zeigt sofort, was gedruckt wird. Ein Probedruck auf "
                       "Normalpapier, gegen den Bogen gehalten, zeigt, ob alles sitzt.</p>")
        + body;
    QTextDocument doc;
    // The default font applies only where the help page's HTML sets none.
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    doc.setHtml(html);
    const QString path = progDir + QStringLiteral("/Etikettendruck.pdf");
    if (!gen::ensureParent(path))
        return false;
    {
        // The writer lives in its own scope so that it is destroyed, finishing the file, before
        // the size check below.
        QPdfWriter pdf(path);
        pdf.setTitle(QStringLiteral("Beschriften von CDs & DVDs mit Tarvo"));
        pdf.setCreator(QStringLiteral("Tarvo"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter));
        pdf.setResolution(300);
        doc.print(&pdf);
    }
    // A file under 1000 bytes, or a missing one with size 0, counts as a failed write.
    if (QFile(path).size() < 1000) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}
