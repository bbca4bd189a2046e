#include "browserrig.h"

#include <cam/gui/cimagetolaser.h>
#include <cam/gui/kimage2laser.h>
#include <cam/gui/kimagepreview.h>
#include <core/kxmlitem.h>
#include <screen/klabel.h>
#include <screen/kombobox.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// The picture chooser of raster laser jobs offscreen on a real core object in a temporary
// home: the job it writes (rows, numbers, line ends), the pictures it reads, the settings item
// and the sampler it sets up, and what it refuses without writing anything.
class TstKImage2Laser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void jobRows_data();
    void jobRows();
    void picturesRead_data();
    void picturesRead();
    void settingsRoundTrip();
    void settingsLoaded_data();
    void settingsLoaded();
    void refusedWithoutAJob_data();
    void refusedWithoutAJob();
    void coverPastTheBoundRefused_data();
    void coverPastTheBoundRefused();
    void unwritableJobIsNoJob();
    void runningJobKeepsTheSampler();
    void previewPaintsThePicture();

private:
    KImage2Laser *open();
    // A picture of w x h under the home folder, saved in `format`.
    QString savePicture(const QString &name, int w, int h, const char *format = "PNG");
    void type(KImage2Laser *dialog, const QString &sizeX, const QString &sizeY,
              const QString &step, const QString &border = QStringLiteral("2"),
              const QString &speed = QStringLiteral("1000"));

    std::unique_ptr<BrowserScope> m_scope;
    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<CImageToLaser> m_sampler;
};

void TstKImage2Laser::initTestCase()
{
    m_scope = std::make_unique<BrowserScope>();
}

void TstKImage2Laser::init()
{
    m_scope->reset();
    m_scope->core->removeItem(QStringLiteral("cnc-image-to-laser"));
    m_scope->core->setWorkStatus(0);
    QDir(m_scope->path(QStringLiteral("jobs"))).removeRecursively();
    QDir(m_scope->home.path()).mkpath(QStringLiteral("jobs"));
    m_sampler = std::make_unique<CImageToLaser>();
    ImageToLaser = m_sampler.get();
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(1000, 700);
    m_owner->show();
}

void TstKImage2Laser::cleanup()
{
    m_owner.reset();
    ImageToLaser = nullptr;
    m_sampler.reset();
    m_scope->core->setWorkStatus(0);
}

KImage2Laser *TstKImage2Laser::open()
{
    auto *dialog = new KImage2Laser(m_scope->path(QStringLiteral("jobs")), m_owner.get());
    dialog->show();
    return dialog;
}

QString TstKImage2Laser::savePicture(const QString &name, int w, int h, const char *format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    const QString path = m_scope->path(QStringLiteral("jobs/") + name);
    if (!image.save(path, format))
        return QString();
    return path;
}

void TstKImage2Laser::type(KImage2Laser *dialog, const QString &sizeX, const QString &sizeY,
                           const QString &step, const QString &border, const QString &speed)
{
    dialog->sizeXEdit->setText(sizeX);
    dialog->sizeYEdit->setText(sizeY);
    dialog->stepEdit->setText(step);
    dialog->borderEdit->setText(border);
    dialog->speedEdit->setText(speed);
    dialog->updateCfg();
}

void TstKImage2Laser::jobRows_data()
{
    QTest::addColumn<QString>("sizeX");
    QTest::addColumn<QString>("sizeY");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("aspect");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("sampled");
    QTest::addColumn<QString>("lastRow");
    QTest::addColumn<QString>("rowEnd");
    QTest::newRow("ignore aspect 50 x 20 at 0.5")
        << "50" << "20" << "0.5" << 0 << QSize(30, 30) << QSize(100, 40)
        << "G1 X-2.000 Y19.500 F1000.0 " << "G1 X52.000 ";
    QTest::newRow("200 px wide at 0.1")
        << "20" << "1" << "0.1" << 0 << QSize(30, 30) << QSize(200, 10)
        << "G1 X-2.000 Y 0.900 F1000.0 " << "G1 X22.000 ";
    // Keep: as large as fits inside 100 x 40 (a square picture: 40 x 40).
    QTest::newRow("keep aspect") << "50" << "20" << "0.5" << 1 << QSize(30, 30) << QSize(40, 40)
                                 << "G1 X-2.000 Y19.500 F1000.0 " << "G1 X22.000 ";
    // Keep by expanding: as small as covers it (100 x 100).
    QTest::newRow("keep by expanding")
        << "50" << "20" << "0.5" << 2 << QSize(30, 30) << QSize(100, 100)
        << "G1 X-2.000 Y49.500 F1000.0 " << "G1 X52.000 ";
}

