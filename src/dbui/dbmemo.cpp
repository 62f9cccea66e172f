/*
 * Binds a plain text editor to a field through its FieldLink: showField loads the field's text,
 * and the link's writer parses the editor's text back into the field. Stored line breaks are CR LF
 * and shown ones LF, converted each way by fieldText and showField.
 */
#include "dbui/dbmemo.h"

#include "engine/fieldtext.h"
#include "engine/field.h"

#include <QKeyEvent>

namespace dbui {

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , FieldControl(this)
{
    // The link's event filter reads this property, so Enter counts as an editing key here.
    setProperty("dbuiMultiLine", true);
    // Tab moves on as in every other field; Ctrl+Tab writes a tab.
    setTabChangesFocus(true);
    m_link->watch(this);
    m_link->setWriter([this] { field()->setValue(engine::parseText(*field(), fieldText())); });
    wireLink(this, &DbMemo::showField, &DbMemo::updateEditable, &DbMemo::editRefused);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // m_loading is set while showField fills the text, so loading does not mark it modified.
        if (!m_loading)
            m_link->setModified();
    });
}

QString DbMemo::fieldText() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void DbMemo::showField()
{
    engine::Field *f = field();
    QString text = f ? engine::editText(f->dataType(), f->value()) : QString();
    // CR LF, then any lone CR, become LF, so the comparison with the shown text matches.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text == toPlainText())
        return;
    m_loading = true;
    setPlainText(text);
    m_loading = false;
}

void DbMemo::updateEditable()
{
    setReadOnly(!m_link->canModify());
    // A read-only plain text edit stops taking keys; the link still has to
    // see them to report the attempt.
    setTextInteractionFlags(m_link->canModify() ? Qt::TextEditorInteraction
                                                : Qt::TextSelectableByKeyboard
                                                      | Qt::TextSelectableByMouse);
}

void DbMemo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link->isModified()) {
        // Escape drops the change mark and has the field shown again; the event is ignored and
        // passes on.
        m_link->reset();
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
        // The tab goes in only when the edit can begin and the editor is writable.
        if (m_link->beginEdit() && !isReadOnly())
            insertPlainText(QStringLiteral("\t"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace dbui
