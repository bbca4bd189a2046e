// Fuzz target: a variables document through the wireless pendant page. The input is read into
// the variables document as the profile loader reads "cnc-variables.xml" and the profile
// load's readers run over it; the page is shown and accepted, then shown again as a new page.
// Every row holds a key of 0 to 63 and a catalogue entry, the binding list has one binding per
// row, the loader's bindings equal the page's, every key item the accept wrote names a
// catalogue key, and the second page shows the rows the first one wrote.
#include "fuzzprofilecore.h"
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <devices/pendant/k2tabxhc.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <memory>

namespace
{

QStringList xhcFuzzRows(const K2TabXHC &page)
{
    QStringList rows;
    for (const cfg_xbutton_t &row : page.rows)
        rows << QStringLiteral("%1 %2 [%3]")
                    .arg(row.key_spin->value())
                    .arg(row.slot_combo->currentIndex())
                    .arg(row.parameter_edit->text());
    return rows;
}

QStringList xhcFuzzBindings(const ZelCNC &cnc)
{
    QStringList bindings;
    for (const auto &b : cnc.xhc_buttons)
        bindings << QStringLiteral("%1 %2 %3 [%4]")
                        .arg(b->key_number)
                        .arg(b->action_number)
                        .arg(b->slot_text, b->slot_parameter);
    return bindings;
}

void checkXhcRows(const K2TabXHC &page, const ZelCNC &cnc)
{
    for (const cfg_xbutton_t &row : page.rows) {
        const int key = row.key_spin->value();
        const int index = row.slot_combo->currentIndex();
        if (key < 0 || key > 63)
            zelFuzzFail("a row's key outside 0 to 63", QString::number(key));
        if (index < 0 || index >= cnc.hotkey_slot_keys.size())
            zelFuzzFail("a row's action outside the catalogue", QString::number(index));
    }
    if (int(cnc.xhc_buttons.size()) != page.rows.size())
        zelFuzzFail("bindings and rows differ in number", xhcFuzzBindings(cnc).join(';'));
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(xhcpage)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<FuzzProfileCore> cnc(new FuzzProfileCore);
    cnc->loadVariables(zelFuzzBytes(data, size));

    QStringList written;
    {
        K2TabXHC page(nullptr, cnc.get());
        page.resize(900, 550);
        page.show();
        checkXhcRows(page, *cnc);
        page.accept();
        checkXhcRows(page, *cnc);
        written = xhcFuzzRows(page);
        const QStringList fromPage = xhcFuzzBindings(*cnc);
        for (int key = 0; key < 64; ++key) {
            KXmlItem *item = cnc->getItem(QString::asprintf("xhc-pendant-key-%d", key));
            if (item && cnc->hotkey_slot_keys.indexOf(item->attribute(QStringLiteral("slot"))) < 0)
                zelFuzzFail("a key item written with a slot outside the catalogue",
                            item->attribute(QStringLiteral("slot")));
        }
        // The loader reads what the page wrote into the bindings the page made, but for the
        // rows of "fake", which the loader leaves out.
        cnc->tabxhc_init();
        QStringList expected;
        for (const QString &binding : fromPage)
            if (!binding.contains(QLatin1String(" -1 fake [")))
                expected << binding;
        if (xhcFuzzBindings(*cnc) != expected)
            zelFuzzFail("the loader's bindings differ from the page's",
                        xhcFuzzBindings(*cnc).join(';'));
    }
    K2TabXHC again(nullptr, cnc.get());
    again.resize(900, 550);
    again.show();
    if (xhcFuzzRows(again) != written)
        zelFuzzFail("the key items written back give other rows",
                    xhcFuzzRows(again).join(QLatin1Char(';')));
    return 0;
}
