#pragma once

#include <screen/kmessagebox.h>

class CCutprocessData;

// LoadCutchartMessageBox: the question asked before a cut chart process is loaded: a Cancel/OK
// box (style 0) of 600 x 600 whose text area lists the identity, the cut values and the
// consumables of `record`, read once when the box is made, and ends with the request to
// confirm. OK emits acceptedFirst(). The box empties the shared popup's label and text area
// when it goes, unless another box holds the popup by then. Deletes itself once answered.
// GUI thread.
class LoadCutchartMessageBox : public KMessageBox
{
    Q_OBJECT

public:
    explicit LoadCutchartMessageBox(const CCutprocessData &record);
    ~LoadCutchartMessageBox() override;
};
