/*
 * Decodes a base64 key and signature and lets libsodium compare them with the message. A verifier
 * can only be obtained through fromBase64PublicKey, so its key has the right length.
 */
#include "SignatureVerifier.h"

#include <sodium.h>

namespace {

std::optional<QByteArray> decodeBase64(const QByteArray &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

std::optional<SignatureVerifier> SignatureVerifier::fromBase64PublicKey(const QString &publicKey)
{
    // Repeated calls are fine: libsodium returns 1 when already initialised and a negative value
    // only on failure.
    if (sodium_init() < 0)
        return std::nullopt;
    const auto key = decodeBase64(publicKey.toLatin1());
    if (!key || key->size() != crypto_sign_PUBLICKEYBYTES)
        return std::nullopt;
    return SignatureVerifier(*key);
}

bool SignatureVerifier::verify(const QByteArray &message, const QByteArray &signatureBase64) const
{
    const auto signature = decodeBase64(signatureBase64);
    // libsodium takes a bare pointer and reads a fixed number of bytes, so a shorter signature
    // must stop here.
    if (!signature || signature->size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature->constData()),
               reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
               reinterpret_cast<const unsigned char *>(m_publicKey.constData()))
        == 0;
}
