// Windows has no desktop portal: the colour scheme and contrast come from
// Qt's style and theme, which read Windows' own settings, and nothing is read
// or told here.
#include "DesktopPortal.h"

DesktopPortal::DesktopPortal(QObject *parent) : QObject(parent) {}

QVariant DesktopPortal::Read(const QString &, const QString &)
{
    return {};
}

bool DesktopPortal::TakesQtScheme()
{
    // The style's palette is the scheme: windows11 turns dark with the
    // system, windowsvista draws its light theme parts whatever the mode.
    return false;
}

void DesktopPortal::OnSettingChanged(const QDBusMessage &) {}
