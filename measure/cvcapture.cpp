/*
 * Defines the shared capture list, which starts empty, and a constructor that only passes its
 * parent on.
 */
#include <measure/cvcapture.h>

QList<CVCapture *> cvcapture;

CVCapture::CVCapture(QObject *parent) : QObject(parent) {}
