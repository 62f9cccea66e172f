#include "kit/help.h"

#include "kit/kitfiles.h"
#include "kit/msgboxmetal.h"
#include "platform/desktopopen.h"
#include "platform/help.h"

namespace kit {

namespace {

void programHelp(int context)
{
    // A test run starts no browser: the help is then "not openable".
    static const bool testRun = qEnvironmentVariableIsSet("TARVO_TEST_RUN");
    const auto notOpened = [](const QUrl &) { return false; };
    const auto tell = [context, notOpened] {
        ShowMetalMessage(QStringLiteral("Hilfe"), platform::openHelp(KitProgramFolder(), context, notOpened), true);
    };
    // A browser that the desktop's opener could not start after all is told
    // as one that could not be started at once.
    const auto open = [tell](const QUrl &url) { return platform::openWithDesktop(url, tell); };
    const QString why = testRun ? platform::openHelp(KitProgramFolder(), context, notOpened)
                                : platform::openHelp(KitProgramFolder(), context, open);
    if (!why.isEmpty())
        ShowMetalMessage(QStringLiteral("Hilfe"), why, true);
}

HelpHook &current()
{
    static HelpHook hook;
    return hook;
}

} // namespace

HelpHook setHelpHook(HelpHook hook)
{
    HelpHook old = std::move(current());
    current() = std::move(hook);
    return old;
}

void showHelp(int context)
{
    if (current())
        current()(context);
    else
        programHelp(context);
}

} // namespace kit
