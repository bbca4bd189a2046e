#pragma once

// For a target that makes widgets: its source file defines its input function with
// ZEL_FUZZ_WIDGETS_TARGET(name) in place of ZEL_FUZZ_TARGET(name), which gives the target a
// widget application on the offscreen platform, unless another platform is asked for.
#include "fuzzsupport.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSize>

#include <memory>

inline QCoreApplication *zelFuzzWidgetApplication(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

#ifdef ZEL_FUZZ_LIBFUZZER
#define ZEL_FUZZ_WIDGETS_TARGET(name)                                                              \
    QCoreApplication *zelFuzzApplication(int &argc, char **argv)                                   \
    {                                                                                              \
        return zelFuzzWidgetApplication(argc, argv);                                               \
    }                                                                                              \
    ZEL_FUZZ_TARGET(name)
#else
#define ZEL_FUZZ_WIDGETS_TARGET(name)                                                              \
    static const ZelFuzzRegistration zelFuzzApplicationRegistration_##name(                        \
        #name, zelFuzzWidgetApplication);                                                          \
    ZEL_FUZZ_TARGET(name)
#endif

// A new page of `Page`, a window of its own of `size`, shown (which builds and loads it).
template <class Page>
std::unique_ptr<Page> zelFuzzShownPage(const QSize &size = QSize(800, 600))
{
    std::unique_ptr<Page> page(new Page);
    page->resize(size);
    page->show();
    return page;
}

// Whether the picture in `bytes` claims more than `side` pixels a side in its header: such
// pictures cost memory, not coverage. The picture is not decoded.
inline bool zelFuzzPictureTooLarge(const QByteArray &bytes, int side = 4096)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize claimed = reader.size();
    return claimed.width() > side || claimed.height() > side;
}
