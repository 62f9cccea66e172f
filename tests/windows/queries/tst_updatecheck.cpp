// The update check against a server of the test's own on 127.0.0.1: the
// versions and their messages, chunked, drip-fed and cut responses, a page
// of another status, a server that never answers while the program goes on,
// an exception while the result is shown, the settings dialog and the check
// at start. The application object is the program's own, as in the program.
#include "online/loopbackserver.h"

#include "app/settingsfixture.h"
#include "online/urlcatcher.h"
#include "kit/enterexitbutton.h"
#include "kit/ozocheck.h"
#include "kit/waitbox.h"
#include "online/httpget.h"
#include "online/updatecheck.h"
#include "program/guardedapplication.h"
#include "windows/queries/dupdchk.h"

#include <QDesktopServices>
#include <QtTest>

namespace {

// The wait boxes on screen.
int waitBoxes()
{
    // Only visible top-level TWaitbox widgets are counted, so a box that has been hidden no longer
    // counts.
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TWaitbox *>(w) && w->isVisible())
            ++n;
    return n;
}

} // namespace

// Each slot points UpdateServerHost and UpdateServerPort at a LoopbackServer of its own. homepage
// counts calls of the callback that would open the homepage, and urls catches links the program
// opens by itself.
class TstUpdateCheck : public QObject
{
    Q_OBJECT
    SettingsFixture fx;
    // urls is registered for http and https in initTestCase, so a link the program opens lands in
    // its opened list and never reaches a browser.
    UrlCatcher urls;
    // The server is replaced by each serve call and dropped in cleanup.
    std::unique_ptr<LoopbackServer> server;
    int homepage = 0;

    // Each call builds a new server and destroys the previous one. The pieces are sent in order
    // with delayMs between them, and the update check globals are aimed at the new server's port.
    void serve(const QList<QByteArray> &pieces, int delayMs = 0)
    {
        server = std::make_unique<LoopbackServer>();
        server->pieces = pieces;
        server->delayMs = delayMs;
        UpdateServerHost = QStringLiteral("127.0.0.1");
        UpdateServerPort = server->port();
    }
    // A check to its end: it returns at once, its result comes from the
    // event loop.
    void check(bool manual)
    {
        // CheckForUpdate returns before any result. The running flag must be set right after the
        // call and cleared within ten seconds, and no wait box may be left behind.
        CheckForUpdate(manual, nullptr, [this] { ++homepage; });
        QVERIFY(UpdateCheckRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!UpdateCheckRunning(), 10000);
        QCOMPARE(waitBoxes(), 0);
    }
    const kit::ShownBox *onlyBox() const
    {
        // This returns null unless exactly one box was shown, so an extra box fails the checks
        // that use it.
        return fx.presenter->shown().size() == 1 ? &fx.presenter->shown().first() : nullptr;
    }

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    void init()
    {
        // A 5 s HTTP timeout keeps a hanging check short. cleanup sets it back to 60000.
        fx.setUp();
        homepage = 0;
        HttpTimeoutMs = 5000;
    }
    void cleanup()
    {
        server.reset();
        HttpTimeoutMs = 60000;
    }

