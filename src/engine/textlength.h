// How long a text is for a string field: in characters as the user sees
// them typed, so that a character beyond the 16-bit range (an emoji, a rare
// CJK sign) counts once and a text is never cut in the middle of one.
#pragma once

#include <QString>

namespace engine {

int textLength(const QString &text);
// The first length characters of text (all of it when it is shorter).
QString cutText(const QString &text, int length);

} // namespace engine
