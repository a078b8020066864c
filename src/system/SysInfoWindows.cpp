// The window position side of the settings component: the only part that needs widgets.

#include "system/SysInfo.h"

#include "platform/Errors.h"

#include <QWidget>

namespace plk {

namespace {

const QString kLeft = QStringLiteral("Links");
const QString kTop = QStringLiteral("Oben");
const QString kWidth = QStringLiteral("Breite");
const QString kHeight = QStringLiteral("Höhe");

} // namespace

void TSysComp::setWindowPos(QWidget *form, int left, int top, int width, int height)
{
    if (!form)
        return;
    const QString section = FormSection(form->objectName());
    // The moves and resizes below make the form report its geometry; saveWindowPos must not
    // write those half-applied values back.
    FPositionRestoring = true;
    const QPoint pos(ReadRegInt(section, kLeft, left), ReadRegInt(section, kTop, top));
    const QSize size(ReadRegInt(section, kWidth, width), ReadRegInt(section, kHeight, height));
    form->move(pos);
    form->resize(size);
    FPositionRestoring = false;
}

void TSysComp::setWindowPosOnly(QWidget *form, int left, int top)
{
    if (!form)
        return;
    const QString section = FormSection(form->objectName());
    FPositionRestoring = true;
    form->move(ReadRegInt(section, kLeft, left), ReadRegInt(section, kTop, top));
    FPositionRestoring = false;
}

void TSysComp::saveWindowPos(QWidget *form)
{
    if (!form || FPositionRestoring)
        return;
    // Only a normal window's place is kept, so the last normal place survives maximizing.
    if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    try {
        // All four in one write: another copy never reads half a position.
        Save(FormSection(form->objectName()),
             {TRegValue::Dword(kLeft, quint32(form->x())), TRegValue::Dword(kTop, quint32(form->y())),
              TRegValue::Dword(kWidth, quint32(form->width())), TRegValue::Dword(kHeight, quint32(form->height()))});
    } catch (const EPlkError &) {
        // A lost window position is not worth a message.
    }
}

} // namespace plk
