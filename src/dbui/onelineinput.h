// What a one-line field takes, typed, pasted or dropped alike: line breaks
// and tabs become a blank, NUL characters are dropped, and a string field's
// size holds in characters. A change that would make the text longer than
// the field is refused whole: one typed character quietly, as a full edit
// refuses it (unless the field has a message of its own), a pasted text with
// a message, so nothing is cut unseen.
#pragma once

#include <QValidator>

namespace dbui {

class FieldLink;

// The text with line breaks (CR LF, CR, LF) and tabs each made one blank and
// NUL characters dropped.
QString OneLineText(const QString &text);

// The message for a pasted text of length characters that does not fit the
// field named caption of size characters.
QString TextTooLongText(const QString &caption, int size, int length);

class OneLineValidator : public QValidator
{
    Q_OBJECT
public:
    explicit OneLineValidator(FieldLink *link, QObject *parent);

    State validate(QString &input, int &pos) const override;

private:
    FieldLink *m_link;
    mutable QString m_last; // the text last taken
};

} // namespace dbui
