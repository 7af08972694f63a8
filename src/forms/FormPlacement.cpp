/*
 * Saves and restores a window's rectangle, and for some windows its minimised or maximised state,
 * as values in a FormSettings key, with PlacementSet choosing how much is kept. savePlacement
 * writes the normal rectangle and the current screen's resolution. restorePlacement reads them
 * back, bounds them and passes them through fitToScreen, which uses the stored resolution to
 * decide how to pull the window onto the screen. PlacementKeeper ties both to one window: it
 * restores once in its constructor and saves from its event filter when the window closes or
 * hides.
 */
#include "forms/FormPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace korvel {

namespace {

// Position keeps only the corner; Sizable and Full also keep width and height, and only Full keeps
// the state.
bool keepsSize(PlacementSet set) {
    return set != PlacementSet::Position;
}
bool keepsState(PlacementSet set) {
    return set == PlacementSet::Full;
}

// A stored size is untrusted: keep it to something a screen can show.
constexpr int kMaxExtent = 16384;

} // namespace

ScreenInfo primaryScreen() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) return {s->geometry()};
    return {QRect(0, 0, 640, 480)};
}

QString screenResText(const QSize& size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Example, with a 1280x1024 screen at 0,0 and a different stored resolution: a 400 wide rectangle
// at left 1500 has right 1899, past 1279, so moveRight puts its left at 880. With the same
// resolution only the corner is bounded: left 1910 on a 1920 wide screen becomes 1919 + 1 - 20 =
// 1900, and the size is untouched.
QRect fitToScreen(const QRect& stored, const QString& storedRes, const QRect& screen) {
    QRect r = stored;
    if (storedRes != screenResText(screen.size())) {
        if (r.right() > screen.right()) r.moveRight(screen.right());
        if (r.bottom() > screen.bottom()) r.moveBottom(screen.bottom());
    } else {
        r.moveLeft(std::min(r.left(), screen.right() + 1 - Placement::kEdgeMargin));
        r.moveTop(std::min(r.top(), screen.bottom() + 1 - Placement::kEdgeMargin));
    }
    // Applied in both cases after the moves above, so a rectangle wider than the screen ends with
    // its left at 0 rather than negative.
    r.moveLeft(std::max(r.left(), 0));
    r.moveTop(std::max(r.top(), 0));
    return r;
}

void savePlacement(FormSettings& store, const QWidget& window, PlacementSet set, bool isMainForm,
                   const ScreenSource& screen) {
    // The normal rectangle, also while minimised or maximised.
    const bool normal = !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    // While minimised or maximised, pos and size describe that state, so normalGeometry is used;
    // when it is empty the current rectangle is the only one left.
    const QRect normalRect = normal || window.normalGeometry().isEmpty() ? QRect(window.pos(), window.size())
                                                                         : window.normalGeometry();
    store.writeInt(QLatin1String(Placement::kLeft), normalRect.left());
    store.writeInt(QLatin1String(Placement::kTop), normalRect.top());
    if (keepsSize(set)) {
        store.writeInt(QLatin1String(Placement::kWidth), normalRect.width());
        store.writeInt(QLatin1String(Placement::kHeight), normalRect.height());
    }
    if (keepsState(set)) {
        const int32_t state = window.windowState() & Qt::WindowMinimized   ? Placement::kStateMinimised
                              : window.windowState() & Qt::WindowMaximized ? Placement::kStateMaximised
                                                                           : Placement::kStateNormal;
        store.writeBool(QLatin1String(Placement::kMainForm), isMainForm);
        store.writeInt(QLatin1String(Placement::kState), state);
    }
    store.writeString(QLatin1String(Placement::kScreenRes), screenResText(screen().geometry.size()));
    // Written only for the sets that also keep the size.
    if (keepsSize(set)) store.writeString(QLatin1String(Placement::kMRUList), QString());
}

bool restorePlacement(const FormSettings& store, QWidget& window, PlacementSet set,
                      const ScreenSource& screen) {
    const auto left = store.readInt(QLatin1String(Placement::kLeft));
    const auto top = store.readInt(QLatin1String(Placement::kTop));
    // Without both coordinates nothing at all is applied, not even a stored size or state.
    if (!left || !top) return false;
    QSize size = window.size();
    if (keepsSize(set)) {
        const auto w = store.readInt(QLatin1String(Placement::kWidth));
        const auto h = store.readInt(QLatin1String(Placement::kHeight));
        // A missing, zero or negative size keeps the window's current one; large sizes are capped,
        // so a stored width of 50000 becomes 16384.
        if (w && h && *w > 0 && *h > 0) size = QSize(std::min(*w, kMaxExtent), std::min(*h, kMaxExtent));
    }
    const QString res = store.readString(QLatin1String(Placement::kScreenRes)).value_or(QString());
    const QRect r = fitToScreen(
        QRect(QPoint(std::clamp(*left, -kMaxExtent, kMaxExtent), std::clamp(*top, -kMaxExtent, kMaxExtent)),
              size),
        res, screen().geometry);
    if (keepsSize(set)) window.resize(r.size());
    window.move(r.topLeft());
    if (keepsState(set)) {
        const int32_t state =
            store.readInt(QLatin1String(Placement::kState)).value_or(Placement::kStateNormal);
        // Only adds a flag: a stored normal state or an unknown number leaves the window's state
        // as it is.
        if (state == Placement::kStateMinimised)
            window.setWindowState(window.windowState() | Qt::WindowMinimized);
        else if (state == Placement::kStateMaximised)
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    return true;
}

// Parented to the window, so the keeper is destroyed with it.
PlacementKeeper::PlacementKeeper(QWidget& window, const QString& windowKey, PlacementSet set, bool isMainForm,
                                 ScreenSource screen)
    : QObject(&window), window_(window), windowKey_(windowKey), set_(set), isMainForm_(isMainForm),
      screen_(std::move(screen)) {
    const FormSettings store(windowKey_);
    // Restored before the filter is installed, so the moves and resizes done here pass no event
    // through it.
    restored_ = restorePlacement(store, window_, set_, screen_);
    window_.installEventFilter(this);
}

void PlacementKeeper::save() {
    FormSettings store(windowKey_);
    // The extra values go into the same store before the placement, and one sync writes them all.
    if (extra_) extra_(store);
    savePlacement(store, window_, set_, isMainForm_, screen_);
    store.sync();
    savedSinceShown_ = true;
}

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::Show:
            // Each showing allows one new save.
            savedSinceShown_ = false;
            break;
        case QEvent::Close:
        // Closing a widget also hides it, so one close can bring both events; the flag lets only
        // the first of them write.
        case QEvent::Hide:
            if (!savedSinceShown_) save();
            break;
        default:
            break;
        }
    }
    // The event always goes on to the window; the filter never consumes it.
    return QObject::eventFilter(watched, event);
}

} // namespace korvel
