// The portal's Settings interface through Qt's D-Bus module (Linux).
#include "DesktopPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
// A portal that does not answer at once is left alone: the game starts
// without its settings rather than late.
constexpr int kTimeoutMs = 500;

// Read wraps the value in a variant once (ReadOne's way) or twice (older
// portals).
QVariant Unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

}  // namespace

DesktopPortal::DesktopPortal(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(OnSettingChanged(QDBusMessage)));
}

bool DesktopPortal::TakesQtScheme()
{
    return true;
}

QVariant DesktopPortal::Read(const QString &group, const QString &key)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return {};
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << group << key;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return Unwrapped(reply.arguments().constFirst());
}

void DesktopPortal::OnSettingChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3)
        return;
    emit SettingChanged(arguments[0].toString(), arguments[1].toString(), Unwrapped(arguments[2]));
}
