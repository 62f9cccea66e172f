/*
 * Registers SQLite scalar functions for case mapping and LIKE matching on UTF-8 text, date
 * conversion and a one-row check on sub-query values. The exported helpers upperUtf8, lowerUtf8
 * and likeUtf8 work on raw UTF-8 bytes through decode and encode. The SQLite callbacks read their
 * arguments through argText and hand them to these helpers. registerSqlFunctions must run on a
 * connection before SQL using the tarvo_ names is prepared.
 */
#include "engine/sqlfunctions.h"

#include "engine/sqldialect.h"

#include <QChar>
#include <QString>

#include <sqlite3.h>

#include <cstring>

namespace engine::sql {

namespace {

// Decodes one UTF-8 character at p (end excluded); advances p. Malformed
// bytes come back one by one as themselves, so nothing is lost.
char32_t decode(const unsigned char *&p, const unsigned char *end)
{
    // Bytes below 0x80 are whole characters and take the short path.
    const unsigned char c = *p;
    if (c < 0x80) {
        ++p;
        return c;
    }
    int len = 0;
    char32_t cp = 0;
    // The lead byte's high bits give the length. For example, 0xC3 0xA4 gives len 2 and cp 0x03,
    // then (0x03 << 6) | 0x24 = 0xE4. Continuation bytes and 0xF8 and up fall to the else branch.
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        ++p;
        return c;
    }
    // A sequence cut off by end gives back only its lead byte, so the remaining bytes are read on
    // later calls.
    if (end - p < len) {
        ++p;
        return c;
    }
    for (int i = 1; i < len; ++i) {
        // On a bad continuation byte only the lead byte is consumed, so the following byte is
        // decoded again as a fresh start.
        if ((p[i] & 0xC0) != 0x80) {
            ++p;
            return c;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += len;
    return cp;
}

// Writes the shortest form for the range of cp. For example, 0xE4 becomes 0xC3 0xA4, and anything
// from 0x10000 up takes four bytes.
void encode(char32_t cp, QByteArray &out)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

template<bool Upper>
QByteArray mapCase(QByteArrayView text)
{
    QByteArray out;
    // The mapping is one to one in characters, so the input size is a close guess, though a mapped
    // character may need a different byte count.
    out.reserve(text.size());
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text.data());
    const unsigned char *end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            char c = char(*p++);
            if (Upper && c >= 'a' && c <= 'z')
                c = char(c - 32);
            else if (!Upper && c >= 'A' && c <= 'Z')
                c = char(c + 32);
            out.append(c);
            continue;
        }
        const unsigned char *start = p;
        const char32_t cp = decode(p, end);
        // A one-byte result of 0x80 or more means decode rejected it. Appending it raw keeps it
        // one byte, where encode would make 0xFF into 0xC3 0xBF.
        if (p - start == 1 && cp >= 0x80) { // a stray byte stays as it is
            out.append(char(cp));
            continue;
        }
        // Simple (one to one) mapping, so lengths hold: "ß" stays "ß" and
        // the capital "ẞ" becomes "ß" too, so that both are one letter in
        // capitals.
        const char32_t mapped = Upper ? (cp == 0x1E9E ? char32_t(0xDF) : QChar::toUpper(cp)) : QChar::toLower(cp);
        encode(mapped, out);
    }
    return out;
}

