// The settings lock's password state: the salted stored form, its check and its save.
#include <machine/zelcnc.h>

#include <core/passworddigest.h>

namespace
{

const QString PasswordItem = QStringLiteral("cnc-interface-configuration-password");
constexpr int FormBytes = 64;
constexpr int TagBytes = 8;
constexpr int SaltAt = TagBytes;
constexpr int DigestAt = SaltAt + PasswordDigest::SaltBytes;
constexpr int ZerosAt = DigestAt + PasswordDigest::DigestBytes;
static_assert(ZerosAt <= FormBytes, "the tag, salt and digest fill at most the buffer");
const char FormMagic[4] = {'z', 'l', 'k', '1'};

// A 64-byte buffer back from its 128 digits (low half-byte first); false for a text of
// another length or with a character that is not a lower-case hexadecimal digit.
bool decodeForm(const QString &text, QByteArray &bytes)
{
    if (text.size() != 2 * FormBytes)
        return false;
    const auto nibble = [](QChar c) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9')
            return int(u - '0');
        if (u >= 'a' && u <= 'f')
            return int(u - 'a' + 10);
        return -1;
    };
    bytes = QByteArray(FormBytes, '\0');
    for (int i = 0; i < FormBytes; ++i) {
        const int low = nibble(text.at(2 * i));
        const int high = nibble(text.at(2 * i + 1));
        if (low < 0 || high < 0)
            return false;
        bytes[i] = char(low | (high << 4));
    }
    return true;
}

// The stored form of `password` with a fresh salt.
QString makeForm(const QString &password)
{
    QByteArray bytes(FormBytes, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = FormMagic[i];
    const quint32 iterations = quint32(ZelCNC::PasswordIterations);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = char((iterations >> (8 * i)) & 0xff);
    const QByteArray salt = PasswordDigest::randomSalt();
    bytes.replace(SaltAt, salt.size(), salt);
    const QByteArray digest = PasswordDigest::derive(password, salt, int(iterations));
    bytes.replace(DigestAt, digest.size(), digest);
    return ZelCNC::printHEX(bytes, FormBytes);
}

// Whether `password` is the one of the stored form `form`; false for a form that is not one
// of ours (no tag, an iteration count out of range, a tail that is not zero).
bool formMatches(const QString &form, const QString &password)
{
    QByteArray bytes;
    if (!decodeForm(form, bytes) || !bytes.startsWith(QByteArray(FormMagic, 4)))
        return false;
    quint32 iterations = 0;
    for (int i = 0; i < 4; ++i)
        iterations |= quint32(quint8(bytes.at(4 + i))) << (8 * i);
    if (iterations < 1 || iterations > quint32(PasswordDigest::MaxIterations))
        return false;
    for (int i = ZerosAt; i < FormBytes; ++i) {
        if (bytes.at(i) != 0)
            return false;
    }
    const QByteArray salt = bytes.mid(SaltAt, PasswordDigest::SaltBytes);
    const QByteArray digest = bytes.mid(DigestAt, PasswordDigest::DigestBytes);
    return PasswordDigest::sameBytes(PasswordDigest::derive(password, salt, int(iterations)),
                                     digest);
}

} // namespace

QString ZelCNC::printHEX(const QByteArray &bytes, int count)
{
    static const char Digits[] = "0123456789abcdef";
    const int n = qBound(0, count, bytes.size());
    QString text;
    text.reserve(2 * n);
    for (int i = 0; i < n; ++i) {
        const quint8 b = quint8(bytes.at(i));
        text += QLatin1Char(Digits[b & 0x0f]);
        text += QLatin1Char(Digits[b >> 4]);
    }
    return text;
}

void ZelCNC::setFactoryPassword(const QString &password)
{
    // Making the salted form costs one digest: it waits for the first check or save.
    m_passwordForm.clear();
    m_factoryPassword = password;
    m_passwordEmpty = password.isEmpty();
    m_passwordAccepted = false;
}

void ZelCNC::makeFactoryPasswordForm()
{
    if (!m_passwordForm.isEmpty())
        return;
    m_passwordForm = makeForm(m_factoryPassword);
    m_factoryPassword.clear();
}

void ZelCNC::passwordInit(const QString &password)
{
    m_passwordForm = makeForm(password);
    m_factoryPassword.clear();
    m_passwordEmpty = password.isEmpty();
    m_passwordAccepted = false;
}

void ZelCNC::readPasswordForm(const QString &text)
{
    // Only a text of the stored form's length is taken; the lock closes whatever it was.
    if (text.size() == 2 * FormBytes) {
        m_passwordForm = text;
        m_factoryPassword.clear();
        m_passwordEmpty = formMatches(m_passwordForm, QString());
    }
    m_passwordAccepted = false;
}

const QString &ZelCNC::passwordStoredForm()
{
    makeFactoryPasswordForm();
    return m_passwordForm;
}

bool ZelCNC::verifyPassword(const QString &entered)
{
    makeFactoryPasswordForm();
    return formMatches(m_passwordForm, entered);
}

bool ZelCNC::checkPassword(const QString *entered)
{
    if (!entered || !verifyPassword(*entered))
        return false;
    m_passwordAccepted = true;
    return true;
}

void ZelCNC::passwordSave(const QString &password)
{
    passwordInit(password);
    addItem(PasswordItem, m_passwordForm);
    saveXmlXConfig();
}
