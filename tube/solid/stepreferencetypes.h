#pragma once

#include <QByteArray>
#include <QString>

// The type check of a STEP exchange file's references, run before the modelling kernel reads
// it. The kernel's reader leaves a parameter empty when the entity it names is not of the type
// the parameter takes (a placement whose location names a DIRECTION), and its transfer then
// reads through that empty handle and ends the program. For the geometry and topology entities
// of a solid model (points, directions, vectors, placements, curves, surfaces, vertices, edges,
// loops, face bounds, faces, shells and solids) the check knows what each parameter takes.
// Any thread; it reads only `data`.

// True when every parameter of those entities holds what it takes: the number of parameters
// of the entity's type, a reference where one is required, and references (alone or in their
// lists) naming entities of a type the parameter accepts. Entities of other types, complex
// entities and references to entities the file does not define are left to other checks.
// `problem`, when given, receives the first entity refused and why (empty when all hold).
bool stepReferenceTypesMatch(const QByteArray &data, QString *problem = nullptr);
