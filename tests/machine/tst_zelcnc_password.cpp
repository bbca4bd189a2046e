// The settings lock's password state on the core object: the factory password, the salted
// stored form and its layout, the save into the profile, the read at profile load, the empty
// password, and that no password reaches the debug log or the operator messages.
#include "profilerig.h"

#include <core/kdiskmanager.h>
#include <core/passworddigest.h>
#include <support/zeltestregistry.h>

#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace
{

const QString PasswordItem = QStringLiteral("cnc-interface-configuration-password");

// The 64 bytes of a stored form read by hand: two digits a byte, the low half-byte first.
QByteArray formBytes(const QString &form)
{
    QByteArray bytes;
    for (int i = 0; i + 1 < form.size(); i += 2) {
        const int low = QString(form.at(i)).toInt(nullptr, 16);
        const int high = QString(form.at(i + 1)).toInt(nullptr, 16);
        bytes.append(char(low | (high << 4)));
    }
    return bytes;
}

bool isStoredForm(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9a-f]{128}$"));
    return digits.match(text).hasMatch();
}

} // namespace

class TstZelCNCPassword : public QObject
{
    Q_OBJECT

private slots:
    void printHEX_data();
    void printHEX();
    void factoryPassword();
    void storedFormLayout();
    void saveIntoTheProfile();
    void onlyThePasswordOpens_data();
    void onlyThePasswordOpens();
    void emptyPassword();
    void readAtProfileLoad_data();
    void readAtProfileLoad();
    void noPasswordInTheLog();

private:
    // The profile loaded with `value` as the lock's item (none when null).
    std::unique_ptr<TestCore> loadWithItem(ProfileRig &rig, const QString *value);
};

std::unique_ptr<TestCore> TstZelCNCPassword::loadWithItem(ProfileRig &rig, const QString *value)
{
    // The lock's item lives in the main document, the one its save writes.
    if (value) {
        QByteArray vars = ProfileRig::variables("main");
        vars.insert(vars.lastIndexOf("</"), "<text-value name=\"" + PasswordItem.toUtf8() + "\">" +
                                                value->toUtf8() + "</text-value>\n");
        writeTestFile(rig.path("cnc-variables.xml"), vars);
    }
    auto core = std::make_unique<TestCore>();
    core->loadXMLs();
    return core;
}

void TstZelCNCPassword::printHEX_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    const QByteArray bytes("\x00\x01\xab\xf0\x5c", 5);
    QTest::newRow("low half-byte first") << bytes << 5 << "0010ba0fc5";
    QTest::newRow("first two") << bytes << 2 << "0010";
    QTest::newRow("past the end") << bytes << 9 << "0010ba0fc5";
    QTest::newRow("none") << bytes << 0 << "";
    QTest::newRow("negative") << bytes << -1 << "";
}

void TstZelCNCPassword::printHEX()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(ZelCNC::printHEX(bytes, count), text);
}

// A new core object: the lock is closed and the build's default password opens it.
void TstZelCNCPassword::factoryPassword()
{
    ZelCNC cnc;
    QVERIFY(!cnc.isPasswordAccepted());
    const QString empty;
    QVERIFY(!cnc.checkPassword(&empty));
    QVERIFY(!cnc.checkPassword(nullptr));
    QVERIFY(!cnc.isPasswordAccepted());
    const QString factory = QStringLiteral(ZEL_DEFAULT_PASSWORD);
    QVERIFY(cnc.checkPassword(&factory));
    QVERIFY(cnc.isPasswordAccepted());
    QVERIFY(isStoredForm(cnc.passwordStoredForm()));
}

