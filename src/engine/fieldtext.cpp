/*
 * Converts between field values and the German text the user edits and sees: dates as
 * day.month.year, booleans as Ja and Nein, floats with a decimal comma. editText gives the full
 * editable form, displayText shortens memo and graphic values for display, and parseText turns
 * typed text back into a value of the field's type, raising ErrInvalidValue with the field's
 * caption when it does not fit. Empty input always becomes null.
 */
#include "engine/fieldtext.h"

#include "engine/engineerror.h"
#include "engine/field.h"
#include "engine/sqldialect.h"

#include <QLocale>

#include <algorithm>

namespace engine {

namespace {

const QLocale &german()
{
    // Built once on first call and shared by every later formatting and parsing call.
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

// Names the field by the caption the user sees.
[[noreturn]] void invalid(const engine::Field &field, const QString &text, const QString &what)
{
    // Never returns; the message quotes the offending text and names the field by displayLabel.
    engine::raise(engine::ErrInvalidValue,
                  QStringLiteral("'%1' ist im Feld \"%2\" %3.").arg(text, field.displayLabel(), what));
}

} // namespace

QString formatDate(const QDate &date)
{
    // An invalid date, including a null one, gives an empty string rather than Qt's text for
    // invalid dates.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QDate parseDate(const QString &text)
{
    return engine::sql::parseGermanDate(text);
}

QString editText(engine::FieldType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (type) {
    case engine::FieldType::Date:
        return formatDate(value.toDate());
    case engine::FieldType::Boolean:
        return value.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    case engine::FieldType::Float:
        // Formats with the German locale and up to 15 significant digits: 1.5 becomes "1,5".
        return german().toString(value.toDouble(), 'g', 15);
    case engine::FieldType::Graphic:
        // Graphic contents have no text form and edit as an empty string.
        return QString();
    default:
        return value.toString();
    }
}

QString displayText(engine::FieldType type, const QVariant &value)
{
    if (type == engine::FieldType::Memo) {
        const QString text = editText(type, value);
        // Up to the first line break.
        const auto end = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
        // "ab\ncd" shows as "ab"; text without a line break is shown whole.
        return text.left(end - text.cbegin());
    }
    if (type == engine::FieldType::Graphic)
        return (!value.isValid() || value.isNull()
                || (value.typeId() != QMetaType::Bool && value.toByteArray().isEmpty()))
                   ? QString()
                   : QStringLiteral("(Grafik)");
    return editText(type, value);
}

QVariant parseText(const engine::Field &field, const QString &text)
{
    // String and memo text keeps its spaces; every other type is trimmed first, so " 12 " parses
    // as 12.
    const QString t = field.dataType() == engine::FieldType::String
                              || field.dataType() == engine::FieldType::Memo
                          ? text
                          : text.trimmed();
    if (t.isEmpty())
        return QVariant();
    switch (field.dataType()) {
    case engine::FieldType::String:
    case engine::FieldType::Memo:
        return t;
    case engine::FieldType::SmallInt:
    case engine::FieldType::Integer:
    case engine::FieldType::LargeInt: {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (!ok)
            invalid(field, t, QStringLiteral("kein gültiger Integerwert"));
        // Range bounds by type; for SmallInt, 40000 is refused with a message stating -32768 to
        // 32767.
        const qlonglong lo = field.dataType() == engine::FieldType::SmallInt ? -32768
                             : field.dataType() == engine::FieldType::Integer ? qlonglong(INT32_MIN)
                                                                               : LLONG_MIN;
        const qlonglong hi = field.dataType() == engine::FieldType::SmallInt ? 32767
                             : field.dataType() == engine::FieldType::Integer ? qlonglong(INT32_MAX)
                                                                               : LLONG_MAX;
        if (v < lo || v > hi)
            engine::raise(engine::ErrInvalidValue,
                          QStringLiteral("%1 ist kein gültiger Wert für das Feld '%2'. "
                                         "Der erlaubte Bereich ist %3 bis %4.")
                              .arg(t, field.displayLabel())
                              .arg(lo)
                              .arg(hi));
        // The value is returned as a 64-bit number for every integer type.
        return v;
    }
    case engine::FieldType::Float: {
        bool ok = false;
        double v = german().toDouble(t, &ok);
        if (!ok)
            v = t.toDouble(&ok);
        if (!ok)
            invalid(field, t, QStringLiteral("kein gültiger Gleitkommawert"));
        return v;
    }
    case engine::FieldType::Boolean: {
        // Matching is case-insensitive; "x" means true but has no counterpart for false.
        const QString l = t.toLower();
        if (l == QLatin1String("ja") || l == QLatin1String("j") || l == QLatin1String("true")
            || l == QLatin1String("wahr") || l == QLatin1String("1") || l == QLatin1String("x"))
            return true;
        if (l == QLatin1String("nein") || l == QLatin1String("n") || l == QLatin1String("false")
            || l == QLatin1String("falsch") || l == QLatin1String("0"))
            return false;
        // invalid never returns, so control cannot fall through into the date case.
        invalid(field, t, QStringLiteral("kein gültiger Wahrheitswert (Ja oder Nein)"));
    }
    case engine::FieldType::Date: {
        const QDate d = parseDate(t);
        if (!d.isValid())
            invalid(field, t, QStringLiteral("kein gültiges Datum (TT.MM.JJJJ)"));
        return d;
    }
    case engine::FieldType::Graphic:
        // Graphic fields cannot be entered as text and always yield null.
        break;
    }
    return QVariant();
}

} // namespace engine
