/*
 * Keeps a data set's current record, its place among the visible rows and the notices its
 * observers receive, and leaves the reading of rows to the source calls it makes (openSource,
 * sourceRead, sourceKey, sourceFind, sourceLocate and the like). The current record is held by its
 * key in m_curKey, and resolvePos finds its visible position again on each use, because rows can
 * be renumbered between calls. When filtering is on and a filter handler is set, m_filterMap lists
 * the passing source rows, and visible positions index into it. Operations hold their notices with
 * BusyGuard, and the pending flags go out together once the last guard ends and controls are
 * enabled.
 */
#include "engine/dataset.h"

#include "engine/busyguard.h"
#include "engine/session.h"

#include <algorithm>

namespace engine {

DataSetObserver::~DataSetObserver() = default;

QString stateName(DataSetState s)
{
    switch (s) {
    case DataSetState::Inactive: return QStringLiteral("Inactive");
    case DataSetState::Browse: return QStringLiteral("Browse");
    case DataSetState::Edit: return QStringLiteral("Edit");
    case DataSetState::Insert: return QStringLiteral("Insert");
    case DataSetState::SetKey: return QStringLiteral("SetKey");
    case DataSetState::CalcFields: return QStringLiteral("CalcFields");
    }
    return QString();
}

namespace {
// Every constructed data set, in construction order: the constructor adds it and the destructor
// removes it, so openOn sees only live ones. A function-local static is created on its first use.
std::vector<DataSet *> &everyDataSet()
{
    static std::vector<DataSet *> sets;
    return sets;
}
} // namespace

// A null session means the shared Session::instance().
DataSet::DataSet(Session *session) : m_session(session ? session : &Session::instance())
{
    everyDataSet().push_back(this);
}

// Only sets that are active and report uses(file) are returned, in construction order.
std::vector<DataSet *> DataSet::openOn(const TableFile &file)
{
    std::vector<DataSet *> out;
    for (DataSet *d : everyDataSet())
        if (d->active() && d->uses(file))
            out.push_back(d);
    return out;
}

// The observers are called from a copy, so one that removes itself during dataSetDestroyed does
// not disturb the loop.
DataSet::~DataSet()
{
    auto &sets = everyDataSet();
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
    const auto observers = m_observers;
    for (auto *o : observers)
        o->dataSetDestroyed(*this);
}

// Does nothing outside Edit and Insert. The pause's destructor restores the saved count even when
// an observer throws, so an enclosing BusyGuard still counts down correctly.
void DataSet::updateRecord()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // Each field the controls write is announced on its own, as if set by
    // hand, even inside the operation that asked for the text.
    struct BusyPause {
        int &busy;
        int saved;
        ~BusyPause() { busy = saved; }
    } pause{m_busy, std::exchange(m_busy, 0)};
    const auto observers = m_observers;
    for (auto *o : observers)
        o->updateRecord(*this);
}

// Throws ErrClosed when inactive; the set's name, when it has one, is added in parentheses.
void DataSet::requireActive() const
{
    if (!active())
        throw EngineError(ErrClosed, QStringLiteral("Diese Operation kann nicht mit einer geschlossenen Datenmenge ausgeführt werden%1.")
                                         .arg(m_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_name)));
}

void DataSet::requireInactive() const
{
    if (active())
        throw EngineError(ErrOpen, QStringLiteral("Diese Operation kann nicht mit einer geöffneten Datenmenge ausgeführt werden%1.")
                                       .arg(m_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_name)));
}

// ------------------------------------------------------------------ fields

Field *DataSet::findField(const QString &name) const
{
    // Callers mostly spell the name as defined: an exact comparison (length
    // first) finds it without folding the case of every name before it.
    for (const auto &f : m_fields)
        if (f->fieldName() == name)
            return f.get();
    // Reached only when no name matched exactly: the first case-insensitive match wins, and null
    // is returned when neither pass finds one.
    for (const auto &f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

// As findField, but throws ErrFieldNotFound instead of returning null.
Field *DataSet::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return f;
    throw EngineError(ErrFieldNotFound, QStringLiteral("Feld \"%1\" nicht gefunden%2.")
                                            .arg(name, m_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_name)));
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f->fieldName();
    return names;
}