// The buffer: "zlk1", the iteration count little-endian, the salt, the digest of the password
// by the shared password digest, and zeros to 64 bytes.
void TstZelCNCPassword::storedFormLayout()
{
    ZelCNC cnc;
    cnc.passwordInit(QStringLiteral("n3w"));
    const QString form = cnc.passwordStoredForm();
    QVERIFY(isStoredForm(form));
    const QByteArray bytes = formBytes(form);
    QCOMPARE(bytes.size(), 64);
    QCOMPARE(bytes.left(4), QByteArray("zlk1"));
    const quint32 iterations = quint8(bytes[4]) | quint8(bytes[5]) << 8 | quint8(bytes[6]) << 16 |
                               quint32(quint8(bytes[7])) << 24;
    QCOMPARE(iterations, quint32(ZelCNC::PasswordIterations));
    const QByteArray salt = bytes.mid(8, 16);
    QCOMPARE(bytes.mid(24, 32), PasswordDigest::derive("n3w", salt, int(iterations)));
    QCOMPARE(bytes.mid(56), QByteArray(8, '\0'));
}

// The save: the item holds the form, the main document is written with it, the lock is
// closed, and two saves of one password differ by their salt.
void TstZelCNCPassword::saveIntoTheProfile()
{
    ProfileRig rig;
    std::unique_ptr<TestCore> core = loadWithItem(rig, nullptr);
    QVERIFY(!core->getItem(PasswordItem));
    QTRY_VERIFY(core->diskManager()->isServing());
    const int writes = core->xWrites;
    const QString factory = QStringLiteral(ZEL_DEFAULT_PASSWORD);
    QVERIFY(core->checkPassword(&factory));
    core->passwordSave(QStringLiteral("n3w"));
    QVERIFY(!core->isPasswordAccepted());
    KXmlItem *item = core->getItem(PasswordItem);
    QVERIFY(item);
    const QString first = item->TextValue;
    QVERIFY(isStoredForm(first));
    QCOMPARE(first, core->passwordStoredForm());
    QTRY_VERIFY(core->xWrites > writes);
    QTRY_VERIFY(readTestFile(rig.path("cnc-variables.xml")).contains(first.toLatin1()));
    const QString saved = QStringLiteral("n3w");
    QVERIFY(!core->checkPassword(&factory));
    QVERIFY(core->checkPassword(&saved));

    core->passwordSave(QStringLiteral("n3w"));
    QVERIFY(isStoredForm(item->TextValue));
    QVERIFY(item->TextValue != first);
    QVERIFY(core->verifyPassword(saved));
}

void TstZelCNCPassword::onlyThePasswordOpens_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("lower case") << "n3w" << QStringList{"N3W", "n3W", "n3", "n3w ", " n3w", ""};
    QTest::newRow("capitals as typed") << "N3w" << QStringList{"n3w", "N3W", "n3W"};
    QTest::newRow("long") << QString(300, QLatin1Char('k'))
                          << QStringList{QString(299, QLatin1Char('k')),
                                         QString(301, QLatin1Char('k'))};
}

// A CRC of the buffer let about one wrong password in 65,536 through; the digest takes the
// password alone: near misses and a changed digest byte do not open the lock.
void TstZelCNCPassword::onlyThePasswordOpens()
{
    QFETCH(QString, saved);
    QFETCH(QStringList, refused);
    ZelCNC cnc;
    cnc.passwordInit(saved);
    for (const QString &text : refused) {
        QVERIFY2(!cnc.checkPassword(&text), qPrintable(text));
        QVERIFY(!cnc.isPasswordAccepted());
    }
    QVERIFY(cnc.checkPassword(&saved));
    QVERIFY(cnc.isPasswordAccepted());

    // One half-byte of the digest changed (digit 60 is in byte 30, inside the digest).
    QString changed = cnc.passwordStoredForm();
    changed[60] = changed.at(60) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    KXmlItem item;
    item.Attributes.append(QStringLiteral("name"), PasswordItem);
    item.TextValue = changed;
    cnc.readCfgTextValue(&item, changed);
    QCOMPARE(cnc.passwordStoredForm(), changed);
    QVERIFY(!cnc.checkPassword(&saved));
}

