/*
 * Keeps the main window's placement in the "FMain" key with the sizable set, and marks it as the
 * main form when saving.
 */
#include "MainWindowStore.h"

#include "FormPlacement.h"
#include "settings/FormSettings.h"

namespace korvel {

void SettingsMainStore::restorePlacement(QWidget* window) {
    const FormSettings store(QLatin1String(FormSettings::kFMain));
    korvel::restorePlacement(store, *window, PlacementSet::Sizable);
}

void SettingsMainStore::savePlacement(QWidget* window) {
    FormSettings store(QLatin1String(FormSettings::kFMain));
    korvel::savePlacement(store, *window, PlacementSet::Sizable, true);
    // Written out at once rather than left for a later sync.
    store.sync();
}

} // namespace korvel
