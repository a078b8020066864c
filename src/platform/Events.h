#pragma once
// Events as the game's objects raise them: a handler takes the object that raised the event.

#include <functional>

namespace plk {

// Every object that raises events passes itself as Sender.
class TObject {
public:
    virtual ~TObject() = default;
};
using TNotifyEvent = std::function<void(TObject *Sender)>;

} // namespace plk
