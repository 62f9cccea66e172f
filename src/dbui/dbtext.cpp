/*
 * Shows a field's value as plain text in a label, refreshed on each dataChanged; no field shows
 * empty text.
 */
#include "dbui/dbtext.h"

#include "engine/fieldtext.h"
#include "engine/field.h"

namespace dbui {

DbText::DbText(QWidget *parent)
    : QLabel(parent)
    , FieldControl(this)
{
    setTextFormat(Qt::PlainText);
    connect(m_link, &FieldLink::dataChanged, this, &DbText::showField);
}

void DbText::showField()
{
    engine::Field *f = field();
    const QString value = f ? engine::editText(f->dataType(), f->value()) : QString();
    if (value != text())
        setText(value);
}

} // namespace dbui
