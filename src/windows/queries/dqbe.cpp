/*
 * Query-by-example dialog. The table widget is only a view of Grid, which holds the field names,
 * the selection row, the criteria rows, their row operators and the mode. ShowGrid redraws the
 * whole table after each change, and cellEdited writes typed text back into Grid. Clicks on the
 * label column switch the mode or cycle a row operator, and double-clicks cycle a cell's value. OK
 * and the SQL edit button close the dialog only while some column is selected; ExecQBE then builds
 * the statement and either shows its result or hands it to the SQL editor. DQBE is kept between
 * calls, so the grid persists.
 */
#include "windows/queries/dqbe.h"

#include "data/database.h"
#include "engine/engineerror.h"
#include "engine/session.h"
#include "engine/table.h"
#include "engine/tablefile.h"
#include "kit/help.h"
#include "kit/msgboxmetal.h"
#include "kit/ozocheck.h"
#include "kit/presenter.h"
#include "windows/queries/dabfragedef.h"
#include "windows/dialogs/dialogparts.h"
#include "windows/queries/dquerykind.h"
#include "query/storedquery.h"
#include "windows/queries/queryform.h"

#include <QHeaderView>
#include <algorithm>
#include <QStyle>
#include <QTableWidget>

// The single dialog: ExecQBE creates it, and the destructor clears this pointer.
TDQBE *DQBE = nullptr;

namespace {
constexpr int hcQbe = 63;

// The fields as the table file stores them, with their types; the open
// cursor's names when the file cannot be read (its calculated fields left
// out, the types unknown).
struct FieldList {
    QStringList names;
    QList<engine::FieldType> types;
};
// A null table gives an empty list. If reading the definition throws EngineError, only the open
// cursor's names are used, leaving out names starting with 'b', and the types stay empty.
// SetSource relies on that mismatch in counts.
FieldList tableFields(engine::Table *t)
{
    FieldList out;
    if (!t)
        return out;
    try {
        const engine::TableDef def = engine::readTableDef(engine::Session::instance(), t->tableName());
        for (const engine::FieldDef &f : def.fields) {
            out.names << f.name;
            out.types << f.type;
        }
        return out;
    } catch (const engine::EngineError &) {
    }
    if (t->active())
        for (const QString &f : t->fieldNames())
            if (!f.startsWith(QLatin1Char('b')))
                out.names << f;
    return out;
}

// Label cells are enabled but neither selectable nor editable, and a gray background sets them
// apart from the entry cells.
QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(0xC0, 0xC0, 0xC0));
    return item;
}
} // namespace

// Both headers are hidden because row 0 and column 0 act as headers. Editing starts only on typing
// or the edit key, so a double-click cycles values instead of opening an editor. The cell signals
// pass (row, col), while the click handlers take (col, row).
TDQBE::TDQBE(QWidget *parent) : tOzoFormMetal(parent)
{
    setObjectName(QStringLiteral("DQBE"));
    BorderStyle = bsSizeable;
    resize(800, 360);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 8, 744, 270);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setSectionsMovable(true);
    StringGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int col) { StringGrid1Click(col, row); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int col) { StringGrid1DblClick(col, row); });
    connect(StringGrid1, &QTableWidget::cellChanged, this, [this](int row, int col) { cellEdited(row, col); });
    ChkGKS = MakeDialogCheck(this, QStringLiteral("ChkGKS"),
                             QStringLiteral("Groß-/Kleinschreibung bei Suchbegriffen beachten!"),
                             QRect(8, 286, 400, 20));
    // Each change of the check box is copied straight into Grid.
    ChkGKS->OnStateChange = [this](QObject *) { Grid.caseSensitive = ChkGKS->Checked(); };
    const int y = 318;
    BtnNeueZeile = MakeDialogButton(this, "BtnNeueZeile", ibkOther, QRect(8, y, 90, 28), QStringLiteral("Neue &Zeile"));
    BtnReset = MakeDialogButton(this, "BtnReset", ibkOther, QRect(104, y, 70, 28), QStringLiteral("&Reset"));
    BitBtnHelp = MakeDialogButton(this, "BitBtnHelp", ibkHelp, QRect(180, y, 70, 28), QStringLiteral("Hilfe"));
    BitBtnEdit = MakeDialogButton(this, "BitBtnEdit", ibkOther, QRect(346, y, 220, 28),
                                  QStringLiteral("Abfragetext (SQL) &bearbeiten..."));
    BitBtnOK = MakeDialogButton(this, "BitBtnOK", ibkOK, QRect(572, y, 100, 28), QStringLiteral("OK"));
    BitBtnCancel = MakeDialogButton(this, "BitBtnCancel", ibkCancel, QRect(678, y, 100, 28), QStringLiteral("Abbruch"));
    connect(BtnNeueZeile, &QPushButton::clicked, this, [this] { BtnNeueZeileClick(); });
    connect(BtnReset, &QPushButton::clicked, this, [this] { BtnResetClick(); });
    connect(BitBtnHelp, &QPushButton::clicked, this, [] { kit::showHelp(hcQbe); });
    // OK and the edit button both close only when SelectionChosen agrees. The edit button's
    // mrQbeEdit result lets ExecQBE tell it apart from mrOk.
    CloseWhenAccepted(BitBtnOK, [this] { return SelectionChosen(); });
    CloseWhenAccepted(BitBtnEdit, [this] { return SelectionChosen(); }, mrQbeEdit);
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    Create();
    SetCaption(QStringLiteral("Abfrage tabellarisch definieren"));
}