// Matches on a mismatch by going back to just after the last "%", with the value one character
// further on. For value "abXc" and pattern "a%c", the "%" is tried against "", "b", "bX" and then
// matches at the final "c".
bool matchGeneric(const unsigned char *v, const unsigned char *vend, const unsigned char *p,
                  const unsigned char *pend, char32_t escape)
{
    // Iterative wildcard match with one backtrack point (the last "%").
    const unsigned char *starP = nullptr;
    const unsigned char *starV = nullptr;
    while (true) {
        if (p < pend) {
            const unsigned char *pnext = p;
            char32_t pc = decode(pnext, pend);
            if (pc == U'%' ) {
                starP = pnext;
                starV = v;
                p = pnext;
                continue;
            }
            bool literal = false;
            // The "%" test above runs first, so an escape followed by "%" or "_" reads that next
            // character as a literal. An escape as the last pattern character is matched as
            // itself.
            if (escape && pc == escape && pnext < pend) {
                pc = decode(pnext, pend);
                literal = true;
            }
            if (v < vend) {
                const unsigned char *vnext = v;
                const char32_t vc = decode(vnext, vend);
                // Code points are compared exactly, so matching is case sensitive;
                // tarvo_like_upper gets case-blind matching by upper-casing the value first.
                if ((!literal && pc == U'_') || pc == vc) {
                    v = vnext;
                    p = pnext;
                    continue;
                }
            }
        } else if (v == vend) {
            return true;
        }
        // Fails when no "%" was seen or when the last "%" has already swallowed the rest of the
        // value.
        if (!starP || starV >= vend)
            return false;
        // Let the last "%" swallow one more character.
        decode(starV, vend);
        v = starV;
        p = starP;
    }
}

} // namespace

QByteArray upperUtf8(QByteArrayView text)
{
    return mapCase<true>(text);
}

QString germanUpper(const QString &text)
{
    return QString::fromUtf8(upperUtf8(text.toUtf8()));
}

QByteArray lowerUtf8(QByteArrayView text)
{
    return mapCase<false>(text);
}

bool likeUtf8(QByteArrayView value, QByteArrayView pattern, char32_t escape)
{
    const auto *v = reinterpret_cast<const unsigned char *>(value.data());
    const auto *p = reinterpret_cast<const unsigned char *>(pattern.data());
    const qsizetype pn = pattern.size();
    // The common shapes "%text%", "text%" and "%text" without other
    // wildcards are plain searches.
    if (!escape && pn >= 1) {
        bool inner = true;
        const qsizetype lead = (p[0] == '%') ? 1 : 0;
        // Requiring pn > lead stops a lone "%" from counting twice. Pattern "%" gives lead 1 and
        // trail 0, so endsWith("") is true for any value.
        const qsizetype trail = (pn > lead && p[pn - 1] == '%') ? 1 : 0;
        for (qsizetype i = lead; i < pn - trail; ++i)
            if (p[i] == '%' || p[i] == '_') {
                inner = false;
                break;
            }
        if (inner) {
            const QByteArrayView needle = pattern.sliced(lead, pn - lead - trail);
            if (lead && trail)
                return needle.isEmpty() || value.indexOf(needle) >= 0;
            if (trail)
                return value.startsWith(needle);
            if (lead)
                return value.endsWith(needle);
            // With no wildcards at all, the match is plain byte equality.
            return value == needle;
        }
    }
    return matchGeneric(v, v + value.size(), p, p + pn, escape);
}

namespace {

// The text is fetched before the byte count, so the count belongs to the UTF-8 form that SQLite
// converted to. The view is valid only while that value's text is.
QByteArrayView argText(sqlite3_value *v)
{
    const unsigned char *t = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    return QByteArrayView(reinterpret_cast<const char *>(t), n);
}

template<bool Upper>
void caseFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArrayView in = argText(argv[0]);
    // Pure ASCII is the usual case: map in place without decoding.
    bool ascii = true;
    for (char c : in)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        // The extra byte keeps the request above zero for empty text, so a null result means the
        // allocation failed.
        char *buf = static_cast<char *>(sqlite3_malloc(int(in.size()) + 1));
        if (!buf) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        for (qsizetype i = 0; i < in.size(); ++i) {
            char c = in[i];
            if (Upper && c >= 'a' && c <= 'z')
                c = char(c - 32);
            else if (!Upper && c >= 'A' && c <= 'Z')
                c = char(c + 32);
            buf[i] = c;
        }
        // The buffer passes to SQLite with sqlite3_free as its destructor, so it is not copied
        // again.
        sqlite3_result_text(ctx, buf, int(in.size()), sqlite3_free);
        return;
    }
    const QByteArray out = mapCase<Upper>(in);
    // SQLITE_TRANSIENT makes SQLite copy the text, since out is freed when the function returns.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// The arguments of a LIKE: false when the result is set already (NULL for
