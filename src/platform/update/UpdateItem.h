#pragma once
// One release offered by the update feed, already checked for form.
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <optional>

struct UpdateItem {
    QString displayVersion;
    QUrl downloadUrl; // always https
    qint64 length = 0; // exact size of the download in bytes
    QByteArray sha256; // 32 raw bytes
    QString notes; // plain text, never rendered as markup
    std::optional<QUrl> infoUrl; // the release's information page; https only
};

Q_DECLARE_METATYPE(UpdateItem)
