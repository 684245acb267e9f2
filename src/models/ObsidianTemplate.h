#pragma once
// A note template: the text /new_note fills, stored as JSON or synced from a .md file.
#include "models/TemplateType.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

struct ObsidianTemplate {
    QUuid id;
    QString name;
    QString content;
    bool showInDropdown = true;
    TemplateType type = TemplateType::regular();

    bool isSynced() const { return type.isSynced(); }

    // What the suggestion dropdown shows for the template.
    QString displayName() const { return name; }
    QString icon() const;
    QString description() const;

    // The standard 36-character form in upper case, as stored.
    static QString uuidString(const QUuid &id);
    // Reads the 36-character form in either case; a null QUuid when the text is no UUID.
    static QUuid uuidFromString(QStringView text);

    QJsonObject toJson() const;
    // Throws TemplateDecodingError when a key is missing or has the wrong type.
    static ObsidianTemplate fromJson(const QJsonObject &object);
    static QByteArray encodeList(const QList<ObsidianTemplate> &templates);
    // Throws TemplateDecodingError unless the bytes hold an array of valid templates.
    static QList<ObsidianTemplate> decodeList(const QByteArray &json);

    // Built-in templates: each gets a fresh identifier at its first use in a process.
    static const ObsidianTemplate &defaultTemplate();
    static const ObsidianTemplate &meetingTemplate();
    static const ObsidianTemplate &dailyTemplate();

    friend bool operator==(const ObsidianTemplate &, const ObsidianTemplate &) = default;
};

Q_DECLARE_METATYPE(ObsidianTemplate)
