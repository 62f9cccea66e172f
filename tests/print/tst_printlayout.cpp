// Every printout laid out from hostile data and checked as a whole: longest
// titles with umlauts and ß, every free field full, ratings and category
// fonts, memos of several pages, pictures of every shape, 6 and 20 pt,
// more lines per page than fit, narrow grid columns. No item may leave the
// sheet, no two texts lie over each other, no text over a picture or across
// a rule; every row is printed once, in order. One job of each routine is
// also printed to a PDF and its words checked the same way. A4 at 254 dpi:
// a millimetre is 10 pixels.
#include "fakeart.h"
#include "layoutcheck.h"
#include "pageitems.h"
#include "print/attachmentcard.h"
#include "print/descriptionpage.h"
#include "print/tableprint.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Sheet sizes in pixels for A4 at 254 dpi, where 210 mm gives 2100 pixels. Landscape swaps the two
// sides.
const QSize kPortrait(2100, 2970), kLandscape(2970, 2100);

// 40 characters: the number first, so that it survives a cut.
QString hostileTitle(int i)
{
    // The prefix begins "<i> Gr", which is what rowNumbers looks for with the marker "Gr". A title
    // cut right after "Gr" still shows its number.
    QString t = QStringLiteral("%1 Größenwahn über Äußerstes ").arg(i);
    // Pads with ß up to 40 characters. For i = 1 the prefix is 28 characters, so twelve ß follow.
    // For i = 500 it is 30 characters, so ten follow.
    while (t.size() < 40)
        t += QChar(0xDF);
    return t;
}

// Joins n numbered phrases with single spaces, so no two phrases are alike. The only break points
// are the spaces between long words with umlauts and ß. With n = 0 the result is an empty string.
QString longWords(int n)
{
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << QStringLiteral("Überschwängliche Straßenmusik %1 mit Größe").arg(i);
    return w.join(QLatin1Char(' '));
}

QImage picture(int w, int h)
{
    // A 1-bit image filled with index 0. The tests vary only its width and height.
    QImage img(w, h, QImage::Format_Mono);
    img.fill(0);
    return img;
}

// A film with every field at its longest: a 40-character title and a long subtitle, LP and MW set,
// rating 5, every free field full and a memo of 400 phrases.
TLabelFilm hostileFilm(int i)
{
    TLabelFilm f;
    f.Titel = hostileTitle(i);
    // Every third film has a subtitle starting with ">". In a list this continues the title with
    // no separator, which the subtitles test in the table tests shows.
    f.Untertitel = i % 3 == 0 ? QStringLiteral(">: Die Rückkehr der Übermächtigen ßßßß")
                             : QStringLiteral("Teil %1 der übermächtigen Größenwahnsinnigen").arg(i);
    f.Kateg = QStringLiteral("A");
    // With LP and MW set, a length of 95 gives the line "  (ca. 95 min LP m.W.)" that filmPages
    // looks for on the first sheet.
    f.Len = 95;
    f.LP = f.MW = true;
    f.Ton = QStringLiteral("D");
    f.Wertung = 5;
    // Films 7, 14, 21 and so on are marked free, so the lists also draw the shaded free area.
    f.Frei = i % 7 == 0;
    for (QString &v : f.Free)
        v = longWords(3);
    // 400 phrases make a memo that runs over several pages on the film pages.
    f.Memo = longWords(400);
    return f;
}

// Category 1 gets a long name, a symbol and a font of its own. Together they exercise
// useCategoryFonts and the category symbols in the lists and cards.
FakeArt hostileArt()
{
    FakeArt art;
    art.names[1] = QStringLiteral("Abenteuer-Science-Fiction-Komödie Übergröße");
    art.withSymbol << 1;
    art.fonts[1] = QFont(QStringLiteral("DejaVu Serif"));
    return art;
}