// Allowed only while inactive. The field takes the next index after all present fields; open
// renumbers every field once the source has placed its data fields ahead of the calculated ones.
Field *DataSet::addCalcField(const QString &name, FieldType type, int size)
{
    requireInactive();
    FieldDef def(name, type, size);
    m_calcDefs.push_back(def);
    auto f = std::make_unique<Field>(this, int(m_fields.size()), def, true);
    Field *raw = f.get();
    m_fields.push_back(std::move(f));
    return raw;
}

// Each call takes the next data index and inserts the field there, ahead of the calculated fields.
// A retired field with the same name (in any case) and type is reused with the new definition;
// otherwise a new one is made. Example: with Name and a calculated Total, open retires Name,
// leaving [Total]; defineField(Name) gets index 0 and gives [Name, Total] with the old Name
// object.
Field *DataSet::defineField(const FieldDef &def)
{
    // Field objects survive closing and reopening, so that pointers and
    // event handlers taken once stay valid.
    int index = m_dataFieldCount++;
    for (auto it = m_retired.begin(); it != m_retired.end(); ++it) {
        Field &old = **it;
        if (!old.isCalculated() && old.fieldName().compare(def.name, Qt::CaseInsensitive) == 0
            && old.dataType() == def.type) {
            std::unique_ptr<Field> f = std::move(*it);
            m_retired.erase(it);
            f->m_index = index;
            f->m_def = def;
            Field *raw = f.get();
            m_fields.insert(m_fields.begin() + index, std::move(f));
            return raw;
        }
    }
    auto f = std::make_unique<Field>(this, index, def, false);
    Field *raw = f.get();
    m_fields.insert(m_fields.begin() + index, std::move(f));
    return raw;
}

// Where field index i reads and writes: the vector m_active points at while calculate or
// passesFilter runs, the key values in SetKey, otherwise the current record. The index is not
// checked.
QVariant &DataSet::slot(int i)
{
    if (m_active)
        return (*m_active)[size_t(i)];
    if (m_state == DataSetState::SetKey)
        return m_keyValues[size_t(i)];
    return m_values[size_t(i)];
}

// The same choice for reading, giving a shared empty value for an index past the end of the key
// values or of the current record.
const QVariant &DataSet::slot(int i) const
{
    static const QVariant none;
    if (m_active)
        return (*m_active)[size_t(i)];
    if (m_state == DataSetState::SetKey)
        return size_t(i) < m_keyValues.size() ? m_keyValues[size_t(i)] : none;
    return size_t(i) < m_values.size() ? m_values[size_t(i)] : none;
}

// Every value stored here is f->convert(value), so a value the conversion refuses leaves the slot
// as it was.
void DataSet::fieldWritten(Field *f, const QVariant &value)
{
    // Calculated fields take values only inside onCalcFields, where the state is CalcFields; the
    // value goes to the row being calculated, with no change mark or notice.
    if (f->isCalculated()) {
        if (m_state != DataSetState::CalcFields)
            throw EngineError(ErrReadOnly, QStringLiteral("Das berechnete Feld \"%1\" kann nicht geändert werden.").arg(f->fieldName()));
        slot(f->index()) = f->convert(value);
        return;
    }
    // Key values for a search are stored as converted, without validation, change marks or
    // notices.
    if (m_state == DataSetState::SetKey) {
        slot(f->index()) = f->convert(value);
        return;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw EngineError(ErrNotEditing, QStringLiteral("Die Datenmenge befindet sich nicht im Bearbeitungs- oder Einfügemodus (Feld \"%1\").").arg(f->fieldName()));
    if (f->readOnly())
        throw EngineError(ErrReadOnly, QStringLiteral("Das Feld \"%1\" kann nicht geändert werden.").arg(f->fieldName()));
    QVariant converted = f->convert(value);
    // The old value is kept so that a failing onValidate can be undone: the handler sees the new
    // value in the record, and if it throws, the old one is put back and the exception passes on
    // without the field being marked as changed.
    QVariant &s = m_values[size_t(f->index())];
    QVariant old = s;
    s = converted;
    if (f->onValidate) {
        try {
            f->onValidate(*f);
        } catch (...) {
            m_values[size_t(f->index())] = old;
            throw;
        }
    }
    // Marked as changed only after validation; onChange runs next, then the calculated fields are
    // recomputed from the new value before observers hear of the field.
    m_changed[size_t(f->index())] = true;
    m_modified = true;
    if (f->onChange)
        f->onChange(*f);
    calculate(m_values);
    notifyDataChanged(f);
}

// ------------------------------------------------------------ notices

void DataSet::addObserver(DataSetObserver *o)
{
    // Adding the same observer twice has no effect; removeObserver drops every entry of it.
    if (std::find(m_observers.begin(), m_observers.end(), o) == m_observers.end())
        m_observers.push_back(o);
}

void DataSet::removeObserver(DataSetObserver *o)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), o), m_observers.end());
}

