#pragma once

#include <motion/cwrite_master.h>

// CWUDP_Master: the writer of a UDP link. It writes through its reader's socket to the
// reader's board, so the board sees one local port for both directions and answers to it.
class CWUDP_Master : public CWrite_Master
{
    Q_OBJECT

public:
    using CWrite_Master::CWrite_Master;

    int DataWrite() override;
};
