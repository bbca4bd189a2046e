#include <cam/kcamproject.h>

QVector<KImportPart *> *KCamProject::Parts = nullptr;
std::atomic<bool> KCamProject::Changed{false};

std::atomic<int> kproject_processing{0};
std::atomic<int> kproject_processing_abort_request{0};
std::atomic<int> kprojectprocess_id{0};

void KCamProject::append(KImportPart *part)
{
    if (!Parts)
        Parts = new QVector<KImportPart *>;
    Parts->append(part);
}