// Calls nest: each one needs its own enableControls before notices flow again.
void DataSet::disableControls() { ++m_disableCount; }

// An extra call at zero is ignored; held notices go out only when the last disable is undone and
// no operation is running.
void DataSet::enableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0 && m_busy == 0)
        deliverNotices();
}

// Delivers state, then rows, then data; a rows change also sends dataChanged with a null field,
// standing for the whole record. The flags are cleared before any observer runs, so a notice an
// observer raises is sent in a call of its own instead of being wiped with these.
void DataSet::deliverNotices()
{
    if (m_disableCount > 0 || m_busy > 0)
        return;
    bool rows = m_pendingRows, state = m_pendingState, data = m_pendingData;
    m_pendingRows = m_pendingState = m_pendingData = false;
    const auto observers = m_observers;
    if (state)
        for (auto *o : observers)
            o->stateChanged(*this);
    if (rows)
        for (auto *o : observers)
            o->rowsChanged(*this);
    if (data || rows)
        for (auto *o : observers)
            o->dataChanged(*this, nullptr);
}

// A held notice, or one for no particular field, only sets the pending data flag; deliverNotices
// then returns at once while notices are held, or sends the whole-record notice.
void DataSet::notifyDataChanged(Field *field)
{
    if (m_disableCount > 0 || m_busy > 0 || !field) {
        m_pendingData = true;
        deliverNotices();
        return;
    }
    const auto observers = m_observers;
    for (auto *o : observers)
        o->dataChanged(*this, field);
}

void DataSet::notifyStateChanged()
{
    m_pendingState = true;
    deliverNotices();
}

void DataSet::notifyRowsChanged()
{
    m_pendingRows = true;
    deliverNotices();
}

// Setting the present state again sends no notice.
void DataSet::setState(DataSetState s)
{
    if (m_state == s)
        return;
    m_state = s;
    notifyStateChanged();
}

// ------------------------------------------------------------- open, close

void DataSet::open()
{
    // Opening an open set does nothing. The guard holds every notice raised below until open
    // returns, so observers hear of the new state and rows after afterOpen and afterScroll have
    // run.
    if (active())
        return;
    BusyGuard busy(*this);
    if (beforeOpen)
        beforeOpen(*this);
    // Data fields are defined anew by the source; calculated ones stay.
    for (auto &f : m_fields)
        if (!f->isCalculated())
            m_retired.push_back(std::move(f));
    // Retired data fields leave null pointers behind; removing them leaves only the calculated
    // fields, and defineField counts data indexes from zero again.
    m_fields.erase(std::remove(m_fields.begin(), m_fields.end(), nullptr), m_fields.end());
    m_dataFieldCount = 0;
    try {
        openSource();
    } catch (...) {
        // A failed open retires whatever data fields the source defined before it failed and
        // renumbers the calculated ones, so the set is left closed with only those in place.
        for (auto &f : m_fields)
            if (!f->isCalculated())
                m_retired.push_back(std::move(f));
        m_fields.erase(std::remove(m_fields.begin(), m_fields.end(), nullptr), m_fields.end());
        m_dataFieldCount = 0;
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_fields[i]->m_index = int(i);
        throw;
    }
    // Indexes follow the final order: data fields from zero, then the calculated ones.
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->m_index = int(i);
    // Every per-record structure starts empty and sized to the new field list.
    m_values.assign(m_fields.size(), QVariant());
    m_changed.assign(m_fields.size(), false);
    m_oldValues.clear();
    m_rowCache.clear();
    m_filterMapValid = false;
    m_hasCurrent = false;
    m_curPos = -1;
    m_locateNames.clear();
    m_locateFields.clear();
    m_modified = false;
    // Set directly rather than through setState; the pending flag gives the same notice when the
    // guard ends.
    m_state = DataSetState::Browse;
    m_pendingState = true;
    // The filter map must exist before row 0 is asked for.
    ensureRows();
    const bool any = hasVisibleRow(0);
    if (any)
        loadVisible(0);
    else
        loadEmpty();
    // After opening, bof is always set and eof only when no row is visible; afterScroll runs only
    // when a record was loaded.
    m_bof = true;
    m_eof = !any;
    m_pendingRows = true;
    if (afterOpen)
        afterOpen(*this);
    if (any && afterScroll)
        afterScroll(*this);
}

