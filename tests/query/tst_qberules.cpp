// Query by example as plain rules: the column kinds, the cell conditions
// with their mappings and errors, the built statement with its mends.
#include "query/qbe.h"
#include "query/querytext.h"

#include <QtTest>

using namespace query;

class TstQbeRules : public QObject
{
    Q_OBJECT

    static QbeCell cell(const QString &field, const QString &c, bool caseSensitive = false)
    {
        // Sixty-two empty names; a name's index plus one is its category number, and index 0
        // ("Action") maps to the code "1" in categoryAndSexCells.
        QStringList names(62);
        names[0] = QStringLiteral("Action");
        names[10] = QStringLiteral("Komödie"); // category 11: code 'a'
        names[36] = QStringLiteral("Western"); // category 37: code 'A'
        // Row 2 is passed here, which is why every expected error text names "Zeile 2".
        return CheckQBECell(field, c, 2, caseSensitive, names);
    }
    static QueryTables tables()
    {
        // When the statement is to be run, these paths appear in FROM in double quotes; otherwise
        // the short table names Film and Med are used.
        return {QStringLiteral("/db/DB/Film.DB"), QStringLiteral("/db/DB/Med.DB"), QStringLiteral("/db/DB/Pers.DB")};
    }
    static TQbeGrid filmGrid()
    {
        // newGrid shows that this grid has three criteria rows and preselects the first seven
        // columns with "X", leaving Memo and Grafik unselected.
        return NewQbeGrid(1, {"Medium", "KassNr", "Titel", "Len", "LP", "Ton", "Kateg", "Memo", "Grafik"});
    }
    static void onlySelect(TQbeGrid &g, const QMap<QString, QString> &sel)
    {
        // QMap::value returns an empty string for a field not in sel, so each unnamed column is
        // cleared, and onlySelect(g, {}) selects nothing.
        for (int c = 0; c < g.fields.size(); ++c)
            g.selection[c] = sel.value(g.fields[c]);
    }

private slots:
    void newGrid()
    {
        const TQbeGrid g = filmGrid();
        QCOMPARE(g.rowCount(), 3);
        // The first row has no operator because no row comes before it; later rows start as OR.
        QCOMPARE(g.rowOps, QStringList({"", "OR", "OR"}));
        QCOMPARE(g.selection, QStringList({"X", "X", "X", "X", "X", "X", "X", "", ""}));
        // The second list comes out with the F. prefix and the first with M., and the F. entries
        // come first.
        QCOMPARE(QbeFields(3, {"Medium", "Nr"}, {"Medium", "Titel"}, {}),
                 QStringList({"F.Medium", "F.Titel", "M.Medium", "M.Nr"}));
    }

    void columnKinds()
    {
        // A prefix does not change a column's kind: F.Free3 is text like Untertitel. Memo and
        // Grafik share memoOrPicture, but only Memo is memo, which is why they get different error
        // texts later.
        QVERIFY(QbeKindOf("Untertitel").text);
        QVERIFY(QbeKindOf("F.Free3").text);
        QVERIFY(!QbeKindOf("Frei").text && QbeKindOf("Frei").boolean);
        QVERIFY(QbeKindOf("M.Verliehen").text);
        QVERIFY(QbeKindOf("Memo").memo && QbeKindOf("Memo").memoOrPicture);
        QVERIFY(!QbeKindOf("Grafik").memo && QbeKindOf("Grafik").memoOrPicture);
        QVERIFY(QbeKindOf("MF").sex);
        const QbeColumnKind nr = QbeKindOf("KassNr");
        // A column the kind lookup does not single out gets no flag and is handled as a number.
        QVERIFY(!nr.text && !nr.boolean && !nr.memoOrPicture && !nr.sound && !nr.category);
    }

