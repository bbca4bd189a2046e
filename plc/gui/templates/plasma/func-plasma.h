// func-plasma.h "Plasma: Default Functions": the torch's on and off steps the plasma procedures
// share (they need board firmware 15.037 or newer, which runs calls).
torch_on()
{
    portset(PLASMA_OUTPUT_TORCH);
    proc = plc_proc_ignition;
};
torch_off()
{
    portclr(PLASMA_OUTPUT_TORCH);
    message = PLCCMD_THC_STOP;
    proc = plc_proc_idle;
};
