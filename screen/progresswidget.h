#pragma once

#include <screen/nwidget.h>

#include <QString>

class KProgressBar;
class SLabel;

// ProgressWidget: a caption above a KProgressBar, white on dark blue; the work screen shows the
// run of a job in it. Both are children of the widget. GUI thread.
class ProgressWidget : public NWidget
{
    Q_OBJECT

public:
    explicit ProgressWidget(QWidget *parent = nullptr);

    // The caption; for `type` 3 the bar gets `total` seconds, for any other type the integer
    // steps 1 to `total`; then the value.
    void setup(const QString &caption, int type, int value, int total);
    // Integer steps 1 to `total`, then the value.
    void setMax(int value, int total);
    void setProgress(int value);

    SLabel *caption() const { return m_caption; }
    KProgressBar *bar() const { return m_bar; }

protected:
    // The caption and the bar get the fixed width of the widget less 10.
    void resizeEvent(QResizeEvent *event) override;

private:
    SLabel *m_caption = nullptr;
    KProgressBar *m_bar = nullptr;
};