// Closing a closed set does nothing. Any reading limit and the partial-record mark end with the
// close.
void DataSet::close()
{
    if (!active())
        return;
    BusyGuard busy(*this);
    if (beforeClose)
        beforeClose(*this);
    m_state = DataSetState::Inactive;
    m_pendingState = true;
    m_needed.clear();
    m_partialRecord = false;
    closeSource();
    m_rowCache.clear();
    m_filterMap.clear();
    m_filterMapValid = false;
    m_hasCurrent = false;
    m_curPos = -1;
    m_locateNames.clear();
    m_locateFields.clear();
    m_modified = false;
    m_bof = m_eof = true;
    // The values are emptied but kept at their count, so each field's slot stays in range while
    // the set is closed.
    std::fill(m_values.begin(), m_values.end(), QVariant());
    m_pendingRows = true;
    if (afterClose)
        afterClose(*this);
}

// The same value is accepted at any time; a change needs an inactive set.
void DataSet::setReadOnly(bool on)
{
    if (on == m_readOnly)
        return;
    requireInactive();
    m_readOnly = on;
}

// Modifiable only when neither the flag nor the source forbids it.
bool DataSet::canModify() const { return !m_readOnly && sourceWritable(); }

QString DataSet::readOnlyText() const
{
    return QStringLiteral("Die Datenmenge ist schreibgeschützt und kann nicht geändert werden%1.")
        .arg(m_name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_name));
}

// ------------------------------------------------------------- rows

void DataSet::rowsInvalidated()
{
    ++m_rowsEpoch;
    m_filterMapValid = false;
    m_rowCache.clear();
    m_pendingRows = true;
}

void DataSet::clearRowCache() { m_rowCache.clear(); }

// Brings the source up to date first; then, only when filtering with a handler, a stale filter map
// is rebuilt by passing every source row through the filter. The map holds source rows in rising
// order, which the binary search in visibleRowOfSource needs. Example: if rows 1 and 3 of source
// rows 0 to 4 pass, the map is [1, 3] and visible row 1 is source row 3.
void DataSet::ensureRows()
{
    syncSource();
    if (!m_filtered || !onFilterRecord) {
        m_filterMapValid = false;
        return;
    }
    if (m_filterMapValid)
        return;
    m_filterMap.clear();
    // One vector is reused for every row read.
    std::vector<QVariant> tmp(m_fields.size());
    int n = sourceCount();
    for (int i = 0; i < n; ++i) {
        readInto(i, tmp);
        if (passesFilter(tmp))
            m_filterMap.push_back(i);
    }
    m_filterMapValid = true;
}

int DataSet::visibleCount()
{
    if (m_filtered && onFilterRecord)
        return int(m_filterMap.size());
    return sourceCount();
}

// Negative positions are never visible; without a filter the source decides.
bool DataSet::hasVisibleRow(int pos)
{
    if (pos < 0)
        return false;
    if (m_filtered && onFilterRecord)
        return size_t(pos) < m_filterMap.size();
    return sourceHasRow(pos);
}

// The nearest visible position, or -1 when there is none. Example: with 5 visible rows, pos 9
// gives 4 and pos -3 gives 0.
int DataSet::clampVisible(int pos)
{
    if (!hasVisibleRow(0))
        return -1;
    if (pos <= 0)
        return 0;
    return hasVisibleRow(pos) ? pos : visibleCount() - 1;
}

// Expects a position hasVisibleRow accepts; the filter map is indexed without a check.
int DataSet::sourceRowOfVisible(int pos)
{
    if (m_filtered && onFilterRecord)
        return m_filterMap[size_t(pos)];
    return pos;
}

// -1 for a negative row or one the filter leaves out.
int DataSet::visibleRowOfSource(int sourceRow)
{
    if (sourceRow < 0)
        return -1;
    if (!(m_filtered && onFilterRecord))
        return sourceRow;
    auto it = std::lower_bound(m_filterMap.begin(), m_filterMap.end(), sourceRow);
    if (it == m_filterMap.end() || *it != sourceRow)
        return -1;
    return int(it - m_filterMap.begin());
}

