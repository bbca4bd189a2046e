#pragma once

#include <QByteArray>
#include <QString>

// Salted password digests: PBKDF2-HMAC-SHA256 over the UTF-8 password with a 16-byte random
// salt, kept as the text "pbkdf2-sha256:<iterations>:<salt hex>:<digest hex>" so that a
// profile item holds it in place of the clear text.
class PasswordDigest
{
public:
    static constexpr int SaltBytes = 16;
    static constexpr int DigestBytes = 32;
    static constexpr int Iterations = 100000;
    // An iteration count past this is no digest of ours and would stall the caller.
    static constexpr int MaxIterations = 10000000;

    // SaltBytes bytes from the system's random source.
    static QByteArray randomSalt();
    // The DigestBytes-byte PBKDF2-HMAC-SHA256 key of the UTF-8 `password` with `salt`.
    static QByteArray derive(const QString &password, const QByteArray &salt, int iterations);

    // The stored form of `password` with a fresh random salt.
    static QString make(const QString &password);
    // The stored form with the given salt and iteration count (tests fix the salt).
    static QString make(const QString &password, const QByteArray &salt, int iterations);
    // Whether `text` has the stored form (a clear-text item does not).
    static bool isDigest(const QString &text);
    // Whether `password` matches the stored form `stored`; false for a text that is not one.
    // The digests are compared in constant time.
    static bool verify(const QString &password, const QString &stored);
    // Compares two byte strings in a time that depends on their lengths only.
    static bool sameBytes(const QByteArray &a, const QByteArray &b);

private:
    struct Parts {
        int iterations = 0;
        QByteArray salt;
        QByteArray digest;
    };
    static bool split(const QString &text, Parts &out);
};
