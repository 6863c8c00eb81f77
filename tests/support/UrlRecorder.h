// Stands in for the desktop's browser: records the addresses it is asked to
// open, for as long as it lives.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <QVector>

namespace kostickovna::testing {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QString &scheme = QStringLiteral("https")) : scheme_(scheme)
    {
        QDesktopServices::setUrlHandler(scheme_, this, "Open");
    }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(scheme_); }

    QVector<QUrl> opened;

public slots:
    void Open(const QUrl &url) { opened.push_back(url); }

private:
    QString scheme_;
};

}  // namespace kostickovna::testing