// A vector already of the field count is not reallocated; only its calculated slots are cleared
// before the source fills it.
void DataSet::readInto(int sourceRow, std::vector<QVariant> &values)
{
    // The source writes every data field; the calculated ones start empty.
    if (values.size() != m_fields.size())
        values.assign(m_fields.size(), QVariant());
    else
        for (size_t i = size_t(m_dataFieldCount); i < values.size(); ++i)
            values[i] = QVariant();
    sourceRead(sourceRow, values.data());
    calculate(values);
}

// Does nothing without a handler or calculated fields, or when called from inside another
// calculation. While the handler runs, m_active and the CalcFields state send every field read and
// write to values; both are restored whether it returns or throws, and m_state is set directly so
// that no state notice arises.
void DataSet::calculate(std::vector<QVariant> &values)
{
    if (!onCalcFields || m_calcDefs.empty() || m_calcDepth > 0)
        return;
    for (size_t i = size_t(m_dataFieldCount); i < values.size(); ++i)
        values[i] = QVariant();
    auto *prevActive = m_active;
    DataSetState prevState = m_state;
    ++m_calcDepth;
    m_active = &values;
    m_state = DataSetState::CalcFields;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_state = prevState;
        m_active = prevActive;
        --m_calcDepth;
        throw;
    }
    m_state = prevState;
    m_active = prevActive;
    --m_calcDepth;
}

// The handler reads the candidate row through m_active; the pointer is restored whether the
// handler returns or throws.
bool DataSet::passesFilter(std::vector<QVariant> &values)
{
    auto *prevActive = m_active;
    m_active = &values;
    bool ok = true;
    try {
        ok = onFilterRecord(*this);
    } catch (...) {
        m_active = prevActive;
        throw;
    }
    m_active = prevActive;
    return ok;
}

// Takes the key and position as current in any case; the values come from the row cache only when
// a cached row exists with one value per present field. Returns false when the caller must read
// the row.
bool DataSet::takeCurrent(qint64 key, int pos)
{
    m_curKey = key;
    m_curPos = pos;
    m_hasCurrent = true;
    m_partialRecord = false;
    auto it = m_rowCache.find(key);
    if (it == m_rowCache.end() || it->second.values.size() != m_fields.size())
        return false;
    m_values = it->second.values;
    return true;
}

// A mask set by limitReading applies to this read only when it is not empty; m_partialRecord keeps
// whether the record now loaded lacks fields, and m_readingLimited is reset even when reading
// throws.
void DataSet::loadVisible(int pos)
{
    int src = sourceRowOfVisible(pos);
    if (!takeCurrent(sourceKey(src), pos)) {
        // Calculated fields may read any field of the record.
        m_readingLimited = !m_needed.empty() && !(onCalcFields && !m_calcDefs.empty());
        try {
            readInto(src, m_values);
        } catch (...) {
            m_readingLimited = false;
            throw;
        }
        m_partialRecord = m_readingLimited;
        m_readingLimited = false;
    }
    m_changed.assign(m_fields.size(), false);
    m_modified = false;
}

// Loads a row that sourceLocate gave with its values but without a place; the position stays -1
// until resolvePos asks the source for it.
void DataSet::loadUnplaced(LocatedRow &row)
{
    if (!takeCurrent(row.key, -1)) {
        // The source read the whole record; the calculated fields start empty.
        row.values.resize(m_fields.size());
        for (size_t i = size_t(m_dataFieldCount); i < row.values.size(); ++i)
            row.values[i] = QVariant();
        m_values = std::move(row.values);
        calculate(m_values);
    }
    m_changed.assign(m_fields.size(), false);
    m_modified = false;
}

// No current record: all values empty and none marked as changed.
void DataSet::loadEmpty()
{
    m_values.assign(m_fields.size(), QVariant());
    m_changed.assign(m_fields.size(), false);
    m_hasCurrent = false;
    m_curPos = -1;
    m_modified = false;
}

