// In place of the desktop's opener "xdg-open", a script that notes each
// address it is given and ends with the exit code asked for (0: opened;
// 3: as xdg-open says when it finds no browser). A test run takes the
// opener only from TARVO_TEST_OPENER_DIR, which this sets while it lives.
#pragma once

#include <QFile>
#include <QTemporaryDir>

struct StubOpener
{
    QTemporaryDir dir;

    explicit StubOpener(int exitCode = 0)
    {
        QFile script(dir.filePath(QStringLiteral("xdg-open")));
        if (script.open(QIODevice::WriteOnly))
            script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >>'%1'\nexit %2\n")
                             .arg(dir.filePath(QStringLiteral("opened.txt")))
                             .arg(exitCode)
                             .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TARVO_TEST_OPENER_DIR", dir.path().toUtf8());
    }
    ~StubOpener() { qunsetenv("TARVO_TEST_OPENER_DIR"); }

    // The addresses given to the opener so far, one each.
    QStringList opened() const
    {
        QFile f(dir.filePath(QStringLiteral("opened.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};
