#include "MainWindowStore.h"

#include "FormPlacement.h"
#include "settings/FormSettings.h"

namespace korvel {

void SettingsMainStore::restorePlacement(QWidget* window) {
    const forms::FormSettings store(QLatin1String(forms::FormSettings::kFMain));
    forms::restorePlacement(store, *window, forms::PlacementSet::Sizable);
}

void SettingsMainStore::savePlacement(QWidget* window) {
    forms::FormSettings store(QLatin1String(forms::FormSettings::kFMain));
    forms::savePlacement(store, *window, forms::PlacementSet::Sizable, true);
    store.sync();
}

} // namespace korvel