// Returns the current record's visible position, or -1 when there is none, finding it again by key
// on each call. Without a current record, it loads the row nearest the remembered position, in
// Browse only. Example for a gone record: the current one was at position 4 of 5 and was deleted;
// clampVisible(4) over the 4 rows left gives 3, so the last row becomes current.
int DataSet::resolvePos()
{
    ensureRows();
    if (!m_hasCurrent) {
        if (m_state == DataSetState::Browse && hasVisibleRow(0)) {
            loadVisible(clampVisible(m_curPos));
            return m_curPos;
        }
        return -1;
    }
    int vis = visibleRowOfSource(sourceFind(m_curKey));
    if (vis >= 0) {
        m_curPos = vis;
        return vis;
    }
    // The record is gone (deleted elsewhere) or filtered out: its neighbour.
    // One located without its place has the place its key gives it (it is
    // had only without a filter: source rows are the visible ones).
    if (m_curPos < 0)
        m_curPos = sourcePlaceOfGone(m_curKey);
    const int pos = clampVisible(m_curPos);
    if (pos < 0) {
        loadEmpty();
        m_bof = m_eof = true;
        return -1;
    }
    loadVisible(pos);
    return m_curPos;
}

// A set in Insert is never empty, as the new record counts.
bool DataSet::isEmpty()
{
    requireActive();
    if (m_state == DataSetState::Insert)
        return false;
    ensureRows();
    return !hasVisibleRow(0);
}

int DataSet::recordCount()
{
    requireActive();
    ensureRows();
    if (m_filtered && onFilterRecord)
        return visibleCount();
    return sourceCountOnly();
}

// One-based; 0 when no record is current, and -1 in Insert.
int DataSet::recNo()
{
    requireActive();
    if (m_state == DataSetState::Insert)
        return -1;
    int pos = resolvePos();
    return pos < 0 ? 0 : pos + 1;
}

