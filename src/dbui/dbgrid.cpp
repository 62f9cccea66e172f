/*
 * Shows a GridModel in a table view and keeps the two in step: the model's currentRowChanged moves
 * the current cell through followCursor, and a user's move sets the model's current row in
 * currentChanged. Column visibility, width and order live in the model; applyColumns pushes them
 * onto the header, and header drags and resizes are written back to the model instead of staying
 * in the header. m_syncing and m_applying mark changes the grid makes itself, so the handlers that
 * would echo them back skip them. Edits pass the model's lock and current-row checks, and cursor
 * moves fetch rows ahead of the view.
 */
#include "dbui/dbgrid.h"

#include "dbui/errorsink.h"
#include "engine/field.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace dbui {

namespace {

// Cell editors take no more characters than the field holds.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Builds the default editor, then caps a line edit over a String field of positive size at
    // that many characters; other types, size 0 and indexes of another model keep the default
    // editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *model = qobject_cast<const GridModel *>(index.model());
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (model && line) {
            const engine::Field *f = model->fieldOfColumn(index.column());
            if (f && f->dataType() == engine::FieldType::String && f->size() > 0)
                line->setMaxLength(f->size());
        }
        return editor;
    }
};

} // namespace

DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new GridModel(this))
{
    // setModel must come first: it creates the selection model that applySelectionMode,
    // clearRowSelection and followCursor use below.
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 4 pixels; moveCursor uses this size to count
    // the rows in a page.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("\u25B6")) + 10);
    setWordWrap(false);
    connect(m_model, &GridModel::currentRowChanged, this, &DbGrid::followCursor);
    connect(m_model, &GridModel::columnsChanged, this, &DbGrid::applyColumns);
    connect(m_model, &GridModel::editRefused, this, &DbGrid::editRefused);
    // A reset rebuilds the header's sections, so the model's widths and hidden flags are applied
    // again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::applyColumns);
    // Header drags and resizes go back to the model, which keeps the column layout.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &DbGrid::onSectionMoved);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DbGrid::onSectionResized);
    applySelectionMode();
    setReadOnly(false);
}

// ---- Columns ---------------------------------------------------------------

int DbGrid::defaultWidth(int col) const
{
    // Without a field, 10 characters; with one, its display width clamped to 1..40 and at least 10
    // for dates. Example: display width 60 and 7 pixels per character give 40 * 7 + 8 = 288
    // pixels, unless the heading needs more.
    int chars = 10;
    if (const engine::Field *f = m_model->fieldOfColumn(col)) {
        chars = std::clamp(f->displayWidth(), 1, 40);
        if (f->dataType() == engine::FieldType::Date)
            chars = std::max(chars, 10); // "dd.mm.yyyy"
    }
    const QFontMetrics fm = fontMetrics();
    // Digits are wider than the average letter.
    const int perChar = std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0')));
    const int byData = chars * perChar;
    return std::max(byData + 8, headingWidth(m_model->columnTitle(col)));
}

int DbGrid::headingWidth(const QString &title) const
{
    return dbui::headingWidth(*horizontalHeader(), title);
}

// Example: a title 50 pixels wide with a header margin of 4 gives 50 + 8 + 4 = 62.
int headingWidth(QHeaderView &header, const QString &title)
{
    // The header takes its own font when it is polished.
    header.ensurePolished();
    // The margins on both sides, the section's edge lines and a pixel each
    // side for the centred text's rounding.
    return header.fontMetrics().horizontalAdvance(title)
        + 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 4;
}

// m_applying stays set while widths are set, so onSectionResized does not store them back. Example
// with a heading width of 62: stored width 0 takes defaultWidth, 10 stays 10, 30 becomes 62.
void DbGrid::applyColumns()
{
    m_applying = true;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridColumn &col = m_model->column(c);
        // A hidden column's stored width is left untouched in the model.
        if (!col.visible) {
            setColumnHidden(c, true);
            continue;
        }
        setColumnHidden(c, false);
        // A column narrower than 15 pixels is one the user keeps out of the
        // printout; any other shows its heading whole.
        const int width = col.width <= 0      ? defaultWidth(c)
                          : col.width < 15    ? col.width
                                              : std::max(col.width, headingWidth(m_model->columnTitle(c)));
        setColumnWidth(c, width);
    }
    m_applying = false;
}

int DbGrid::gridColumnWidth(int col) const
{
    // Out-of-range and hidden columns read 0, though the model still keeps a hidden column's
    // width.
    if (col < 0 || col >= m_model->columnCount() || isColumnHidden(col))
        return 0;
    return columnWidth(col);
}