    void theRequestIsTheMinimalGet()
    {
        // The body is three CRLF lines, 6, 6 and 0.
        serve({LoopbackServer::plain("6\r\n6\r\n0\r\n")});
        std::optional<THttpResult> result;
        HttpGet(QStringLiteral("127.0.0.1"), QStringLiteral("/tarvoversion.txt"), 256, nullptr,
                [&](const THttpResult &r) { result = r; });
        // The callback is queued, not called inside HttpGet, so result is still empty here.
        QVERIFY(!result); // never before the call has returned
        QTRY_VERIFY(result);
        QVERIFY(result->ok);
        const QString response = result->response;
        const QStringList log = result->log;
        // The request must match byte for byte. The Host line carries the port, and the request
        // ends with Connection: Close and a blank line.
        const QByteArray expected = "GET /tarvoversion.txt HTTP/1.1\r\nAccept: text/html; text/plain\r\nHost: 127.0.0.1:"
                                    + QByteArray::number(server->port()) + "\r\nConnection: Close\r\n\r\n";
        QCOMPARE(server->request, expected);
        // The response text begins with the byte count of the whole raw reply, followed by "\n\r"
        // and the status line.
        QVERIFY(response.startsWith(QStringLiteral("%1 Bytes read\n\rHTTP/1.1 200 OK")
                                        .arg(LoopbackServer::plain("6\r\n6\r\n0\r\n").size())));
        // In the log, ">" marks the request line and "|" marks each header and the empty line that
        // ends the request. The Host line at index 2 is skipped because its port changes. The
        // response comes next, and "Socket closed!" comes last.
        QCOMPARE(log.first(), QStringLiteral("> GET /tarvoversion.txt HTTP/1.1"));
        QCOMPARE(log.at(1), QStringLiteral("| Accept: text/html; text/plain"));
        QCOMPARE(log.at(3), QStringLiteral("| Connection: Close"));
        QCOMPARE(log.at(4), QStringLiteral("|"));
        QCOMPARE(log.at(5), response);
        QCOMPARE(log.last(), QStringLiteral("Socket closed!"));
    }

