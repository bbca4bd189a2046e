#pragma once

#include <QByteArray>
#include <QString>

#include <TopoDS_Shape.hxx>

class STEPControl_Reader;

// The reading of our embedded STEP models (":/art/step/") and the STEP translator's set-up.
// GUI thread.

// The chuck model, null until loadSTEPChuck read it; it lives until the program ends.
extern TopoDS_Shape ChuckShape;

// Sets the STEP translator up for a read: its controller initialised and its length unit
// ("xstep.cascade.unit") set to `lengthUnit`, "INCH" or "MM", so that a model reads in that
// unit whatever unit its file is drawn in and whoever read before. The first call also sends
// the modelling kernel's messages to the debug log in place of standard output.
void initStepTranslator(const char *lengthUnit = "INCH");

// The length unit an operator's model is read in: the machine's, since every length of the
// tube screens and their jobs is one ("MM" on a metric machine, "INCH" on an inch machine and
// without a core object).
const char *machineStepUnit();

// After a successful read: the reader's load and transfer checks (every message, by entity)
// to the debug log, then all its roots transferred. The transfer runs with the modelling
// kernel's signal handling on, so that a fault inside the kernel (a memory access through an
// empty handle, a division by zero) does not end the program: the kernel takes it as the
// failure of the entity it was transferring, or it is thrown on as its Standard_Failure
// (OSD_SIGSEGV, ...) for the caller to catch. The signal handlers in place before are put
// back when it returns or throws. The kernel gets there by a jump out of its signal handler,
// past the frames that held its entities: what they held stays allocated (some hundred bytes
// a fault), the price of a program that goes on.
void transferStepRoots(STEPControl_Reader &reader);

// True when every entity reference ("#N") in the exchange file `data` names an entity the file
// defines ("#N = ..."), and names one of a type its parameter takes (stepReferenceTypesMatch:
// a placement's location a cartesian point, a face's bounds face bounds); references within
// strings and comments do not count. `missing`, when given, receives the first reference that
// names nothing (0 when every one resolves, or when the number cannot be read); `problem`,
// when given, says what was refused (empty when nothing was). The modelling kernel's reader
// reads memory it never set on a reference to nothing and can then run without end, and its
// transfer reads through the empty parameter a reference of the wrong type leaves, so such a
// file is refused before it reads.
bool stepReferencesResolve(const QByteArray &data, quint64 *missing = nullptr,
                           QString *problem = nullptr);

// A STEP model from memory: the translator set up, the stream ("qrc_step") read, its load and
// transfer checks logged and its roots transferred. The one shape of the transfer, or null
// when nothing was transferred; a read that does not succeed is logged ("STL read error::"
// with the status) and so is a modelling failure. A model with a reference to nothing
// (stepReferencesResolve) is not read: null, logged.
TopoDS_Shape readStepData(const QByteArray &data);

// The STEP model ":/art/step/" + name read by readStepData; a missing resource is logged
// ("STEP Model not found in reqsources:") and reads as no data.
TopoDS_Shape readStepResource(const QString &name);

// Reads ":/art/step/" + name into ChuckShape (null when it cannot be read).
void loadSTEPChuck(const QString &name);