void DbGrid::setGridColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_model->columnCount())
        return;
    if (width <= 0) {
        // The model keeps the width the column last showed with, or its stored width when it is
        // already hidden, then marks it hidden.
        m_model->setColumnWidth(col, gridColumnWidth(col) > 0 ? gridColumnWidth(col) : m_model->column(col).width);
        m_model->setColumnVisible(col, false);
    } else {
        m_model->setColumnWidth(col, width);
        m_model->setColumnVisible(col, true);
    }
    applyColumns();
}

void DbGrid::onSectionResized(int logical, int, int newSize)
{
    // A size of 0 is never stored, so hiding a section cannot wipe the model's width.
    if (m_applying || newSize <= 0)
        return;
    // While the model takes the width, any resize that change causes in the header is not written
    // back again.
    m_applying = true;
    m_model->setColumnWidth(logical, newSize);
    m_applying = false;
}

void DbGrid::onSectionMoved(int, int oldVisual, int newVisual)
{
    // The header's own move is undone: the model takes the new order, so
    // that column positions and field order read back the same everywhere.
    QHeaderView *h = horizontalHeader();
    const bool blocked = h->blockSignals(true);
    // The undo runs with signals blocked so this handler does not run again for its own move.
    h->moveSection(newVisual, oldVisual);
    h->blockSignals(blocked);
    // Read before the model moves, while the old index still names the dragged column. Example:
    // column 2 selected and dragged to 0 leaves column 0 selected.
    const int col = selectedColumn();
    m_model->moveColumn(oldVisual, newVisual);
    applyColumns();
    if (col == oldVisual)
        setSelectedColumn(newVisual);
    emit columnMoved(oldVisual, newVisual);
}

int DbGrid::selectedColumn() const
{
    // -1 when there is no current cell.
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void DbGrid::setSelectedColumn(int col)
{
    // Only the column changes; with no current row nothing happens.
    if (col < 0 || col >= m_model->columnCount())
        return;
    const int row = m_model->currentRow();
    if (row < 0)
        return;
    // m_syncing keeps currentChanged quiet, so the signal is emitted here instead.
    m_syncing = true;
    selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::NoUpdate);
    m_syncing = false;
    emit selectedColumnChanged(col);
}

// ---- Options ---------------------------------------------------------------

void DbGrid::setFixedColor(const QColor &color)
{
    // A style sheet set again restyles the grid, and every restyle leaves
    // new header pictures in Qt's pixmap cache: only a new colour sets it.
    if (color == m_fixedColor)
        return;
    m_fixedColor = color;
    // An invalid colour drops the style sheet and gives back the default header look.
    if (!color.isValid()) {
        setStyleSheet(QString());
        return;
    }
    const QString name = color.name();
    // Header sections and the corner button take the colour, with a border in a darker shade of
    // it.
    setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; border: 1px solid %2; "
                                 "padding: 1px 3px; }"
                                 "QTableCornerButton::section { background-color: %1; }")
                      .arg(name, color.darker(140).name()));
}

void DbGrid::setReadOnly(bool on)
{
    m_model->setReadOnly(on);
    // Editable cells open on double-click, the edit key or any typed key, not on a click of a
    // selected cell.
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
}

void DbGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    applySelectionMode();
}

void DbGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    applySelectionMode();
}

