#pragma once

#include <QGLWidget>

// CTestGLWidget: an OpenGL widget (multisample buffers asked for) whose first initialisation
// records the context's version texts in Version_GL and Version_GLSL and then sets
// Version_GL_Ready, which its construction clears. It draws nothing. Owned by its parent
// widget; nothing in the program builds one. GUI thread.
class CTestGLWidget : public QGLWidget
{
    Q_OBJECT

public:
    explicit CTestGLWidget(QWidget *parent = nullptr);
    ~CTestGLWidget() override;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
};
