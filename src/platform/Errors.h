#pragma once
// Failures the player must see carry a text for the message box; code without widgets raises
// them or hands them to the error display the program installs.

#include <QString>
#include <exception>
#include <functional>

namespace plk {

class EPlkError : public std::exception {
public:
    explicit EPlkError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Shows an error message with an OK button and waits until it is closed. The window sets it up;
// until then messages go to standard error.
using TErrorDisplay = std::function<void(const QString &message)>;
void SetErrorDisplay(TErrorDisplay display);
void ShowErrorMessage(const QString &message);

} // namespace plk