void DbGrid::applySelectionMode()
{
    // Multiple selection always selects whole rows. Example: rowSelect on and multiSelect off
    // gives single selection by rows.
    setSelectionMode(m_multiSelect ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
    setSelectionBehavior(m_multiSelect || m_rowSelect ? QAbstractItemView::SelectRows
                                                      : QAbstractItemView::SelectItems);
    // The old selection is dropped and the current row selected again under the new mode.
    clearRowSelection();
    followCursor(m_model->currentRow());
}

QList<int> DbGrid::selectedRows() const
{
    if (!m_multiSelect || !selectionModel())
        return {};
    QList<int> rows;
    // selectedIndexes gives one index per selected cell, so rows repeat; sorting and unique reduce
    // [3, 1, 3, 1] to [1, 3].
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QList<engine::Bookmark> DbGrid::selectedBookmarks() const
{
    QList<engine::Bookmark> marks;
    engine::DataSet *ds = m_model->dataSet();
    if (!ds)
        return marks;
    const QList<int> rows = selectedRows();
    guarded([&] {
        for (int row : rows) {
            // The insert row holds no record of the data set yet; it is skipped and rows below it
            // shift up by one. Example with insertRow 2: row 1 is record 1, row 5 is record 4;
            // insertRow -1 means no shift.
            if (row == m_model->insertRow())
                continue;
            const int rec = row - (m_model->insertRow() >= 0 && row > m_model->insertRow() ? 1 : 0);
            marks.append(ds->bookmarkAt(rec));
        }
    });
    return marks;
}

void DbGrid::selectAll()
{
    // Rows not yet fetched are loaded first, so the selection covers every record.
    m_model->fetchAllRows();
    QTableView::selectAll();
}

void DbGrid::clearRowSelection()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

// ---- Cursor ----------------------------------------------------------------

void DbGrid::followCursor(int row)
{
    if (!selectionModel())
        return;
    m_syncing = true;
    // No current record or no columns leaves no current cell.
    if (row < 0 || m_model->columnCount() == 0) {
        selectionModel()->clearCurrentIndex();
    } else {
        // The column is kept, moving right past hidden ones but never beyond the last column.
        // Example: column 0 hidden and 1 shown gives 1.
        int col = currentIndex().isValid() ? currentIndex().column() : 0;
        while (col < m_model->columnCount() - 1 && isColumnHidden(col))
            ++col;
        const QModelIndex idx = m_model->index(row, col);
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate;
        // With multiple selection the user's selected rows are left as they are; otherwise the
        // current cell or row alone is selected.
        if (!m_multiSelect) {
            flags = QItemSelectionModel::ClearAndSelect;
            if (m_rowSelect)
                flags |= QItemSelectionModel::Rows;
        }
        selectionModel()->setCurrentIndex(idx, flags);
        scrollTo(idx);
    }
    m_syncing = false;
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    // The model answers with currentRowChanged; followCursor runs under m_syncing, so this does
    // not loop.
    if (current.row() != m_model->currentRow())
        m_model->setCurrentRow(current.row()); // tells us back where the cursor went
    if (!previous.isValid() || current.column() != previous.column())
        emit selectedColumnChanged(current.column());
}

// ---- Editing ---------------------------------------------------------------

bool DbGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool byUser = trigger == DoubleClicked || trigger == EditKeyPressed
                        || trigger == AnyKeyPressed || trigger == SelectedClicked;
    // Edits the code opens itself pass straight to the view; only user triggers meet the checks
    // below.
    if (!index.isValid() || !byUser)
        return QTableView::edit(index, trigger, event);
    if (m_model->isLockedCell(index)) {
        emit editRefused();
        return false;
    }
    const engine::Field *f = m_model->fieldOfColumn(index.column());
    // A null Boolean cell toggles to true; the return of false keeps an editor from opening.
    if (f && f->dataType() == engine::FieldType::Boolean) {
        // A Boolean cell toggles instead of opening an editor.
        if (!(m_model->flags(index) & Qt::ItemIsEditable))
            return false;
        if (trigger == AnyKeyPressed) {
            auto *key = static_cast<QKeyEvent *>(event);
            // A typed key toggles only when it is Space; event may be null.
            if (!key || key->key() != Qt::Key_Space)
                return false;
        }
        const QVariant v = m_model->data(index, GridModel::ValueRole);
        m_model->setData(index, QVariant(!(v.isValid() && v.toBool())));
        return false;
    }
    // An editable cell in another row first needs the model to move its current row there; a
    // refused move opens no editor.
    if ((m_model->flags(index) & Qt::ItemIsEditable) && index.row() != m_model->currentRow()
        && !m_model->setCurrentRow(index.row()))
        return false;
    return QTableView::edit(index, trigger, event);
}

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The model knows the records only as far as they were shown: a move
    // beyond them learns what it needs first (Ctrl+End every record).
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    switch (action) {
    case MoveEnd:
        if (modifiers & Qt::ControlModifier)
            m_model->fetchAllRows();
        break;
    case MovePageDown:
        // Fetches one page past the current row. Example: row 10, a 200-pixel viewport and
        // 20-pixel rows fetch up to row 21; the max with 1 keeps the division off zero.
        m_model->fetchRowsTo(row + viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 1);
        break;
    case MoveDown:
    case MoveNext:
        m_model->fetchRowsTo(row + 1);
        break;
    default:
        break;
    }
    return QTableView::moveCursor(action, modifiers);
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    // With a cell editor open, Escape goes to the view to close it; otherwise it cancels a record
    // in edit or insert state.
    if (event->key() == Qt::Key_Escape && state() != EditingState) {
        engine::DataSet *ds = m_model->dataSet();
        if (ds && (ds->state() == engine::DataSetState::Edit
                   || ds->state() == engine::DataSetState::Insert)) {
            guarded([ds] { ds->cancel(); });
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace dbui