    void cycling()
    {
        // Row 0 toggles between empty and NOT. Later rows go OR to AND, AND NOT to OR NOT, and OR
        // NOT to OR, and an unknown operator restarts at OR.
        QCOMPARE(NextRowOperator(0, ""), QStringLiteral("NOT"));
        QCOMPARE(NextRowOperator(0, "NOT"), QString());
        QCOMPARE(NextRowOperator(1, "OR"), QStringLiteral("AND"));
        QCOMPARE(NextRowOperator(1, "AND NOT"), QStringLiteral("OR NOT"));
        QCOMPARE(NextRowOperator(1, "OR NOT"), QStringLiteral("OR"));
        QCOMPARE(NextRowOperator(1, "xy"), QStringLiteral("OR"));
        const QbeColumnKind plain = QbeKindOf("Len");
        // Selection cycles: "X" goes to ">", "<" goes to empty, and "?" goes back to "X". A memo
        // skips straight from "X" to empty. In aggregate mode, empty starts at COUNT and AVG goes
        // back to empty.
        QCOMPARE(NextSelectionValue("X", false, plain), QStringLiteral(">"));
        QCOMPARE(NextSelectionValue("<", false, plain), QString());
        QCOMPARE(NextSelectionValue("?", false, plain), QStringLiteral("X"));
        QCOMPARE(NextSelectionValue("X", false, QbeKindOf("Memo")), QString());
        QCOMPARE(NextSelectionValue("AVG", true, plain), QString());
        QCOMPARE(NextSelectionValue("", true, plain), QStringLiteral("COUNT"));
        // Boolean criteria step from empty to true and from false back to empty. Grafik goes from
        // NOT NULL to NULL. Sound and medium names give empty here.
        QCOMPARE(NextCriteriaValue("", QbeKindOf("LP")), QStringLiteral("true"));
        QCOMPARE(NextCriteriaValue("false", QbeKindOf("LP")), QString());
        QCOMPARE(NextCriteriaValue("MPEG Audio", QbeKindOf("Ton")), QString());
        QCOMPARE(NextCriteriaValue("DVD", QbeKindOf("Medium")), QString());
        QCOMPARE(NextCriteriaValue("NOT NULL", QbeKindOf("Grafik")), QStringLiteral("NULL"));
        TQbeGrid g = filmGrid();
        // Switching to aggregate mode clears every selection cell, as the count check shows.
        ToggleQbeMode(g);
        QVERIFY(g.aggregate);
        QCOMPARE(g.selection.count(QString()), g.selection.size());
    }

    void textCells()
    {
        // A word with a trailing star, case option off.
        QCOMPARE(cell("Titel", "alien*").condition, QStringLiteral("LIKE \"ALIEN%\""));
        // "?" maps to "_" and "*" to "%". Without the case option the text is upper-cased,
        // matching the UPPER(column) the builder adds in criteriaRows.
        QCOMPARE(cell("Titel", "a?c").condition, QStringLiteral("LIKE \"A_C\""));
        QCOMPARE(cell("Titel", "alien*", true).condition, QStringLiteral("LIKE \"alien%\""));
        // Trailing spaces are dropped, and a value without an operator gets "=". WIE is taken as
        // LIKE, and two quotes alone compare against empty text.
        QCOMPARE(cell("Titel", "Alien  ").condition, QStringLiteral("= \"ALIEN\""));
        QCOMPARE(cell("Titel", ">= M").condition, QStringLiteral(">= \"M\""));
        QCOMPARE(cell("Titel", "WIE Rio%").condition, QStringLiteral("LIKE \"RIO%\""));
        QCOMPARE(cell("Titel", "\"\"").condition, QStringLiteral("= \"\""));
        // A double quote inside is doubled, so it cannot end the text.
        QCOMPARE(cell("Titel", "Ab\"c", true).condition, QStringLiteral("= \"Ab\"\"c\""));
        // NULL keeps its typed case and gets IS in front.
        QCOMPARE(cell("Titel", "null").condition, QStringLiteral("IS null"));
        QCOMPARE(cell("Titel", "IS NOT NULL").condition, QStringLiteral("IS NOT NULL"));
        QVERIFY(cell("Titel", "x").error.isEmpty());
    }

    void memoAndPictureCells()
    {
        // "=" without operator becomes LIKE with both wildcards.
        QCOMPARE(cell("Memo", "krimi").condition, QStringLiteral("LIKE \"%KRIMI%\""));
        QCOMPARE(cell("Memo", "krimi", true).condition, QStringLiteral("LIKE \"%krimi%\""));
        QVERIFY(cell("Memo", "krimi").error.isEmpty());
        // An explicit "=" on a memo is refused; only NULL, NOT NULL or LIKE are allowed there.
        const QbeCell bad = cell("Memo", "= krimi");
        QCOMPARE(bad.error, QStringLiteral("In Zeile 2 steht ein \\Bungültiger Wert\\b für die Spalte Memo : = krimi"
                                           "\\lb Auf Memo-Felder ist nur NULL, NOT NULL oder der LIKE (WIE)-Operator "
                                           "anwendbar!"));
        QCOMPARE(cell("Grafik", "NOT NULL").condition, QStringLiteral("IS NOT NULL"));
        QVERIFY(cell("Grafik", "x").error.endsWith("\\lb In Grafik-Feldern sind nur NULL (oder IS NULL) sowie NOT "
                                                   "NULL (oder IS NOT NULL) erlaubt!"));
        QVERIFY(cell("Len", "LIKE 9").error.endsWith(
            "\\lb Der LIKE-Operator ist nur auf Texte (Strings und Memos) anwendbar!"));
        // Numbers stay unquoted, and a missing operator becomes "=".
        QCOMPARE(cell("Len", "> 90").condition, QStringLiteral("> 90"));
        QCOMPARE(cell("Len", "90").condition, QStringLiteral("= 90"));
    }

