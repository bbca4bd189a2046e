#include <unreferenced/kssh.h>

KSsh::KSsh(QObject *parent) : QObject(parent) {}

KSsh::~KSsh() = default;