void TstKImage2Laser::jobRows()
{
    QFETCH(QString, sizeX);
    QFETCH(QString, sizeY);
    QFETCH(QString, step);
    QFETCH(int, aspect);
    QFETCH(QSize, picture);
    QFETCH(QSize, sampled);
    QFETCH(QString, lastRow);
    QFETCH(QString, rowEnd);
    const QString file = savePicture(QStringLiteral("pic.png"), picture.width(), picture.height());
    KImage2Laser *dialog = open();
    dialog->showProgram(file);
    dialog->aspectBox->setCurrentIndex(aspect);
    type(dialog, sizeX, sizeY, step);
    bool ok = false;
    const QString job = dialog->generate(ok);
    QVERIFY(ok);
    QCOMPARE(job, file + QStringLiteral(".nc"));
    QCOMPARE(m_sampler->picture.size(), sampled);
    QFile out(job);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    QVERIFY(bytes.endsWith("M2\r\n"));
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), 3 + 2 * sampled.height() + 1);
    QCOMPARE(lines[0], QStringLiteral("G90 G21 G17"));
    QCOMPARE(lines[1], QStringLiteral("G10 L80 P5701 Q5"));
    QCOMPARE(lines[2], QStringLiteral("G0 X-2.000 Y0"));
    QCOMPARE(lines[3], QStringLiteral("G1 X-2.000 Y 0.000 F1000.0 "));
    QCOMPARE(lines[4], rowEnd);
    QCOMPARE(lines[lines.size() - 3], lastRow);
    QCOMPARE(lines[lines.size() - 2], rowEnd);
    QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count('\r'));
    delete dialog;
}

void TstKImage2Laser::picturesRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "a.png" << QByteArray("PNG");
    QTest::newRow("jpeg") << "a.jpg" << QByteArray("JPEG");
    QTest::newRow("tiff") << "a.tiff" << QByteArray("TIFF");
}

void TstKImage2Laser::picturesRead()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    const QString file = savePicture(name, 20, 10, format.constData());
    QVERIFY2(!file.isEmpty(), "the picture could not be saved");
    KImage2Laser *dialog = open();
    // The browser lists the picture.
    QVERIFY(dialog->findItem(file));
    dialog->showProgram(file);
    type(dialog, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("1"));
    bool ok = false;
    QCOMPARE(dialog->generate(ok), file + QStringLiteral(".nc"));
    QVERIFY(ok);
    QCOMPARE(m_sampler->picture.size(), QSize(10, 5));
    // The dark corner pixel stays dark, the rest white.
    m_sampler->pwmMin = 10;
    m_sampler->pwmMax = 90;
    m_sampler->startColumn = 0;
    QVERIFY(m_sampler->GetPWMFromImage(9, 4) > 200);
    delete dialog;
}

void TstKImage2Laser::settingsRoundTrip()
{
    const QString file = savePicture(QStringLiteral("pic.png"), 8, 8);
    KImage2Laser *dialog = open();
    dialog->showProgram(file);
    type(dialog, QStringLiteral("12.5"), QStringLiteral("7"), QStringLiteral("0.25"),
         QStringLiteral("3"), QStringLiteral("1500"));
    dialog->pwmMinBox->setValue(15);
    dialog->pwmMaxBox->setValue(80);
    dialog->unitBox->setCurrentIndex(1);
    dialog->aspectBox->setCurrentIndex(2);
    dialog->rasterBox->setCurrentIndex(1);
    QPointer<KImage2Laser> guard(dialog);
    QSignalSpy accepted(dialog, &KWidget::acceptedFirst);
    dialog->accept();
    QCOMPARE(accepted.count(), 1);
    KXmlItem *item = m_scope->core->getItem(QStringLiteral("cnc-image-to-laser"));
    QVERIFY(item);
    QCOMPARE(item->TextValue, file);
    QCOMPARE(item->attribute(QStringLiteral("size-x")), QStringLiteral("12.5"));
    QCOMPARE(item->attribute(QStringLiteral("step")), QStringLiteral("0.25"));
    QCOMPARE(item->attribute(QStringLiteral("pwm-min")), QStringLiteral("15"));
    QCOMPARE(item->attribute(QStringLiteral("pwm-max")), QStringLiteral("80"));
    QCOMPARE(item->attribute(QStringLiteral("unit")), QStringLiteral("inch"));
    QCOMPARE(item->attribute(QStringLiteral("aspect-ratio")), QStringLiteral("2"));
    QCOMPARE(item->attribute(QStringLiteral("raster")), QStringLiteral("y"));
    QCOMPARE(m_sampler->rasterAxis, 2);
    QCOMPARE(m_sampler->scanAxisMask(), 2);
    QCOMPARE(m_sampler->runUpDistance(), 3.0);
    QTRY_VERIFY(!guard);
    // A new sampler takes everything back from the item.
    m_sampler = std::make_unique<CImageToLaser>();
    ImageToLaser = m_sampler.get();
    KImage2Laser *again = open();
    QCOMPARE(again->sizeXEdit->text(), QStringLiteral("12.5"));
    QCOMPARE(again->speedEdit->text(), QStringLiteral("1500"));
    QCOMPARE(again->unitBox->currentIndex(), 1);
    QCOMPARE(again->aspectBox->currentIndex(), 2);
    QCOMPARE(again->rasterBox->currentIndex(), 1);
    QCOMPARE(m_sampler->sizeX, 12.5);
    QCOMPARE(m_sampler->sizeY, 7.0);
    QCOMPARE(m_sampler->step, 0.25);
    QCOMPARE(m_sampler->speed, 1500.0);
    QCOMPARE(m_sampler->pwmMin, 15);
    QCOMPARE(m_sampler->pwmMax, 80);
    QCOMPARE(m_sampler->unitIndex, 1);
    QCOMPARE(m_sampler->aspectMode, 2);
    delete again;
}

