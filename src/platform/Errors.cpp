/*
 * Holds one error display for the whole program and passes messages to it.
 */
#include "platform/Errors.h"

#include <cstdio>

namespace plk {

namespace {
TErrorDisplay &Display()
{
    static TErrorDisplay display;
    return display;
}
} // namespace

void SetErrorDisplay(TErrorDisplay display)
{
    // An empty function brings back the output to standard error.
    Display() = std::move(display);
}

void ShowErrorMessage(const QString &message)
{
    if (Display())
        Display()(message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace plk
