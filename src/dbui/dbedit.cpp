#include "dbui/dbedit.h"

#include "engine/fieldtext.h"
#include "dbui/onelineinput.h"
#include "engine/field.h"

#include <QKeyEvent>

namespace dbui {

DbEdit::DbEdit(QWidget *parent)
    : QLineEdit(parent)
    , FieldControl(this)
{
    m_link->watch(this);
    m_link->setWriter([this] { field()->setValue(engine::parseText(*field(), text())); });
    wireLink(this, &DbEdit::showField, &DbEdit::updateEditable, &DbEdit::editRefused);
    connect(this, &QLineEdit::textEdited, m_link, &FieldLink::setModified);
    // The field's size is kept by the validator, in characters; the edit's
    // own limit would cut a paste short unseen.
    setValidator(new OneLineValidator(m_link, this));
}

void DbEdit::showField()
{
    engine::Field *f = field();
    const QString text = f ? engine::editText(f->dataType(), f->value()) : QString();
    if (text != this->text())
        setText(text);
}

void DbEdit::updateEditable()
{
    // Write-protected: the text cannot change, but keys still reach the
    // link so that it can report the attempt.
    setReadOnly(!m_link->canModify());
}

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link->isModified()) {
        m_link->reset();
        selectAll();
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace dbui
