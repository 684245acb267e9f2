/*
 * Checks the feed field by field and stops at the first bad one, so the caller gets either a
 * complete item or one reason. Missing or wrongly typed texts read as empty and then face the same
 * checks as present ones. The notes and the information page are optional.
 */
#include "UpdateFeedParser.h"

#include "platform/update/VersionNumber.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

UpdateFeedParser::Result refused(const QString &why)
{
    return {std::nullopt, QStringLiteral("The update feed is malformed: ") + why};
}

bool isHttps(const QUrl &url)
{
    // The host test refuses addresses that have the right scheme but name no server.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

UpdateFeedParser::Result UpdateFeedParser::parse(const QByteArray &feed)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(feed, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return refused(QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();

    UpdateItem item;
    item.displayVersion = object.value(QLatin1String("version")).toString();
    if (!VersionNumber::parse(item.displayVersion))
        return refused(QStringLiteral("\"version\" is not a dotted version number"));

    item.downloadUrl = QUrl(object.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    if (!isHttps(item.downloadUrl))
        return refused(QStringLiteral("\"url\" is not an https address"));

    const QJsonValue length = object.value(QLatin1String("length"));
    const double lengthValue = length.toDouble(-1);
    // JSON numbers are doubles, so the range is checked before the cast to keep it defined. The
    // last test refuses fractions: 1.5 casts to 1, which differs. Exactly 268435456 still passes.
    if (!length.isDouble() || lengthValue < 1 || lengthValue > double(maximumDownloadLength)
        || lengthValue != double(qint64(lengthValue)))
        return refused(QStringLiteral("\"length\" is not a size between 1 byte and 256 MiB"));
    item.length = qint64(lengthValue);

    // Anchored at the very end: "$" would also match before a final newline.
    static const QRegularExpression hexDigest(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-fA-F]{64}")));
    const QString digest = object.value(QLatin1String("sha256")).toString();
    if (!hexDigest.match(digest).hasMatch())
        return refused(QStringLiteral("\"sha256\" is not 64 hexadecimal digits"));
    // fromHex() skips characters that are not hexadecimal, so the pattern check must come first to
    // ensure 32 bytes.
    item.sha256 = QByteArray::fromHex(digest.toLatin1());

    item.notes = object.value(QLatin1String("notes")).toString();

    // An information page that is not https is dropped rather than refusing the release.
    const QUrl infoUrl(object.value(QLatin1String("infoURL")).toString(), QUrl::StrictMode);
    // A missing address gives an empty, invalid QUrl and ends up here too, leaving infoUrl unset.
    if (isHttps(infoUrl))
        item.infoUrl = infoUrl;

    return {item, {}};
}