    void numberAndDateCells()
    {
        QCOMPARE(cell("Len", "<= 90").condition, QStringLiteral("<= 90"));
        QCOMPARE(cell("Len", "<>-3").condition, QStringLiteral("<> -3"));
        // The German decimal comma becomes a point: "1,5" gives 1.5. "<>-3" gets a space after the
        // operator.
        QCOMPARE(cell("Len", "1,5").condition, QStringLiteral("= 1.5"));
        QCOMPARE(cell("Len", "not null").condition, QStringLiteral("IS not null"));
        // SQL text in a number cell is refused and only ever a quoted text.
        for (const char *bad : {"1) OR (1=1", "1; DELETE FROM Film", "1e3", "0x10", "90 90"}) {
            // Each refused value is reported and also quoted with "=", so it can only compare as
            // text.
            const QbeCell c = cell("Len", bad);
            QCOMPARE(c.error, QStringLiteral("In Zeile 2 steht ein \\Bungültiger Wert\\b für die Spalte Len : ") + bad);
            QCOMPARE(c.condition, QStringLiteral("= \"") + QString(bad) + u'"');
        }
        // The inner quotes are doubled, so "> 1\") OR (\"1" becomes > "1"") OR (""1", and the
        // whole value stays one string.
        QCOMPARE(cell("Len", "> 1\") OR (\"1").condition, QStringLiteral("> \"1\"\") OR (\"\"1\""));
        // Dates in the German forms, the year of two digits within 1930..2029.
        QCOMPARE(cell("Verleihdatum", "1.3.04").condition, QStringLiteral("= \"01.03.2004\""));
        // Dates are padded to two-digit day and month: "1.3.04" gives "01.03.2004". A date quoted
        // by the user is normalised the same way.
        QCOMPARE(cell("M.Rueckgabedatum", ">= 24.12.1999").condition, QStringLiteral(">= \"24.12.1999\""));
        QCOMPARE(cell("Verleihdatum", "\"1.3.2004\"").condition, QStringLiteral("= \"01.03.2004\""));
        // 31 February does not exist, so the value is refused.
        QVERIFY(!cell("Verleihdatum", "31.2.2004").error.isEmpty());
        // The tail after the date makes it no date. The value is kept as typed, with its quotes
        // doubled.
        QCOMPARE(cell("Verleihdatum", "1.1.2004\" OR 1=1 OR \"").condition,
                 QStringLiteral("= \"1.1.2004\"\" OR 1=1 OR \"\"\""));
        // The type decides where the name does not: a Boolean field, a date.
        QCOMPARE(CheckQBECell("Gedruckt", "wahr", 2, false, {}, engine::FieldType::Boolean).condition,
                 QStringLiteral("= true"));
        // An explicit field type overrides the name lookup; the empty names list is never
        // consulted here.
        QVERIFY(!CheckQBECell("Gedruckt", "1 OR 1=1", 2, false, {}, engine::FieldType::Boolean).error.isEmpty());
        QCOMPARE(CheckQBECell("Seit", "2.1.2020", 2, false, {}, engine::FieldType::Date).condition,
                 QStringLiteral("= \"02.01.2020\""));
        // A picture column keeps a refused value quoted too.
        QCOMPARE(cell("Grafik", "1) OR (1=1").condition, QStringLiteral("= \"1) OR (1=1\""));
    }

