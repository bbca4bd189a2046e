#pragma once

#include <functional>

class CPLCCompilerBase;
class KCutchartsBase;
class KFlatbedCorrectionBase;
class KHyperthermComBase;
class KPLCBuilderBase;
class KToolManagerBase;
class KXmlItem;
class SoftPlcMachineBase;
class ZelCameraDataBase;
class ZelCNC;
class ZelConnectionItemBase;
class ZelMeasurementBase;
class ZelModbusBase;
class ZelReportBase;
class ZelXHCBase;

// ZelHelperFactories: how the core object makes the helpers that live in later folders (tool
// changer, cut charts, plasma link, PLC compiler and builder, report, camera data, Modbus, USB
// pendant, flat-bed correction, measurement). The application installs the factories at start, as it
// installs the operator message sink; tests install recording ones. Each factory gets the core
// object under construction and returns a new helper, which the core object owns and deletes;
// the factory must not reach the core object through `zelcnc`. Without a factory the core
// object holds no such helper (null). GUI thread.
struct ZelHelperFactories {
    template <typename T> using Factory = std::function<T *(ZelCNC *core)>;
    Factory<KFlatbedCorrectionBase> flatbedCorrection;
    Factory<KToolManagerBase> toolManager;
    Factory<ZelCameraDataBase> cameraData;
    Factory<KCutchartsBase> cutcharts;
    Factory<KHyperthermComBase> hyperthermCom;
    Factory<CPLCCompilerBase> plcCompiler;
    Factory<KPLCBuilderBase> plcBuilder;
    Factory<ZelReportBase> report;
    Factory<ZelModbusBase> modbus;
    Factory<ZelXHCBase> xhc;
    Factory<ZelMeasurementBase> measurement;
    // The machine of one soft PLC program, made for each new program record.
    Factory<SoftPlcMachineBase> softPlcMachine;
    // One soft-wiring connection for each "cnc-connection-item-" item the numeric items meet,
    // made from that item long after the core object's construction.
    std::function<ZelConnectionItemBase *(ZelCNC *core, KXmlItem *item)> connectionItem;
};

// Installs the factories and returns the ones they replace.
ZelHelperFactories setZelHelperFactories(const ZelHelperFactories &factories);
const ZelHelperFactories &zelHelperFactories();