    void versionsAndTheirMessages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("expected"); // a part of the text; empty: nothing shown
        QTest::addColumn<bool>("question");
        // In the rows below, 6.6.0 is reported as current, and 6.5.9 and 5.9.9 produce no box even
        // by hand. A newer patch, minor or major number each gets its own text.
        const QString offer = QStringLiteral("Wollen Sie direkt die Tarvo-Homepage öffnen");
        QTest::newRow("6.6.1") << QByteArray("6\r\n6\r\n1\r\n") << false
                               << QStringLiteral("Version 6.6.1\rEs handelt sich um geringfügige Änderungen, z.B. ein "
                                                 "BugFix oder eine sog. \"Zwischenversion\"")
                               << true;
        QTest::newRow("6.7.0") << QByteArray("6\r\n7\r\n0\r\n") << false
                               << QStringLiteral("Version 6.7.0\r\r(Um diese Meldung nicht mehr zu erhalten") << true;
        // The last line of this body has no CRLF and is still read.
        QTest::newRow("7.0.0") << QByteArray("7\r\n0\r\n0") << true << offer << true;
        QTest::newRow("6.6.0 by hand") << QByteArray("6\r\n6\r\n0\r\n") << true
                                       << QStringLiteral("Sie verwenden die aktuelle Tarvo-Version.") << false;
        // A check not started by hand stays silent when the version is current.
        QTest::newRow("6.6.0 at start") << QByteArray("6\r\n6\r\n0\r\n") << false << QString() << false;
        QTest::newRow("5.9.9 by hand") << QByteArray("5\r\n9\r\n9\r\n") << true << QString() << false;
        QTest::newRow("6.5.9") << QByteArray("6\r\n5\r\n9\r\n") << true << QString() << false;
    }

    void versionsAndTheirMessages()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, manual);
        QFETCH(QString, expected);
        QFETCH(bool, question);
        serve({LoopbackServer::plain(body)});
        // mrYes is queued for every row, so a question box calls the homepage callback exactly
        // once. An information box takes no answer.
        fx.presenter->answer(mrYes);
        check(manual);
        QCOMPARE(server->connections, 1);
        if (expected.isEmpty()) {
            QCOMPARE(fx.presenter->shown().size(), 0);
            return;
        }
        const kit::ShownBox *box = onlyBox();
        QVERIFY(box);
        QVERIFY2(box->text.contains(expected), qPrintable(box->text));
        QCOMPARE(box->caption, QStringLiteral("Online-Updateprüfung"));
        QCOMPARE(box->icon, question ? kit::BoxIcon::Question : kit::BoxIcon::Information);
        QCOMPARE(homepage, question ? 1 : 0);
        if (question)
            QVERIFY(box->text.startsWith(QStringLiteral("Es ist eine neuere Version von Tarvo verfügbar: Version ")));
    }

    void noOpensNothing()
    {
        // Answering No leaves the one box shown but never calls the homepage callback.
        serve({LoopbackServer::plain("7\r\n0\r\n0\r\n")});
        fx.presenter->answer(mrNo);
        check(false);
        QCOMPARE(fx.presenter->shown().size(), 1);
        QCOMPARE(homepage, 0);
    }

    void chunkedAndDripFedResponsesAreRead()
    {
        // The chunk sizes 2 and 4 cover "6\n" and "6\n1\n", so the body becomes 6, 6 and 1 with LF
        // line ends. Pieces arrive 30 ms apart.
        serve({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "2\r\n6\n\r\n", "4\r\n6\n1\n\r\n", "0\r\n\r\n"},
              30);
        fx.presenter->answer(mrNo);
        check(false);
        QVERIFY(onlyBox() && onlyBox()->text.contains(QStringLiteral("Version 6.6.1")));

        // One byte at a time, no length: read to the end.
        QList<QByteArray> drip;
        // HTTP/1.0 with no Content-Length is sent one byte every 2 ms. The body runs until the
        // server closes.
        for (char c : QByteArray("HTTP/1.0 200 OK\r\n\r\n6\r\n7\r\n0\r\n"))
            drip << QByteArray(1, c);
        serve(drip, 2);
        fx.presenter->clear();
        fx.presenter->answer(mrNo);
        check(false);
        QVERIFY(onlyBox() && onlyBox()->text.contains(QStringLiteral("Version 6.7.0")));
    }

    void oddResponsesAreReportedByHandOnly_data()
    {
        QTest::addColumn<QByteArray>("response");
        // Content-Length promises 20 bytes, but only the 9 bytes of three lines follow.
        QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n6\r\n6\r\n1\r\n");
        // A chunk of size 9 announced in hex starts, but only three bytes arrive and the zero
        // chunk never comes.
        QTest::newRow("cut chunks") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n6\r\n");
        QTest::newRow("two lines") << LoopbackServer::plain("6\r\n6\r\n");
        QTest::newRow("four lines") << LoopbackServer::plain("6\r\n6\r\n1\r\n2\r\n");
        QTest::newRow("no number") << LoopbackServer::plain("6\r\nsechs\r\n1\r\n");
        // Not HTTP at all: there is no status line and no header end.
        QTest::newRow("junk only") << QByteArray("SSH-2.0-OpenSSH\r\n");
        QTest::newRow("web page") << LoopbackServer::plain("<html>\r\n<body>Nicht gefunden</body>\r\n</html>\r\n");
        // A page of another status is no version file, whatever it holds.
        QTest::newRow("404 of three numbers")
            << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n6\r\n7\r\n0\r\n");
        // The status line has a version but no code.
        QTest::newRow("no status code") << QByteArray("HTTP/1.1\r\nContent-Length: 9\r\n\r\n6\r\n7\r\n0\r\n");
    }

    void oddResponsesAreReportedByHandOnly()
    {
        QFETCH(QByteArray, response);
        // The same reply is sent to two fresh servers. The check at start stays silent, and the
        // check by hand shows the error box with the connection log.
        serve({response});
        check(false);
        QCOMPARE(fx.presenter->shown().size(), 0);
        serve({response});
        check(true);
        const kit::ShownBox *box = onlyBox();
        QVERIFY(box);
        QCOMPARE(box->caption, QStringLiteral("Fehler bei Online-Versionsabfrage"));
        QCOMPARE(box->icon, kit::BoxIcon::Error);
        QVERIFY2(box->text.startsWith(QStringLiteral("Versionsinformation nicht gefunden oder ungültig!\r\r"
                                                     "Verbindungsprotokoll:\r> GET /tarvoversion.txt HTTP/1.1\r")),
                 qPrintable(box->text));
        QVERIFY(box->text.endsWith(QStringLiteral("\rSocket closed!")));
    }

    void aResponseOver64KiBIsRefused()
    {
        // 70000 bytes is more than 64 KiB (65536), so the check refuses the reply instead of
        // reading a version from it.
        serve({"HTTP/1.1 200 OK\r\n\r\n" + QByteArray(70000, '6')});
        check(true);
        QVERIFY(onlyBox() && onlyBox()->text.startsWith(QStringLiteral("Die Antwort des Servers ist größer als 64 KiB")));
    }

    void theProgramGoesOnWhileASilentServerKeepsTheCheckWaiting()
    {
        // The server is built directly instead of through serve, because only silent is set and no
        // pieces are given. With HttpTimeoutMs at 600 the check ends by timeout.
        server = std::make_unique<LoopbackServer>();
        server->silent = true;
        UpdateServerHost = QStringLiteral("127.0.0.1");
        UpdateServerPort = server->port();
        HttpTimeoutMs = 600;
        // A 20 ms timer ticks only while the event loop runs. Five ticks before the check ends
        // show that it does not block.
        int ticks = 0;
        QTimer timer;
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start();
        CheckForUpdate(true, nullptr, [this] { ++homepage; });
        // Back at once, while the check still waits for the server (how
        // long it waits is bench/online/bench_httptimeout's to measure).
        QVERIFY(UpdateCheckRunning());
        // No connection has been accepted yet when CheckForUpdate returns, and the connection
        // arrives later from the event loop.
        QCOMPARE(server->connections, 0);
        QCOMPARE(waitBoxes(), 1);
        // The box waits beside the program, not over it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TWaitbox *>(w))
                QVERIFY(!w->isModal() && !(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QTRY_VERIFY(ticks >= 5 && server->connections == 1); // events go on while the check waits
        QVERIFY(UpdateCheckRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!UpdateCheckRunning(), 5000);
        QCOMPARE(waitBoxes(), 0);
        // The timeout message still includes the log, since the request was already sent.
        QVERIFY(onlyBox() && onlyBox()->text.startsWith(QStringLiteral("Zeitüberschreitung")));
        QVERIFY(onlyBox()->text.contains(QStringLiteral("Verbindungsprotokoll:")));
    }

    void anyEndOfTheCheckClosesTheBoxAndClearsTheFlag()
    {
        // An exception while the result is shown (the homepage cannot be
        // opened): the program's error box, no wait box, and the next check
        // runs.
        serve({LoopbackServer::plain("7\r\n0\r\n0\r\n")});
        fx.presenter->answer(mrYes);
        // The homepage callback throws, so the error is shown as a second box after the update
        // box.
        CheckForUpdate(false, nullptr, [] { throw std::runtime_error("kein Browser"); });
        QTRY_VERIFY_WITH_TIMEOUT(fx.presenter->shown().size() == 2, 10000);
        QCOMPARE(fx.captions(), QStringList({QStringLiteral("Online-Updateprüfung"), QStringLiteral("Fehler")}));
        QVERIFY(fx.presenter->last().text.contains(QStringLiteral("kein Browser")));
        QVERIFY(!UpdateCheckRunning());
        QCOMPARE(waitBoxes(), 0);
        // The owner goes while the check waits: the check ends with it,
        // silently.
        server = std::make_unique<LoopbackServer>();
        server->silent = true;
        // Only the port changes, because UpdateServerHost still holds the address set by the
        // earlier serve.
        UpdateServerPort = server->port();
        fx.presenter->clear();
        auto owner = std::make_unique<QWidget>();
        CheckForUpdate(true, owner.get(), [this] { ++homepage; });
        QTRY_COMPARE(server->connections, 1);
        // Destroying the owner clears the running flag and removes the wait box before reset
        // returns.
        owner.reset();
        QVERIFY(!UpdateCheckRunning());
        QCOMPARE(waitBoxes(), 0);
        // The 50 ms wait gives any late reply a chance to show a box, and none appears.
        QTest::qWait(50);
        QCOMPARE(fx.presenter->shown().size(), 0);
        // And a check after them runs.
        serve({LoopbackServer::plain("6\r\n6\r\n0\r\n")});
        check(true);
        QCOMPARE(server->connections, 1);
        QVERIFY(onlyBox() && onlyBox()->text == QStringLiteral("Sie verwenden die aktuelle Tarvo-Version."));
    }

    void aClosedPortFailsAtOnce()
    {
        quint16 port;
        {
            // The server is destroyed at the end of this block, so nothing listens on its port any
            // more.
            LoopbackServer gone;
            port = gone.port();
        }
        UpdateServerHost = QStringLiteral("127.0.0.1");
        UpdateServerPort = port;
        // Refusal at connect is silent when the check starts on its own and shown when it is
        // started by hand.
        check(false);
        QCOMPARE(fx.presenter->shown().size(), 0);
        check(true);
        QVERIFY(onlyBox() && onlyBox()->text.startsWith(QStringLiteral("Keine Verbindung zu 127.0.0.1: ")));
        // Nothing was sent, so there is no log.
        QVERIFY(!onlyBox()->text.contains(QStringLiteral("Verbindungsprotokoll:")));
    }

    void theDialogStoresTheModeAndChecksByHand()
    {
        // Mode 2 is shown as ChkNo checked when the dialog opens.
        UpdChkMode = 2;
        serve({LoopbackServer::plain("6\r\n6\r\n0\r\n")});
        fx.presenter->answerDialog([](QDialog &d) {
            auto *dlg = static_cast<TDUpdChk *>(&d);
            QVERIFY(dlg->ChkNo->Checked());
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Online-Updateprüfung"));
            // BtnCheck starts a check by hand from inside the dialog. Waiting inside the answer
            // callback lets it end while the dialog is still up, and its box is recorded before
            // the dialog's own.
            dlg->BtnCheck->click();
            QTRY_VERIFY_WITH_TIMEOUT(!UpdateCheckRunning(), 10000); // the user waits in the dialog
            // Choosing ChkYes and leaving the dialog with its default answer sets UpdChkMode to 1
            // and writes a value starting with y to the program's registry key.
            dlg->ChkYes->SetChecked(true);
        });
        ExecUpdateCheckSettings();
        QCOMPARE(server->connections, 1);
        // The note of the check by hand, shown while the dialog is up.
        QCOMPARE(fx.captions(), QStringList({QStringLiteral("Online-Updateprüfung"), QStringLiteral("Online-Updateprüfung")}));
        QCOMPARE(fx.presenter->shown().at(0).text, QStringLiteral("Sie verwenden die aktuelle Tarvo-Version."));
        QCOMPARE(fx.presenter->shown().at(1).objectName, QStringLiteral("DUpdChk"));
        QCOMPARE(UpdChkMode, 1);
        platform::Registry r;
        QVERIFY(r.openKey(QStringLiteral("Software\\Ozo-Software\\TARVO"), false));
        QCOMPARE(r.readString(QStringLiteral("UpdChk")).left(1).toLower(), QStringLiteral("y"));
        // Cancel keeps the mode.
        fx.presenter->answerDialog([](QDialog &d) { static_cast<TDUpdChk *>(&d)->ChkAsk->SetChecked(true); },
                                   mrCancel);
        ExecUpdateCheckSettings();
        QCOMPARE(UpdChkMode, 1);
    }

    void theCheckAtStartFollowsTheMode()
    {
        serve({LoopbackServer::plain("7\r\n0\r\n0\r\n")});
        UpdChkMode = 2;
        // Mode 2 makes no connection and shows nothing.
        AutoUpdateCheck(nullptr);
        QCOMPARE(server->connections, 0);
        QCOMPARE(fx.presenter->shown().size(), 0);
        UpdChkMode = 0;
        // Mode 0 shows the DUpdChk dialog and makes no connection.
        AutoUpdateCheck(nullptr);
        QCOMPARE(server->connections, 0);
        QCOMPARE(fx.presenter->shown().size(), 1);
        QCOMPARE(fx.presenter->shown().at(0).objectName, QStringLiteral("DUpdChk"));
        // Mode 1 runs the check against the newer 7.0.0, and mrYes answers the offer. With no
        // callback given, the homepage link goes through QDesktopServices and lands in urls.
        UpdChkMode = 1;
        fx.presenter->answer(mrYes);
        AutoUpdateCheck(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!UpdateCheckRunning(), 10000);
        QCOMPARE(server->connections, 1);
        QCOMPARE(fx.presenter->shown().size(), 2);
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(urls.opened.first().host(), QStringLiteral("www.ozo-software.de"));
    }
};

int main(int argc, char **argv)
{
    // The program's own application class is built instead of using QTEST_MAIN, and qExec runs the
    // test object under it.
    TGuardedApplication app(argc, argv);
    TstUpdateCheck test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_updatecheck.moc"
