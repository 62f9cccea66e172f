// Opening a page or a file with the desktop: the URL goes to the desktop's
// opener, "xdg-open", whose end is watched, so that an opener that finds no
// browser or viewer is not taken for success. Without it Qt's own lookup of a
// browser (and the URL handlers a program registers) is asked.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// The opener's path, empty when there is none. A test run (TARVO_TEST_RUN)
// takes only one from the folder TARVO_TEST_OPENER_DIR, so that no test
// starts the machine's browser.
QString desktopOpener();

// Hands url to the desktop. False when nothing could be started. When the
// opener was started but ends reporting a failure, failedLater runs from
// the event loop.
bool openWithDesktop(const QUrl &url, const std::function<void()> &failedLater = {});

} // namespace platform
