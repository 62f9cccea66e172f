#include "platform/desktopopen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

QString desktopOpener()
{
    static const bool testRun = qEnvironmentVariableIsSet("TARVO_TEST_RUN");
    const QString name = QStringLiteral("xdg-open");
    if (!testRun)
        return QStandardPaths::findExecutable(name);
    const QString dir = qEnvironmentVariable("TARVO_TEST_OPENER_DIR");
    return dir.isEmpty() ? QString() : QStandardPaths::findExecutable(name, {dir});
}

bool openWithDesktop(const QUrl &url, const std::function<void()> &failedLater)
{
    const QString opener = desktopOpener();
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // The opener may wait for the browser it starts: the process is left to
    // run and only its end is looked at.
    auto *p = new QProcess(QCoreApplication::instance());
    p->setProgram(opener);
    const bool plainFile = url.isLocalFile() && !url.hasFragment();
    p->setArguments({plainFile ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted(10000)) {
        delete p;
        return false;
    }
    QObject::connect(p, &QProcess::finished, p, [p, failedLater](int code, QProcess::ExitStatus status) {
        p->deleteLater();
        // An opener still running when the program ends is stopped: no failure.
        if (QCoreApplication::closingDown())
            return;
        if ((status != QProcess::NormalExit || code != 0) && failedLater)
            failedLater();
    });
    return true;
}

} // namespace platform