// Gives an empty value rather than throwing for a closed set, a bad field or a row that is not
// visible. The row being edited shows its unposted values; other rows come from the cache, read on
// demand, and the whole cache is dropped once it holds 2048 rows.
QVariant DataSet::valueAt(int row, int fieldIndex)
{
    if (!active() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QVariant();
    ensureRows();
    if (!hasVisibleRow(row))
        return QVariant();
    int src = sourceRowOfVisible(row);
    qint64 key = sourceKey(src);
    if ((m_state == DataSetState::Edit) && m_hasCurrent && key == m_curKey)
        return m_values[size_t(fieldIndex)];
    auto it = m_rowCache.find(key);
    if (it == m_rowCache.end()) {
        if (m_rowCache.size() >= 2048)
            m_rowCache.clear();
        CachedRow r;
        readInto(src, r.values);
        it = m_rowCache.emplace(key, std::move(r)).first;
    }
    return it->second.values[size_t(fieldIndex)];
}

// A non-empty list sets a mask over the data fields, ignoring indexes out of range, and takes
// effect at the next read. An empty list lifts the mask; if the record shown was read partially,
// and the set is in Browse, that record is read whole again and a data notice is queued.
void DataSet::limitReading(const QList<int> &dataFields)
{
    m_needed.clear();
    if (!dataFields.isEmpty()) {
        ++m_neededStamp;
        m_needed.assign(size_t(m_dataFieldCount), false);
        for (int i : dataFields)
            if (i >= 0 && i < m_dataFieldCount)
                m_needed[size_t(i)] = true;
        return;
    }
    if (!m_partialRecord)
        return;
    m_partialRecord = false;
    if (m_state != DataSetState::Browse || !m_hasCurrent)
        return;
    // The record shown is read whole again, in its place.
    BusyGuard busy(*this);
    const int pos = resolvePos();
    if (pos >= 0 && m_hasCurrent)
        loadVisible(pos);
    m_pendingData = true;
}

// ------------------------------------------------------------- navigation

void DataSet::doScroll(const std::function<void()> &move)
{
    requireActive();
    BusyGuard busy(*this);
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    move();
    m_pendingData = true;
    if (afterScroll)
        afterScroll(*this);
}

// bof is always set; eof only when no row is visible.
void DataSet::first()
{
    doScroll([this] {
        ensureRows();
        if (!hasVisibleRow(0)) {
            loadEmpty();
            m_eof = true;
        } else {
            loadVisible(0);
            m_eof = false;
        }
        m_bof = true;
    });
}

// eof is always set; bof only when no row is visible.
void DataSet::last()
{
    doScroll([this] {
        ensureRows();
        int n = visibleCount();
        if (n == 0) {
            loadEmpty();
            m_bof = true;
        } else {
            loadVisible(n - 1);
            m_bof = false;
        }
        m_eof = true;
    });
}

void DataSet::next() { moveBy(1); }
void DataSet::prior() { moveBy(-1); }

// Returns the number of rows actually moved, negative when moving back. Moving forward at eof or
// back at bof moves nothing and skips afterScroll, although beforeScroll has run. Example: at
// position 3 of 5, moveBy(10) ends on row 4 with eof set and returns 1.
int DataSet::moveBy(int distance)
{
    requireActive();
    BusyGuard busy(*this);
    checkBrowseMode();
    if (beforeScroll)
        beforeScroll(*this);
    int moved = 0;
    if ((distance > 0 && !m_eof) || (distance < 0 && !m_bof)) {
        int pos = resolvePos();
        m_bof = m_eof = false;
        if (!hasVisibleRow(0)) {
            m_bof = m_eof = true;
        } else {
            if (pos < 0)
                pos = 0;
            // Computed in 64 bits so that a large distance cannot overflow an int.
            long long target = (long long)pos + distance;
            // Targets at or below 0 are left to the branch below, as row 0 is known to exist.
            const auto beyond = [this](long long row) {
                return row > std::numeric_limits<int>::max() || (row > 0 && !hasVisibleRow(int(row)));
            };
            const unsigned epoch = m_rowsEpoch;
            bool past = beyond(target);
            if (epoch != m_rowsEpoch) {
                // Reading on renumbered the rows (another user's change): from
                // the current record's new place.
                pos = std::max(resolvePos(), 0);
                target = (long long)pos + distance;
                past = beyond(target);
            }
            if (past) {
                target = visibleCount() - 1;
                m_eof = true;
            } else if (target < 0) {
                target = 0;
                m_bof = true;
            }
            moved = int(target - pos);
            // A move of zero rows keeps the loaded record unless none is current.
            if (moved != 0 || !m_hasCurrent)
                loadVisible(int(target));
        }
        m_pendingData = true;
        if (afterScroll)
            afterScroll(*this);
    }
    return moved;
}

// One-based; a number out of range goes to the nearest row, and with no rows nothing is loaded,
// though the scroll handlers still run.
void DataSet::setRecNo(int recNo)
{
    doScroll([this, recNo] {
        ensureRows();
        const int pos = clampVisible(recNo - 1);
        if (pos < 0)
            return;
        loadVisible(pos);
        m_bof = m_eof = false;
    });
}

// Bookmarks are source keys, so they stay valid when rows are renumbered; InvalidBookmark for a
// position that is not visible.
Bookmark DataSet::bookmarkAt(int row)
{
    requireActive();
    ensureRows();
    if (!hasVisibleRow(row))
        return InvalidBookmark;
    return sourceKey(sourceRowOfVisible(row));
}

// None in Insert or without a current record.
Bookmark DataSet::bookmark()
{
    requireActive();
    if (m_state == DataSetState::Insert || resolvePos() < 0)
        return InvalidBookmark;
    return m_curKey;
}

// False also for a record the filter leaves out.
bool DataSet::bookmarkValid(Bookmark b)
{
    if (!active() || b == InvalidBookmark)
        return false;
    ensureRows();
    return visibleRowOfSource(sourceFind(b)) >= 0;
}

// An invalid bookmark throws before any scroll handler runs.
void DataSet::gotoBookmark(Bookmark b)
{
    requireActive();
    if (!bookmarkValid(b))
        throw EngineError(ErrGeneral, QStringLiteral("Der Datensatz wurde nicht gefunden (möglicherweise wurde er gelöscht)."));
    doScroll([this, b] {
        ensureRows();
        loadVisible(visibleRowOfSource(sourceFind(b)));
        m_bof = m_eof = false;
    });
}

// If the source row is not visible, the current record stays but bof and eof are still cleared.
// Without scroll events, the handlers and the browse check are skipped, but notices are still held
// and a data notice is queued.
void DataSet::moveToSourceRow(int row, bool runScrollEvents)
{
    auto move = [this, row] {
        ensureRows();
        int vis = visibleRowOfSource(row);
        if (vis >= 0)
            loadVisible(vis);
        m_bof = m_eof = false;
    };
    if (runScrollEvents) {
        doScroll(move);
    } else {
        BusyGuard busy(*this);
        move();
        m_pendingData = true;
    }
}

// The source is brought up to date before sourceFind turns the key into its source row.
void DataSet::moveToKey(qint64 key, bool runScrollEvents)
{
    ensureRows();
    moveToSourceRow(sourceFind(key), runScrollEvents);
}

// ------------------------------------------------------------- refresh, filter

void DataSet::refresh()
{
    // The current record is read again straight from the source after the caches are dropped; with
    // no visible row left, the set shows an empty record at both ends.
    requireActive();
    BusyGuard busy(*this);
    checkBrowseMode();
    if (beforeRefresh)
        beforeRefresh(*this);
    refreshSource();
    rowsInvalidated();
    int pos = resolvePos();
    if (pos >= 0) {
        readInto(sourceRowOfVisible(pos), m_values);
        m_bof = m_eof = false;
    } else {
        loadEmpty();
        m_bof = m_eof = true;
    }
    m_pendingRows = true;
    if (afterRefresh)
        afterRefresh(*this);
}

// Changing the filter while active moves to the first visible row, running the scroll handlers.
void DataSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    m_filterMapValid = false;
    if (active()) {
        m_pendingRows = true;
        first();
    }
}