    void booleanCells()
    {
        // "wahr", "falsch", "f" and "fal" become lower-case true or false, while "TRUE" keeps its
        // typed case.
        QCOMPARE(cell("LP", "wahr").condition, QStringLiteral("= true"));
        QCOMPARE(cell("LP", "TRUE").condition, QStringLiteral("= TRUE"));
        QCOMPARE(cell("LP", "f").condition, QStringLiteral("= false"));
        QCOMPARE(cell("LP", "falsch").condition, QStringLiteral("= false"));
        QCOMPARE(cell("LP", "<> fal").condition, QStringLiteral("<> false"));
        // "ja" is not a truth word and gets the truth-value error text.
        const QbeCell ja = cell("LP", "ja");
        QCOMPARE(ja.error,
                 QStringLiteral("In Zeile 2 steht ein \\Bungültiger Wahrheitswert\\b (true/false) für die Spalte LP : ja"));
        QVERIFY(!cell("LP", "wahrheit").error.isEmpty()); // longer than six characters
    }

    void soundCells()
    {
        // Sound names map to one-letter codes, a quoted letter passes through as typed, and an
        // unknown name is refused.
        QCOMPARE(cell("Ton", "dts ES 6.1").condition, QStringLiteral("= \"E\""));
        QCOMPARE(cell("Ton", "Dolby Digital EX 6.1").condition, QStringLiteral("= \"X\""));
        QCOMPARE(cell("Ton", "Dolby Digital 5.1").condition, QStringLiteral("= \"A\""));
        QCOMPARE(cell("Ton", "dts 5.1").condition, QStringLiteral("= \"T\""));
        QCOMPARE(cell("Ton", "Dolby Surround").condition, QStringLiteral("= \"D\""));
        QCOMPARE(cell("Ton", "MPEG Audio").condition, QStringLiteral("= \"P\""));
        QCOMPARE(cell("Ton", "Stereo").condition, QStringLiteral("= \"S\""));
        QCOMPARE(cell("Ton", "Hifi-Mono").condition, QStringLiteral("= \"H\""));
        QCOMPARE(cell("Ton", "\"Z\"").condition, QStringLiteral("= \"Z\""));
        QCOMPARE(cell("Ton", "quadro").error,
                 QStringLiteral("In Zeile 2 steht ein \\Bungültiger Wert\\b für die Spalte Ton : quadro"));
    }

    void categoryAndSexCells()
    {
        // Category names are matched regardless of case. Letter codes come wrapped in LOWER or
        // UPPER, while the first name's code "1" and a quoted value are compared plainly.
        QCOMPARE(cell("Kateg", "komödie").condition, QStringLiteral("= LOWER(\"a\")"));
        QCOMPARE(cell("Kateg", "Western").condition, QStringLiteral("= UPPER(\"A\")"));
        QCOMPARE(cell("Kateg", "action").condition, QStringLiteral("= \"1\""));
        QCOMPARE(cell("Kateg", "\"7\"").condition, QStringLiteral("= \"7\""));
        QCOMPARE(cell("Kateg", "Oper").error,
                 QStringLiteral("In Zeile 2 steht ein \\Bungültiger Wert\\b für die Kategorie-Spalte Kateg : Oper"));
        // MF accepts only M or F, and the letter is upper-cased: "f" gives "F".
        QCOMPARE(cell("MF", "f").condition, QStringLiteral("= \"F\""));
        QCOMPARE(cell("MF", "X").error,
                 QStringLiteral("In Zeile 2 steht ein \\Bungültiger Wert\\b für die Spalte MF: X\\lbEs sind nur die "
                                "Werte \"M\" (männlich) oder \"F\" (weiblich) erlaubt!"));
    }

    void selectionAndSort()
    {
        TQbeGrid g = filmGrid();
        onlySelect(g, {{"Titel", "X"}, {"Len", ">"}});
        // "X" selects a column, ">" selects and sorts ascending, and "<" sorts descending. The
        // empty line stands where a WHERE clause would go.
        QbeStatement st = BuildQBESelect(g, false, tables(), {});
        QVERIFY(st.ok);
        QCOMPARE(st.lines, QStringList({"SELECT DISTINCT Titel, Len", "FROM Film", "", "ORDER BY Len"}));
        onlySelect(g, {{"Titel", "X"}, {"Len", "<"}});
        QCOMPARE(BuildQBESelect(g, false, tables(), {}).lines.last(), QStringLiteral("ORDER BY Len DESC"));
        // Paths in double quotes when the statement is to be run.
        QCOMPARE(BuildQBESelect(g, true, tables(), {}).lines[1], QStringLiteral("FROM \"/db/DB/Film.DB\""));
        // An aggregate and an invalid selection value.
        onlySelect(g, {{"Kateg", "COUNT"}, {"Len", "??"}});
        st = BuildQBESelect(g, false, tables(), {});
        QCOMPARE(st.lines[0], QStringLiteral("SELECT DISTINCT COUNT(Kateg)"));
        QCOMPARE(st.messages, QStringList{"Die Auswahlzeile enthält einen \\Bungültigen Wert\\b für die Spalte "
                                          "Len.\rDie Spalte wird nicht ausgewählt!"});
    }

