#include <motion/cwudp_master.h>

#include <motion/cread_master.h>

int CWUDP_Master::DataWrite()
{
    if (datagramLength == 0)
        return 0;
    if (!link)
        return -1;
    return link->writeToBoard(datagram, datagramLength);
}
