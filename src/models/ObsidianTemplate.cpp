/*
 * Converts templates to and from JSON and supplies three built-in ones. Decoding is strict: each
 * field goes through require(), which throws a TemplateDecodingError naming where the fault lies,
 * and decodeList() adds the index of the failing entry. Encoding writes the same keys and shapes
 * that decoding demands, so the two sides must change together.
 */
#include "ObsidianTemplate.h"

#include "models/TemplateDecodingError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

namespace {

// Shared by encoding and decoding. Renaming a key makes JSON written with the old name fail with
// keyNotFound.
const QString idKey = QStringLiteral("id");
const QString nameKey = QStringLiteral("name");
const QString contentKey = QStringLiteral("content");
const QString showInDropdownKey = QStringLiteral("showInDropdown");
const QString typeKey = QStringLiteral("type");
const QString regularKey = QStringLiteral("regular");
const QString syncedKey = QStringLiteral("synced");
const QString filePathKey = QStringLiteral("filePath");

QString jsonTypeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    // Objects are called "dictionary" here, matching the wording decodeList() uses in its own
    // message.
    case QJsonValue::Object:
        return QStringLiteral("dictionary");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Returns the value of a key that must be present with exactly the given type. The path leads to
// the enclosing object: a missing key is reported at that path, a wrong type at the path plus the
// key. A key holding null counts as present, so it gives a typeMismatch such as "Expected string
// but found null instead."
QJsonValue require(const QJsonObject &object, const QString &key, QJsonValue::Type type, const QStringList &path)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        throw TemplateDecodingError(
            TemplateDecodingError::keyNotFound, path, QStringLiteral("No value associated with key \"%1\".").arg(key));
    if (found->type() != type)
        throw TemplateDecodingError(TemplateDecodingError::typeMismatch, path + QStringList {key},
            QStringLiteral("Expected %1 but found %2 instead.").arg(jsonTypeName(type), jsonTypeName(found->type())));
    return *found;
}

TemplateType decodeType(const QJsonObject &object)
{
    const QStringList path {typeKey};
    const bool hasRegular = object.contains(regularKey);
    const bool hasSynced = object.contains(syncedKey);
    // Equal when neither key is there and when both are, so {} and an object with both keys are
    // refused alike. Other keys are ignored.
    if (hasRegular == hasSynced)
        throw TemplateDecodingError(
            TemplateDecodingError::typeMismatch, path, QStringLiteral("Invalid number of keys found, expected one."));
    if (hasRegular) {
        // Called only for its checks; what the object contains is not looked at.
        require(object, regularKey, QJsonValue::Object, path);
        return TemplateType::regular();
    }
    const QJsonObject payload = require(object, syncedKey, QJsonValue::Object, path).toObject();
    // A missing filePath is reported at type, synced; one of the wrong type at type, synced,
    // filePath.
    return TemplateType::synced(
        require(payload, filePathKey, QJsonValue::String, path + QStringList {syncedKey}).toString());
}

// Writes the one-key shape that decodeType() reads: {"regular":{}} or
// {"synced":{"filePath":"..."}}.
QJsonObject encodeType(const TemplateType &type)
{
    if (!type.isSynced())
        return QJsonObject {{regularKey, QJsonObject()}};
    return QJsonObject {{syncedKey, QJsonObject {{filePathKey, type.filePath()}}}};
}

ObsidianTemplate builtIn(const char *name, const char *content)
{
    // Each call makes a new random id, so callers must keep the result if the id is to stay the
    // same. The true shows the template in the dropdown.
    return ObsidianTemplate {
        QUuid::createUuid(), QString::fromUtf8(name), QString::fromUtf8(content), true, TemplateType::regular()};
}

} // namespace

QString ObsidianTemplate::icon() const
{
    return isSynced() ? QStringLiteral("arrow.triangle.2.circlepath") : QStringLiteral("doc.text");
}

QString ObsidianTemplate::description() const
{
    return isSynced() ? QStringLiteral("Synced template from folder") : QStringLiteral("Template for Obsidian notes");
}

