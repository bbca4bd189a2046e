#include <unreferenced/gui/ctestglwidget.h>

#include <machine/zelcnc.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>

CTestGLWidget::CTestGLWidget(QWidget *parent) : QGLWidget(QGLFormat(QGL::SampleBuffers), parent)
{
    Version_GL_Ready = false;
}

CTestGLWidget::~CTestGLWidget()
{
    // Nothing connected to the widget hears of it once it is being torn down.
    disconnect();
}

// A version string the context does not give reads as an empty text.
static QString glVersionText(QOpenGLFunctions *functions, GLenum name)
{
    const GLubyte *text = functions->glGetString(name);
    return text ? QString::fromLatin1(reinterpret_cast<const char *>(text)) : QString();
}

void CTestGLWidget::initializeGL()
{
    QOpenGLContext *current = QOpenGLContext::currentContext();
    QOpenGLFunctions *functions = current ? current->functions() : nullptr;
    Version_GL = functions ? glVersionText(functions, GL_VERSION) : QString();
    Version_GLSL = functions ? glVersionText(functions, GL_SHADING_LANGUAGE_VERSION) : QString();
    Version_GL_Ready = true;
}

void CTestGLWidget::resizeGL(int, int) {}

void CTestGLWidget::paintGL() {}
