/*
 * Checks the text conversions of platform/textconv.h against fixed expected outputs. Covered are
 * the DOS code page in both directions, HTML entities, HTML and XML escaping, UTF-8, URL encoding
 * and input length. Non-ASCII input is given as Windows-1252 bytes and turned into a QString by
 * w().
 */
#include "platform/textconv.h"
#include "platform/cp1252.h"

#include <QtTest>

namespace {
// Lets each test write a non-ASCII letter as its single Windows-1252 byte instead of relying on
// how the source file is encoded.
QString w(const char *cp1252) { return platform::fromCp1252(QByteArray(cp1252)); }
}

class TstTextConv : public QObject
{
    Q_OBJECT
private slots:
    void emptyStaysEmpty()
    {
        // The {} argument default-constructs each function's parameter type, so every function is
        // checked on an empty input of its own type.
        QVERIFY(AnsiToDos({}).isEmpty());
        QVERIFY(DosToAnsi({}).isEmpty());
        QVERIFY(AnsiToHtmlEntities({}).isEmpty());
        QVERIFY(HtmlEscape({}).isEmpty());
        QVERIFY(XmlEscape({}).isEmpty());
        QVERIFY(AnsiToUtf8({}).isEmpty());
        QVERIFY(UrlEncode({}).isEmpty());
        QVERIFY(EscapeAmpersands({}).isEmpty());
    }

    void dosCodePage()
    {
        // The literal is split before "e" because a hex escape swallows every hex digit that
        // follows it; without the split the escape would read one digit too many.
        QCOMPARE(AnsiToDos("Gr\xFC\xDF" "e"), QByteArray("Gr\x81\xE1" "e"));
        QCOMPARE(DosToAnsi("Gr\x81\xE1" "e"), QByteArray("Gr\xFC\xDF" "e"));
        // All fifteen letters, there and back; nothing else is touched.
        const QByteArray ansi("\xFC\xE9\xE2\xE4\xE0\xE7\xEA\xEB\xE8\xC4\xF6\xD6\xDC\xE1\xDF");
        const QByteArray dos("\x81\x82\x83\x84\x85\x87\x88\x89\x8A\x8E\x94\x99\x9A\xA0\xE1");
        QCOMPARE(AnsiToDos(ansi), dos);
        QCOMPARE(DosToAnsi(dos), ansi);
        // Bytes outside the table pass through unchanged.
        QCOMPARE(AnsiToDos("&~\xF1\xC5"), QByteArray("&~\xF1\xC5"));
        QCOMPARE(DosToAnsi("\x86\x8F"), QByteArray("\x86\x8F"));
    }

    void htmlEntities()
    {
        QCOMPARE(AnsiToHtmlEntities(w("\xC0\xC1\xC2\xC4\xC7\xC8\xC9\xCA\xCB\xD6\xDC\xDF")),
                 QStringLiteral("&Agrave;&Aacute;&Acirc;&Auml;&Ccedil;&Egrave;&Eacute;&Ecirc;&Euml;&Ouml;&Uuml;&szlig;"));
        QCOMPARE(AnsiToHtmlEntities(w("\xE0\xE1\xE2\xE4\xE7\xE8\xE9\xEA\xEB\xF6\xFC")),
                 QStringLiteral("&agrave;&aacute;&acirc;&auml;&ccedil;&egrave;&eacute;&ecirc;&euml;&ouml;&uuml;"));
        // Letters without an entry in the table keep their form, and angle brackets are not
        // escaped here.
        QCOMPARE(AnsiToHtmlEntities(w("\xF1\xC5 <a>")), w("\xF1\xC5 <a>"));
    }

    void escapes()
    {
        // HtmlEscape leaves the apostrophe and non-ASCII letters alone, while XmlEscape in the
        // next line turns the apostrophe into &apos;.
        QCOMPARE(HtmlEscape(QStringLiteral("a&b<c>\"d'e\xE4")), QStringLiteral("a&amp;b&lt;c&gt;&quot;d'e\xE4"));
        QCOMPARE(XmlEscape(QStringLiteral("Tom's & Jerry")), QStringLiteral("Tom&apos;s &amp; Jerry"));
        QCOMPARE(XmlEscape(QStringLiteral("<\">")), QStringLiteral("&lt;&quot;&gt;"));
        // Each ampersand is replaced on its own, so a run of two gives two entities.
        QCOMPARE(EscapeAmpersands(QStringLiteral("a&b&&c")), QStringLiteral("a&amp;b&amp;&amp;c"));
    }

    void utf8IsRealUtf8()
    {
        // The output is encoded from the Unicode code point, so a Latin-1 letter takes two bytes.
        QCOMPARE(AnsiToUtf8(w("\xE4")), QByteArray("\xC3\xA4"));
        QCOMPARE(AnsiToUtf8(w("\xB0")), QByteArray("\xC2\xB0"));
        // The Euro sign and the low double quote are no control characters.
        QCOMPARE(AnsiToUtf8(w("\x80")), QByteArray("\xE2\x82\xAC"));
        QCOMPARE(AnsiToUtf8(w("\x84")), QByteArray("\xE2\x80\x9E"));
        QCOMPARE(AnsiToUtf8(QStringLiteral("abc")), QByteArray("abc"));
    }

    void urlEncoding()
    {
        // Blanks become '+' rather than %20.
        QCOMPARE(UrlEncode(QStringLiteral("Der Pate II")), QStringLiteral("Der+Pate+II"));
        // A non-ASCII letter is encoded as its one Windows-1252 byte, not as a UTF-8 sequence.
        QCOMPARE(UrlEncode(w("Am\xE9lie")), QStringLiteral("Am%E9lie"));
        // The dot is encoded too.
        QCOMPARE(UrlEncode(QStringLiteral("a.b")), QStringLiteral("a%2Eb"));
        QCOMPARE(UrlEncode(QStringLiteral("\"#%&+./:;<=>?[\\]^_{|}~")),
                 QStringLiteral("%22%23%25%26%2B%2E%2F%3A%3B%3C%3D%3E%3F%5B%5C%5D%5E%5F%7B%7C%7D%7E"));
        // These punctuation marks, letters and digits are left literal.
        QCOMPARE(UrlEncode(QStringLiteral("!$'()*,-@`x9")), QStringLiteral("!$'()*,-@`x9"));
        // Every character from 128 up is encoded by its byte, listed or not.
        QCOMPARE(UrlEncode(w("\xC0\xDF\xFC\xF1\x80")), QStringLiteral("%C0%DF%FC%F1%80"));
    }

    void noLengthLimit()
    {
        const QString longText(1000, u'\xE4');
        // Every character becomes three, so 1000 input characters give 3 × 1000 = 3000.
        QCOMPARE(UrlEncode(longText).size(), 3000);
        QVERIFY(UrlEncode(longText).endsWith(QStringLiteral("%E4")));
        QCOMPARE(AnsiToDos(QByteArray(600, '\xE4')), QByteArray(600, '\x84'));
        // Each '&' becomes five characters, so 500 × 5 = 2500.
        QCOMPARE(XmlEscape(QString(500, u'&')).size(), 2500);
    }
};

QTEST_APPLESS_MAIN(TstTextConv)
#include "tst_textconv.moc"