// The findings of a job: how many of each kind, and the first few (all of
// them with TARVO_ALL_FINDINGS set).
struct Findings
{
    // count totals every finding. kinds tallies findings by kind, and first keeps the opening
    // examples for the failure message.
    int count = 0;
    QMap<QString, int> kinds;
    QStringList first;
    void add(const QStringList &f, int page)
    {
        count += int(f.size());
        for (const QString &s : f) {
            // The kind is the text before the first colon. A finding with no colon counts under
            // its whole text. The tests look up names such as "außerhalb" here.
            ++kinds[s.section(QLatin1Char(':'), 0, 0)];
            // The limit is checked for each finding before it is added. Only six examples are kept
            // unless TARVO_ALL_FINDINGS is set, and each is labelled with its 1-based page number.
            if (first.size() < (qEnvironmentVariableIsSet("TARVO_ALL_FINDINGS") ? 100000 : 6))
                first << QStringLiteral("Seite %1: %2").arg(page + 1).arg(s);
        }
    }
    // Builds the QVERIFY2 message: the job name, the total, one "count kind" entry per kind, then
    // the kept examples.
    QByteArray report(const char *what) const
    {
        QStringList k;
        for (auto it = kinds.begin(); it != kinds.end(); ++it)
            k << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        // The two-string arg fills %3 and %4 in a single pass. A "%4" inside a kinds entry is
        // therefore left as written and never replaced by the examples.
        return QStringLiteral("%1: %2 Befunde (%3), z. B. %4")
            .arg(QLatin1String(what))
            .arg(count)
            .arg(k.join(QStringLiteral(", ")), first.join(QStringLiteral("; ")))
            .toUtf8();
    }
};

// Checks each page against the sheet rectangle and tags its findings with the page index. The gap
// is the free room required around texts, in pixels. attachmentCards passes 10, which is one
// millimetre.
Findings checkPages(const std::vector<const TLabelLayout *> &pages, const QRect &sheet, int gap = 0)
{
    Findings f;
    for (size_t i = 0; i < pages.size(); ++i)
        f.add(layoutcheck::check(*pages[i], sheet, gap), int(i));
    return f;
}

// With TARVO_SCREEN_OUT_DIR set, the PDF is kept there, named after the test.
Findings checkPdf(const std::vector<const TLabelLayout *> &pages, const QSize &size)
{
    // The temporary directory and job.pdf are deleted when the function returns. That is why the
    // copy below is the only way to keep the file.
    QTemporaryDir dir;
    Findings f;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    // 254 dpi matches the pixel geometry: an A4 width of 2100 pixels is 210 mm.
    const std::vector<layoutcheck::Word> words = layoutcheck::pdfWords(pages, size, 254, pdf);
    const QString out = qEnvironmentVariable("TARVO_SCREEN_OUT_DIR");
    if (!out.isEmpty()) {
        // The name is the test function plus the data tag, with each run of non-word characters
        // turned into "_". For example, "lists" with the tag "Filme, hochkant, 60" gives
        // "lists-Filme_hochkant_60".
        const QString name = QString::fromUtf8(QTest::currentTestFunction()) + QLatin1Char('-')
                             + QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
        QFile::copy(pdf, out + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    }
    // A PDF without words is counted as a finding on page 1, so the job cannot pass with no words
    // at all.
    if (words.empty())
        f.add({QStringLiteral("keine Wörter im PDF")}, 0);
    f.add(layoutcheck::checkWords(words, size), 0);
    return f;
}

// The row numbers that begin the texts, in order over all pages.
QList<int> rowNumbers(const std::vector<TLabelLayout> &pages, const QString &marker)
{
    QList<int> out;
    // Matches texts that start with digits, a space and the marker. Other texts are skipped. The
    // marker goes into the pattern as a regular expression, and "Gr" needs no escaping.
    const QRegularExpression re(QStringLiteral("^(\\d+) ") + marker);
    for (const TLabelLayout &p : pages)
        for (const TLabelItem &it : p.items)
            if (it.kind == TLabelItem::Text)
                if (const auto m = re.match(it.text); m.hasMatch())
                    out << m.captured(1).toInt();
    return out;
}

// Returns 1, 1+step, … up to n. For example, oneTo(5, 2) gives 1, 3, 5, and n < 1 gives an empty
// list.
QList<int> oneTo(int n, int step = 1)
{
    QList<int> l;
    for (int i = 1; i <= n; i += step)
        l << i;
    return l;
}

// The pointers point into pages, so they stay valid only while that vector lives and is not
// resized.
std::vector<const TLabelLayout *> pointers(const std::vector<TLabelLayout> &pages)
{
    std::vector<const TLabelLayout *> out;
    for (const TLabelLayout &p : pages)
        out.push_back(&p);
    return out;
}

// One pointer to each sheet's layout, valid only while doc lives.
std::vector<const TLabelLayout *> pointers(const TPageDocument &doc)
{
    std::vector<const TLabelLayout *> out;
    for (const TPageSheet &s : doc.sheets)
        out.push_back(&s.layout);
    return out;
}

TTablePrintGeometry geometry(bool landscape)
{
    const QSize s = landscape ? kLandscape : kPortrait;
    // Passes pixels together with millimetres, 2100 over 210 or 2970 over 297, so both
    // orientations have 10 pixels per millimetre.
    return PrinterTableGeometry(s.width(), s.width() / 10, s.height(), s.height() / 10, landscape);
}

struct Job
{
    std::vector<TLabelLayout> pages;
    // Copies each finished page into pages and returns true so that the printer goes on. A sink
    // that returns false cancels the job. The lambda captures this, so the Job must outlive the
    // printer.
    TTablePrinter::PageSink sink()
    {
        return [this](const TLabelLayout &p) {
            pages.push_back(p);
            return true;
        };
    }
};

} // namespace

