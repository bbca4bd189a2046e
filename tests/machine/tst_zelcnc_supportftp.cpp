// Storing the current profile on the support server: the archive's name, its address, the
// upload to an FTP server of the test's own and what the operator is told afterwards.
#include "profilerig.h"
#include "quietdialogs.h"

#include <core/zelendpoints.h>
#include <machine/zelguineighbours.h>
#include <support/ftpfixture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{
// Contains signs that have a meaning in an address (#, ? and %), so it survives only if it is
// encoded. Its run of digits needs no encoding, which lets the tests search logs and addresses for
// it in either form.
const QString SupportFtpTestPassword = QStringLiteral("Serv#ce?4711%");

// The boxes the core object asks the screens for, as text, style and size.
class SupportFtpDialogs : public QuietDialogs
{
public:
    struct Box {
        QString text;
        int style = -1;
        QSize size;
    };
    // The callback is dropped, so nothing that hangs on the operator's answer is run; the box is
    // only noted.
    void askConfirmation(const QString &text, int style, int width, int height,
                         std::function<void()>) override
    {
        boxes << Box{text, style, QSize(width, height)};
    }
    QList<Box> boxes;
};

// A core object on the profile "Mill" in a temporary home and working folder, the support
// server an FTP server of the test's own.
struct SupportFtpRig {
    // Members are built in this order: the profile's folders exist and the server has its port
    // before the constructor body uses them.
    ProfileRig profile{QStringLiteral("Mill"), QStringLiteral(ZEL_PROFILE_RIG_DATA "/profile")};
    FtpFixture server{SupportFtpTestPassword};
    // Copied before the constructor body changes the shared endpoints, so the destructor can put
    // the old ones back.
    ZelEndpoints saved = ZelEndpoints::instance();
    SupportFtpDialogs dialogs;
    ZelGuiNeighbours previous;
    // A pointer, because the core must be made only after the endpoints and the dialogs are in
    // place.
    std::unique_ptr<ZelCNC> cnc;

    SupportFtpRig()
    {
        ZelEndpoints &endpoints = ZelEndpoints::instance();
        endpoints.supportFtpHost = QStringLiteral("127.0.0.1");
        endpoints.supportFtpPort = server.port();
        endpoints.servicePassword = SupportFtpTestPassword;
        // Only the dialogs are supplied; the other three neighbours stay null. The former set is
        // kept for the destructor.
        previous = setZelGuiNeighbours({nullptr, &dialogs, nullptr, nullptr});
        cnc = std::make_unique<ZelCNC>();
    }
    ~SupportFtpRig()
    {
        // The core goes first, while the dialogs it talks to still exist and are installed.
        cnc.reset();
        setZelGuiNeighbours(previous);
        ZelEndpoints::instance() = saved;
    }
    // Stores the profile as at `when` and waits for the box that ends it.
    bool store(const QDateTime &when)
    {
        cnc->profile2ftpAt(when);
        // Waiting keeps the event loop running, which the upload needs. It gives false after 20
        // seconds. The boxes are never cleared, so a second store on the same rig would return at
        // once.
        return QTest::qWaitFor([this] { return !dialogs.boxes.isEmpty(); }, 20000);
    }
};
} // namespace

class TstZelCNCSupportFtp : public QObject
{
    Q_OBJECT

private slots:
    void archiveName_data();
    void archiveName();
    void addressKeepsTypedText_data();
    void addressKeepsTypedText();
    void storesTheProfile();
    void failedStoreIsNoSuccess();
};

void TstZelCNCSupportFtp::archiveName_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<quint64>("uid");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");
    // An identity with all bits set prints as sixteen times f. The date becomes year, then month
    // and day, then the time: 2024-0102-101010.
    QTest::newRow("no identity yet")
        << "Mill" << ~quint64(0) << QDateTime(QDate(2024, 1, 2), QTime(10, 10, 10))
        << "Mill_ffffffffffffffff_2024-0102-101010.prf";
    // Leading zeros of every group and of the date's fields are kept.
    QTest::newRow("board identity")
        << "Plasma 3000" << quint64(0x00230456789abc0dull)
        << QDateTime(QDate(2027, 12, 31), QTime(23, 59, 5))
        << "Plasma 3000_00230456789abc0d_2027-1231-235905.prf";
    QTest::newRow("one letter") << "a" << quint64(0x0123456789abcdefull)
                                << QDateTime(QDate(2025, 6, 7), QTime(8, 9, 0))
                                << "a_0123456789abcdef_2025-0607-080900.prf";
}

void TstZelCNCSupportFtp::archiveName()
{
    QFETCH(QString, profile);
    QFETCH(quint64, uid);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    QCOMPARE(ZelCNC::supportArchiveName(profile, uid, when), expected);
}

