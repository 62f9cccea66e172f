/*
 * Provides the out-of-line parts of the engine's error type and its helpers for building and
 * throwing errors.
 */
#include "engine/engineerror.h"

#include <QDir>

namespace engine {

// m_utf8 is built from m_message, which the header declares before it, so the string what() points
// into exists as long as the error object does.
EngineError::EngineError(int code, QString message)
    : m_code(code), m_message(std::move(message)), m_utf8(m_message.toStdString())
{
}

QString nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void raise(int code, const QString &message)
{
    throw EngineError(code, message);
}

// Returns the error without throwing, so a caller can throw it or keep it.
EngineError recordChanged(const QString &tableName)
{
    return EngineError(ErrRecordChanged, QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert (Tabelle \"%1\"). "
                                                        "Die Anzeige zeigt jetzt dessen Werte, Ihre Eingaben sind erhalten: "
                                                        "Speichern Sie erneut, um sie zu übernehmen, oder brechen Sie ab.")
                                             .arg(tableName));
}

} // namespace engine
