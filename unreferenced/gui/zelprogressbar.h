#pragma once

#include <QColor>
#include <QFrame>

class QPaintEvent;

// ZelProgressBar: a bar drawn as a radial colour gradient centred on its value, dark blue at the
// centre and the rim and dark gray half way out. It has no setters: it keeps the range 0..1,
// the value 0.5 and the vertical orientation it is made with. Nothing in the program builds
// one. GUI thread.
class ZelProgressBar : public QFrame
{
    Q_OBJECT

public:
    explicit ZelProgressBar(QWidget *parent = nullptr);
    ~ZelProgressBar() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_value = 0.5;
    int m_orientation = Qt::Vertical;
    QColor m_endColour = Qt::darkBlue;
    QColor m_middleColour = Qt::darkGray;
};
