#pragma once
// Opening a web address in the user's browser, with an answer that can be trusted. The desktop's
// opener (xdg-open) is started on its own and watched: when it finds no browser it ends with an
// error at once, which the toolkit's own opener would only print on stderr while reporting
// success. The answer comes through the event loop; nothing waits or polls.

#include <QObject>
#include <QUrl>

#include <functional>

namespace plk {

// Starts the browser on address and calls done once with whether it could be started: false when
// no opener is installed or the opener failed within its first seconds; true when it ended well
// or still runs then (a browser it keeps in the foreground). done is not called when context is
// gone by then. The opener runs in a session of its own: closing the game leaves the browser.
void OpenInBrowser(const QUrl &address, QObject *context, std::function<void(bool opened)> done);

} // namespace plk
