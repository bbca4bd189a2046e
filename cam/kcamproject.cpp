/*
 * Keeps the project-wide state in statics: the part lists, the changed flag, the worker's atomics
 * and the busy gate. Removal and lookup both descend into the hole trees, while the gate is a
 * plain string that counts as open when empty.
 */
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>

QVector<KImportPart *> *KCamProject::Parts = nullptr;
std::atomic<bool> KCamProject::Changed{false};
QVector<KImportPart *> *KCamProject::CadParts = nullptr;
QVector<KImportPart *> *KCamProject::Cad3dParts = nullptr;
QString KCamProject::s_busyWith;

std::atomic<int> kproject_processing{0};
std::atomic<int> kproject_processing_abort_request{0};
std::atomic<int> kprojectprocess_id{0};

void KCamProject::append(KImportPart *part)
{
    if (!Parts)
        Parts = new QVector<KImportPart *>;
    Parts->append(part);
}

bool KCamProject::removePart(KImportPart *part)
{
    if (!Parts)
        return false;
    for (int i = 0; i < Parts->size(); ++i) {
        KImportPart *top = Parts->at(i);
        if (top == part) {
            Parts->remove(i);
            return true;
        }
        // Returning at once matters, since the tree has just changed under the loop.
        if (top && top->deletePart(part))
            return true;
    }
    return false;
}

bool KCamProject::inTree(const QVector<KImportPart *> *parts, const KImportPart *part)
{
    if (!parts)
        return false;
    // The recursion ends at a part whose children list is null or empty.
    for (const KImportPart *p : *parts)
        if (p && (p == part || inTree(p->children, part)))
            return true;
    return false;
}

bool KCamProject::contains(const KImportPart *part)
{
    return inTree(Parts, part);
}

bool KCamProject::projectBusy()
{
    return !s_busyWith.isEmpty();
}

QString KCamProject::busyWith()
{
    return s_busyWith;
}

void KCamProject::setBusy(const QString &what)
{
    // An empty name would read as an open gate, so a general one replaces it.
    s_busyWith = what.isEmpty() ? QStringLiteral("the project") : what;
}

void KCamProject::clearBusy()
{
    s_busyWith.clear();
}