    void emptySelectionIsRefused()
    {
        TQbeGrid g = filmGrid();
        onlySelect(g, {});
        // Nothing selected: not ok, no lines, and one message.
        const QbeStatement st = BuildQBESelect(g, false, tables(), {});
        QVERIFY(!st.ok);
        QVERIFY(st.lines.isEmpty());
        QCOMPARE(st.messages.size(), 1);
    }

    void criteriaRows()
    {
        TQbeGrid g = filmGrid();
        onlySelect(g, {{"Titel", "X"}});
        g.rows[0][2] = "alien*";
        g.rows[0][3] = "> 90";
        g.rows[1][4] = "wahr";
        // Cells of one row are joined by AND and rows by OR. Titel is wrapped in UPPER without the
        // case option, while Len and LP are not.
        const QbeStatement st = BuildQBESelect(g, false, tables(), {});
        QCOMPARE(st.lines, QStringList({"SELECT DISTINCT Titel", "FROM Film",
                                        "WHERE  (UPPER(Titel) LIKE \"ALIEN%\" AND Len > 90)", "OR (LP = true)", ""}));
        // The memo compares upper-cased on both sides without the case option.
        TQbeGrid m = filmGrid();
        // Column 7 is Memo in filmGrid.
        m.rows[0][7] = "krimi";
        QCOMPARE(BuildQBESelect(m, false, tables(), {}).lines[2],
                 QStringLiteral("WHERE  (UPPER(Memo) LIKE \"%KRIMI%\")"));
        // With the case option set, neither side is upper-cased.
        m.caseSensitive = true;
        QCOMPARE(BuildQBESelect(m, false, tables(), {}).lines[2], QStringLiteral("WHERE  (Memo LIKE \"%krimi%\")"));
    }

    void firstRowEmpty()
    {
        // The first filled row opens the condition: no "OR" without WHERE.
        TQbeGrid g = filmGrid();
        // Row 0 is empty, so row 1 opens the WHERE and its OR is dropped.
        g.rows[1][2] = "Alien";
        g.rows[2][3] = "100";
        QCOMPARE(BuildQBESelect(g, false, tables(), {}).lines.mid(2),
                 QStringList({"WHERE  (UPPER(Titel) = \"ALIEN\")", "OR (Len = 100)", ""}));
        // A NOT of the later row stays.
        g.rowOps[1] = "AND NOT";
        // The row's NOT moves into the slot after WHERE, and its AND is dropped with the missing
        // row before it.
        QCOMPARE(BuildQBESelect(g, false, tables(), {}).lines[2], QStringLiteral("WHERE NOT (UPPER(Titel) = \"ALIEN\")"));
    }

    void joinRows()
    {
        // Prefixed fields give aliased tables, a join on Medium and KassNr to Nr, and criteria
        // rows wrapped in "AND ( ... )".
        TQbeGrid g = NewQbeGrid(3, {"F.Titel", "M.Nr"});
        g.rows[0][1] = "1";
        g.rows[1][1] = "2";
        QCOMPARE(BuildQBESelect(g, false, tables(), {}).lines,
                 QStringList({"SELECT DISTINCT F.Titel, M.Nr", "FROM Film F , Med M", "WHERE",
                              "F.Medium = M.Medium AND F.KassNr = M.Nr", "", "AND ( (M.Nr = 1)", "OR (M.Nr = 2)", ")"}));
        // An empty first row: the OR stays inside the join's parenthesis.
        g.rows[0][1].clear();
        g.rows[2][1] = "3";
        QCOMPARE(BuildQBESelect(g, false, tables(), {}).lines.mid(5),
                 QStringList({"AND ( (M.Nr = 2)", "OR (M.Nr = 3)", ")"}));
        // No criteria at all: the join alone.
        TQbeGrid none = NewQbeGrid(3, {"F.Titel", "M.Nr"});
        // With no criteria, the lines after the join condition are both empty.
        QCOMPARE(BuildQBESelect(none, false, tables(), {}).lines.mid(4), QStringList({"", ""}));
    }
};

QTEST_GUILESS_MAIN(TstQbeRules)
#include "tst_qberules.moc"
