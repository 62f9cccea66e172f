// Kill tests at system calls. The test program runs again as a child that
// prepares one operation, says "bereit" on its output and waits for a line
// on its input. strace attaches to it and kills it by SIGKILL at the n-th
// call of one kind (write, pwrite64, fsync, ..., rename, unlink) made from
// then on; the child ends with _exit(0) right after the operation, so a run
// that was not killed did the whole operation and nothing more.
//
// KillAtSyscalls first counts the calls of an undisturbed run, then kills at
// each of them: all of them when the long run is asked for ("scripts/test
// --long" sets TARVO_LONG_TESTS), else a sample spread evenly over them.
// The test restores its files before each run and checks them after it
// (old or new, never half), opening them as the program does.
#pragma once

#include "data/killchild.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

// Every call by which the program changes a file.
inline const QStringList &KillSyscalls()
{
    static const QStringList calls{QStringLiteral("write"),     QStringLiteral("pwrite64"),
                                   QStringLiteral("writev"),    QStringLiteral("pwritev"),
                                   QStringLiteral("fsync"),     QStringLiteral("fdatasync"),
                                   QStringLiteral("ftruncate"), QStringLiteral("rename"),
                                   QStringLiteral("renameat"),  QStringLiteral("renameat2"),
                                   QStringLiteral("unlink"),    QStringLiteral("unlinkat")};
    return calls;
}

inline bool LongTestRun() { return qEnvironmentVariableIsSet("TARVO_LONG_TESTS"); }

// Why the kill tests at system calls cannot run here; empty when they can.
inline QString SyscallKillUnavailable()
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        return QStringLiteral("strace fehlt: keine Tötungen an Systemaufrufen");
    return QString();
}

struct TSyscallKillPoint {
    QString call; // empty: no kill, the calls are counted
    int n = 0;
    QString text() const { return call.isEmpty() ? QStringLiteral("ganz") : QStringLiteral("%1 Nr. %2").arg(call).arg(n); }
};

// Runs the child (this program with args); counts receives the calls made
// after "bereit" when the point is empty. attached is false when strace
// could not attach (then the run says nothing).
inline TKillChildEnd RunSyscallKillChild(const QStringList &args, const TSyscallKillPoint &at,
                                         QMap<QString, int> *counts = nullptr, bool *attached = nullptr)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QTemporaryDir childTemp; // what a killed child leaves in its temporary folder goes with it
    env.insert(QStringLiteral("TMPDIR"), childTemp.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (attached)
        *attached = false;
    if (!child.waitForStarted(10000))
        return {};
    while (!child.canReadLine() && child.state() == QProcess::Running)
        child.waitForReadyRead(10000);
    if (!child.readLine().startsWith("bereit")) {
        child.waitForFinished(10000);
        return {child.exitStatus() == QProcess::CrashExit, child.exitCode()};
    }
    const QString log = childTemp.filePath(QStringLiteral("strace.log"));
    QStringList straceArgs{QStringLiteral("-p"), QString::number(child.processId()), QStringLiteral("-o"),
                           at.call.isEmpty() ? log : QStringLiteral("/dev/null")};
    if (at.call.isEmpty())
        straceArgs << QStringLiteral("-e") << QStringLiteral("trace=") + KillSyscalls().join(QLatin1Char(','));
    else
        straceArgs << QStringLiteral("-e") << QStringLiteral("trace=") + at.call << QStringLiteral("-e")
                   << QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(at.call).arg(at.n);
    QProcess tracer;
    tracer.setProcessChannelMode(QProcess::MergedChannels); // it says "attached" on its error output
    tracer.start(QStringLiteral("strace"), straceArgs);
    bool ok = tracer.waitForStarted(10000);
    QByteArray said;
    while (ok && !said.contains("attached") && tracer.state() == QProcess::Running) {
        tracer.waitForReadyRead(10000);
        said += tracer.readAll();
    }
    ok = ok && said.contains("attached");
    if (attached)
        *attached = ok;
    if (!ok) {
        child.kill();
        child.waitForFinished(10000);
        tracer.waitForFinished(10000);
        qWarning("strace: %s", said.constData());
        return {};
    }
    child.write("los\n");
    child.waitForBytesWritten(10000);
    child.waitForFinished(120000);
    tracer.waitForFinished(20000);
    if (counts) {
        counts->clear();
        QFile f(log);
        if (f.open(QIODevice::ReadOnly)) {
            while (!f.atEnd()) {
                const QByteArray line = f.readLine();
                const int paren = line.indexOf('(');
                if (paren > 0 && !line.startsWith("+++") && !line.startsWith("---"))
                    (*counts)[QString::fromLatin1(line.left(paren))] += 1;
            }
        }
    }
    return {child.exitStatus() == QProcess::CrashExit, child.exitCode()};
}

// In the child: the operation is prepared; waits until the tracer is there.
inline void SyscallKillChildReady()
{
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        ::_exit(3);
}

// In the child: the operation ran whole; nothing more is written.
[[noreturn]] inline void SyscallKillChildDone(bool ok = true) { ::_exit(ok ? 0 : 4); }

// Sees the files after a run: end tells whether the child was killed.
using TSyscallKillCheck = std::function<void(const TKillChildEnd &end, const TSyscallKillPoint &at)>;

// Counts the calls of a whole run (checked like any other), then kills at
// them: every one in the long run, else `sample` of them spread evenly. The
// number of kill points tried; -1 when strace is missing or cannot attach
// (the test is then skipped with the reason).
inline int KillAtSyscalls(const QStringList &args, int sample, const std::function<void()> &reset,
                          const TSyscallKillCheck &check, int *allPoints = nullptr)
{
    reset();
    QMap<QString, int> counts;
    bool attached = false;
    const TKillChildEnd whole = RunSyscallKillChild(args, {}, &counts, &attached);
    if (!attached)
        return -1;
    check(whole, {});
    QList<TSyscallKillPoint> points;
    for (const QString &call : KillSyscalls())
        for (int n = 1; n <= counts.value(call); ++n)
            points.append({call, n});
    if (allPoints)
        *allPoints = int(points.size());
    QList<TSyscallKillPoint> chosen = points;
    if (!LongTestRun() && points.size() > sample && sample > 1) {
        chosen.clear();
        for (int i = 0; i < sample; ++i)
            chosen.append(points.at(int(qint64(i) * (points.size() - 1) / (sample - 1))));
    }
    for (const TSyscallKillPoint &at : chosen) {
        reset();
        check(RunSyscallKillChild(args, at), at);
        if (QTest::currentTestFailed())
            break;
    }
    return int(chosen.size());
}
