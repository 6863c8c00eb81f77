// Windows has no desktop portal: the colour scheme and contrast come from
// Qt, which reads Windows' own settings, and nothing is read or told here.
#include "DesktopPortal.h"

DesktopPortal::DesktopPortal(QObject *parent) : QObject(parent) {}

QVariant DesktopPortal::Read(const QString &, const QString &)
{
    return {};
}

void DesktopPortal::OnSettingChanged(const QDBusMessage &) {}
