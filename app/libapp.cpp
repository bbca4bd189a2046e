#include <app/libapp.h>

LibApp::LibApp(QWidget *parent) : QWidget(parent) {}
