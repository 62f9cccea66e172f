// Kill tests at the system calls: the test binary runs again as a child
// under strace, which kills it (SIGKILL) at the n-th call of one system call
// ("write", "fsync", "rename", ...). Every call of every listed kind is
// tried in turn, until the child runs through.
#pragma once

#include "data/killchild.h"

#include <QProcess>
#include <QStandardPaths>

// Empty when strace can kill a child here; else why not (for QSKIP).
inline QString StraceKillUnavailable()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return QStringLiteral("strace is not installed");
    QProcess p;
    p.start(strace, {"-o", "/dev/null", "-e", "trace=write", "-e", "inject=write:signal=SIGKILL:when=1", "/bin/echo", "x"});
    p.waitForFinished(10000);
    if (p.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("strace cannot trace here (no ptrace)");
    return {};
}

// The child killed at the n-th call of syscall.
inline TKillChildEnd RunStraceKill(const QStringList &args, const QString &syscall, int n)
{
    QStringList all{"-f", "-o", "/dev/null", "-e", "trace=" + syscall, "-e",
                    QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(syscall).arg(n),
                    QCoreApplication::applicationFilePath()};
    all += args;
    QProcess child;
    QTemporaryDir childTemp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), childTemp.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStandardPaths::findExecutable(QStringLiteral("strace")), all);
    if (!child.waitForStarted(10000) || !child.waitForFinished(120000))
        return {};
    return {child.exitStatus() == QProcess::CrashExit, child.exitCode()};
}

// The system calls that change files.
inline QStringList FileChangingSyscalls()
{
    return {"write", "pwrite64", "fsync", "fdatasync", "ftruncate", "rename", "renameat", "renameat2",
            "link", "linkat", "unlink", "unlinkat"};
}

// Kills the child at every call of every syscall (reset before each run,
// check after it, "write #3" as its moment) and once lets it run through;
// the number of kill points.
inline int KillAtEverySyscall(const QStringList &args, const QStringList &syscalls, const std::function<void()> &reset,
                              const TKillCheck &check)
{
    int points = 0;
    for (const QString &call : syscalls) {
        for (int n = 1; n < 2000; ++n) {
            reset();
            const TKillChildEnd end = RunStraceKill(args, call, n);
            check(end, QStringLiteral("%1 #%2").arg(call).arg(n));
            if (!end.killed)
                break;
            ++points;
        }
    }
    reset();
    check(RunKillChild(args, 0), QStringLiteral("ganz"));
    return points;
}
