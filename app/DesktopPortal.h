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

    // True where the colour scheme Qt reports is the one to draw in when the
    // portal names none. False on Windows: Qt's styles there already draw in
    // the system's mode where they can, and its Vista style stays light in a
    // dark mode that Qt still reports.
    static bool TakesQtScheme();

signals:
    void SettingChanged(const QString &group, const QString &key, const QVariant &value);

private slots:
    // Takes the whole message: a slot of D-Bus types may not be found before
    // Qt's D-Bus thread has registered them.
    void OnSettingChanged(const QDBusMessage &message);
};
