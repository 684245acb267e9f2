#pragma once
// Checks detached Ed25519 signatures (libsodium) against the release public key.
#include <QByteArray>
#include <QString>
#include <optional>

class SignatureVerifier {
public:
    // Empty when the base64 text is not a 32-byte Ed25519 public key.
    static std::optional<SignatureVerifier> fromBase64PublicKey(const QString &publicKey);

    // signatureBase64: the 64-byte signature in base64, surrounding white space allowed.
    bool verify(const QByteArray &message, const QByteArray &signatureBase64) const;

private:
    explicit SignatureVerifier(QByteArray publicKey)
        : m_publicKey(std::move(publicKey))
    {
    }

    QByteArray m_publicKey;
};