void TstKImage2Laser::settingsLoaded_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("raster");
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<int>("rasterIndex");
    QTest::newRow("inch") << "inch" << "x" << 1 << 0;
    QTest::newRow("upper-case X is Y") << "mm" << "X" << 0 << 1;
    QTest::newRow("anything else") << "INCH" << "" << 0 << 1;
}

void TstKImage2Laser::settingsLoaded()
{
    QFETCH(QString, unit);
    QFETCH(QString, raster);
    QFETCH(int, unitIndex);
    QFETCH(int, rasterIndex);
    KXmlItem *item = m_scope->core->addItem(QStringLiteral("cnc-image-to-laser"),
                                           QStringLiteral("/no/such.png"));
    item->setAttribute(QStringLiteral("unit"), unit);
    item->setAttribute(QStringLiteral("raster"), raster);
    // Not numbers: the inputs stay empty and the sampler keeps its values.
    item->setAttribute(QStringLiteral("size-x"), QStringLiteral("wide"));
    item->setAttribute(QStringLiteral("size-y"), QStringLiteral("inf"));
    item->setAttribute(QStringLiteral("step"), QStringLiteral("0"));
    item->setAttribute(QStringLiteral("pwm-min"), QStringLiteral("0x10"));
    KImage2Laser *dialog = open();
    QCOMPARE(dialog->unitBox->currentIndex(), unitIndex);
    QCOMPARE(dialog->rasterBox->currentIndex(), rasterIndex);
    QCOMPARE(dialog->sizeXEdit->text(), QString());
    QCOMPARE(dialog->sizeYEdit->text(), QString());
    QCOMPARE(dialog->pwmMinBox->value(), 0);
    QCOMPARE(m_sampler->sizeX, 0.0);
    // A step of 0 is read as the number it is, but the sampler takes only one above 0.
    QCOMPARE(dialog->stepEdit->text(), QStringLiteral("0"));
    QCOMPARE(m_sampler->step, 1.0);
    QCOMPARE(m_sampler->rasterAxis, rasterIndex ? 2 : 1);
    delete dialog;
}

void TstKImage2Laser::refusedWithoutAJob_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("sizeX");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("message");
    const QString size = QStringLiteral("Image to laser: the size and the step must be above 0.");
    QTest::newRow("a folder") << "jobs" << "10" << "1" << QString();
    QTest::newRow("not a picture") << "jobs/bad.png" << "10" << "1" << QString();
    QTest::newRow("missing") << "jobs/none.png" << "10" << "1" << QString();
    QTest::newRow("size 0") << "jobs/pic.png" << "" << "1" << size;
    QTest::newRow("below one step") << "jobs/pic.png" << "0.2" << "1" << size;
    QTest::newRow("too large") << "jobs/pic.png" << "20000" << "0.01"
                               << QStringLiteral("Image to laser: the picture is too large.");
}

