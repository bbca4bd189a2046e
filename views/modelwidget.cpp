#include <views/modelwidget.h>

#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <screen/kalarmwidget.h>
#include <screen/kvisualisationcolor.h>
#include <views/cshader.h>

#include <QDebug>
#include <QGLShader>
#include <QOpenGLContext>

const char *ModelWidget::VertexShaderNames[2] = {":/art/sh/vsrc1.glsl", ":/art/sh/vsrc2.glsl"};

ModelWidget::ModelWidget(QWidget *parent, int pointersEnabled_)
    : QGLWidget(parent), pointersEnabled(pointersEnabled_)
{
    const int system = zelcnc ? zelcnc->getIVariable(5220) : 1;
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
    if (!m_contextReported)
        qWarning() << "ModelWidget: no OpenGL context, the program preview draws nothing";
    m_contextReported = true;
}

ModelWidget::~ModelWidget()
{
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
        QMutexLocker lock(&renderMutex);
        vertices.clear();
        stripLengths.clear();
        stripColors.clear();
    }
    if (program)
        qDeleteAll(*program);
    delete program;
}

void ModelWidget::parseXmlItem(KXmlItem *item)
{
    (void)item;
}

void ModelWidget::setModeLathe(bool on)
{
    latheMode = on;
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

    CreateShaders();
    for (GLMesh *mesh : {&currentPointerMesh, &programPointerMesh, &axesMesh, &zeroMesh})
        mesh->shader = objectShader;
    for (GLMesh *mesh : {&extentMesh, &dimLineMesh, &cutMaskMesh, &dimTextX, &dimTextY, &dimTextZ})
        mesh->shader = traceShader;
    for (GLMesh *mesh : {&currentPointerMesh, &programPointerMesh, &axesMesh, &zeroMesh,
                         &extentMesh, &dimLineMesh, &cutMaskMesh, &dimTextX, &dimTextY, &dimTextZ})
        mesh->matrix = &matrix;

    setAutoBufferSwap(false);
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
    if (index < 0 || index > 1)
        index = 1;
    if (!objectVertexShader->compileSourceFile(QString::fromLatin1(VertexShaderNames[index])))
        qWarning() << "error compile Shader" << VertexShaderNames[objectShaderIndex == 0 ? 0 : 1]
                   << objectVertexShader->log();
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

void ModelWidget::paintGL()
{
    ++m_paintCount;
    if (!initialized) {
        qDebug() << "ModelWidget: paint before the GL set-up";
        return;
    }
    // The frame so far: the camera and the path strips; the markers, box, dimensions,
    // cursors and axes join them with the frame drawing in slices.
    DrawPart0();
    if (!traceShader->bind())
        qWarning() << "!bind";
    draw();
    traceShader->release();
    swapBuffers();
    lastSwap.restart();
}

void ModelWidget::DrawPart0()
{
    resizeGL(width(), height());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CheckError(904);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The camera: the view's aspect, the pan, the rotations, the box centred.
    matrix.setToIdentity();
    matrix.scale(float(aspect), 1, -0.1f);
    totalScale = zoom * baseScale;
    double ratio = 1.0;
    if (const auto *cnc = dynamic_cast<const ZelCNC *>(zelcnc))
        ratio = cnc->cursor_size_ratio;
    cursorScale = ratio / totalScale;
    matrix.translate(float(maxProjectedExtent * pan[0] * totalScale),
                     float(maxProjectedExtent * pan[1] * totalScale), 0);
    matrix.rotate(float(rotation[0]), 1, 0, 0);
    matrix.rotate(float(rotation[1]), 0, 1, 0);
    matrix.rotate(float(rotation[2]), 0, 0, 1);
    const double *boxMin = workAreaMode == 1 ? workAreaMin : extentMin;
    const double *boxSize = workAreaMode == 1 ? workAreaSize : extentSize;
    matrix.translate(float(-(boxMin[0] + boxSize[0] / 2) * totalScale),
                     float(-(boxMin[1] + boxSize[1] / 2) * totalScale),
                     float(-(boxMin[2] + boxSize[2] / 2) * totalScale));
    // From here on path and cursor coordinates are model coordinates.
    matrixStack.append(matrix);
    matrix.scale(float(totalScale));
    drawnVertices = 0;
    drawnStrips = 0;
}

bool ModelWidget::draw()
{
    {
        QMutexLocker lock(&renderMutex);
        const int strips = std::min(stripLengths.size(), stripColors.size());
        if (!vertices.empty()) {
            traceShader->setUniformValue(traceShader->matrixLocation, matrix);
            traceShader->setAttributeArray(traceShader->vertexLocation, vertices.data(), 3);
            traceShader->enableAttributeArray(traceShader->vertexLocation);
        }
        for (; drawnStrips < strips; ++drawnStrips) {
            const int length = stripLengths.at(drawnStrips);
            if (const float *c = stripColors.at(drawnStrips)) {
                traceShader->setUniformValue(traceShader->colLocation, c[0], c[1], c[2], c[3]);
                glDrawArrays(GL_LINE_STRIP, drawnVertices, length);
            }
            drawnVertices += length;
        }
        if (!vertices.empty())
            traceShader->disableAttributeArray(traceShader->vertexLocation);
    }
    if (!matrixStack.isEmpty())
        matrix = matrixStack.takeLast();
    return true;
}

void ModelWidget::drawMore()
{
    drawMoreTimer.stop();
}

void ModelWidget::setPreview()
{
    previewMode = true;
}

void ModelWidget::setCursorType(int index)
{
    if (currentPointerMesh.SetMesh(index))
        repaintIfReady();
}

void ModelWidget::setPrCursorType(int index)
{
    if (programPointerMesh.SetMesh(index))
        repaintIfReady();
}
