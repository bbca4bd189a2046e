#pragma once

#include <machine/khyperthermcombase.h>

// A power-supply link that queues and sends nothing; tests override what they watch.
class QuietSupplyLink : public KHyperthermComBase
{
public:
    void hprCheck() override {}
    void messageHandler(char *) override {}
    void testCutflowGasesOn() override {}
    void testCutflowGasesOff() override {}
    void testPreflowGasesOn() override {}
    void testPreflowGasesOff() override {}
    void getErrorCode() override {}
    void getStatusCode() override {}
    void getFirmwareVersion() override {}
};
