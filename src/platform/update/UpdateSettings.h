#pragma once
// Every setting of the updater, with its key, its default and its reading, in one place.
// Values are read from the settings store on every access.
#include <QString>
#include <QUrl>

class UpdateSettings {
public:
    struct Keys {
        static constexpr char feedUrl[] = "UpdateFeedURL";
        static constexpr char productPageUrl[] = "ProductPageURL";
        static constexpr char publicKey[] = "UpdatePublicKey";
        static constexpr char automaticallyChecks[] = "AutomaticallyChecksForUpdates";
        static constexpr char automaticallyDownloads[] = "AutomaticallyDownloadsUpdates";
    };

    static constexpr char defaultFeedUrl[] = "https://updates.mirvale.org/linux/feed.json";
    static constexpr char defaultProductPageUrl[] = "https://mirvale.org";
    // The Ed25519 public key of the release signing key (base64); the private key never
    // enters the repository.
    static constexpr char defaultPublicKey[] = "Z0JEODk7v+al2UwqW3OzG3ED+FPgMajTkv1qthhJRCA=";

    QUrl feedUrl() const;
    QString productPageUrl() const;
    QString publicKey() const;

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool enabled);
    bool automaticallyDownloadsUpdates() const;
    void setAutomaticallyDownloadsUpdates(bool enabled);

private:
    static QString stringValue(const char *key, const char *defaultValue);
};
