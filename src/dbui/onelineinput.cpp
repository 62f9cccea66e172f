#include "dbui/onelineinput.h"

#include "dbui/errorsink.h"
#include "dbui/fieldlink.h"
#include "engine/field.h"
#include "engine/textlength.h"

#include <QPointer>
#include <QTimer>

namespace dbui {

QString OneLineText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the LF that follows gives the blank
        if (c == u'\r' || c == u'\n' || c == u'\t')
            out += u' ';
        else if (c != QChar(0))
            out += c;
    }
    return out;
}

QString TextTooLongText(const QString &caption, int size, int length)
{
    return QStringLiteral("Das Feld \"%1\" kann nur %2 Zeichen aufnehmen, der eingefügte Text hat %3 Zeichen. "
                          "Er wurde nicht übernommen; kürzen Sie ihn und fügen Sie ihn erneut ein.")
        .arg(caption)
        .arg(size)
        .arg(length);
}

OneLineValidator::OneLineValidator(FieldLink *link, QObject *parent)
    : QValidator(parent)
    , m_link(link)
{
}

QValidator::State OneLineValidator::validate(QString &input, int &pos) const
{
    const QString clean = OneLineText(input);
    if (clean != input) {
        pos = int(OneLineText(input.left(pos)).size());
        input = clean;
    }
    const int size = m_link->fieldSize();
    const int length = engine::textLength(input);
    if (size > 0 && length > size) {
        // More than one character at once (a paste or a drop), or any
        // change of a field with a message of its own: the user is told.
        // The box waits for the edit to finish.
        const bool told = length - engine::textLength(m_last) > 1 || bool(m_link->onTextTooLong);
        if (told && m_link->isActive()) {
            const QPointer<FieldLink> link(m_link);
            const QString caption = m_link->field()->displayLabel();
            QTimer::singleShot(0, m_link, [link, caption, size, length] {
                if (!link)
                    return;
                if (link->onTextTooLong)
                    link->onTextTooLong();
                else
                    reportError(TextTooLongText(caption, size, length));
            });
        }
        return Invalid;
    }
    m_last = input;
    return Acceptable;
}

} // namespace dbui
