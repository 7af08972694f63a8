/*
 * Reads and writes the FMain group's server list and its two voice-activation calibration values.
 * Each can run on a given FormSettings or on a temporary one over the default file.
 */
#include "settings/MainStore.h"

#include "settings/ServerListText.h"

namespace korvel {

MainValues MainStore::load(const FormSettings& store) {
    MainValues v;
    // The list is stored as one comma-text string. A missing or non-text value leaves the list
    // empty.
    if (const auto text = store.readString(QLatin1String(kTItems))) v.TItems = decodeServerList(*text);
    const int32_t vmin = store.readInt(QLatin1String(kGVoxMin)).value_or(0);
    const int32_t vmax = store.readInt(QLatin1String(kGVoxMax)).value_or(0);
    // Absent values read as 0 and go through VoxRange::fromStored, not straight into the fields.
    const VoxRange range = VoxRange::fromStored(vmin, vmax);
    v.gVoxMin = range.gVoxMin;
    v.gVoxMax = range.gVoxMax;
    return v;
}

MainValues MainStore::load() {
    const FormSettings store{QLatin1String(FormSettings::kFMain)};
    return load(store);
}

void MainStore::save(FormSettings& store, const MainValues& values) {
    store.writeString(QLatin1String(kTItems), encodeServerList(values.TItems));
    store.writeInt(QLatin1String(kGVoxMin), values.gVoxMin);
    store.writeInt(QLatin1String(kGVoxMax), values.gVoxMax);
    store.sync();
}

void MainStore::save(const MainValues& values) {
    FormSettings store{QLatin1String(FormSettings::kFMain)};
    save(store, values);
}

} // namespace korvel