// an empty argument, or an error for a bad escape character).
bool likeArguments(sqlite3_context *ctx, int argc, sqlite3_value **argv, char32_t *escape)
{
    // A NULL in any argument, escape included, makes the whole LIKE NULL.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return false;
        }
    *escape = 0;
    if (argc == 3) {
        const QByteArrayView e = argText(argv[2]);
        const unsigned char *p = reinterpret_cast<const unsigned char *>(e.data());
        const unsigned char *end = p + e.size();
        if (p < end)
            *escape = decode(p, end);
        // Exactly one decoded character is required. "ab" leaves p short of end, an empty text
        // leaves escape at 0, and a character of code point 0 is refused as well.
        if (p != end || !*escape) {
            sqlite3_result_error(ctx, "ESCAPE erwartet genau ein Zeichen", -1);
            return false;
        }
    }
    return true;
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    char32_t escape = 0;
    if (likeArguments(ctx, argc, argv, &escape))
        sqlite3_result_int(ctx, likeUtf8(argText(argv[0]), argText(argv[1]), escape) ? 1 : 0);
}

// tarvo_like_upper(value, pattern[, escape]): tarvo_like(tarvo_upper(value),
// pattern[, escape]), the value upper-cased on the stack where it is short
// and plain ASCII, as titles mostly are.
void likeUpperFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    char32_t escape = 0;
    if (!likeArguments(ctx, argc, argv, &escape))
        return;
    const QByteArrayView in = argText(argv[0]);
    char buf[256];
    // The stack buffer serves only values of at most 256 bytes that are all ASCII; anything else
    // goes through upperUtf8 on the heap.
    bool ascii = in.size() <= qsizetype(sizeof buf);
    for (qsizetype i = 0; ascii && i < in.size(); ++i) {
        const char c = in[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        else
            buf[i] = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    }
    // wide is a named local, so the view built from it stays valid through the likeUtf8 call.
    const QByteArray wide = ascii ? QByteArray() : upperUtf8(in);
    const QByteArrayView upper = ascii ? QByteArrayView(buf, in.size()) : QByteArrayView(wide);
    sqlite3_result_int(ctx, likeUtf8(upper, argText(argv[1]), escape) ? 1 : 0);
}

void dateFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = QString::fromUtf8(argText(argv[0]));
    // A date that parseDateConstant cannot read becomes an SQL error quoting the text; a valid one
    // is returned in the form dateToStorage gives.
    const QDate d = parseDateConstant(text);
    if (!d.isValid()) {
        const QByteArray msg = QStringLiteral("Ungültiges Datum \"%1\" (erwartet: MM/TT/JJJJ)").arg(text).toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
        return;
    }
    const QByteArray out = dateToStorage(d).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// tarvo_single(value, rows): the value of a sub-query used as a value, which
// must not deliver more than one row.
void singleFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // argv[1] carries the row count. Zero or one row passes argv[0] through, and more rows raise
    // an error whose text starts with OwnErrorMark.
    if (sqlite3_value_int64(argv[1]) > 1) {
        const QByteArray msg = (QLatin1String(OwnErrorMark)
                                + QStringLiteral("Die Unterabfrage liefert mehr als eine Zeile, wo nur ein Wert stehen kann."))
                                   .toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

} // namespace

int registerSqlFunctions(sqlite3 *db)
{
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which SQLite requires
    // before these functions can appear in index expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(db, "tarvo_upper", 1, flags, nullptr, caseFunction<true>, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "tarvo_lower", 1, flags, nullptr, caseFunction<false>, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "tarvo_like", 2, flags, nullptr, likeFunction, nullptr, nullptr,
                                        nullptr);
    // The same callback is registered for two and three arguments; argc tells likeArguments
    // whether an escape was given.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "tarvo_like", 3, flags, nullptr, likeFunction, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "tarvo_like_upper", 2, flags, nullptr, likeUpperFunction, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "tarvo_like_upper", 3, flags, nullptr, likeUpperFunction, nullptr,
                                        nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "tarvo_date", 1, flags, nullptr, dateFunction, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "tarvo_single", 2, flags, nullptr, singleFunction, nullptr, nullptr,
                                        nullptr);
    // The first failing code is returned, and functions registered before it stay registered.
    return rc;
}

} // namespace engine::sql
