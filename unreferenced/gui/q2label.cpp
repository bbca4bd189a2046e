#include <unreferenced/gui/q2label.h>

Q2Label::Q2Label(const QString &text) : QLabel(text) {}

Q2Label::~Q2Label() = default;