void TstZelCNCSupportFtp::addressKeepsTypedText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Mill_ffffffffffffffff_2024-0102-101010.prf";
    // Unencoded, the name would end at the # and the rest would become a fragment.
    QTest::newRow("query and fragment signs") << "a#b?c_ffffffffffffffff_2024-0102-101010.prf";
    // A name that already looks encoded: it must not turn into dots when the address is decoded.
    QTest::newRow("percent") << "x%2e%2e_ffffffffffffffff_2024-0102-101010.prf";
    QTest::newRow("blank") << "Laser 2_----------------_2023-1231-235959.prf";
}

void TstZelCNCSupportFtp::addressKeepsTypedText()
{
    QFETCH(QString, name);
    ZelEndpoints saved = ZelEndpoints::instance();
    ZelEndpoints::instance().supportFtpHost = QStringLiteral("support.example.invalid");
    ZelEndpoints::instance().supportFtpPort = 2121;
    ZelEndpoints::instance().servicePassword = SupportFtpTestPassword;
    const QUrl url = ZelCNC::supportFtpUrl(name);
    // Put back before the first check, because a failing check leaves the function at once and
    // would leave the changed endpoints to later tests.
    ZelEndpoints::instance() = saved;

    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("ftp"));
    QCOMPARE(url.host(), QStringLiteral("support.example.invalid"));
    QCOMPARE(url.port(), 2121);
    QCOMPARE(url.userName(), QStringLiteral("upload"));
    QCOMPARE(url.password(), SupportFtpTestPassword);
    QCOMPARE(url.path(QUrl::FullyDecoded), QLatin1Char('/') + name);
    QVERIFY(!url.hasQuery());
    QVERIFY(!url.hasFragment());
    // The address as text and back again names the same file.
    QCOMPARE(QUrl(url.toString()).path(QUrl::FullyDecoded), QLatin1Char('/') + name);
    // Removing the password is what makes the address fit for a log line.
    QVERIFY(!url.toString(QUrl::RemovePassword).contains(QStringLiteral("4711")));
}

// The whole way from the profile folder to the stored file: the name, the bytes, the message box
// and the log line.
void TstZelCNCSupportFtp::storesTheProfile()
{
    SupportFtpRig rig;
    QVERIFY2(rig.server.isReady(), qPrintable(rig.server.errorText()));
    LogCapture log;
    QVERIFY(rig.store(QDateTime(QDate(2024, 1, 2), QTime(10, 10, 10))));

    const QString name = QStringLiteral("Mill_ffffffffffffffff_2024-0102-101010.prf");
    QCOMPARE(rig.server.files(), QStringList{name});
    QByteArray expected;
    // The export is made a second time from the same folder, and the file on the server must match
    // it byte for byte.
    QVERIFY(rig.cnc->profile2ba(rig.profile.dir, &expected));
    // Two empty archives would be equal as well; the size rules that out.
    QVERIFY(expected.size() > 100);
    QCOMPARE(readTestFile(rig.server.path(name)), expected);
    // The core holds the archive while it is being sent and has to let go of it at the end.
    QVERIFY(rig.cnc->supportArchiveBytes.isEmpty());

    QCOMPARE(rig.dialogs.boxes.size(), 1);
    QCOMPARE(rig.dialogs.boxes.at(0).text,
             QStringLiteral("The Pofile was saved on zelCNC Support Server and will be "
                            "available to Restore in about 30 mins."));
    QCOMPARE(rig.dialogs.boxes.at(0).style, 1);
    QCOMPARE(rig.dialogs.boxes.at(0).size, QSize(300, 200));

    QCOMPARE(log.count("UPLOAD::"), 1);
    // The user name stays in the logged address, the password does not.
    QVERIFY(log.contains("UPLOAD:: ftp://upload@127.0.0.1:" + QString::number(rig.server.port()) +
                         "/" + name));
    QVERIFY(!log.lines().join('\n').contains(QStringLiteral("4711")));
}

void TstZelCNCSupportFtp::failedStoreIsNoSuccess()
{
    SupportFtpRig rig;
    QVERIFY2(rig.server.isReady(), qPrintable(rig.server.errorText()));
    // Stopped after the rig has taken over its port, so the upload goes to an address where nobody
    // answers.
    rig.server.stop();
    LogCapture log;
    // True here means only that a box appeared: a failure has to end with one too, or the wait
    // runs out.
    QVERIFY(rig.store(QDateTime(QDate(2024, 1, 2), QTime(10, 10, 10))));

    QCOMPARE(rig.dialogs.boxes.size(), 1);
    QCOMPARE(rig.dialogs.boxes.at(0).text,
             QStringLiteral("The Profile could not be stored on the zelCNC Support Server."));
    QCOMPARE(rig.dialogs.boxes.at(0).style, 1);
    QCOMPARE(rig.dialogs.boxes.at(0).size, QSize(300, 200));
    // The kept bytes are released after a failure just as after a success.
    QVERIFY(rig.cnc->supportArchiveBytes.isEmpty());
    QVERIFY(!log.lines().join('\n').contains(QStringLiteral("4711")));
}

ZEL_TEST(TstZelCNCSupportFtp)
#include "tst_zelcnc_supportftp.moc"
