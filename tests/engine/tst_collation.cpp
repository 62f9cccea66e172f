// The German title order on pairs that are settled early (a shared start,
// then plain letters, digits or punctuation) and on pairs that need every
// level: umlauts, "ß", case, texts equal but for case or accents.
#include "engine/tablefile.h"

#include <QtTest>

using namespace engine;

class TstCollation : public QObject
{
    Q_OBJECT

private slots:
    void germanOrder()
    {
        struct Pair { const char *a; const char *b; int order; };
        const Pair pairs[] = {
            {"", "", 0},
            {"", "a", -1},
            {"Film Nr. 9", "Film Nr. 10", 1},       // digit by digit
            {"abc", "ABD", -1},                     // letters before case
            {"a_", "aB", -1},                       // "_" comes before the letter b
            {"[", "A", -1},
            {"a-b", "a b", 1},
            {"abc", "abcd", -1},
            {"Film 2", "Film 2", 0},
            {"apfel", "Apfel", -1},                 // equal letters: lower case first
            {"Ab", "ac", -1},                       // case only breaks ties
            {"Müller", "müller", 1},
            {"Äpfel", "Apfel", 1},                  // equal letters: the plain one first
            {"Äpfel", "Apfelbaum", -1},
            {"Öl", "Ofen", 1},                      // Ö counts as O
            {"Straße", "Strasse", 1},               // ß counts as ss
            {"Straße", "Strassf", -1},
            {"Strauß", "Straße", 1},
            {"Grösse", "Größe", -1},
            {"x ü", "x u", 1},
            {"Größe A", "Größe b", -1},             // after a shared umlaut
            {"Größe a", "Größe A", -1},
            {"Größe", "Größe", 0},
            {"Größe", "Größer", -1},
        };
        for (const Pair &p : pairs) {
            const QString a = QString::fromUtf8(p.a), b = QString::fromUtf8(p.b);
            QVERIFY2(compareText(Collation::German, a, b) == p.order, qPrintable(a + QStringLiteral(" / ") + b));
            QVERIFY2(compareText(Collation::German, b, a) == -p.order, qPrintable(b + QStringLiteral(" / ") + a));
        }
    }
};

QTEST_GUILESS_MAIN(TstCollation)
#include "tst_collation.moc"
