/*
 * Creates and checks password digests stored as four fields joined by colons: scheme name,
 * iteration count, salt and digest, the last two in hexadecimal. verify() splits the stored text,
 * derives a digest from the given password with the stored salt and count, and compares the two.
 */
#include <core/passworddigest.h>

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace
{
const QString Prefix = QStringLiteral("pbkdf2-sha256");
} // namespace

QByteArray PasswordDigest::randomSalt()
{
    QByteArray salt(SaltBytes, '\0');
    // system() draws from the operating system's random source rather than a seeded generator.
    QRandomGenerator *random = QRandomGenerator::system();
    for (int i = 0; i < SaltBytes; ++i)
        salt[i] = char(random->bounded(256));
    return salt;
}

QString PasswordDigest::make(const QString &password)
{
    return make(password, randomSalt(), Iterations);
}

QByteArray PasswordDigest::derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, DigestBytes);
}

// The salt must have SaltBytes bytes and the count must lie in 1 to MaxIterations; otherwise
// split() refuses the resulting text later.
QString PasswordDigest::make(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray digest = derive(password, salt, iterations);
    return Prefix + QLatin1Char(':') + QString::number(iterations) + QLatin1Char(':') +
           QString::fromLatin1(salt.toHex()) + QLatin1Char(':') +
           QString::fromLatin1(digest.toHex());
}

// On failure `out` may be partly filled, so its content counts only after true.
bool PasswordDigest::split(const QString &text, Parts &out)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 4 || parts.at(0) != Prefix)
        return false;
    bool ok = false;
    out.iterations = parts.at(1).toInt(&ok);
    // The upper limit bounds the work a stored text can demand from verify().
    if (!ok || out.iterations < 1 || out.iterations > MaxIterations)
        return false;
    const auto hex = [](const QString &s, int bytes, QByteArray &into) {
        if (s.size() != bytes * 2)
            return false;
        for (const QChar c : s) {
            if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
                return false;
        }
        into = QByteArray::fromHex(s.toLatin1());
        // isDigit() also accepts digits of other scripts. They are lost in the conversion, so the
        // size check catches them.
        return into.size() == bytes;
    };
    return hex(parts.at(2), SaltBytes, out.salt) && hex(parts.at(3), DigestBytes, out.digest);
}

bool PasswordDigest::isDigest(const QString &text)
{
    Parts parts;
    return split(text, parts);
}

bool PasswordDigest::verify(const QString &password, const QString &stored)
{
    Parts parts;
    if (!split(stored, parts))
        return false;
    return sameBytes(derive(password, parts.salt, parts.iterations), parts.digest);
}

bool PasswordDigest::sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are collected over the full length without an early exit, so the running time
    // does not show where the first one lies.
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}
