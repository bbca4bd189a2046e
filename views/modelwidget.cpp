/*
 * Sets up and tears down the preview widget: the constructor connects the timers and picks the
 * coordinate system, initializeGL builds meshes and shaders once a valid context exists, and the
 * destructor frees what the widget owns. The `initialized` flag ties these together: until it is
 * set, repaint requests are counted but not drawn, and the destructor leaves the context alone.
 * The meshes point at the two shader programs and one matrix, so later changes to those objects
 * reach them without new assignments.
 */
#include <views/modelwidget.h>

#include <core/monotonicclock.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <screen/kalarmwidget.h>
#include <screen/kvisualisationcolor.h>
#include <views/cshader.h>

#include <QDebug>
#include <QGLShader>
#include <QOpenGLContext>

const char *ModelWidget::VertexShaderNames[2] = {":/art/sh/vsrc1.glsl", ":/art/sh/vsrc2.glsl"};

// The stopwatch lambdas look up `clock` when they are called, so a clock put in later reaches all
// three without setting them again.
ModelWidget::ModelWidget(QWidget *parent, int pointersEnabled_)
    : QGLWidget(parent), clock(monotonicMs), pointersEnabled(pointersEnabled_)
{
    // The widget's stopwatches read its clock.
    for (Stopwatch *watch : {&renderStart, &sliceStart, &lastSwap})
        watch->clock = [this] { return clock(); };
    const int system = zelcnc ? zelcnc->getIVariable(5220) : 1;
    // The range is checked before the cast: 256 would wrap to 0 as an unsigned char, but here it
    // falls back to 1. The values 0 to 9 match the ten entries of workOffsets.
    renderSystem = pendingSystem =
        (system >= 0 && system <= 9) ? static_cast<unsigned char>(system) : 1;
    viewRotation.Set(0, 0, 0);
    connect(&panTimer, &QTimer::timeout, this, &ModelWidget::panEvent);
    connect(&renderStartTimer, &QTimer::timeout, this, &ModelWidget::renderPrgStart);
    connect(&drawMoreTimer, &QTimer::timeout, this, &ModelWidget::drawMore);
    drawMoreTimer.setInterval(drawMoreInterval);
    connect(&renderBlockTimer, &QTimer::timeout, this, &ModelWidget::renderBlock);
    lastSwap.start();
    program = new QVector<QCmdRec *>;
    alarmWidget = new KAlarmWidget(this);
    if (!isValid())
        reportNoContext();
}

void ModelWidget::reportNoContext()
{
    // The constructor and initializeGL can both find the context missing; the flag keeps this to
    // one log line per widget.
    if (!m_contextReported)
        qWarning() << "ModelWidget: no OpenGL context, the program preview draws nothing";
    m_contextReported = true;
}

ModelWidget::~ModelWidget()
{
    // Deleting a child takes it off the widget's child list, so QObject does not delete it a
    // second time. The same holds for the three QGLShader objects below.
    delete alarmWidget;
    alarmWidget = nullptr;
    drawMoreTimer.stop();
    // The shader objects belong to this widget's context: it must be current when they go.
    if (initialized)
        makeCurrent();
    delete objectVertexShader;
    delete traceVertexShader;
    delete fragmentShader;
    delete objectShader;
    delete traceShader;
    {
        // The render buffers are guarded by this mutex; the inner block releases it before the
        // lathe data is cleared.
        QMutexLocker lock(&renderMutex);
        vertices.clear();
        stripLengths.clear();
        stripColors.clear();
    }
    EnvelopeClear();
    LathePrgClear();
    // The records come from their pool: deleted here with the class in view (its header is
    // included), so that they go back through QCmdRec's own operator delete.
    if (program)
        qDeleteAll(*program);
    delete program;
}

void ModelWidget::parseXmlItem(KXmlItem *item)
{
    (void)item;
}

void ModelWidget::closeEvent(QCloseEvent *event)
{
    QGLWidget::closeEvent(event);
}