class TestPrintLayout : public QObject
{
    Q_OBJECT

private slots:
    void theCheckSeesWhatIsWrong()
    {
        // A text off the sheet, two texts over each other, one across a
        // rule and one over a picture: four findings, and two of the words
        // in the PDF.
        TLabelLayout l;
        // 12 pt at 10 pixels per millimetre, the same scale as the sheet.
        const QFont f = LabelFontAtPoints(QFont(QStringLiteral("Arial")), 12, 10);
        // The text starts 50 pixels before the right edge of 2100, so the word runs off the sheet.
        l.text(QPoint(2050, 500), f, QStringLiteral("Randlage"));
        l.text(QPoint(200, 500), f, QStringLiteral("Erster"));
        // Same baseline, only 30 pixels to the right of "Erster", so the two texts overlap.
        l.text(QPoint(230, 500), f, QStringLiteral("Zweiter"));
        l.line(QPoint(600, 400), QPoint(600, 600));
        // The rule at x = 600 runs from y 400 to 600 and crosses this word, which starts at 550.
        l.text(QPoint(550, 500), f, QStringLiteral("Regel"));
        l.image(QRect(1000, 400, 200, 200), picture(20, 20));
        // Starts inside the picture, which spans x 1000 to 1200 and y 400 to 600.
        l.text(QPoint(1100, 500), f, QStringLiteral("Bild"));
        const QStringList found = layoutcheck::check(l, QRect(QPoint(0, 0), kPortrait));
        QCOMPARE(found.size(), 4);
        QCOMPARE(found.filter(QStringLiteral("außerhalb")).size(), 1);
        QCOMPARE(found.filter(QStringLiteral("Text über Text")).size(), 1);
        QCOMPARE(found.filter(QStringLiteral("Text über Linie")).size(), 1);
        QCOMPARE(found.filter(QStringLiteral("Text über Bild")).size(), 1);
        const Findings pdf = checkPdf({&l}, kPortrait);
        QCOMPARE(pdf.kinds.value(QStringLiteral("außerhalb")), 1);
        // The PDF check sees only words, so the rule and the picture give no findings there.
        QCOMPARE(pdf.kinds.value(QStringLiteral("Wort über Wort")), 1);
    }

