// Fuzz target: what a board's boot loader sends, with a firmware image loaded. The input is a
// run of chunks (a length byte n and n bytes, n = 0: the rest, at most 1100 bytes); a chunk
// whose first byte is even is handed to the core object's loader handler as the link reader
// hands it (in a 32-byte buffer, the chunk cut or padded with zeros), any other chunk is sent
// whole from the controller's address to the loader socket and read there. The sector number
// must never go below 0; a read outside the image or a reply is a sanitizer report.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

#include <QCoreApplication>
#include <QUdpSocket>
#include <memory>
#include <vector>

static constexpr size_t LargestReply = 1100;
static const char *const LoaderFuzzAddress = "127.0.0.2";

namespace
{
struct LoaderFuzzRig {
    std::unique_ptr<ZelCNC> cnc{new ZelCNC};
    QUdpSocket board;

    LoaderFuzzRig()
    {
        cnc->controllerAddress = QString::fromLatin1(LoaderFuzzAddress);
        board.bind(QHostAddress(cnc->controllerAddress), 0);
        // An announcement of the RB1 board, then a flashing request: its image is loaded.
        unsigned char announce[32] = {};
        for (int k = 0; k < 16; ++k)
            announce[k] = static_cast<unsigned char>(0xA0 + 5 * k);
        announce[16] = 0x33;
        announce[17] = 0x08;
        announce[18] = 0x10;
        cnc->handlerZelLoader(announce);
        cnc->updateKFirmware();
        cnc->sendKFirmwareSector();
        if (cnc->loaderSector() != 1)
            zelFuzzFail("the test image was not loaded");
    }
};
} // namespace

ZEL_FUZZ_TARGET(loaderreply)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 8192;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static LoaderFuzzRig rig;
    size_t pos = 0;
    while (pos < size) {
        std::vector<unsigned char> chunk = zelFuzzNextChunk(data, size, pos, LargestReply);
        if (chunk.empty() || chunk[0] % 2 == 0) {
            std::vector<unsigned char> datagram(32, 0);
            std::copy(chunk.begin(), chunk.begin() + std::min<size_t>(chunk.size(), 32),
                      datagram.begin());
            rig.cnc->handlerZelLoader(datagram.data());
        } else {
            const QByteArray reply(reinterpret_cast<const char *>(chunk.data()), int(chunk.size()));
            QUdpSocket *loader = rig.cnc->loaderSocket();
            rig.board.writeDatagram(reply, QHostAddress(rig.cnc->controllerAddress),
                                    ZelCNC::LoaderLocalPort);
            // The ready-read signal runs the reader; a second call finds nothing pending.
            if (loader)
                loader->waitForReadyRead(100);
            rig.cnc->slotLoaderReply();
        }
        QCoreApplication::processEvents();
        if (rig.cnc->loaderSector() < 0)
            zelFuzzFail("the sector number went below 0");
    }
    return 0;
}
