#pragma once
// The shell and system services of the settings component (TSysComp derives from this).

#include <QObject>

namespace plk {

class TSysServices {
public:
    virtual ~TSysServices() = default;
};

} // namespace plk
