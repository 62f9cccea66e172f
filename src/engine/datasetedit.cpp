// A data set's editing: edit, insert and append, post, cancel and delete with
// their events in order; a post or a delete changes the store in one
// transaction with what its events change.
#include "engine/busyguard.h"
#include "engine/dataset.h"
#include "engine/session.h"

namespace engine {

void DataSet::checkBrowseMode()
{
    requireActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        updateRecord();
        if (m_modified)
            post();
        else
            cancel();
    } else if (m_state == DataSetState::SetKey) {
        leaveSetKey();
    }
}

void DataSet::edit()
{
    requireActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    BusyGuard busy(*this);
    if (m_state == DataSetState::SetKey)
        leaveSetKey();
    if (!canModify())
        throw EngineError(ErrReadOnly, readOnlyText());
    limitReading({});
    if (isEmpty()) {
        insert();
        return;
    }
    int pos = resolvePos();
    if (beforeEdit)
        beforeEdit(*this);
    // Editing starts from the record as it is stored now, but the post
    // compares with the record as it was shown: a field another program
    // changed since is not overwritten by a value typed over its old one.
    std::vector<QVariant> shown = m_values;
    m_rowCache.erase(m_curKey);
    sourceForget(m_curKey);
    sourceCheckExists(m_curKey);
    if (pos >= 0)
        loadVisible(pos);
    m_oldValues = shown.size() == m_values.size() ? std::move(shown) : m_values;
    m_changed.assign(m_fields.size(), false);
    m_modified = false;
    setState(DataSetState::Edit);
    m_pendingData = true;
    if (afterEdit)
        afterEdit(*this);
}

void DataSet::insert() { beginInsert(false); }
void DataSet::append() { beginInsert(true); }

void DataSet::beginInsert(bool appendAtEnd)
{
    requireActive();
    BusyGuard busy(*this);
    checkBrowseMode();
    if (!canModify())
        throw EngineError(ErrReadOnly, readOnlyText());
    limitReading({});
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll)
        beforeScroll(*this);
    m_insertHadCurrent = m_hasCurrent;
    m_insertReturnKey = m_curKey;
    m_insertReturnPos = m_curPos;
    m_values.assign(m_fields.size(), QVariant());
    sourceInitRecord(m_values.data());
    m_changed.assign(m_fields.size(), false);
    for (int i = 0; i < m_dataFieldCount; ++i)
        m_changed[size_t(i)] = !m_values[size_t(i)].isNull();
    m_oldValues.assign(m_fields.size(), QVariant());
    m_state = DataSetState::Insert;
    m_pendingState = true;
    if (appendAtEnd) {
        m_eof = true;
        m_bof = false;
    } else {
        m_bof = m_eof = false;
    }
    if (onNewRecord) {
        try {
            onNewRecord(*this);
        } catch (...) {
            // A refused new record leaves the data set as it was.
            m_state = DataSetState::Browse;
            m_hasCurrent = m_insertHadCurrent;
            m_curKey = m_insertReturnKey;
            m_curPos = m_insertReturnPos;
            int pos = resolvePos();
            if (pos >= 0)
                loadVisible(pos);
            else
                loadEmpty();
            throw;
        }
    }
    m_modified = false;
    calculate(m_values);
    m_pendingData = true;
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

bool DataSet::endingEdit()
{
    requireActive();
    if (m_state == DataSetState::SetKey) {
        leaveSetKey();
        return false;
    }
    return m_state == DataSetState::Edit || m_state == DataSetState::Insert;
}

void DataSet::post()
{
    if (!endingEdit())
        return;
    BusyGuard busy(*this);
    updateRecord();
    // BeforePost may change other tables (a medium's films follow its new
    // key); those changes and the record commit together or not at all.
    Session::Transaction tx(session());
    if (beforePost)
        beforePost(*this);
    for (int i = 0; i < m_dataFieldCount; ++i) {
        const Field &f = *m_fields[size_t(i)];
        if (f.required() && m_values[size_t(i)].isNull())
            throw EngineError(ErrRequired, QStringLiteral("Das Feld \"%1\" muss einen Wert haben.").arg(f.displayLabel()));
    }
    bool inserting = m_state == DataSetState::Insert;
    qint64 key;
    try {
        key = sourceWrite(inserting, m_curKey, m_values.data(), m_changed);
    } catch (const EngineError &e) {
        if (e.code() == ErrRecordChanged)
            takeOtherUsersValues();
        throw;
    }
    tx.commit();
    m_rowCache.erase(key);
    m_filterMapValid = false;
    m_curKey = key;
    m_hasCurrent = true;
    m_state = DataSetState::Browse;
    m_pendingState = true;
    m_bof = m_eof = false;
    // Shows what the store keeps (and the neighbour when the new record is
    // outside the range or the filter).
    ensureRows();
    int src = sourceFind(key);
    int vis = visibleRowOfSource(src);
    if (vis >= 0) {
        readInto(src, m_values);
        m_curPos = vis;
    } else {
        resolvePos();
    }
    m_changed.assign(m_fields.size(), false);
    m_modified = false;
    m_oldValues.clear();
    if (inserting)
        m_pendingRows = true;
    m_pendingData = true;
    if (afterPost)
        afterPost(*this);
}

