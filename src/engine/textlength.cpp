/*
 * Measures and cuts text by Unicode code points rather than UTF-16 units: a high surrogate
 * followed by a low one counts as one character, and cutText stops before such a pair, never
 * inside it. An unpaired surrogate counts alone.
 */
#include "engine/textlength.h"

namespace engine {

int textLength(const QString &text)
{
    int n = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

QString cutText(const QString &text, int length)
{
    if (length <= 0)
        return QString();
    int n = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (n == length)
            return text.left(i);
        if (text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return text;
}

} // namespace engine
