/*
 * Shows a data field's value as a check box and writes the user's clicks back to it, through a
 * CheckBinding owned by the control. Whenever the binding reports a new state, or the source or
 * field is replaced, ShowField reads the binding's state into the box. A click runs
 * BeforeUserChange, which asks the binding whether an edit may begin, and then AfterUserChange,
 * which writes the box's new state back and shows the field again if the write fails. A separate
 * helper keeps a data-bound combo box's text within its string field's size.
 */
#include "kit/ozodbcheck.h"

#include "dbui/checkbinding.h"
#include "dbui/dbcombobox.h"
#include "engine/field.h"
#include "engine/textlength.h"

#include <QLineEdit>

namespace {

// Maps the binding's three states onto the box's; any value outside the switch also ends as
// cbUnchecked.
TCheckBoxState toBoxState(dbui::CheckBinding::State s)
{
    switch (s) {
    case dbui::CheckBinding::State::Checked: return cbChecked;
    case dbui::CheckBinding::State::Grayed: return cbGrayed;
    case dbui::CheckBinding::State::Unchecked: break;
    }
    return cbUnchecked;
}

// The reverse of toBoxState, with cbUnchecked and any unlisted value giving Unchecked.
dbui::CheckBinding::State toBindingState(TCheckBoxState s)
{
    switch (s) {
    case cbChecked: return dbui::CheckBinding::State::Checked;
    case cbGrayed: return dbui::CheckBinding::State::Grayed;
    case cbUnchecked: break;
    }
    return dbui::CheckBinding::State::Unchecked;
}

} // namespace

// The binding is parented to the control, so it lives exactly as long as the control does.
TOzoCustomDBCheck::TOzoCustomDBCheck(QWidget *parent)
    : TOzoCustomCheck(parent), m_binding(new dbui::CheckBinding(this))
{
    m_grayedPermitted = true;
    // Any change of the field's value, whether from the data source or from a write, repaints the
    // box through ShowField.
    connect(m_binding, &dbui::CheckBinding::stateChanged, this, &TOzoCustomDBCheck::ShowField);
    connect(m_binding->link(), &dbui::FieldLink::editRefused, this, &TOzoCustomDBCheck::editRefused);
}

dbui::DataSource *TOzoCustomDBCheck::DataSource() const { return m_binding->dataSource(); }
void TOzoCustomDBCheck::SetDataSource(dbui::DataSource *source) { m_binding->setDataSource(source); ShowField(); }
QString TOzoCustomDBCheck::DataField() const { return m_binding->dataField(); }
void TOzoCustomDBCheck::SetDataField(const QString &name) { m_binding->setDataField(name); ShowField(); }
bool TOzoCustomDBCheck::ReadOnly() const { return m_binding->isReadOnly(); }
void TOzoCustomDBCheck::SetReadOnly(bool on) { m_binding->setReadOnly(on); }
QString TOzoCustomDBCheck::StringForTrue() const { return m_binding->stringForTrue(); }
void TOzoCustomDBCheck::SetStringForTrue(const QString &s) { m_binding->setStringForTrue(s); }
QString TOzoCustomDBCheck::StringForFalse() const { return m_binding->stringForFalse(); }
void TOzoCustomDBCheck::SetStringForFalse(const QString &s) { m_binding->setStringForFalse(s); }

void TOzoCustomDBCheck::SetGrayedPermitted(bool)
{
    m_grayedPermitted = true;
}

// Resetting the flag lets SetState apply the read state even right after a click that
// BeforeUserChange refused.
void TOzoCustomDBCheck::ShowField()
{
    // The field's value always shows, whatever the last click was allowed.
    m_changesPermitted = true;
    SetState(toBoxState(m_binding->readState()));
}

// A refused edit leaves m_changesPermitted false, and AfterUserChange then writes nothing.
bool TOzoCustomDBCheck::BeforeUserChange()
{
    m_changesPermitted = !m_binding->isReadOnly() && m_binding->beginChange();
    return m_changesPermitted;
}

// The read-only test is repeated because read-only may have been switched on between the two
// calls. When writeState fails, ShowField puts the field's stored value back in place of the
// clicked state.
void TOzoCustomDBCheck::AfterUserChange()
{
    if (!m_changesPermitted || m_binding->isReadOnly())
        return;
    if (!m_binding->writeState(toBindingState(m_state)))
        ShowField();
}

// The link's reset comes first so that ShowField reads the value as it is after the reset.
void TOzoCustomDBCheck::ResetRequested()
{
    m_binding->link()->reset();
    ShowField();
}

// Returns true, with key replaced by another character, only when the text already fills the
// field; backspace, a control that is not a DbComboBox, and a field that is not a string or has no
// positive size all give false with the key unchanged.
bool LimitComboToFieldSize(QWidget *control, QChar &key)
{
    auto *combo = qobject_cast<dbui::DbComboBox *>(control);
    if (!combo || key == QChar(u'\b'))
        return false;
    engine::Field *f = combo->field();
    if (!f || f->dataType() != engine::FieldType::String || f->size() <= 0)
        return false;
    const int n = f->size();
    QString text = combo->text();
    // Text that is already too long is cut first: with a size of 5 and a 7-long text, the box is
    // set to the first 5, which then counts as full below.
    if (engine::textLength(text) > n) {
        text = engine::cutText(text, n);
        combo->setText(text);
    }
    if (engine::textLength(text) >= n) {
        key = QChar(7);
        return true;
    }
    return false;
}