void TstKImage2Laser::refusedWithoutAJob()
{
    QFETCH(QString, picture);
    QFETCH(QString, sizeX);
    QFETCH(QString, step);
    QFETCH(QString, message);
    savePicture(QStringLiteral("pic.png"), 8, 8);
    QFile bad(m_scope->path(QStringLiteral("jobs/bad.png")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("\x89PNG\r\n\x1a\n not really");
    bad.close();
    KImage2Laser *dialog = open();
    const QString path = m_scope->path(picture);
    dialog->showProgram(path);
    type(dialog, sizeX, QStringLiteral("10"), step);
    MessageCollector messages;
    bool ok = true;
    QCOMPARE(dialog->generate(ok), QString());
    QVERIFY(!ok);
    QVERIFY(!QFile::exists(path + QStringLiteral(".nc")));
    QVERIFY(m_sampler->picture.isNull());
    if (!message.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.messages().first().level, 1);
    }
    delete dialog;
}

void TstKImage2Laser::coverPastTheBoundRefused_data()
{
    QTest::addColumn<QString>("picture");
    // Run-length BMPs of 68 bytes; covering 41 x 9 mm at 0.2 makes them 28,311,615 x 45 and
    // 205 x 1,859,437 pixels.
    QTest::newRow("wide") << "wide-3145735x5.bmp";
    QTest::newRow("tall") << "tall-7x63493.bmp";
}

void TstKImage2Laser::coverPastTheBoundRefused()
{
    QFETCH(QString, picture);
    const QString path = m_scope->path(QStringLiteral("jobs/") + picture);
    QVERIFY(QFile::copy(QStringLiteral(ZEL_TEST_DATA "/") + picture, path));
    KImage2Laser *dialog = open();
    dialog->showProgram(path);
    dialog->aspectBox->setCurrentIndex(2);
    type(dialog, QStringLiteral("41"), QStringLiteral("9"), QStringLiteral("0.2"));
    MessageCollector messages;
    bool ok = true;
    QCOMPARE(dialog->generate(ok), QString());
    QVERIFY(!ok);
    QVERIFY(!QFile::exists(path + QStringLiteral(".nc")));
    QVERIFY(m_sampler->picture.isNull());
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Image to laser: the picture is too large.")});
    QCOMPARE(messages.messages().first().level, 1);
    // Kept inside the same size, the picture makes its job.
    dialog->aspectBox->setCurrentIndex(1);
    QCOMPARE(dialog->generate(ok), path + QStringLiteral(".nc"));
    QVERIFY(ok);
    delete dialog;
}

void TstKImage2Laser::unwritableJobIsNoJob()
{
    const QString file = savePicture(QStringLiteral("pic.png"), 8, 8);
    // A folder where the job would go.
    QVERIFY(QDir().mkpath(file + QStringLiteral(".nc")));
    KImage2Laser *dialog = open();
    dialog->showProgram(file);
    type(dialog, QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("1"));
    MessageCollector messages;
    bool ok = true;
    QCOMPARE(dialog->generate(ok), QString());
    QVERIFY(!ok);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(QFileInfo(file + QStringLiteral(".nc")).isDir());
    QVERIFY(m_sampler->picture.isNull());
    delete dialog;
}

void TstKImage2Laser::runningJobKeepsTheSampler()
{
    const QString file = savePicture(QStringLiteral("pic.png"), 8, 8);
    KImage2Laser *dialog = open();
    dialog->showProgram(file);
    m_scope->core->setWorkStatus(1);
    type(dialog, QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("1"));
    QCOMPARE(m_sampler->sizeX, 0.0);
    bool ok = true;
    QCOMPARE(dialog->generate(ok), QString());
    QVERIFY(!ok);
    QVERIFY(!QFile::exists(file + QStringLiteral(".nc")));
    m_scope->core->setWorkStatus(0);
    dialog->updateCfg();
    QCOMPARE(m_sampler->sizeX, 8.0);
    delete dialog;
}

void TstKImage2Laser::previewPaintsThePicture()
{
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = m_scope->path(QStringLiteral("jobs/red.png"));
    QVERIFY(red.save(file));
    KImagePreview preview(nullptr);
    preview.resize(200, 200);
    QImage shot = preview.grab().toImage();
    QCOMPARE(shot.pixelColor(100, 100), QColor(Qt::blue));
    // 40 x 20 scaled to 200 x 100, centred from y 50.
    preview.imagePath = file;
    shot = preview.grab().toImage();
    QCOMPARE(shot.pixelColor(100, 100), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(100, 52), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(100, 147), QColor(Qt::red));
    QVERIFY(shot.pixelColor(100, 40) != QColor(Qt::red));
    QVERIFY(shot.pixelColor(100, 160) != QColor(Qt::red));
    // Touching the picture's entry previews it once the selection rests.
    KImage2Laser *dialog = open();
    QTreeWidgetItem *entry = dialog->findItem(file);
    QVERIFY(entry);
    dialog->tree()->setCurrentItem(entry);
    QTRY_COMPARE(dialog->pictureFile, file);
    QCOMPARE(dialog->picturePreview->imagePath, file);
    QCOMPARE(dialog->fileNameLabel()->text(), file);
    delete dialog;
}

ZEL_TEST(TstKImage2Laser)
#include "tst_kimage2laser.moc"