    void lists_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("lpp");
        QTest::addColumn<bool>("filmList");
        QTest::addColumn<bool>("twoLines");
        // Both orientations with their line counts. The two-line layout is tried for media only.
        QTest::newRow("Medien, eine Zeile, hochkant, 60") << false << 60 << false << false;
        QTest::newRow("Medien, zwei Zeilen, quer, 54") << true << 54 << false << true;
        QTest::newRow("Filme, hochkant, 60") << false << 60 << true << false;
        QTest::newRow("Filme, quer, 54") << true << 54 << true << false;
    }
    void lists()
    {
        QFETCH(bool, landscape);
        QFETCH(int, lpp);
        QFETCH(bool, filmList);
        QFETCH(bool, twoLines);
        FakeArt art = hostileArt();
        const TTablePrintGeometry g = geometry(landscape);
        TTablePrintStyle s;
        s.linesPerPage = lpp;
        s.filmList = filmList;
        s.twoLines = twoLines;
        s.useCategoryFonts = true;
        s.printStars = true;
        Job job;
        TTablePrinter p(g, s, art, job.sink());
        // A heading far longer than a page is wide, with umlauts and ß.
        p.begin(QStringLiteral("Liste der Filme in /home/anwender/Sammlungen/Größte Übersicht aller Straßenfilme "
                               "und Dokumentationen der Jahre 1950 bis 2025"));
        // 150 media give 450 film rows in the film list, three per medium, or 750 titles in the
        // media list, five per medium.
        const int media = 150;
        for (int m = 1; m <= media; ++m) {
            TListRow r;
            r.medium = m % 2 ? QStringLiteral("VHS-SB") : QStringLiteral("DVD");
            r.nr = 100000 + m;
            // Tape length and remaining time, which the two-line media list prints on its second
            // line.
            r.len = 240;
            r.rest = 17;
            if (filmList) {
                for (int k = 0; k < 3; ++k) {
                    // Gives the numbers 1 to 450 without gaps: medium 1 gives 1, 2 and 3, and
                    // medium 150 gives 448 to 450.
                    r.films = {hostileFilm(3 * (m - 1) + k + 1)};
                    QVERIFY(p.listRow(r));
                }
            } else {
                for (int k = 0; k < 5; ++k)
                    r.films.push_back(hostileFilm(5 * (m - 1) + k + 1));
                QVERIFY(p.listRow(r));
            }
        }
        QVERIFY(p.finish());
        const QRect sheet(QPoint(0, 0), landscape ? kLandscape : kPortrait);
        const Findings f = checkPages(pointers(job.pages), sheet);
        QVERIFY2(f.count == 0, f.report("Seiten"));
        // Every film exactly once and in order, and every page numbered.
        QCOMPARE(rowNumbers(job.pages, QStringLiteral("Gr")), filmList ? oneTo(450) : oneTo(750));
        // Page i carries "Seite i+1", so every page is numbered, counting from 1.
        for (size_t i = 0; i < job.pages.size(); ++i)
            QVERIFY(findText(job.pages[i], QStringLiteral("Seite %1").arg(i + 1)));
        const Findings pdf = checkPdf(pointers(job.pages), sheet.size());
        QVERIFY2(pdf.count == 0, pdf.report("PDF"));
    }

    void tables_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("lpp");
        QTest::newRow("hochkant, 60") << false << 60;
        QTest::newRow("quer, 54") << true << 54;
    }
    void tables()
    {
        QFETCH(bool, landscape);
        QFETCH(int, lpp);
        FakeArt art;
        const TTablePrintGeometry g = geometry(landscape);
        TTablePrintStyle s;
        s.linesPerPage = lpp;
        s.boolStyle.bothSymbols = true;
        s.boolStyle.tickStyle = true;
        Job job;
        TTablePrinter p(g, s, art, job.sink());
        p.begin(QStringLiteral("Tabelle der Filme in /home/anwender/Sammlungen/Größte Übersicht aller Straßenfilme "
                               "und Dokumentationen der Jahre 1950 bis 2025 mit Überlänge"));
        // One very wide column leaves the narrow ones a few pixels.
        p.setTable({{QStringLiteral("Titel mit Überlänge"), 3000, false, TCellKind::Text},
                    {QStringLiteral("Nr"), 15, false, TCellKind::Number},
                    {QStringLiteral("Größe"), 15, false, TCellKind::Text},
                    {QStringLiteral("LP"), 15, false, TCellKind::Boolean},
                    {QStringLiteral("Frei"), 40, false, TCellKind::Boolean},
                    {QStringLiteral("Untertitel"), 300, false, TCellKind::Text},
                    {QStringLiteral("Länge"), 60, false, TCellKind::Number}});
        const int rows = 150;
        for (int i = 1; i <= rows; ++i) {
            // One cell per column, in setTable order. The three columns of width 15 are the
            // narrowest that IsPrintableColumn accepts. In portrait each gets about 8 pixels (15 ×
            // 1950 / 3445), so their texts must be fitted.
            std::vector<TTableCell> cells(7);
            // A title of 80 characters. Its number comes first, so rowNumbers still finds it after
            // the cell is cut.
            cells[0].text = hostileTitle(i) + hostileTitle(i);
            cells[1].text = QStringLiteral("123456");
            cells[2].text = QStringLiteral("Äußerst");
            // LP alternates while Frei is always set. With bothSymbols, each row shows both kinds
            // of Boolean symbol.
            cells[3].flag = i % 2 == 0;
            cells[4].flag = true;
            cells[5].text = longWords(2);
            cells[6].text = QStringLiteral("1234567890");
            QVERIFY(p.tableRow(cells));
        }
        QVERIFY(p.finish());
        const QRect sheet(QPoint(0, 0), landscape ? kLandscape : kPortrait);
        const Findings f = checkPages(pointers(job.pages), sheet);
        QVERIFY2(f.count == 0, f.report("Seiten"));
        QCOMPARE(rowNumbers(job.pages, QStringLiteral("Gr")), oneTo(rows));
        const Findings pdf = checkPdf(pointers(job.pages), sheet.size());
        QVERIFY2(pdf.count == 0, pdf.report("PDF"));
    }

    void filmPages_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("backSide");
        QTest::newRow("6 pt") << 6 << false;
        QTest::newRow("20 pt, Rückseiten") << 20 << true;
    }
    void filmPages()
    {
        QFETCH(int, points);
        QFETCH(bool, backSide);
        FakeArt art = hostileArt();
        // Pixels against millimetres, 2100 over 210 and 2970 over 297, which is 10 pixels per
        // millimetre.
        const TPageMetrics m = SetUpPageMetrics(2100, 210, 2970, 297);
        TPageOptions o;
        o.fontSize = points;
        o.backSide = backSide;
        TPageDocument doc;
        TPageWriter w(m, o, doc);
        // Pictures in portrait, landscape, far larger than the page, and extremely narrow and
        // tall.
        const QImage pictures[] = {picture(300, 420), picture(420, 300), picture(8000, 6000), picture(30, 2000)};
        for (int i = 0; i < 4; ++i) {
            TFilmPageData d;
            d.header = QStringLiteral("Band-Nr. 123456, Film-Nr. 5");
            d.film = hostileFilm(i + 1);
            // Subtitles of 40 characters numbered 500 to 503, so they are not confused with the
            // title numbers.
            d.film.Untertitel = hostileTitle(i + 500);
            d.film.Grafik = pictures[i];
            d.categoryText = art.names[1];
            for (int k = 0; k < 15; ++k)
                d.freeCaptions[k] = QStringLiteral("Überschrift Nr. %1").arg(k + 1);
            // The fifteenth free field is printed as a link.
            d.freeIsLink[14] = true;
            PrintFilmPageRecord(w, d, TLabelSettings(), art);
        }
        // A short title beside values of half the width: the picture
        // finds its room beside both.
        TFilmPageData d;
        d.header = QStringLiteral("Band-Nr. 7, Film-Nr. 1");
        d.film.Titel = QStringLiteral("Alien");
        d.film.Grafik = picture(420, 300);
        for (int k = 0; k < 15; ++k) {
            d.freeCaptions[k] = QStringLiteral("Regie %1").arg(k + 1);
            d.film.Free[k] = QStringLiteral("Ridley Scott, Sigourney Weaver und Übrige");
        }
        PrintFilmPageRecord(w, d, TLabelSettings(), art);
        // Inside the narrower margin of front and back pages.
        const QRect area(QPoint(m.MR, 0), QPoint(m.PW - m.MR, 2969));
        const Findings f = checkPages(pointers(doc), area);
        QVERIFY2(f.count == 0, f.report("Seiten"));
        QVERIFY(hasTextStarting(doc.sheets.front().layout, QStringLiteral("  (ca. 95 min LP m.W.)")));
        const Findings pdf = checkPdf(pointers(doc), kPortrait);
        QVERIFY2(pdf.count == 0, pdf.report("PDF"));
    }

    void personPages()
    {
        const TPageMetrics m = SetUpPageMetrics(2100, 210, 2970, 297);
        TPageOptions o;
        o.fontSize = 20;
        o.backSide = true;
        TPageDocument doc;
        TPageWriter w(m, o, doc);
        // Portrait, oversized, and extremely wide and flat pictures.
        const QImage pictures[] = {picture(300, 420), picture(8000, 6000), picture(2000, 30)};
        for (int i = 0; i < 3; ++i) {
            TPersonPageData d;
            d.name = hostileTitle(i) + QStringLiteral(" von und zu Größenwahnsinnigenhausen");
            for (int k = 0; k < 7; ++k) {
                d.captions[k] = QStringLiteral("Überschrift Nr. %1").arg(k + 1);
                d.values[k] = longWords(3);
            }
            d.isLink[6] = true;
            d.memo = longWords(300);
            d.picture = pictures[i];
            d.listFilms = true;
            d.filmsHeading = QStringLiteral("Ihre Filme:");
            // 80 films per person, each with a doubled 40-character title, so the film list runs
            // over pages.
            for (int k = 0; k < 80; ++k)
                d.films << PersonFilmEntry(hostileTitle(k) + hostileTitle(k), QStringLiteral("VHS-SB"), 123456, true);
            PrintPersonPageRecord(w, d);
        }
        const QRect area(QPoint(m.MR, 0), QPoint(m.PW - m.MR, 2969));
        const Findings f = checkPages(pointers(doc), area);
        QVERIFY2(f.count == 0, f.report("Seiten"));
        const Findings pdf = checkPdf(pointers(doc), kPortrait);
        QVERIFY2(pdf.count == 0, pdf.report("PDF"));
    }

    void attachmentCards_data()
    {
        QTest::addColumn<bool>("film");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<int>("pictureHeight");
        QTest::newRow("Film, Memo, hochkant") << true << true << 300 << 420;
        QTest::newRow("Film, Memo, 8000 × 6000") << true << true << 8000 << 6000;
        QTest::newRow("Film ohne Memo, quer") << true << false << 420 << 300;
        // The medium card has no film and no picture, because a width of 0 skips Grafik.
        QTest::newRow("Medium") << false << true << 0 << 0;
    }
    void attachmentCards()
    {
        QFETCH(bool, film);
        QFETCH(bool, memo);
        QFETCH(int, pictureWidth);
        QFETCH(int, pictureHeight);
        FakeArt art = hostileArt();
        const TLabelScale scale = PrinterLabelScale(2100, 210, 2970, 297);
        TAttachmentCardData d;
        d.film = film;
        d.values = hostileFilm(1);
        d.values.Untertitel = hostileTitle(2);
        if (pictureWidth > 0)
            d.values.Grafik = picture(pictureWidth, pictureHeight);
        d.mediumKind = QStringLiteral("VHS-SB");
        d.mediumNr = 123456;
        d.tapeLength = QStringLiteral("240");
        d.mediumRest = 17;
        // Film cards get 15 fields and medium cards 5.
        for (int k = 0; k < (film ? 15 : 5); ++k)
            AddCardField(d, QStringLiteral("Größe %1").arg(k + 1), longWords(2), false);
        d.text = memo ? longWords(200) : QString();
        TAttachmentOptions o;
        o.filmTimes = o.mediumTimes = true;
        // The callback answers every question with true. The test then requires that the card was
        // not aborted.
        const TCardResult r = DrawAttachmentCard(d, o, scale, TLabelSettings(), art, [](TCardQuestion) { return true; });
        QVERIFY(!r.aborted);
        // A millimetre of room beside every text.
        const Findings f = checkPages(pointers(r.doc), QRect(QPoint(0, 0), kPortrait), 10);
        QVERIFY2(f.count == 0, f.report("Karten"));
        const Findings pdf = checkPdf(pointers(r.doc), kPortrait);
        QVERIFY2(pdf.count == 0, pdf.report("PDF"));
    }
};

// Runs every private slot, calling each _data function first for the tests that have rows.
QTEST_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
