// The desktop portal's settings on the session bus: the values the
// desktop shares with its programs (colour scheme, contrast, text size),
// read once and then told as they change.
#pragma once

#include <QObject>
#include <QVariant>

class QDBusMessage;

class DesktopPortal : public QObject {
    Q_OBJECT
public:
    explicit DesktopPortal(QObject *parent = nullptr);

    // The portal's value of `key` in `group`, or an invalid one where no
    // portal answers or it has no such setting.
    static QVariant Read(const QString &group, const QString &key);

signals:
    void SettingChanged(const QString &group, const QString &key, const QVariant &value);

private slots:
    // Takes the whole message: a slot of D-Bus types may not be found before
    // Qt's D-Bus thread has registered them.
    void OnSettingChanged(const QDBusMessage &message);
};
