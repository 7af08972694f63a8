/*
 * Maps each persisted Options field to a settings path through a table of member pointers. load
 * and save walk that table in order and handle the last-message stamp at index kBeforeStamp. load
 * starts from a default Options, so anything unstored keeps its initial value. It then gives each
 * empty radio group a choice, clamps two ranges and reads the always-written named values. save
 * compares against a default Options, so bound values equal to their defaults are removed. The two
 * password members use FormSettings' protected records.
 */
#include "settings/OptionsStore.h"

#include <algorithm>
#include <array>
#include <variant>

namespace korvel {

namespace {

enum class Protection { None, Protected };

using Member = std::variant<QString Options::*, bool Options::*, int32_t Options::*>;

// One table entry: the "Control.Property" path, the Options member it maps to, and whether that
// member's text is protected. protection is consulted only for QString members.
struct Bound {
    const char* path;
    Member member;
    Protection protection = Protection::None;
};

// "DLastMsg.Time" and "DLastMsg.Date" split one stamp; they are handled beside the table.
constexpr const char* kDLastMsgTime = "DLastMsg.Time";
constexpr const char* kDLastMsgDate = "DLastMsg.Date";
constexpr auto kTimeFormat = "HH:mm:ss.zzz";
constexpr auto kDateFormat = "yyyy-MM-dd";

// The persisted control values in their order of saving; the stamp comes after RCodec2.
constexpr std::size_t kBeforeStamp = 6;
// Index 6 is RDirectX, so the stamp is handled between RCodec2 and RDirectX. Adding or removing an
// entry above that point means kBeforeStamp must move with it.
const Bound kBound[] = {
    {"EIdentity.Text", &Options::EIdentity},
    {"EAdminPassword.Text", &Options::EAdminPassword, Protection::Protected},
    {"EPassword.Text", &Options::EPassword, Protection::Protected},
    {"RCodec1.Checked", &Options::RCodec1},
    {"RCodec3.Checked", &Options::RCodec3},
    {"RCodec2.Checked", &Options::RCodec2},
    // DLastMsg.Time, DLastMsg.Date
    {"RDirectX.Checked", &Options::RDirectX},
    {"RWave.Checked", &Options::RWave},
    {"CMinimized.Checked", &Options::CMinimized},
    {"CServer.Checked", &Options::CServer},
    {"CShowPacketLoss.Checked", &Options::CShowPacketLoss},
    {"CShowVersion.Checked", &Options::CShowVersion},
    {"EDIHotKey.Text", &Options::EDIHotKey},
    {"RPTT.Checked", &Options::RPTT},
    {"RVOX.Checked", &Options::RVOX},
    {"TVoxLevel.Position", &Options::TVoxLevel},
    {"WVolume1.Value", &Options::WVolume1},
    {"CDSWaveIn.Checked", &Options::CDSWaveIn},
    {"CPCMConvert.Checked", &Options::CPCMConvert},
    {"CSound.Checked", &Options::CSound},
    {"CFemale.Checked", &Options::CFemale},
    {"CMale1.Checked", &Options::CMale1},
    {"CMale2.Checked", &Options::CMale2},
    {"CSpeech.Checked", &Options::CSpeech},
    {"CSpeakConnect.Checked", &Options::CSpeakConnect},
    {"CTweak1.Checked", &Options::CTweak1},
    {"CLowLatency.Checked", &Options::CLowLatency},
    {"CSuppressNoise.Checked", &Options::CSuppressNoise},
};

// Radio buttons are stored one by one; a stored "checked" unchecks the others of its group.
const std::array<std::array<bool Options::*, 3>, 4> kRadioGroups{{
    {&Options::RPTT, &Options::RVOX, nullptr},
    {&Options::RDirectX, &Options::RWave, nullptr},
    {&Options::RCodec1, &Options::RCodec2, &Options::RCodec3},
    {&Options::CFemale, &Options::CMale1, &Options::CMale2},
}};

// Searches the four groups in turn. A non-null member never matches the nullptr padding, and a
// member in no group returns nullptr.
const std::array<bool Options::*, 3>* radioGroupOf(bool Options::*m) {
    for (const auto& g : kRadioGroups)
        if (std::find(g.begin(), g.end(), m) != g.end()) return &g;
    return nullptr;
}

struct Range {
    int32_t Options::*member;
    int32_t min, max;
};
// These are applied after loading: a stored TVoxLevel of 150 becomes 100, and a WVolume1 of 0
// becomes 1.
const std::array<Range, 2> kRanges{{{&Options::TVoxLevel, 0, 100}, {&Options::WVolume1, 1, 8}}};

void loadBound(const FormSettings& store, const Bound& b, Options& o) {
    const QString path = QLatin1String(b.path);
    if (auto s = std::get_if<QString Options::*>(&b.member)) {
        const auto v =
            b.protection == Protection::Protected ? store.readProtected(path) : store.readBoundString(path);
        // A missing, mistyped or failing value leaves the default in place.
        if (v) o.*(*s) = *v;
    } else if (auto f = std::get_if<bool Options::*>(&b.member)) {
        const auto v = store.readBoundBool(path);
        if (!v) return;
        // Only a stored true clears the group's other members; a stored false sets just this
        // member. Entries load in table order, so the last true wins: with RCodec1 and RCodec2
        // both stored true, RCodec2 ends checked.
        if (const auto* group = radioGroupOf(*f); group && *v)
            for (bool Options::*other : *group)
                if (other) o.*other = false;
        o.*(*f) = *v;
    } else if (auto i = std::get_if<int32_t Options::*>(&b.member)) {
        if (const auto v = store.readBoundInt(path)) o.*(*i) = *v;
    }
}

void saveBound(FormSettings& store, const Bound& b, const Options& o, const Options& initial) {
    const QString path = QLatin1String(b.path);
    if (auto s = std::get_if<QString Options::*>(&b.member)) {
        if (b.protection == Protection::Protected)
            store.writeProtected(path, o.*(*s), initial.*(*s));
        else
            store.writeBound(path, o.*(*s), initial.*(*s));
    } else if (auto f = std::get_if<bool Options::*>(&b.member)) {
        store.writeBound(path, o.*(*f), initial.*(*f));
    } else if (auto i = std::get_if<int32_t Options::*>(&b.member)) {
        store.writeBound(path, o.*(*i), initial.*(*i));
    }
}

// Time and date start from o's stamp and are replaced separately, each only when its text parses.
// A bad time keeps the default time while a valid date still applies.
void loadStamp(const FormSettings& store, Options& o) {
    QDate date = o.DLastMsg.date();
    QTime time = o.DLastMsg.time();
    if (const auto t = store.readBoundString(QLatin1String(kDLastMsgTime))) {
        const QTime parsed = QTime::fromString(*t, QLatin1String(kTimeFormat));
        if (parsed.isValid()) time = parsed;
    }
    if (const auto d = store.readBoundString(QLatin1String(kDLastMsgDate))) {
        const QDate parsed = QDate::fromString(*d, QLatin1String(kDateFormat));
        if (parsed.isValid()) date = parsed;
    }
    o.DLastMsg = QDateTime(date, time);
}

// Each part is compared in text form with the default's, so one part can be removed while the
// other is stored.
void saveStamp(FormSettings& store, const Options& o, const Options& initial) {
    store.writeBound(QLatin1String(kDLastMsgTime), o.DLastMsg.time().toString(QLatin1String(kTimeFormat)),
                     initial.DLastMsg.time().toString(QLatin1String(kTimeFormat)));
    store.writeBound(QLatin1String(kDLastMsgDate), o.DLastMsg.date().toString(QLatin1String(kDateFormat)),
                     initial.DLastMsg.date().toString(QLatin1String(kDateFormat)));
}

} // namespace

void OptionsStore::load(const FormSettings& store, Options& options) {
    // Start from the initial values: an absent value means "as the control starts".
    Options o;
    for (std::size_t k = 0; k < std::size(kBound); ++k) {
        // The stamp is read at the same position in the walk as save writes it.
        if (k == kBeforeStamp) loadStamp(store, o);
        loadBound(store, kBound[k], o);
    }
    // A group left without a choice (a file edited by hand) falls back to its first button.
    for (const auto& g : kRadioGroups)
        if (std::none_of(g.begin(), g.end(), [&](bool Options::*m) { return m && o.*m; }))
            o.*g.front() = true;
    for (const Range& r : kRanges)
        o.*r.member = std::clamp(o.*r.member, r.min, r.max);

    // These named values read as 0 or false when absent or unreadable.
    auto named = [&](const char* name) { return store.readInt(QLatin1String(name)).value_or(0); };
    auto flag = [&](const char* name) { return store.readBool(QLatin1String(name)).value_or(false); };
    o.gRecord = named(kGRecord);
    o.gPlay = named(kGPlay);
    // A stored scan code outside a byte was never written by us: it names no key, rather than
    // whichever key its low bits happen to give.
    auto scanCode = [&](const char* name) {
        const int32_t v = named(name);
        // A stored 300 reads as 0, not 44.
        return v >= 0 && v <= 255 ? v : 0;
    };
    o.gKey1 = scanCode(kGKey1);
    o.gKey2 = scanCode(kGKey2);
    o.gKey = named(kGKey);
    // A stored Alt and Shift give kAltBit | kShiftBit, which is 3.
    o.gShiftState = (flag(kGShiftAlt) ? kAltBit : 0) | (flag(kGShiftCtrl) ? kCtrlBit : 0) |
                    (flag(kGShiftShift) ? kShiftBit : 0);
    o.gMouse = named(kGMouse);
    options = o;
}

void OptionsStore::save(FormSettings& store, const Options& options) {
    // The reference against which each bound value is written or removed.
    const Options initial;
    for (std::size_t k = 0; k < std::size(kBound); ++k) {
        if (k == kBeforeStamp) saveStamp(store, options, initial);
        saveBound(store, kBound[k], options, initial);
    }
    store.writeInt(QLatin1String(kGRecord), options.gRecord);
    store.writeInt(QLatin1String(kGPlay), options.gPlay);
    // Masking keeps the written value within the 0..255 range that load accepts.
    store.writeInt(QLatin1String(kGKey1), options.gKey1 & 0xFF);
    store.writeInt(QLatin1String(kGKey2), options.gKey2 & 0xFF);
    store.writeInt(QLatin1String(kGKey), options.gKey);
    store.writeBool(QLatin1String(kGShiftShift), (options.gShiftState & kShiftBit) != 0);
    store.writeBool(QLatin1String(kGShiftAlt), (options.gShiftState & kAltBit) != 0);
    store.writeBool(QLatin1String(kGShiftCtrl), (options.gShiftState & kCtrlBit) != 0);
    store.writeInt(QLatin1String(kGMouse), options.gMouse);
    store.sync();
}

void OptionsStore::saveLastNews(FormSettings& store, const Options& options) {
    // Only the two DLastMsg keys are touched, each stored only when it differs from a fresh
    // default.
    saveStamp(store, options, Options{});
    store.sync();
}

void OptionsStore::load(Options& options) {
    // Braces: with parentheses clang takes this line for a function declaration.
    const FormSettings store{QLatin1String(FormSettings::kFOptions)};
    load(store, options);
}

void OptionsStore::save(const Options& options) {
    FormSettings store{QLatin1String(FormSettings::kFOptions)};
    save(store, options);
}

} // namespace korvel
