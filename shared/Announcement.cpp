// The toolkit's announcements, the one place that tells Qt versions apart.
#include "Announcement.h"

#include <QAccessible>
#include <QString>

namespace Announcement {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

bool ByToolkit()
{
    return true;
}

void Send(QObject *source, const QString &message)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleAnnouncementEvent event(source, message);
    QAccessible::updateAccessibility(&event);
}

#else

bool ByToolkit()
{
    return false;
}

void Send(QObject *, const QString &) {}

#endif

}  // namespace Announcement
