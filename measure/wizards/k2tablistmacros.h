#pragma once

#include <plc/gui/ktabplcbuilder.h>

// K2TabListMacros: the settings page "Macro List", the PLC builder page on the profile's macro
// files (the files "M*" and "T*" of its "macros" folder). Every show reads the folder at once,
// so that a macro a wizard page wrote meanwhile is listed, and keeps the entry the operator had
// chosen and the text being edited, so that a save writes that entry. GUI thread.
class K2TabListMacros : public KTabPlcBuilder
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "Macro List";

    explicit K2TabListMacros(QWidget *parent = nullptr);

    // Stores nothing: the macro files are written by the page's save button only.
    void accept() override {}

protected:
    void showEvent(QShowEvent *event) override;
};