TDQBE::~TDQBE()
{
    if (DQBE == this)
        DQBE = nullptr;
}

// Rebuilds Grid for the source, dropping every entry. Types are copied only when each table's name
// and type counts match; a null table counts as matching, since both lists are empty. For example,
// an unreadable films file gives names without types, so Grid.types stays as NewQbeGrid left it.
void TDQBE::SetSource(int source)
{
    const FieldList media = tableFields(DBTables.Table1);
    const FieldList films = tableFields(DBTables.Table2);
    const FieldList persons = tableFields(DBTables.PersTable);
    Grid = query::NewQbeGrid(source, query::QbeFields(source, media.names, films.names, persons.names));
    // The types go with the names only when every table's are known.
    const bool typed = media.types.size() == media.names.size() && films.types.size() == films.names.size()
                       && persons.types.size() == persons.names.size();
    if (typed) {
        switch (source) {
        case 1: Grid.types = films.types; break;
        case 2: Grid.types = media.types; break;
        case 4: Grid.types = persons.types; break;
        default: Grid.types = films.types + media.types; break;
        }
    }
    // The new Grid takes the check box's current state.
    Grid.caseSensitive = ChkGKS->Checked();
    ShowGrid();
}

void TDQBE::ShowGrid()
{
    // m_showing makes cellEdited ignore the cellChanged signals raised while items are rebuilt, so
    // the rebuild does not write back into Grid.
    m_showing = true;
    StringGrid1->clear();
    StringGrid1->setColumnCount(int(Grid.fields.size()) + 1);
    // Row 0 holds the field names, row 1 the selection, and rows 2 onward the criteria. Column 0
    // holds the labels.
    StringGrid1->setRowCount(Grid.rowCount() + 2);
    // 55 pixels, or as wide as the longest row label needs in the font shown.
    const int margins = 2 * (StringGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid1) + 1);
    int labels = 0;
    for (const char *label : {"Auswahl", "Aggreg.", "NOT", "OR", "AND", "AND NOT", "OR NOT"})
        labels = std::max(labels, StringGrid1->fontMetrics().horizontalAdvance(QLatin1String(label)));
    // Example: a widest label of 50 pixels and a focus margin of 2 give margins 2*(2+1)=6 and a
    // width of max(55, 50+6+1)=57.
    StringGrid1->setColumnWidth(0, std::max(55, labels + margins + 1));
    StringGrid1->setItem(0, 0, fixedItem(QString()));
    StringGrid1->setItem(1, 0, fixedItem(Grid.aggregate ? QStringLiteral("Aggreg.") : QStringLiteral("Auswahl")));
    for (int r = 0; r < Grid.rowCount(); ++r)
        StringGrid1->setItem(r + 2, 0, fixedItem(Grid.rowOps.value(r)));
    for (int c = 0; c < Grid.fields.size(); ++c) {
        StringGrid1->setItem(0, c + 1, fixedItem(Grid.fields[c]));
        StringGrid1->setItem(1, c + 1, new QTableWidgetItem(Grid.selection.value(c)));
        for (int r = 0; r < Grid.rowCount(); ++r)
            StringGrid1->setItem(r + 2, c + 1, new QTableWidgetItem(Grid.rows[r].value(c)));
    }
    m_showing = false;
}

