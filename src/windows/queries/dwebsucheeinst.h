// The settings of the web search ("Einstellungen zu Internet-Suche"): the
// field of each card file whose value is proposed as the search term.
#pragma once

#include "kit/oberformmetal.h"

#include <functional>

class QComboBox;
class QLabel;
class TOzoNewButton;

namespace platform {
class IniFile;
}

class TDWebSucheEinst : public tOzoFormMetal
{
    Q_OBJECT
public:
    explicit TDWebSucheEinst(QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *LabelMed, *LabelFilm, *LabelPers;
    QComboBox *CBMed, *CBFilm, *CBPers;
    TOzoNewButton *BtnOK, *BtnCancel;

    // Presets the combos from the "Setup" keys, and writes back those the
    // user changed since (onto the file as it is now, so that another
    // program's change of the others stays).
    void Preset(const platform::IniFile &ini);
    void Store(platform::IniFile &ini) const;

    // Run by OK before the dialog closes; false (the save refused, the user
    // told) keeps it open with the choices made.
    std::function<bool()> OnSave;

private:
    int FPreset[3] = {0, 0, 0};
};

// The entry of the combos that proposes nothing.
extern const QString NoWebSearchProposal;

// Shows the dialog; OK writes the keys into "search.ini" when it exists.
void ExecWebSearchSettings();
