/*
 * Starts a display record with G-variable 5400, or 0 without zelcnc.
 */
#include <core/zelcncbase.h>
#include <nc/show2dcmd.h>

Show2DCmd::Show2DCmd() : tool(qint16(zelcnc ? zelcnc->getIVariable(5400) : 0)) {}
