// The table export against hand-written files: text, DOS text, DIF, HTML and
// XML of a small film table; quoting, the media grid's captions and combined
// XML; the file-name rule; failed targets.
#include "exportfixture.h"

#include "engine/query.h"
#include "exchange/exportfieldtext.h"
#include "exchange/exportoutput.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <csignal>
#include <sys/resource.h>

using fixture::Exports;

// Runs ExportTable and ExportOutput from Qt Test slots and checks the bytes they write to disk
// against golden files, exact byte strings, or what QXmlStreamReader and an external converter
// read back. Most slots build their own Exports fixture and add films or media to it. Rows from
// the fixture's tables or from an engine::Query go into ExportTable together with a column list,
// an ExportSource, TableExportOptions and a TableExportContext. The result is read back with
// fixture::readAll from the options' fileName. Several slots reuse one options object and change
// only fileName or a flag between exports.
class TstTableExport : public QObject
{
    Q_OBJECT

    TableExportContext filmContext() const
    {
        // Only exportFilms uses this context; the other slots pass an empty context or build their
        // own.
        TableExportContext c;
        c.sourceTitle = QStringLiteral("/daten/Filme/DB/Film.DB");
        c.generator = QStringLiteral("Tarvo 6.0 - Filme");
        c.categories = Exports::categories();
        return c;
    }
    // opt is taken by value, so setting fileName here leaves the caller's options unchanged. On
    // failure the error is logged and an empty array is returned. A QCOMPARE against a golden file
    // then fails instead of reading a file left over from an earlier export.
    QByteArray exportFilms(Exports &x, TableExportOptions opt, const char *file)
    {
        opt.fileName = x.path(QLatin1String(file));
        QString error;
        const bool ok = ExportTable(x.films, Exports::filmColumns(), ExportSource::FilmGrid, opt, filmContext(), &error);
        if (!ok)
            qWarning() << error;
        return ok ? fixture::readAll(opt.fileName) : QByteArray();
    }

private slots:
    // Case does not matter ("A.DIF", "a.Html"), and a directory part is ignored. Both .htm and
    // .html mean HTML. Anything else, including .csv and a name with no extension, falls back to
    // text.
    void formatOfFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::newRow("dif") << "a.dif" << int(efDif);
        QTest::newRow("DIF") << "/x/A.DIF" << int(efDif);
        QTest::newRow("htm") << "a.htm" << int(efHtml);
        QTest::newRow("html") << "a.Html" << int(efHtml);
        QTest::newRow("xml") << "a.xml" << int(efXml);
        QTest::newRow("csv") << "a.csv" << int(efText);
        QTest::newRow("txt") << "a.txt" << int(efText);
        QTest::newRow("none") << "liste" << int(efText);
    }
    void formatOfFileName()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        // Compared as int because the data column holds the enum as an int.
        QCOMPARE(ExportFormatOf(name), format);
    }

    // One sample set is exported in all five formats, each with its own options object, so every
    // format starts from the defaults.
    void goldenFiles()
    {
        Exports x;
        x.addSampleFilms();
        TableExportOptions opt;
        QCOMPARE(exportFilms(x, opt, "films.txt"), fixture::golden("films.txt"));

        TableExportOptions dos;
        dos.dosCharset = true;
        dos.separator = QLatin1Char('\t');
        dos.useFieldNames = true;
        dos.boolStyle = ebsXEmpty;
        // The target ends in .csv but the golden file ends in .txt; by the file-name rule above,
        // .csv still selects the text format.
        QCOMPARE(exportFilms(x, dos, "films-dos.csv"), fixture::golden("films-dos.txt"));

        TableExportOptions dif;
        dif.boolStyle = ebsXEmpty;
        dif.difBoolAsText = true;
        QCOMPARE(exportFilms(x, dif, "films.dif"), fixture::golden("films.dif"));

        TableExportOptions html;
        html.htmlEmptyBr = true;
        html.htmlWebSearch = true; // no web search at hand: no column
        QCOMPARE(exportFilms(x, html, "films.htm"), fixture::golden("films.htm"));

        TableExportOptions xml;
        // Default options, so the extension alone selects XML.
        QCOMPARE(exportFilms(x, xml, "films.xml"), fixture::golden("films.xml"));
    }

    // The query's column names COUNT(*) and "1 Summe" are not valid XML element names. The check
    // at the end of the first half requires that none of the written names contains '(' or starts
    // with a digit.
    void xmlIsWellFormed()
    {
        Exports x;
        x.addSampleFilms();
        engine::Query q(&x.session);
        q.setSql({QStringLiteral("SELECT Medium, COUNT(*), SUM(Len) AS \"1 Summe\" FROM \"%1\" GROUP BY Medium")
                      .arg(x.path(FilmTableFile))});
        q.open();
        TableExportOptions opt;
        opt.fileName = x.path(QStringLiteral("abfrage.xml"));
        QList<ExportColumn> cols;
        for (int i = 0; i < q.fieldCount(); ++i)
            cols.append({q.field(i)->fieldName(), q.field(i)->fieldName()});
        // Empty context and no error pointer: a query result needs neither categories nor captions
        // here.
        QVERIFY(ExportTable(q, cols, ExportSource::QueryResult, opt, {}));
        QXmlStreamReader r(fixture::readAll(opt.fileName));
        QStringList names;
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement)
                names << r.name().toString();
        // readNext stops at an error as well as at the end, so the error is checked only after the
        // loop.
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QCOMPARE(names.first(), QStringLiteral("TARVO-ABFRAGEERGEBNISSE"));
        // One SATZ element per GROUP BY row; the sample films give two.
        QCOMPARE(names.count(QStringLiteral("SATZ")), 2);
        for (const QString &n : names)
            QVERIFY2(!n.contains(QLatin1Char('(')) && !n.at(0).isDigit(), qPrintable(n));

        // The film export parses back with its umlauts, Euro sign and quotes.
        TableExportOptions films;
        // The same fixture is reused, so the film XML comes from the same sample rows as the
        // golden test.
        const QByteArray bytes = exportFilms(x, films, "films.xml");
        QXmlStreamReader f(bytes);
        QStringList titles;
        while (!f.atEnd())
            if (f.readNext() == QXmlStreamReader::StartElement && f.name() == QLatin1String("TITEL"))
                titles << f.readElementText();
        QVERIFY(!f.hasError());
        QCOMPARE(titles, (QStringList{QStringLiteral("Ärger & Co"), QStringLiteral("Die Brücke"),
                                      QStringLiteral("„Preis“ 5 €")}));
    }

    void quotingAndDifNumbers()
    {
        Exports x;
        x.addFilm({QStringLiteral("DVD"), 1, 1, QStringLiteral("Der \"Pate\""), QString(), 175, true, false,
                   QString(), QString(), QStringLiteral("a\r\nb"), QString()});
        const QList<ExportColumn> cols{{QStringLiteral("Titel"), QStringLiteral("Titel")},
                                       {QStringLiteral("LP"), QStringLiteral("LP")},
                                       {QStringLiteral("Free1"), QStringLiteral("Frei")}};
        TableExportOptions opt;
        opt.fileName = x.path(QStringLiteral("q.txt"));
        QVERIFY(ExportTable(x.films, cols, ExportSource::FilmGrid, opt, {}));
        // Header cells use the captions ("Frei", not Free1), separated by ';', with CRLF line
        // ends. A quote in a value is doubled and the cell quoted. A value holding CRLF is also
        // quoted, and the true LP value becomes "Wahr".
        QCOMPARE(fixture::readAll(opt.fileName), QByteArray("Titel;LP;Frei\r\n\"Der \"\"Pate\"\"\";Wahr;\"a\r\nb\"\r\n"));

        opt.fileName = x.path(QStringLiteral("q.dif"));
        QVERIFY(ExportTable(x.films, cols, ExportSource::FilmGrid, opt, {}));
        const QByteArray dif = fixture::readAll(opt.fileName);
        // One header row plus one film row gives two tuples.
        QVERIFY(dif.contains("TUPLES\r\n0,2\r\n"));
        // In DIF a text cell is "1,0" followed by the string, and the inner quotes are not
        // doubled. The true LP value becomes the numeric cell "0,1" with value indicator V.
        QVERIFY(dif.contains("BOT\r\n1,0\r\n\"Der \"Pate\"\"\r\n0,1\r\nV\r\n"));

        // A floating-point result is a DIF number with a decimal point.
        engine::Query q(&x.session);
        // The single film has Len 175, so AVG(Len) / 2.0 gives 87.5. DIF writes it with a point,
        // and the text export below writes 87,5 with a comma.
        q.setSql({QStringLiteral("SELECT AVG(Len) / 2.0 AS Mittel FROM \"%1\"").arg(x.path(FilmTableFile))});
        q.open();
        opt.fileName = x.path(QStringLiteral("avg.dif"));
        QVERIFY(ExportTable(q, {{QStringLiteral("Mittel"), QStringLiteral("Mittel")}}, ExportSource::QueryResult,
                            opt, {}));
        QVERIFY(fixture::readAll(opt.fileName).contains("BOT\r\n0,87.5\r\nV\r\n"));
        opt.fileName = x.path(QStringLiteral("avg.txt"));
        QVERIFY(ExportTable(q, {{QStringLiteral("Mittel"), QStringLiteral("Mittel")}}, ExportSource::QueryResult,
                            opt, {}));
        QCOMPARE(fixture::readAll(opt.fileName), QByteArray("Mittel\r\n87,5\r\n"));
    }

    void charactersTheCodePageLacks()
    {
        Exports x;
        auto film = [&](int nr, const QString &title) {
            x.addFilm({QStringLiteral("DVD"), 1, nr, title, QString(), 90, false, false, QString(), QString(),
                       QString(), QString()});
        };
        film(1, QStringLiteral("Preis 5 €"));
        film(2, QStringLiteral("Party 🎉"));
        film(3, QStringLiteral("七人の侍"));
        const QList<ExportColumn> cols{{QStringLiteral("Titel"), QStringLiteral("Titel")}};
        // Each answer in turn, in both code pages and in text and DIF: the
        // user is told of the titles the code page cannot hold (the € is in
        // the Windows set, not in the DOS one).
        for (const bool dos : {false, true}) {
            for (const char *name : {"t.txt", "t.dif"}) {
                TableExportOptions opt;
                opt.fileName = x.path(QLatin1String(name));
                opt.dosCharset = dos;
                QList<ExportLosses> asked;
                // Each call installs a new askLosses callback answering c. asked collects the
                // reports across all three exports, which is why its size is 3 at the end of the
                // loop.
                auto answer = [&](ExportLossChoice c) {
                    opt.askLosses = [&asked, c](const ExportLosses &l) {
                        asked << l;
                        return c;
                    };
                };
                // Removing the file first means the existence check after Cancel proves nothing
                // was written, rather than finding the previous iteration's file.
                QFile::remove(opt.fileName);
                answer(ExportLossChoice::Cancel);
                QString error;
                QVERIFY(!ExportTable(x.films, cols, ExportSource::FilmGrid, opt, {}, &error));
                // Cancelling is not an error, so no message is set.
                QVERIFY(error.isEmpty());
                QVERIFY(!QFile::exists(opt.fileName));
                QCOMPARE(asked.size(), 1);
                // The Windows code page loses the two titles after the first; the DOS one also
                // loses the € title, so all three.
                QCOMPARE(asked[0].values, dos ? 3 : 2);
                // The first as it went into the file (the text cell quoted).
                QVERIFY(asked[0].first.contains(dos ? QStringLiteral("Preis 5 €") : QStringLiteral("Party 🎉")));

                answer(ExportLossChoice::Utf8);
                QVERIFY(ExportTable(x.films, cols, ExportSource::FilmGrid, opt, {}));
                const QByteArray utf8 = fixture::readAll(opt.fileName);
                for (const QString &t : {QStringLiteral("Preis 5 €"), QStringLiteral("Party 🎉"),
                                         QStringLiteral("七人の侍")})
                    QVERIFY(utf8.contains(t.toUtf8()));

                // Replace writes a '?' where a character is lost. The checks look for these marks,
                // not for exact counts.
                answer(ExportLossChoice::Replace);
                QVERIFY(ExportTable(x.films, cols, ExportSource::FilmGrid, opt, {}));
                const QByteArray replaced = fixture::readAll(opt.fileName);
                QVERIFY(replaced.contains("Party ?"));
                QVERIFY(replaced.contains("????"));
                QCOMPARE(asked.size(), 3);
            }
        }
        // HTML and XML hold every character: nothing to ask.
        for (const char *name : {"t.htm", "t.xml"}) {
            TableExportOptions opt;
            opt.fileName = x.path(QLatin1String(name));
            bool askedAtAll = false;
            opt.askLosses = [&askedAtAll](const ExportLosses &) {
                askedAtAll = true;
                return ExportLossChoice::Replace;
            };
            QVERIFY(ExportTable(x.films, cols, ExportSource::FilmGrid, opt, {}));
            QVERIFY(!askedAtAll);
        }
    }

    void difReadsBackInASpreadsheet()
    {
        Exports x;
        x.addFilm({QStringLiteral("DVD"), 1, 1, QStringLiteral("Die Brücke"), QString(), 103, true, false,
                   QString(), QString(), QStringLiteral("Grün"), QString()});
        // A null QVariant for Len must come back as an empty cell.
        x.addFilm({QStringLiteral("DVD"), 1, 2, QStringLiteral("Ärger"), QString(), QVariant(), false, false,
                   QString(), QString(), QString(), QString()});
        x.addFilm({QStringLiteral("DVD"), 1, 3, QStringLiteral("Der \"Pate\""), QString(), 175, false, false,
                   QString(), QString(), QStringLiteral("\"x\""), QString()});
        const QList<ExportColumn> cols{{QStringLiteral("Titel"), QStringLiteral("Titel")},
                                       {QStringLiteral("Len"), QStringLiteral("Länge")},
                                       {QStringLiteral("LP"), QStringLiteral("LP")},
                                       {QStringLiteral("Free1"), QStringLiteral("Frei")}};
        // gnumeric's converter reads the file as a spreadsheet would and
        // writes it as CSV (a text with a blank in quotes).
        auto readBack = [&](const TableExportOptions &opt) {
            // The converter writes its CSV next to the DIF file, under the same name plus ".csv".
            const QString csv = opt.fileName + QStringLiteral(".csv");
            QProcess p;
            p.start(QStringLiteral("ssconvert"), {opt.fileName, csv});
            // On a timeout after 60 seconds, or a non-zero exit code, the error text is returned
            // in place of the CSV so that QCOMPARE prints it.
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                return QStringLiteral("ssconvert (gnumeric) failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return QString::fromUtf8(fixture::readAll(csv));
        };
        TableExportOptions opt;
        opt.fileName = x.path(QStringLiteral("werte.dif"));
        QVERIFY(ExportTable(x.films, cols, ExportSource::FilmGrid, opt, {}));
        // Truth values as the numbers 1 and 0.
        // Quotes inside a text come back single, as they were.
        QCOMPARE(readBack(opt), QStringLiteral("Titel,Länge,LP,Frei\n\"Die Brücke\",103,1,Grün\nÄrger,,0,\n"
                                               "\"Der \"\"Pate\"\"\",175,0,\"\"\"x\"\"\"\n"));
        opt.fileName = x.path(QStringLiteral("texte.dif"));
        // With difBoolAsText the truth values come back as Wahr and Falsch instead of 1 and 0.
        opt.difBoolAsText = true;
        QVERIFY(ExportTable(x.films, cols, ExportSource::FilmGrid, opt, {}));
        QCOMPARE(readBack(opt), QStringLiteral("Titel,Länge,LP,Frei\n\"Die Brücke\",103,Wahr,Grün\nÄrger,,Falsch,\n"
                                               "\"Der \"\"Pate\"\"\",175,Falsch,\"\"\"x\"\"\"\n"));
    }

    void mediaGridCaptionsAndCombinedXml()
    {
        Exports x;
        x.addMedium(QStringLiteral("DVD"), 1, QStringLiteral("Regal 3"), QStringLiteral("Notiz"));
        x.addMedium(QStringLiteral("VHS-SB"), 4, QStringLiteral("Keller"));
        // The '&' in a caption is dropped in the output (NAME Hülle, Standort). The VHS-SB medium
        // has no caption of its own; its Free1 comes out with the KASS caption, and the assertions
        // expect KASS as each medium's element name too.
        x.addCaption(QStringLiteral("KASS"), 1, QStringLiteral("&Standort"));
        x.addCaption(QStringLiteral("DVD"), 1, QStringLiteral("&Hülle"));
        x.addFilm({QStringLiteral("DVD"), 1, 1, QStringLiteral("Eins"), QString(), 90, false, false, QString(),
                   QString(), QString(), QString()});
        x.addFilm({QStringLiteral("DVD"), 1, 2, QStringLiteral("Zwei"), QString(), 80, false, false, QString(),
                   QString(), QString(), QString()});
        x.addFilm({QStringLiteral("VHS-SB"), 4, 2, QStringLiteral("Ohne Film 1"), QString(), 80, false, false,
                   QString(), QString(), QString(), QString()});
        const QList<ExportColumn> cols{{QStringLiteral("Medium"), QStringLiteral("Medium")},
                                       {QStringLiteral("Nr"), QStringLiteral("Nr")},
                                       {QStringLiteral("Free1"), QStringLiteral("Frei1")},
                                       {QStringLiteral("SN"), QStringLiteral("SN"), true}};
        TableExportContext ctx;
        ctx.captions = &x.captions;
        // The films and filmColumns are only expected in the output once xmlCombined is set. Then
        // each medium's FILM elements follow its own fields.
        ctx.films = &x.films;
        ctx.filmColumns = {{QStringLiteral("Titel"), QStringLiteral("Titel")},
                           {QStringLiteral("Len"), QStringLiteral("Len"), true}};
        TableExportOptions opt;
        opt.fileName = x.path(QStringLiteral("m.xml"));
        opt.xmlMemos = false;
        QVERIFY(ExportTable(x.media, cols, ExportSource::MediaGrid, opt, ctx));
        const QByteArray plain = fixture::readAll(opt.fileName);
        QVERIFY(plain.contains("<TARVO-MEDIENTABELLE>\r\n  <KASS>\r\n    <MEDIUM>DVD</MEDIUM>\r\n    <NR>1</NR>\r\n"
                               "    <FREE1>\r\n      <NAME>H\xc3\xbclle</NAME>\r\n      <WERT>Regal 3</WERT>\r\n"
                               "    </FREE1>\r\n  </KASS>\r\n"));
        QVERIFY(plain.contains("<NAME>Standort</NAME>\r\n      <WERT>Keller</WERT>"));
        // No SN element at all, not even an empty one, while xmlMemos is false.
        QVERIFY(!plain.contains("<SN"));

        opt.xmlCombined = true;
        opt.xmlMemos = true;
        QVERIFY(ExportTable(x.media, cols, ExportSource::MediaGrid, opt, ctx));
        const QByteArray all = fixture::readAll(opt.fileName);
        // The combined file has an XML declaration and the root element TARVO, in place of the
        // media table root.
        QVERIFY(all.startsWith("<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n<TARVO>\r\n"));
        QVERIFY(all.contains("    <SN />\r\n    <MEMO>Notiz</MEMO>\r\n  <FILM>\r\n    <TITEL>Eins</TITEL>\r\n"
                             "    <LEN>90</LEN>\r\n    <MEMO />\r\n  </FILM>\r\n  <FILM>\r\n    <TITEL>Zwei</TITEL>"));
        // A medium without film 1 still holds its films.
        QVERIFY(all.endsWith("    <NR>4</NR>\r\n    <FREE1>\r\n      <NAME>Standort</NAME>\r\n      <WERT>Keller</WERT>\r\n"
                             "    </FREE1>\r\n    <SN />\r\n    <MEMO />\r\n  <FILM>\r\n    <TITEL>Ohne Film 1</TITEL>\r\n"
                             "    <LEN>80</LEN>\r\n    <MEMO />\r\n  </FILM>\r\n  </KASS>\r\n</TARVO>\r\n"));
        // Three FILM elements, one per film, including the one whose medium has no film 1.
        QCOMPARE(all.count("<FILM>"), 3);
        // The whole combined file is parsed to its end to prove it is well-formed.
        QXmlStreamReader r(all);
        while (!r.atEnd())
            r.readNext();
        QVERIFY(!r.hasError());
    }

    void webSearchColumn()
    {
        Exports x;
        x.addFilm({QStringLiteral("DVD"), 1, 1, QStringLiteral("Eins"), QString(), 90, false, false, {}, {}, {}, {}});
        x.addFilm({QStringLiteral("DVD"), 1, 2, QStringLiteral("Zwei"), QString(), 90, false, false, {}, {}, {}, {}});
        TableExportContext ctx;
        QStringList kinds;
        // The callback is asked once per row, with kind "Film", for the record being exported.
        // Only "Eins" gets links; "Zwei" gets an empty list.
        ctx.webSearchLinks = [&](const QString &kind, engine::DataSet &rec) {
            kinds << kind;
            const QString t = rec.fieldByName(QStringLiteral("Titel"))->asString();
            return t == QLatin1String("Eins") ? QStringList{QStringLiteral("<A HREF=\"a\">A</A>"), QStringLiteral("<A HREF=\"b\">B</A>")}
                                              : QStringList{};
        };
        TableExportOptions opt;
        opt.fileName = x.path(QStringLiteral("w.html"));
        opt.htmlWebSearch = true;
        QVERIFY(ExportTable(x.films, {{QStringLiteral("Titel"), QStringLiteral("Titel")}}, ExportSource::FilmGrid, opt, ctx));
        const QByteArray html = fixture::readAll(opt.fileName);
        // A Web-Suche header column is added after the exported columns.
        QVERIFY(html.contains("      <TH>Titel</TH>\r\n      <TH>Web-Suche</TH>\r\n    </TR>"));
        // Links are joined by ", " plus a line break and indentation inside one cell.
        QVERIFY(html.contains("<TD ALIGN=\"LEFT\">Eins</TD>\r\n      <TD ALIGN=\"LEFT\">\r\n        <A HREF=\"a\">A</A>, \r\n"
                              "        <A HREF=\"b\">B</A></TD>\r\n    </TR>"));
        // An empty list still yields the column, as an empty cell.
        QVERIFY(html.contains("<TD ALIGN=\"LEFT\">Zwei</TD>\r\n      <TD ALIGN=\"LEFT\">\r\n</TD>\r\n    </TR>"));
        QCOMPARE(kinds, (QStringList{QStringLiteral("Film"), QStringLiteral("Film")}));
    }

    void charactersOutsideTheCodePage()
    {
        const QString s = QStringLiteral("Ő\x01 ü €");
        // An ExportOutput with an empty file name is used only for convert. Each charset gives
        // different bytes for the same string. HTML writes Ő as a numeric reference and ü as a
        // named entity, and XML drops the control character.
        QCOMPARE(ExportOutput(QString(), ExportCharset::Html).convert(s), QByteArray("&#336;\x01 &uuml; \x80"));
        QCOMPARE(ExportOutput(QString(), ExportCharset::Xml).convert(s), QByteArray("\xc5\x90 \xc3\xbc \xe2\x82\xac"));
        QCOMPARE(ExportOutput(QString(), ExportCharset::Dos).convert(s), QByteArray("?\x01 \x81 \x80"));
        QCOMPARE(ExportOutput(QString(), ExportCharset::Windows).convert(s), QByteArray("?\x01 \xfc \x80"));
        // Nothing is cut in the DOS code page.
        QCOMPARE(ExportOutput(QString(), ExportCharset::Dos).convert(QString(300, QLatin1Char('a'))).size(), 300);
        // With true, the text is padded on the left up to the width ("abc" at 5 gives "  abc").
        // With false, a longer text is cut to the width ("abcdef" at 4 gives "abcd").
        QCOMPARE(FitToWidth(QStringLiteral("abc"), 5, true), QStringLiteral("  abc"));
        QCOMPARE(FitToWidth(QStringLiteral("abcdef"), 4, false), QStringLiteral("abcd"));
    }

    void linesWrittenInPieces()
    {
        // Mark-up, values and line ends written one by one give the bytes of
        // each mode; the XML drops the control character, nothing else does.
        QTemporaryDir dir;
        const QString s = QStringLiteral("Ő\x01 ü €");
        const QString smiley = QString::fromUcs4(U"\U0001F600");
        const struct {
            ExportCharset charset;
            QByteArray bytes;
        } cases[] = {
            {ExportCharset::Html, "<TD>&#336;\x01 &uuml; \x80</TD>b\x02\r\n&#128512;\r\n"},
            {ExportCharset::Xml, "<TD>\xc5\x90 \xc3\xbc \xe2\x82\xac</TD>b\r\n\xf0\x9f\x98\x80\r\n"},
            {ExportCharset::Dos, "<TD>?\x01 \x81 \x80</TD>b\x02\r\n??\r\n"},
            {ExportCharset::Windows, "<TD>?\x01 \xfc \x80</TD>b\x02\r\n??\r\n"},
        };
        for (const auto &c : cases) {
            // Every case writes the same file name, so each ExportOutput overwrites the previous
            // case's file.
            const QString file = dir.filePath(QStringLiteral("teile.txt"));
            ExportOutput out(file, c.charset);
            QVERIFY(out.open(nullptr));
            // writeAscii passes mark-up through as it is, write converts by the charset, writeLine
            // converts and ends the line with CRLF, and endLine ends a line written in pieces.
            out.writeAscii(QLatin1StringView("<TD>"));
            out.write(s);
            out.writeAscii(QLatin1StringView("</TD>"));
            out.writeLine(QStringLiteral("b\x02"));
            out.write(smiley);
            out.endLine();
            // The file is read only after finish has returned true.
            QVERIFY(out.finish(nullptr));
            QCOMPARE(fixture::readAll(file), c.bytes);
        }
    }

    void failedTargetLeavesNothing()
    {
        Exports x;
        x.addSampleFilms();
        TableExportOptions opt;
        // The directory "fehlt" does not exist, so the target cannot be created.
        opt.fileName = x.path(QStringLiteral("fehlt/films.txt"));
        QString error;
        QVERIFY(!ExportTable(x.films, Exports::filmColumns(), ExportSource::FilmGrid, opt, {}, &error));
        // The message must name the export file. The check confirms that no file appears at the
        // target.
        QVERIFY(error.startsWith(QStringLiteral("Die Exportdatei")));
        QVERIFY(!QFile::exists(opt.fileName));

        // A directory in the way.
        opt.fileName = x.tmp.path();
        // A directory path as target must also fail.
        QVERIFY(!ExportTable(x.films, Exports::filmColumns(), ExportSource::FilmGrid, opt, {}, &error));

        // The disk fills up half-way (a file size limit stands in for it): no
        // success, no partial file, and the file that was there stays.
        opt.fileName = x.path(QStringLiteral("voll.txt"));
        QFile old(opt.fileName);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        // A file with known content that a failed export must leave untouched.
        old.close();
        ExportOutput out(opt.fileName, ExportCharset::Windows);
        // Opening succeeds even though a file is already there.
        QVERIFY(out.open(&error));
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // SIGXFSZ is ignored so that exceeding the limit makes the write fail with an error
        // instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // At 22 characters plus CRLF per line, the 100000 lines need about 2400000 bytes, far
        // beyond the 4096-byte limit.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        for (int i = 0; i < 100000; ++i)
            out.writeLine(QStringLiteral("Eine Zeile des Exports"));
        const bool finished = out.finish(&error);
        // The limit is restored before any QVERIFY, since a failing check returns from the slot
        // and would leave the limit in place for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!finished);
        QVERIFY(error.contains(QStringLiteral("konnte nicht geschrieben werden")));
        QCOMPARE(fixture::readAll(opt.fileName), QByteArray("alt"));
        // Hidden files are listed too, so no temporary or partial file may remain beside voll.txt.
        QCOMPARE(QDir(x.tmp.path()).entryList({QStringLiteral("voll.txt*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("voll.txt")});
    }
};

// The moc output is included at the end because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstTableExport)
#include "tst_tableexport.moc"