// The empty password keeps the lock open, however it got into the core object.
void TstZelCNCPassword::emptyPassword()
{
    ProfileRig rig;
    QString form;
    {
        std::unique_ptr<TestCore> core = loadWithItem(rig, nullptr);
        core->passwordSave(QString());
        QVERIFY(core->isPasswordAccepted());
        core->setPasswordAccepted(false);
        QVERIFY(core->isPasswordAccepted());
        form = core->getItem(PasswordItem)->TextValue;
    }
    std::unique_ptr<TestCore> core = loadWithItem(rig, &form);
    QCOMPARE(core->passwordStoredForm(), form);
    QVERIFY(core->isPasswordAccepted());
    QVERIFY(!core->passwordAccepted());
    // A password saved over it closes the lock.
    core->passwordSave(QStringLiteral("n3w"));
    QVERIFY(!core->isPasswordAccepted());
}

void TstZelCNCPassword::readAtProfileLoad_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("refused");
    const QString factory = QStringLiteral(ZEL_DEFAULT_PASSWORD);
    // Another core object's form of "s4ved".
    QString form;
    {
        ZelCNC other;
        other.passwordInit(QStringLiteral("s4ved"));
        form = other.passwordStoredForm();
    }
    QTest::newRow("stored form") << form << "s4ved" << factory;
    QTest::newRow("127 characters") << form.left(127) << factory << "s4ved";
    QTest::newRow("129 characters") << form + "0" << factory << "s4ved";
    QTest::newRow("empty") << QString() << factory << "";
    // Read as the stored form, but no form of ours: nothing opens it.
    QTest::newRow("no format tag") << QString(128, QLatin1Char('e')) << QString() << factory;
    QTest::newRow("capital digits") << form.toUpper() << QString() << "s4ved";
    QString tail = form;
    tail[127] = QLatin1Char('1');
    QTest::newRow("tail not zero") << tail << QString() << "s4ved";
}

// The item's value becomes the stored form only at 128 characters; the lock is closed after
// the load either way, even when it was open before.
void TstZelCNCPassword::readAtProfileLoad()
{
    QFETCH(QString, value);
    QFETCH(QString, opens);
    QFETCH(QString, refused);
    ProfileRig rig;
    std::unique_ptr<TestCore> core = loadWithItem(rig, &value);
    QVERIFY(!core->isPasswordAccepted());
    QVERIFY(!core->checkPassword(&refused));
    if (!opens.isNull())
        QVERIFY(core->checkPassword(&opens));
    QCOMPARE(core->isPasswordAccepted(), !opens.isNull());
    core->loadXMLs();
    QVERIFY(!core->isPasswordAccepted());
}

// Loads, saves, checks right and wrong: no password and no stored form is in a log line or an
// operator message.
void TstZelCNCPassword::noPasswordInTheLog()
{
    ProfileRig rig;
    LogCapture log;
    QString oldForm;
    {
        ZelCNC other;
        other.passwordInit(QStringLiteral("Qv9-old"));
        oldForm = other.passwordStoredForm();
    }
    std::unique_ptr<TestCore> core = loadWithItem(rig, &oldForm);
    QTRY_VERIFY(core->diskManager()->isServing());
    const int writes = core->xWrites;
    const QString old = QStringLiteral("Qv9-old");
    const QString wrong = QStringLiteral("Wx7-wrong");
    QVERIFY(!core->checkPassword(&wrong));
    QVERIFY(core->checkPassword(&old));
    core->passwordSave(QStringLiteral("Zk4-new"));
    const QString newForm = core->passwordStoredForm();
    QTRY_VERIFY(core->xWrites > writes);
    QVERIFY(!log.lines().isEmpty());
    const QStringList secrets{QStringLiteral(ZEL_DEFAULT_PASSWORD),
                              old,
                              wrong,
                              "Zk4-new",
                              oldForm.mid(16, 32),
                              newForm.mid(16, 32),
                              newForm.mid(48, 64)};
    for (const QString &secret : secrets) {
        QVERIFY2(log.count(secret) == 0, qPrintable(secret));
        for (const QString &message : rig.messages.texts())
            QVERIFY2(!message.contains(secret), qPrintable(secret));
    }
}

ZEL_TEST(TstZelCNCPassword)
#include "tst_zelcnc_password.moc"
