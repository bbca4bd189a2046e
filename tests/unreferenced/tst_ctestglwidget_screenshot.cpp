#include <machine/zelcnc.h>
#include <support/zeltestregistry.h>
#include <unreferenced/gui/ctestglwidget.h>

#include <QOpenGLContext>
#include <QtTest>

#include <memory>

// The OpenGL probe shown on a real X server (xvfb-run -a, Mesa): the version texts are ready
// only after its first initialisation, and nothing hears of the widget once it goes.
class TstCTestGLWidgetScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void versionTextsAfterTheFirstInitialisation();
    void goesWithoutSignalling();
};

namespace {

// The probe, noting whether the texts read as ready when its initialisation begins.
class GLProbeWatch : public CTestGLWidget
{
public:
    int initialisations = 0;
    bool readyBeforeFirst = true;

protected:
    void initializeGL() override
    {
        if (initialisations++ == 0)
            readyBeforeFirst = Version_GL_Ready;
        CTestGLWidget::initializeGL();
    }
};

// Empty when this display gives an OpenGL context, else why not.
QString glProbeMissingContext()
{
    QOpenGLContext context;
    if (!context.create())
        return QStringLiteral("no OpenGL context on this display (the probe needs one, as "
                              "Mesa gives under xvfb-run -a)");
    return QString();
}

} // namespace

void TstCTestGLWidgetScreen::init()
{
    const QString missing = glProbeMissingContext();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    Version_GL = QStringLiteral("left from before");
    Version_GLSL = QStringLiteral("left from before");
    Version_GL_Ready = true;
}

void TstCTestGLWidgetScreen::cleanup()
{
    Version_GL.clear();
    Version_GLSL.clear();
    Version_GL_Ready = false;
}

void TstCTestGLWidgetScreen::versionTextsAfterTheFirstInitialisation()
{
    GLProbeWatch probe;
    QVERIFY(!Version_GL_Ready);
    QVERIFY(probe.format().sampleBuffers());
    probe.resize(64, 64);
    QVERIFY(!Version_GL_Ready);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    if (!probe.isValid())
        QSKIP("the display gave the widget no valid OpenGL context");
    QTRY_VERIFY(probe.initialisations >= 1);
    QVERIFY(!probe.readyBeforeFirst);
    QVERIFY(Version_GL_Ready);
    QVERIFY(!Version_GL.isEmpty());
    QVERIFY(Version_GL != QStringLiteral("left from before"));
    QVERIFY(Version_GLSL != QStringLiteral("left from before"));
    qInfo().noquote() << "GL version" << Version_GL << "shading language" << Version_GLSL;
}

void TstCTestGLWidgetScreen::goesWithoutSignalling()
{
    auto probe = std::make_unique<CTestGLWidget>();
    bool heard = false;
    connect(probe.get(), &QObject::destroyed, this, [&heard] { heard = true; });
    connect(probe.get(), &QWidget::windowTitleChanged, this, [&heard] { heard = true; });
    probe->setWindowTitle(QStringLiteral("probe"));
    QVERIFY(heard);
    heard = false;
    probe.reset();
    QVERIFY(!heard);
}

ZEL_TEST(TstCTestGLWidgetScreen)
#include "tst_ctestglwidget_screenshot.moc"
