#pragma once

#include <QLabel>
#include <QString>

// Q2Label: a label with a text and no parent, an empty shell. Nothing in the program builds
// one. GUI thread.
class Q2Label : public QLabel
{
    Q_OBJECT

public:
    explicit Q2Label(const QString &text);
    ~Q2Label() override;
};