QString ObsidianTemplate::uuidString(const QUuid &id)
{
    // QUuid writes lower-case digits. The JSON and DropdownItem::id() both take the upper-case
    // form from here, so their texts agree.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QUuid ObsidianTemplate::uuidFromString(QStringView text)
{
    // QUuid also takes braced forms; the stored form is the bare 36-character one only.
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // A null UUID stands for failure, but the all-zero text also parses to it; fromJson() tells
    // the two apart.
    if (!form.match(text.toString()).hasMatch())
        return QUuid();
    return QUuid::fromString(text);
}

QJsonObject ObsidianTemplate::toJson() const
{
    return QJsonObject {
        {idKey, uuidString(id)},
        {nameKey, name},
        {contentKey, content},
        {showInDropdownKey, showInDropdown},
        {typeKey, encodeType(type)},
    };
}

ObsidianTemplate ObsidianTemplate::fromJson(const QJsonObject &object)
{
    const QString idText = require(object, idKey, QJsonValue::String, {}).toString();
    const QUuid id = uuidFromString(idText);
    // Null alone does not prove bad text: the all-zero UUID is well formed and is accepted by
    // comparing the text itself.
    if (id.isNull() && idText != uuidString(QUuid()))
        throw TemplateDecodingError(TemplateDecodingError::dataCorrupted, {idKey},
            QStringLiteral("Attempted to decode UUID from invalid UUID string."));
    // Braced initialisers are evaluated from left to right, so with several faulty fields the
    // first in this order is the one reported.
    return ObsidianTemplate {
        id,
        require(object, nameKey, QJsonValue::String, {}).toString(),
        require(object, contentKey, QJsonValue::String, {}).toString(),
        require(object, showInDropdownKey, QJsonValue::Bool, {}).toBool(),
        decodeType(require(object, typeKey, QJsonValue::Object, {}).toObject()),
    };
}

QByteArray ObsidianTemplate::encodeList(const QList<ObsidianTemplate> &templates)
{
    QJsonArray array;
    for (const ObsidianTemplate &entry : templates)
        array.append(entry.toJson());
    // An empty list becomes [], which decodeList() reads back as an empty list.
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<ObsidianTemplate> ObsidianTemplate::decodeList(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw TemplateDecodingError(TemplateDecodingError::dataCorrupted, {}, parseError.errorString());
    // Reached with well-formed JSON of another shape, such as a single template object not wrapped
    // in an array.
    if (!document.isArray())
        throw TemplateDecodingError(
            TemplateDecodingError::typeMismatch, {}, QStringLiteral("Expected an array of templates."));
    QList<ObsidianTemplate> templates;
    const QJsonArray array = document.array();
    for (qsizetype index = 0; index < array.size(); ++index) {
        // Counted from 0, so a fault in the second entry is reported under "Index 1".
        const QString component = QStringLiteral("Index %1").arg(index);
        if (!array.at(index).isObject())
            throw TemplateDecodingError(TemplateDecodingError::typeMismatch, {component},
                QStringLiteral("Expected dictionary but found %1 instead.").arg(jsonTypeName(array.at(index).type())));
        // One bad entry fails the whole list: the error is thrown on with the index added, and the
        // templates decoded so far are discarded.
        try {
            templates.append(fromJson(array.at(index).toObject()));
        } catch (const TemplateDecodingError &error) {
            throw error.prefixed(component);
        }
    }
    return templates;
}

const ObsidianTemplate &ObsidianTemplate::defaultTemplate()
{
    // Built on the first call and kept, so the id holds for the whole run but differs in the next.
    // The {{...}} marks stay in the content as plain text here.
    static const ObsidianTemplate instance = builtIn("Default", "# {{title}}\n\n{{content}}\n\n---\nCreated: {{date}}");
    return instance;
}

const ObsidianTemplate &ObsidianTemplate::meetingTemplate()
{
    // Kept like the default template, with its id made on the first call. The content ends in an
    // open checkbox, trailing space included.
    static const ObsidianTemplate instance = builtIn("Meeting",
        "# Meeting: {{title}}\n\n**Date:** {{date}}\n\n## Attendees\n- \n\n## Agenda\n\n## Notes\n{{content}}\n\n"
        "## Action Items\n- [ ] ");
    return instance;
}

const ObsidianTemplate &ObsidianTemplate::dailyTemplate()
{
    // Here the date forms the heading and the title goes under "Today's Focus", whereas the other
    // two built-in templates put the title in the heading.
    static const ObsidianTemplate instance = builtIn("Daily Note",
        "# Daily Note - {{date}}\n\n## Today's Focus\n{{title}}\n\n## Notes\n{{content}}\n\n## Gratitude\n- \n\n"
        "## Tomorrow\n- ");
    return instance;
}
