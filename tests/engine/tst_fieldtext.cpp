/*
 * Checks how field values turn into text and back: boolean symbol styles built from a flag word,
 * German day.month.year dates, the edit and display texts per field type, and parseText with its
 * refusals. Each slot stands alone. The parsing slot takes its Field objects from an opened
 * MemoryDataSet, so fields are addressed by their position in the definition.
 */
#include "platform/boolsymbols.h"
#include "engine/fieldtext.h"
#include "engine/engineerror.h"
#include "engine/field.h"
#include "dbui/memorydataset.h"

#include <QtTest>

using platform::BoolSymbolStyle;
using engine::FieldType;

class TstFieldText : public QObject
{
    Q_OBJECT
private slots:
    void boolSymbolModes_data()
    {
        // Each row gives a flag word and the texts expected for true and for false; an empty
        // QString means nothing is shown.
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        // bit 1 both symbols, bit 2 true only, bit 4 tick style
        QTest::newRow("both, tick") << 5 << QStringLiteral("\u2611") << QStringLiteral("\u2610");
        QTest::newRow("both, cross") << 1 << QStringLiteral("\u2612") << QStringLiteral("\u2610");
        QTest::newRow("true only, tick") << 6 << QStringLiteral("\u2713") << QString();
        QTest::newRow("true only, cross") << 2 << QStringLiteral("\u2717") << QString();
        QTest::newRow("neither: X") << 4 << QStringLiteral("X") << QString();
        // Flags 7 set the both-symbols bit and the true-only bit, and the expected texts match row
        // 5, so the both-symbols bit takes precedence.
        QTest::newRow("both wins over true only") << 7 << QStringLiteral("\u2611") << QStringLiteral("\u2610");
    }
    void boolSymbolModes()
    {
        QFETCH(int, flags);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        const BoolSymbolStyle style = platform::boolSymbolStyleFromFlags(flags);
        QCOMPARE(platform::boolSymbolText(QVariant(true), style), yes);
        QCOMPARE(platform::boolSymbolText(QVariant(false), style), no);
        // A null value gives empty text in every style.
        QCOMPARE(platform::boolSymbolText(QVariant(), style), QString());
        // The round trip must give back the very flag word, so 7 keeps its true-only bit even
        // though it shows like 5.
        QCOMPARE(platform::boolSymbolStyleToFlags(style), flags);
        // Only bits 1 and 2 count as symbol use; row 4 (tick bit alone) shows a plain "X" and
        // nothing for false.
        QCOMPARE(style.usesSymbols(), (flags & 3) != 0);
    }

    void dates()
    {
        // Day and month get leading zeros; an invalid date gives empty text.
        QCOMPARE(engine::formatDate(QDate(2026, 3, 7)), QStringLiteral("07.03.2026"));
        QCOMPARE(engine::formatDate(QDate()), QString());
        QCOMPARE(engine::parseDate(QStringLiteral("7.3.2026")), QDate(2026, 3, 7));
        // Blanks around the text are dropped, and two-digit years are widened: the test pins 26 to
        // 2026 and 95 to 1995, so any change to the century rule must keep both.
        QCOMPARE(engine::parseDate(QStringLiteral(" 07.03.26 ")), QDate(2026, 3, 7));
        QCOMPARE(engine::parseDate(QStringLiteral("1.1.95")), QDate(1995, 1, 1));
        // A day that does not exist in the month gives an invalid date rather than rolling over
        // into March.
        QVERIFY(!engine::parseDate(QStringLiteral("31.02.2026")).isValid());
        QVERIFY(!engine::parseDate(QStringLiteral("morgen")).isValid());
        QCOMPARE(engine::editText(FieldType::Date, QDate(1999, 12, 31)), QStringLiteral("31.12.1999"));
    }

    void displayAndEditTexts()
    {
        // Floats use a decimal comma and booleans the word "Ja".
        QCOMPARE(engine::editText(FieldType::Float, 3.5), QStringLiteral("3,5"));
        QCOMPARE(engine::editText(FieldType::Boolean, true), QStringLiteral("Ja"));
        QCOMPARE(engine::editText(FieldType::Integer, QVariant()), QString());
        // A memo shows only its first line, cut at the CR LF.
        QCOMPARE(engine::displayText(FieldType::Memo, QStringLiteral("erste\r\nzweite")), QStringLiteral("erste"));
        // A graphic shows the "(Grafik)" placeholder for any non-null value, even a bool; only
        // null gives empty text.
        QCOMPARE(engine::displayText(FieldType::Graphic, QByteArray("BM..")), QStringLiteral("(Grafik)"));
        QCOMPARE(engine::displayText(FieldType::Graphic, QVariant()), QString());
        QCOMPARE(engine::displayText(FieldType::Graphic, QVariant(true)), QStringLiteral("(Grafik)"));
    }

    void parsing()
    {
        // Fields are addressed as 0 to 4 in this order below, so reordering the list breaks the
        // checks; open() comes before field().
        MemoryDataSet ds({{"Titel", FieldType::String, 40},
                          {"Len", FieldType::SmallInt},
                          {"Datum", FieldType::Date},
                          {"LP", FieldType::Boolean},
                          {"Schnitt", FieldType::Float}});
        ds.open();
        // String text is kept with its blanks, while empty text becomes a null value.
        QCOMPARE(engine::parseText(*ds.field(0), QStringLiteral(" a ")), QVariant(QStringLiteral(" a ")));
        QVERIFY(engine::parseText(*ds.field(0), QString()).isNull());
        QCOMPARE(engine::parseText(*ds.field(1), QStringLiteral(" 120 ")).toInt(), 120);
        QCOMPARE(engine::parseText(*ds.field(2), QStringLiteral("24.12.2025")).toDate(), QDate(2025, 12, 24));
        // Boolean words are accepted regardless of case.
        QCOMPARE(engine::parseText(*ds.field(3), QStringLiteral("ja")).toBool(), true);
        QCOMPARE(engine::parseText(*ds.field(3), QStringLiteral("Nein")).toBool(), false);
        QCOMPARE(engine::parseText(*ds.field(4), QStringLiteral("2,25")).toDouble(), 2.25);

        // True only when parseText throws EngineError with ErrInvalidValue and a message
        // containing the given part; no exception gives false, and other exception types pass
        // through.
        const auto refuses = [](const engine::Field &f, const QString &text, const QString &part) {
            try {
                engine::parseText(f, text);
            } catch (const engine::EngineError &e) {
                return e.code() == engine::ErrInvalidValue && e.message().contains(part);
            }
            return false;
        };
        QVERIFY(refuses(*ds.field(1), QStringLiteral("12a"), QStringLiteral("Integerwert")));
        // 40000 is a valid number but outside the SmallInt range, so the message names the range.
        QVERIFY(refuses(*ds.field(1), QStringLiteral("40000"), QStringLiteral("-32768 bis 32767")));
        QVERIFY(refuses(*ds.field(2), QStringLiteral("32.1.2020"), QStringLiteral("kein gültiges Datum")));
        QVERIFY(refuses(*ds.field(3), QStringLiteral("vielleicht"), QStringLiteral("Wahrheitswert")));
        QVERIFY(refuses(*ds.field(4), QStringLiteral("x"), QStringLiteral("Gleitkommawert")));
    }
};

QTEST_GUILESS_MAIN(TstFieldText)
#include "tst_fieldtext.moc"