// Ignores the label column, row 0, and any row beyond Grid's criteria rows. Row 1 goes to the
// selection; other rows go to criteria row row-2.
void TDQBE::cellEdited(int row, int col)
{
    if (m_showing || col < 1 || row < 1)
        return;
    const QString text = StringGrid1->item(row, col) ? StringGrid1->item(row, col)->text() : QString();
    if (row == 1)
        Grid.selection[col - 1] = text;
    else if (row - 2 < Grid.rowCount())
        Grid.rows[row - 2][col - 1] = text;
}

// Acts only on the label column below row 0. Row 1 switches between selection and aggregate mode.
// Any lower row advances its operator, which NextRowOperator picks from the row's index and
// current operator.
void TDQBE::StringGrid1Click(int col, int row)
{
    if (col != 0 || row < 1)
        return;
    if (row == 1)
        query::ToggleQbeMode(Grid);
    else
        Grid.rowOps[row - 2] = query::NextRowOperator(row - 2, Grid.rowOps.value(row - 2));
    ShowGrid();
}

// Acts only on data cells of existing fields. The field's kind decides the next value, and in row
// 1 the aggregate mode does too.
void TDQBE::StringGrid1DblClick(int col, int row)
{
    if (col < 1 || row < 1 || col > Grid.fields.size())
        return;
    const query::QbeColumnKind kind = query::QbeKindOf(Grid.fields[col - 1]);
    if (row == 1)
        Grid.selection[col - 1] = query::NextSelectionValue(Grid.selection[col - 1], Grid.aggregate, kind);
    else
        Grid.rows[row - 2][col - 1] = query::NextCriteriaValue(Grid.rows[row - 2][col - 1], kind);
    ShowGrid();
}

void TDQBE::BtnNeueZeileClick()
{
    query::AddQbeRow(Grid);
    ShowGrid();
}

// A cancelled source dialog keeps the grid. Otherwise SetSource rebuilds it, discarding what was
// entered.
void TDQBE::BtnResetClick()
{
    const int source = AskQueryKind(this);
    if (source != query::qsNone)
        SetSource(source);
}

// Each builder message appears in its own error box. A failed build returns an empty list, which
// ExecQBE treats as nothing to do.
QStringList TDQBE::BuildStatement(bool usePaths)
{
    const query::QbeStatement st =
        query::BuildQBESelect(Grid, usePaths, TQueryForm::Tables(), TQueryForm::CategoryNames());
    for (const QString &m : st.messages)
        ShowMetalMessage(QStringLiteral("Fehler"), m);
    return st.ok ? st.lines : QStringList();
}

// Cells holding only whitespace count as empty.
bool TDQBE::SelectionChosen()
{
    // Nothing selected: say so here and let the user mend the grid.
    bool any = false;
    for (const QString &s : Grid.selection)
        any = any || !s.trimmed().isEmpty();
    if (!any) {
        ShowMetalMessage(QStringLiteral("Fehler"),
                         QStringLiteral("In der Auswahlzeile ist \\Bkeine Spalte\\b ausgewählt.\\lbMarkieren Sie "
                                        "mindestens eine Spalte (Doppelklick in die Zeile \"Auswahl\")."));
        return false;
    }
    return true;
}

// On the first call the source is asked first, and cancelling returns without creating the dialog.
// Later calls reuse DQBE with its last grid. On mrOk the statement is built with usePaths true and
// shown. On mrQbeEdit it is built with usePaths false and put into the SQL editor without a
// preset, replacing an existing editor's text. The editor is freed afterwards so its next use
// starts afresh.
void ExecQBE(QWidget *owner)
{
    if (!DQBE) {
        const int source = AskQueryKind(owner);
        if (source == query::qsNone)
            return;
        DQBE = CreateForm<TDQBE>(owner ? owner->window() : nullptr);
        DQBE->SetSource(source);
    }
    const TModalResult r = ExecMetalModal(*DQBE);
    if (r == mrOk) {
        const QStringList lines = DQBE->BuildStatement(true);
        if (!lines.isEmpty())
            ShowStatementResult(lines, owner);
    } else if (r == mrQbeEdit) {
        const QStringList lines = DQBE->BuildStatement(false);
        if (lines.isEmpty())
            return;
        TDAbfrageDef *editor = EnsureAbfrageDef(owner, false);
        editor->SetLines(lines);
        ExecQueryDefinition(false, QString(), owner);
        FreeAbfrageDef();
    }
}
