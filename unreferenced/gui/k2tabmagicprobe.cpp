#include <unreferenced/gui/k2tabmagicprobe.h>

K2TabMagicProbe::K2TabMagicProbe(QWidget *parent) : QWidget(parent) {}

K2TabMagicProbe::~K2TabMagicProbe() = default;

void K2TabMagicProbe::init() {}

void K2TabMagicProbe::accept() {}