void DataSet::takeOtherUsersValues()
{
    // The record as stored now, the user's changed fields kept over it: a
    // second post writes them, a cancel shows the other user's record.
    m_rowCache.erase(m_curKey);
    sourceForget(m_curKey);
    const int src = sourceFind(m_curKey);
    if (src < 0)
        return;
    std::vector<QVariant> stored;
    stored.assign(m_fields.size(), QVariant());
    sourceRead(src, stored.data());
    for (int i = 0; i < m_dataFieldCount; ++i)
        if (!m_changed[size_t(i)])
            m_values[size_t(i)] = stored[size_t(i)];
    m_oldValues = stored;
    m_pendingData = true;
}

void DataSet::cancel()
{
    if (!endingEdit())
        return;
    BusyGuard busy(*this);
    if (beforeCancel)
        beforeCancel(*this);
    if (m_state == DataSetState::Insert) {
        m_hasCurrent = m_insertHadCurrent;
        m_curKey = m_insertReturnKey;
        m_curPos = m_insertReturnPos;
    }
    m_state = DataSetState::Browse;
    m_pendingState = true;
    m_rowCache.erase(m_curKey);
    int pos = resolvePos();
    if (pos >= 0)
        loadVisible(pos);
    else
        loadEmpty();
    m_bof = m_eof = false;
    if (pos < 0)
        m_bof = m_eof = true;
    m_oldValues.clear();
    m_pendingData = true;
    if (afterCancel)
        afterCancel(*this);
}

void DataSet::deleteRecord()
{
    requireActive();
    if (m_state == DataSetState::Insert || m_state == DataSetState::SetKey) {
        cancel();
        return;
    }
    BusyGuard busy(*this);
    if (!canModify())
        throw EngineError(ErrReadOnly, readOnlyText());
    int pos = resolvePos();
    if (pos < 0)
        throw EngineError(ErrEmpty, QStringLiteral("Die Datenmenge ist leer; es gibt keinen Datensatz zum Löschen."));
    qint64 key = m_curKey;
    {
        // What BeforeDelete changes elsewhere (a medium's films) goes in one
        // transaction with the record itself: all of it or none.
        Session::Transaction tx(session());
        if (beforeDelete)
            beforeDelete(*this);
        if (beforeScroll)
            beforeScroll(*this);
        key = m_curKey;
        sourceDelete(key);
        tx.commit();
    }
    m_rowCache.erase(key);
    m_filterMapValid = false;
    m_state = DataSetState::Browse;
    m_pendingState = true;
    ensureRows();
    const int at = clampVisible(pos);
    if (at < 0) {
        loadEmpty();
        m_bof = m_eof = true;
    } else {
        loadVisible(at);
        m_bof = m_eof = false;
    }
    m_oldValues.clear();
    m_pendingRows = true;
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

qint64 DataSet::sourceWrite(bool, qint64, const QVariant *, const std::vector<bool> &)
{
    throw EngineError(ErrReadOnly, QStringLiteral("Die Datenmenge ist schreibgeschützt und kann nicht geändert werden."));
}

void DataSet::sourceDelete(qint64)
{
    throw EngineError(ErrReadOnly, QStringLiteral("Die Datenmenge ist schreibgeschützt und kann nicht geändert werden."));
}

void DataSet::enterSetKey()
{
    requireActive();
    checkBrowseMode();
    m_keyValues.assign(m_fields.size(), QVariant());
    m_keyReturnState = DataSetState::Browse;
    setState(DataSetState::SetKey);
}

void DataSet::leaveSetKey()
{
    if (m_state == DataSetState::SetKey)
        setState(m_keyReturnState);
}

bool editingState(const DataSet *t)
{
    return t && t->active() && (t->state() == DataSetState::Edit || t->state() == DataSetState::Insert);
}

void postPending(DataSet *t)
{
    if (editingState(t))
        t->post();
}

} // namespace engine
