#pragma once
// The boss key: the window goes to the taskbar with a document's title and icon, and takes its
// own back when the player brings it up again.

#include <QObject>
#include <QString>

class QWidget;

namespace plk {

class TCamouflage : public QObject {
    Q_OBJECT
public:
    explicit TCamouflage(QWidget *window);
    // Minimises the window under the given title.
    void Hide(const QString &title);
    // The window has been hidden this way.
    bool Used() const { return FUsed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FWindow;
    bool FUsed = false;
};

} // namespace plk