// ------------------------------------------------------------- locate

bool DataSet::matches(const Field &f, const QVariant &stored, const QVariant &wanted, LocateOptions o) const
{
    QVariant w;
    try {
        w = (f.dataType() == FieldType::String || f.dataType() == FieldType::Memo)
                ? (wanted.isNull() ? QVariant() : QVariant(wanted.toString()))
                : f.convert(wanted);
    } catch (const EngineError &) {
        return false;
    }
    if (w.isNull() || (w.typeId() == QMetaType::QString && w.toString().isEmpty()))
        return stored.isNull();
    if (stored.isNull())
        return false;
    if (f.dataType() == FieldType::String || f.dataType() == FieldType::Memo) {
        QString s = stored.toString(), x = w.toString();
        Qt::CaseSensitivity cs = o.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return o.partialKey ? s.startsWith(x, cs) : s.compare(x, cs) == 0;
    }
    return stored == w;
}

// Names are split at ';' and trimmed, and an unknown name throws through fieldByName. A search
// that finds nothing returns false with the current record unchanged, after beforeScroll has run
// but without afterScroll.
bool DataSet::locate(const QString &keyFields, const QVariantList &values, LocateOptions options)
{
    requireActive();
    BusyGuard busy(*this);
    checkBrowseMode();
    // Repeated searches name the same fields: they are looked up once.
    if (keyFields != m_locateNames || m_locateFields.isEmpty()) {
        QList<int> fields;
        for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            fields << fieldByName(name.trimmed())->index();
        m_locateFields = fields;
        m_locateNames = keyFields;
    }
    const QList<int> fields = m_locateFields;
    // One value is required per named field.
    if (fields.isEmpty() || fields.size() != values.size())
        throw EngineError(ErrGeneral, QStringLiteral("Die Suche braucht zu jedem Feld einen Wert (%1).").arg(keyFields));
    if (beforeScroll)
        beforeScroll(*this);
    ensureRows();
    // Without a filter every row the source finds is visible, and a source
    // may leave the found row's place to be looked up when it is needed.
    LocatedRow unplaced;
    // sourceLocate gives a source row, LocatedUnplaced with the row's values in unplaced, or -2
    // when this code must search itself.
    int found = sourceLocate(fields, values, options, 0, m_filtered && onFilterRecord ? nullptr : &unplaced);
    if (found == LocatedUnplaced) {
        loadUnplaced(unplaced);
    } else {
        int vis = -1;
        // The visible rows are scanned in order through valueAt, which fills the row cache; the
        // first row matching every field wins.
        if (found == -2) {
            for (int pos = 0; vis < 0 && hasVisibleRow(pos); ++pos) {
                bool all = true;
                for (int k = 0; k < fields.size() && all; ++k)
                    all = matches(*m_fields[size_t(fields[k])], valueAt(pos, fields[k]), values[k], options);
                if (all)
                    vis = pos;
            }
        } else {
            vis = visibleRowOfSource(found);
        }
        if (vis < 0)
            return false;
        loadVisible(vis);
    }
    m_bof = m_eof = false;
    m_pendingData = true;
    if (afterScroll)
        afterScroll(*this);
    return true;
}

} // namespace engine