void ModelWidget::initializeGL()
{
    if (initialized)
        return;
    if (!QOpenGLContext::currentContext() || !context() || !context()->isValid()) {
        // `initialized` stays false on this path, so a later call can still do the whole set-up.
        reportNoContext();
        return;
    }

    setBackground();
    glClearColor(GLclampf(VisColorBg.red() / 256.0), GLclampf(VisColorBg.green() / 256.0),
                 GLclampf(VisColorBg.blue() / 256.0), GLclampf(VisColorBg.alpha() / 256.0));
    CheckError(297);

    programPointerMesh.SetMesh(0);
    currentPointerMesh.SetMesh(1);
    axesMesh.SetMesh(3);
    zeroMesh.SetMesh(6);
    extentMesh.InitCube();
    dimLineMesh.InitDimLine();
    cutMaskMesh.InitCutMask();

    qWarning() << "GL_VERSION" << reinterpret_cast<const char *>(glGetString(GL_VERSION));
    qWarning() << "GL_SHADING_LANGUAGE_VERSION"
               << reinterpret_cast<const char *>(glGetString(GL_SHADING_LANGUAGE_VERSION));

    // Must come before the loops below, which copy the shader pointers into the meshes; until this
    // call both pointers are null.
    CreateShaders();
    for (GLMesh *mesh : {&currentPointerMesh, &programPointerMesh, &axesMesh, &zeroMesh})
        mesh->shader = objectShader;
    for (GLMesh *mesh : {&extentMesh, &dimLineMesh, &cutMaskMesh, &dimTextX, &dimTextY, &dimTextZ})
        mesh->shader = traceShader;
    for (GLMesh *mesh : {&currentPointerMesh, &programPointerMesh, &axesMesh, &zeroMesh,
                         &extentMesh, &dimLineMesh, &cutMaskMesh, &dimTextX, &dimTextY, &dimTextZ})
        mesh->matrix = &matrix;

    // A frame may take several slices, so the swap is left to the frame code; an automatic one
    // after each paint would show a half-drawn path.
    setAutoBufferSwap(false);
    // Set last on purpose: CreateShaders ends in ChangeObjShader, whose repaintIfReady would
    // otherwise call updateGL from inside this set-up.
    initialized = true;
}

void ModelWidget::CreateShaders()
{
    objectVertexShader = new QGLShader(QGLShader::Vertex, this);
    traceVertexShader = new QGLShader(QGLShader::Vertex, this);
    fragmentShader = new QGLShader(QGLShader::Fragment, this);
    objectShader = new CShader;
    traceShader = new CShader;

    if (!fragmentShader->compileSourceFile(QStringLiteral(":/art/sh/fsrc1.glsl")))
        qWarning() << "error compile FragmentShader!" << fragmentShader->log();
    if (!traceVertexShader->compileSourceFile(QStringLiteral(":/art/sh/vsrc0.glsl")))
        qWarning() << "error compile VertexShaderTrace!" << traceVertexShader->log();
    traceShader->addShader(traceVertexShader);
    // Both programs link the same fragment shader, so it is compiled above before either is
    // linked. A failed compile or link is logged and the set-up goes on.
    traceShader->addShader(fragmentShader);
    if (!traceShader->link())
        qWarning() << "error link shaders!" << traceShader->log();
    traceShader->findLocations();
    ChangeObjShader(objectShaderIndex);
}

void ModelWidget::ChangeObjShader(int index)
{
    if (!objectShader || !objectVertexShader || !fragmentShader)
        return;
    // An index outside the table, such as -1 or 5, selects entry 1.
    if (index < 0 || index > 1)
        index = 1;
    if (!objectVertexShader->compileSourceFile(QString::fromLatin1(VertexShaderNames[index])))
        qWarning() << "error compile Shader" << VertexShaderNames[objectShaderIndex == 0 ? 0 : 1]
                   << objectVertexShader->log();
    // The same program object is linked again instead of being replaced, so the meshes that hold
    // objectShader keep a valid pointer.
    objectShader->addShader(objectVertexShader);
    objectShader->addShader(fragmentShader);
    if (!objectShader->link())
        qWarning() << "error link shaders!" << objectShader->log();
    objectShader->findLocations();
    repaintIfReady();
}

void ModelWidget::repaintIfReady()
{
    ++m_repaintRequests;
    if (initialized)
        updateGL();
}

void ModelWidget::repaintLater()
{
    ++m_repaintRequests;
    // update() only posts a paint event, and Qt merges several into one, while updateGL in
    // repaintIfReady draws before it returns.
    if (initialized)
        update();
}

void ModelWidget::setPreview()
{
    previewMode = true;
}

void ModelWidget::setCursorType(int index)
{
    // The repaint depends on SetMesh returning true; otherwise the call has no visible effect and
    // is not counted as a request.
    if (currentPointerMesh.SetMesh(index))
        repaintIfReady();
}

void ModelWidget::setPrCursorType(int index)
{
    if (programPointerMesh.SetMesh(index))
        repaintIfReady();
}
