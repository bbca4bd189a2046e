#pragma once

#include <QApplication>

// KApplication: the program's application object, made by main from the unchanged argument
// vector and destroyed at the end of main. Its event hook logs every Tab key press with its
// receiver before the event goes on as usual. GUI thread.
class KApplication : public QApplication
{
    Q_OBJECT

public:
    KApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
